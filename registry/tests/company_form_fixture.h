#pragma once
// What the company form's tests share, besides the registry's (registry_fixture.h): the delivered
// lookup data, the program's zev.INI with an attachment folder of the test's own, the BIM, common
// and registry procedures in the table of procedures, and the company form run as the company
// list runs it, on a thread of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bim/bim_procedures.h"
#include "common/common_procedures.h"
#include "dictionary/delivered_data.h"
#include "framework/ini_manager.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "registry/tests/registry_fixture.h"
#include "runtime/ui/ui_activity.h"

namespace zev::testing {

inline constexpr const char* kCompanyForm = "FichaEmpresas";

class CompanyFormTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        configuration.Init((folder.path() / "zev.INI").string());
        ASSERT_FALSE(configuration.Update("Adjuntos", "Carpeta", attachments().string()));
        const DeliveredDataReport delivered = loadDeliveredData(
            ThreadTables::current(), std::filesystem::path(ZEV_SOURCE_DIR) / "data", folder.path());
        ASSERT_TRUE(delivered.problem.empty()) << delivered.problem;
        registerBimProcedures(errors, configuration);
        registerCommonProcedures(errors);
        registerRegistryProcedures(errors, configuration);
    }

    void TearDown() override {
        desktop->shutDown();
        EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(60)));
        clearProcedures();
        configuration.Release();
        RegistryTest::TearDown();
    }

    std::filesystem::path attachments() const { return folder.path() / "Adjuntos"; }

    // Starts the company form on a thread of its own as the company list runs it: for a change,
    // a view or a delete with the company `rut` read (and watched) in the buffer, for an insert
    // with a cleared record; returns once it waits for the person or has ended.
    void run(Request request, std::string_view companyRut = {}) {
        EXPECT_TRUE(startProcedure(
            "RegistroEmpresa", 50000, [this, request, rut = std::string(companyRut)] {
                auto& threadTables = ThreadTables::current();
                threadTables.relations("Empresas").Open();
                clearRecord(threadTables.buffer("Empresas"));
                if (!rut.empty()) {
                    threadTables.record<EmpresasRecord>("Empresas").RUT = rut;
                    EXPECT_EQ(threadTables.file("Empresas").Fetch(0), Level::Done);
                    threadTables.file("Empresas").Driver().watch();
                }
                const Response response = callProcedure(errors, kCompanyForm, request);
                threadTables.relations("Empresas").Close();
                const std::lock_guard lock(mutex_);
                responses_.push_back(response);
            }));
        desktop->settle();
    }

    // Runs the company form as run() does; its window.
    HeadlessWindow open(Request request, std::string_view rut = {}) {
        run(request, rut);
        return desktop->window(kCompanyForm);
    }

    // Presses OK and, when the validation finds something missing, leaves its error list by
    // "&Salir": the form then saves. The list's rows, as "Campo|Descripcion", empty without one.
    std::vector<std::string> pressOk(HeadlessWindow& form) {
        form.press("?Aceptar");
        std::vector<std::string> rows;
        if (desktop->isOpen("BrowseErrores")) {
            auto list = desktop->window("BrowseErrores");
            for (const ListRow& row : list.list("?Browse:1").rows) {
                rows.push_back(row.cells.at(0) + "|" + row.cells.at(1));
            }
            list.press("?Close");
        }
        return rows;
    }

    // What each form run so far answered, in the order they ended.
    std::vector<Response> responses() const {
        const std::lock_guard lock(mutex_);
        return responses_;
    }

    // Adds a company, as `fill` writes it, through the test's own tables.
    static void addCompany(const std::function<void(EmpresasRecord&)>& fill) {
        FileManager& file = tables().file("Empresas");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        fill(tables().record<EmpresasRecord>("Empresas"));
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // The company `rut` as stored, or nothing.
    static std::optional<EmpresasRecord> storedCompany(std::string_view rut) {
        FileManager& file = tables().file("Empresas");
        EXPECT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        tables().record<EmpresasRecord>("Empresas").RUT = rut;
        std::optional<EmpresasRecord> found;
        if (file.Fetch(0) == Level::Done) {
            found = tables().record<EmpresasRecord>("Empresas");
        }
        file.Close();
        return found;
    }

    // The RUT of every record of a table, in record order.
    static std::vector<std::string> ruts(const char* label) {
        FileManager& file = tables().file(label);
        EXPECT_EQ(file.Open(true), Level::Done);
        EXPECT_EQ(file.Driver().setToStart(kRecordOrder), 0);
        std::vector<std::string> found;
        const std::size_t rut = *file.Definition().layout().fieldIndex("RUT");
        while (file.NextQuiet() == Level::Done) {
            found.push_back(file.Buffer().read(rut).asText());
        }
        file.Close();
        return found;
    }

    // The titles of the messages shown so far.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        for (const auto& shown : desktop->shownMessages()) {
            titles.push_back(shown.title);
        }
        return titles;
    }

    IniManager configuration{folder.path() / "registry.ini"};

private:
    mutable std::mutex mutex_;
    std::vector<Response> responses_;
};

}  // namespace zev::testing
