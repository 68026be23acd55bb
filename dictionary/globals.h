#pragma once
// The values every thread shares (G:IPDOWNER, G:RUT, ...), and the built-in connection string
// of the agency's tables. The track-record reports read the company's names (RAZONSOCIAL,
// NOMBRECOMERCIAL) that their window keeps for the report thread, and print the selection
// criteria from VALORMINIMO to CONTRATISTAPRINCIPAL (decimals shown "n10.2", whole numbers
// "n-14", check boxes 1 or 0).
//
// Each thread binds them under "G:" when its tables are set up. Reads and writes of a global
// that another thread may change at the same time go through GlobalValues::lock().
//
// Two kinds are not shared: each thread has its own, bound under the same "G:" names. The
// company type flags (G:PROVEEDOROBRA ... G:OTROS) belong to the company form of one thread and
// to the child forms it runs there (see CompanyTypeFlags); the complexity code the complexity
// window hands back (G:RESULTADOCOMPLEJIDAD) to the form that ran it (see ComplexityResult).

#include <mutex>
#include <string_view>

#include "runtime/core/record.h"

namespace zev {

#define ZEV_GLOBAL_FIELDS(F)         \
    F(IPDOWNER, Text, 250)           \
    F(IPDCONFIG, Text, 255)          \
    F(RUT, Text, 25)                 \
    F(CLAVEAYUDA, Text, 5000)        \
    F(BIMREMOTO, Byte, 1)            \
    F(DIRECTORIOGUARDADO, Text, 100) \
    F(ARRASTRECOMPLETO, Long, 4)     \
    F(RAZONSOCIAL, Text, 40)         \
    F(NOMBRECOMERCIAL, Text, 40)     \
    F(VALORMINIMO, Real, 8)          \
    F(VALORMAXIMO, Real, 8)          \
    F(AREAMINIMA, Real, 8)           \
    F(AREAMAXIMA, Real, 8)           \
    F(PLAZOMINIMO, Long, 4)          \
    F(PLAZOMAXIMO, Long, 4)          \
    F(COMPLEJIDAD, Text, 20)         \
    F(TECNICO, Byte, 1)              \
    F(HORMIGONVISTO, Byte, 1)        \
    F(GRANDESSUPERFICIES, Byte, 1)   \
    F(PREFABRICADO, Byte, 1)         \
    F(SUBCONTRATO, Byte, 1)          \
    F(TRADICIONAL, Byte, 1)          \
    F(CONTRATISTAPRINCIPAL, Byte, 1)
ZEV_DECLARE_RECORD(GlobalValuesRecord, "G", ZEV_GLOBAL_FIELDS, ZEV_NO_MEMOS)

// The agency's data manager, host, port, user and password. The host is the agency's server;
// "[Remoto] Conexion=" of zev.INI replaces the whole string (a test or a local agency).
inline constexpr std::string_view kBuiltInOwner =
    "RMadmin\\ipzev.dll@registro.zev.example:6946:dqqlp:582";

// The six supplier-type boxes of the company form open on this thread, 1 when ticked: the child
// forms it runs read which of their own fields the company's types require.
#define ZEV_COMPANY_TYPE_FIELDS(F) \
    F(PROVEEDOROBRA, Byte, 1)      \
    F(PROVEEDORSERVICIO, Byte, 1)  \
    F(EQUIPAMIENTO, Byte, 1)       \
    F(CONSULTOR, Byte, 1)          \
    F(RESPONSABLETECNICO, Byte, 1) \
    F(OTROS, Byte, 1)
ZEV_DECLARE_RECORD(CompanyTypeFlagsRecord, "G", ZEV_COMPANY_TYPE_FIELDS, ZEV_NO_MEMOS)

class GlobalValues {
public:
    // The one instance, cleared (blank texts, zero numbers) when the program loads.
    static GlobalValuesRecord& values();
    static RecordRef ref();
    static std::mutex& lock();
};

// The calling thread's company type flags, cleared when the thread first asks for them.
class CompanyTypeFlags {
public:
    static CompanyTypeFlagsRecord& ofThisThread();
    static RecordRef ref();
};

// The code the complexity window of this thread produced last: the track-record form that ran
// the window reads it on the same thread, so a window on another thread never hands it another
// work's code, and no lock is needed.
#define ZEV_COMPLEXITY_RESULT_FIELDS(F) F(RESULTADOCOMPLEJIDAD, Text, 5)
ZEV_DECLARE_RECORD(ComplexityResultRecord, "G", ZEV_COMPLEXITY_RESULT_FIELDS, ZEV_NO_MEMOS)

class ComplexityResult {
public:
    // The calling thread's, blank until its complexity window first produces one.
    static ComplexityResultRecord& ofThisThread();
    static RecordRef ref();
};

}  // namespace zev
