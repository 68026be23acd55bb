#pragma once
// What the tests of a company's bank account and financial statement forms share: a company
// written in a fresh folder, the program's procedures by name, the attachment folder of a
// zev.INI of the test's own, and a form run as the company form runs it, on a thread that
// stands for the company form's: its company type flags set, the record primed, the form started
// by name through the table of procedures.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "common/common_procedures.h"
#include "dictionary/tables/lookups.h"
#include "framework/attachment_settings.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "registry/tests/registry_fixture.h"
#include "runtime/ui/ui_activity.h"

namespace zev::testing {

// The kinds of supplier ticked on the company form, as bits of a set.
enum SupplierKind : unsigned {
    kObra = 1,
    kServicio = 2,
    kEquipamiento = 4,
    kDirector = 8,
    kResponsable = 16,
    kBim = 32,
};

// The mandatory fields' background.
inline constexpr Rgb kGrey{199, 199, 199};
inline constexpr Rgb kWhite{255, 255, 255};

class ChildFormTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        configuration.Init((folder.path() / "zev.INI").string());
        configuration.Update("Adjuntos", "Carpeta", attachments().string());
        registerCommonProcedures(errors);
        registerRegistryProcedures(errors, configuration);
        writeCompany();
        addBanks({"BROU", "Santander", "Itaú"});
    }
    void TearDown() override {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
        clearProcedures();
        RegistryTest::TearDown();
    }

    std::filesystem::path attachments() const { return folder.path() / "adjuntos"; }

    // A file of the person's, to attach: `name` in the folder "docs", holding `bytes`.
    std::string document(const std::string& name, const std::string& bytes = "contenido") const {
        std::filesystem::create_directories(folder.path() / "docs");
        folder.write("docs/" + name, bytes);
        return folder.file("docs/" + name);
    }

    static void writeCompany() {
        FileManager& file = tables().file("Empresas");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        fillCompany(tables().record<EmpresasRecord>("Empresas"));
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    static void addBanks(std::initializer_list<const char*> names) {
        FileManager& file = tables().file("Bancos");
        ASSERT_EQ(file.Open(), Level::Done);
        for (const char* name : names) {
            clearRecord(file.Buffer());
            tables().record<BancosRecord>("Bancos").BANCO = name;
            ASSERT_EQ(file.Insert(), Level::Done);
        }
        file.Close();
    }

    // Leaves rows of an earlier validation in AuxErrores, which the next one replaces.
    static void leaveEarlierErrors() {
        FileManager& file = tables().file("AuxErrores");
        ASSERT_EQ(file.Open(), Level::Done);
        for (const std::uint16_t code : {std::uint16_t{30}, std::uint16_t{39}}) {
            clearRecord(file.Buffer());
            auto& row = tables().record<AuxErroresRecord>("AuxErrores");
            row.ID = code;
            row.CAMPO = "Anterior";
            row.DESCRIPCION = "De la ficha de la empresa";
            ASSERT_EQ(file.Insert(), Level::Done);
        }
        file.Close();
    }

    // Runs the form `procedure` for `request` as the company form does, on a thread of its own
    // standing for the company form's, with the kinds of supplier `kinds` ticked; `prime` fills
    // the record's buffer there first, as the company form's list does. response() once the
    // form has ended.
    void startForm(std::string_view procedure, Request request, unsigned kinds,
                   std::function<void()> prime) {
        formResponse = Response::None;
        EXPECT_TRUE(startProcedure(
            "FichaEmpresas", kFormStack,
            [this, name = std::string(procedure), request, kinds, prime = std::move(prime)] {
                // The company form keeps its tables open while its forms run.
                RelationManager& company = ThreadTables::current().relations("Empresas");
                EXPECT_EQ(company.Open(), Level::Done);
                tickKinds(kinds);
                prime();
                formResponse = callProcedure(errors, name, request);
                company.Close();
            }));
        desktop->settle();
    }
    // The same, and the form's window once shown.
    HeadlessWindow openForm(std::string_view procedure, Request request, unsigned kinds,
                            std::function<void()> prime) {
        startForm(procedure, request, kinds, std::move(prime));
        return desktop->window(procedure);
    }

    // How the form ended, once it has.
    Response response() {
        EXPECT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
        return formResponse;
    }

    static constexpr auto kProcedureWait = std::chrono::seconds(60);
    static constexpr std::size_t kFormStack = 50000;

    IniManager configuration;
    std::atomic<Response> formResponse = Response::None;

private:
    // The company type flags of the calling thread, as the company form sets them.
    static void tickKinds(unsigned kinds) {
        const std::pair<SupplierKind, const char*> flags[] = {
            {kObra, "G:PROVEEDOROBRA"},
            {kServicio, "G:PROVEEDORSERVICIO"},
            {kEquipamiento, "G:EQUIPAMIENTO"},
            {kDirector, "G:CONSULTOR"},
            {kResponsable, "G:RESPONSABLETECNICO"},
            {kBim, "G:OTROS"}};
        for (const auto& [kind, flag] : flags) {
            const auto field = Bindings::ofThisThread().find(flag);
            if (!field) {
                ADD_FAILURE() << flag << " is not bound on the company form's thread";
                continue;
            }
            field->write(Value::number((kinds & kind) != 0 ? 1 : 0));
        }
    }
};

}  // namespace zev::testing
