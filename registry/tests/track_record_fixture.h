#pragma once
// What the track-record form's tests share: the registry's tables with the delivered help texts,
// the registry's procedures in the table of procedures, a company's works written and read back
// through the test's own tables, and the form run as the company form runs it: on a thread of its
// own, with the company type flags set there and the work primed with the company's RUT.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/delivered_data.h"
#include "dictionary/tables/antecedentes_tecnicos.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "registry/supplier_type_flags.h"
#include "registry/tests/registry_fixture.h"
#include "runtime/core/bindings.h"
#include "runtime/core/text.h"
#include "runtime/ui/ui_activity.h"

namespace zev::testing {

inline constexpr const char* kTrackRecordForm = "FichaAntecedentesTecnicos";
inline constexpr std::size_t kByCompanyAndNumber = 1;  // ANT:CLAVEEMPRESANUMERO
inline constexpr SupplierTypeFlags kObraOnly{.obra = true};

// A work with every field the checks look at filled in: a new school, finished, built as a
// subcontractor, without extensions.
inline void fillWork(AntecedentesTecnicosRecord& work) {
    work.OBRANUEVA = 1;
    work.DENOMINACION = "Escuela N° 12 de Pando";
    work.CONTRATANTE = "Intendencia de Canelones";
    work.PROPIETARIO = "ANEP";
    work.FECHACONTRATO = day(2022, 3, 15);
    work.PLAZOCONTRACTUAL = 240;
    work.FECHARECEPCION = day(2022, 12, 20);
    work.VALORCONTRATO = 1500000.0;
    work.MONTOIMPONIBLE = 400000.0;
    work.AREAINVOLUCRADA = 850.0;
    work.CARACTECNICAS = "Tradicional";
    work.COMPLEJIDAD = "A101";
    work.ROL = "Sub Contrato";
    work.CONTRATISTAPRINCIPAL = "Constructora del Este";
    work.ESTADO = "Finalizada";
    work.AMPLIACION = "NO";
}

class TrackRecordFormTest : public RegistryTest {
protected:
    IniManager configuration;  // the program's zev.INI, where the forms find the attachment folder

    void SetUp() override {
        RegistryTest::SetUp();
        const DeliveredDataReport delivered = loadDeliveredData(
            tables(), std::filesystem::path(ZEV_SOURCE_DIR) / "data", folder.path());
        ASSERT_TRUE(delivered.problem.empty()) << delivered.problem;
        configuration.Init((folder.path() / "zev.INI").string());
        registerRegistryProcedures(errors, configuration);
    }

    void TearDown() override {
        desktop->shutDown();
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
        clearProcedures();
        setTypeFlags({});  // shared with the company form where the flags are
        RegistryTest::TearDown();
    }

    // Sets the calling thread's company type flags, as a company form does.
    static void setTypeFlags(const SupplierTypeFlags& types) {
        const std::pair<const char*, bool> flags[] = {
            {"G:PROVEEDOROBRA", types.obra},
            {"G:PROVEEDORSERVICIO", types.servicio},
            {"G:EQUIPAMIENTO", types.equipamiento},
            {"G:CONSULTOR", types.director},
            {"G:RESPONSABLETECNICO", types.responsable},
            {"G:OTROS", types.bim},
        };
        for (const auto& [flag, ticked] : flags) {
            Bindings::ofThisThread().find(flag)->write(Value::number(ticked ? 1 : 0));
        }
    }

    // Starts the form for `request` as the company form of the company `rut` runs it: on a thread
    // of its own, the flags set to `types`, for the work `number` read (and watched) or, without
    // one, for a new work of the company; `forms` times, one after the other on that thread.
    // Returns once the first waits for the person or has ended.
    void run(Request request, const SupplierTypeFlags& types, const std::string& number = {},
             const std::string& rut = std::string(kRut), int forms = 1) {
        EXPECT_TRUE(startProcedure("FichaEmpresas", 50000, [=, this] {
            setTypeFlags(types);
            for (int form = 0; form < forms; ++form) {
                runOnThisThread(request, number, rut);
            }
        }));
        desktop->settle();
    }

    HeadlessWindow open(Request request, const SupplierTypeFlags& types,
                        const std::string& number = {}) {
        run(request, types, number);
        return desktop->window(kTrackRecordForm);
    }

    // Once every form has ended: what each answered, and the number the work in its caller's
    // buffer had then, in the order they ended.
    std::vector<Response> responses() {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
        const std::lock_guard lock(mutex_);
        return responses_;
    }
    std::vector<std::string> numbersInTheCallersBuffer() {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
        const std::lock_guard lock(mutex_);
        return shownAfter_;
    }

    // Adds the work `number` of the company `rut`, as `change` leaves a complete work.
    template <class Change>
    static void addWork(std::string_view rut, std::string_view number, Change change) {
        FileManager& file = tables().file("AntecedentesTecnicos");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        auto& work = tables().record<AntecedentesTecnicosRecord>("AntecedentesTecnicos");
        fillWork(work);
        work.RUT = rut;
        work.NUMEROOBRA = number;
        change(work);
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }
    static void addWork(std::string_view rut, std::string_view number) {
        addWork(rut, number, [](AntecedentesTecnicosRecord&) {});
    }

    // Every work of the company `rut` as stored, by number (as the key orders its text).
    static std::vector<AntecedentesTecnicosRecord> storedWorks(std::string_view rut = kRut) {
        std::vector<AntecedentesTecnicosRecord> found;
        FileManager& file = tables().file("AntecedentesTecnicos");
        EXPECT_EQ(file.Open(true), Level::Done);
        EXPECT_EQ(file.Driver().setToStart(kByCompanyAndNumber), 0);
        const auto& work = tables().record<AntecedentesTecnicosRecord>("AntecedentesTecnicos");
        while (file.NextQuiet() == Level::Done) {
            if (text::equal(work.RUT.raw(), rut)) {
                found.push_back(work);
            }
        }
        EXPECT_TRUE(file.AtEnd());
        file.Close();
        return found;
    }
    static std::vector<std::string> storedNumbers(std::string_view rut = kRut) {
        std::vector<std::string> numbers;
        for (const auto& work : storedWorks(rut)) {
            numbers.push_back(work.NUMEROOBRA.str());
        }
        return numbers;
    }

    // The texts of the messages shown so far.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& shown : desktop->shownMessages()) {
            texts.push_back(shown.text);
        }
        return texts;
    }

private:
    // What the company form's track-record list does to run the form: the table open, the work
    // primed with the company's RUT, or read.
    void runOnThisThread(Request request, const std::string& number, const std::string& rut) {
        auto& threadTables = ThreadTables::current();
        threadTables.relations("AntecedentesTecnicos").Open();
        clearRecord(threadTables.buffer("AntecedentesTecnicos"));
        auto& work = threadTables.record<AntecedentesTecnicosRecord>("AntecedentesTecnicos");
        work.RUT = rut;
        if (!number.empty()) {
            work.NUMEROOBRA = number;
            EXPECT_EQ(threadTables.file("AntecedentesTecnicos").Fetch(kByCompanyAndNumber),
                      Level::Done);
            threadTables.file("AntecedentesTecnicos").Driver().watch();
        }
        const Response response = callProcedure(errors, kTrackRecordForm, request);
        {
            const std::lock_guard lock(mutex_);
            responses_.push_back(response);
            shownAfter_.push_back(work.NUMEROOBRA.str());
        }
        threadTables.relations("AntecedentesTecnicos").Close();
    }

    std::mutex mutex_;
    std::vector<Response> responses_;
    std::vector<std::string> shownAfter_;
};

}  // namespace zev::testing
