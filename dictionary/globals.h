#pragma once
// The values every thread shares (G:IPDOWNER, G:RUT, ...), and the built-in connection string
// of the agency's tables.
//
// Each thread binds them under "G:" when its tables are set up. Reads and writes of a global
// that another thread may change at the same time go through GlobalValues::lock().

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
    F(PROVEEDOROBRA, Byte, 1)        \
    F(PROVEEDORSERVICIO, Byte, 1)    \
    F(EQUIPAMIENTO, Byte, 1)         \
    F(CONSULTOR, Byte, 1)            \
    F(RESPONSABLETECNICO, Byte, 1)   \
    F(OTROS, Byte, 1)                \
    F(RESULTADOCOMPLEJIDAD, Text, 5) \
    F(DIRECTORIOGUARDADO, Text, 100) \
    F(ARRASTRECOMPLETO, Long, 4)
ZEV_DECLARE_RECORD(GlobalValuesRecord, "G", ZEV_GLOBAL_FIELDS, ZEV_NO_MEMOS)

// The agency's data manager, host, port, user and password. The host is the agency's server;
// "[Remoto] Conexion=" of zev.INI replaces the whole string (a test or a local agency).
inline constexpr std::string_view kBuiltInOwner =
    "RMadmin\\ipzev.dll@registro.zev.example:6946:dqqlp:582";

class GlobalValues {
public:
    // The one instance, cleared (blank texts, zero numbers) when the program loads.
    static GlobalValuesRecord& values();
    static RecordRef ref();
    static std::mutex& lock();
};

}  // namespace zev
