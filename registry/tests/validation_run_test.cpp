// A validation run: the failed checks replace the rows of AuxErrores (the first of each code, by
// code, cut to the table's widths), a failure keeps the old rows and still gives the outcome, and
// runs of forms on different threads take turns, each keeping and listing its own rows.

#include "registry/validation_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "framework/tests/table_holder.h"
#include "registry/company_validation.h"
#include "registry/tests/registry_fixture.h"
#include "runtime/ui/ui_activity.h"

namespace zev {
namespace {

using Errors = std::vector<ValidationError>;
using testing::kRut;

constexpr auto kProcedureWait = std::chrono::seconds(60);
constexpr std::size_t kFormStack = 50000;

class ValidationRunTest : public testing::RegistryTest {
protected:
    // Runs one validation of `failed` as a form would: stored, then its list shown.
    static Level validate(ErrorManager& errors, const Errors& failed, ErrorList list,
                          Errors* kept = nullptr, ErrorListChoice* chosen = nullptr) {
        ValidationRun run(errors);
        const Level stored = run.Store(failed);
        if (kept != nullptr) {
            *kept = run.Errors();
        }
        const ErrorListChoice choice = run.ShowErrorList(list);
        if (chosen != nullptr) {
            *chosen = choice;
        }
        return stored;
    }
};

TEST_F(ValidationRunTest, StoresTheFirstRowOfEachCodeByCodeAndANewRunReplacesThem) {
    {
        ValidationRun run(errors);
        ASSERT_EQ(
            run.Store({{13, "EMail", "Falta EMail"},
                       {2, "RUT", "Falta RUT"},
                       {15, "Cedula de Identidad", "Falta Cedula de Identidad Representante Legal"},
                       {2, "Rut", "Falta RUT otra vez"},
                       {9, "Localidad de la empresa", "Falta Localidad"}}),
            Level::Done);
        const Errors expected = {
            {2, "RUT", "Falta RUT"},
            {9, "Localidad de la empr", "Falta Localidad"},
            {13, "EMail", "Falta EMail"},
            {15, "Cedula de Identidad", "Falta Cedula de Identidad Representante"}};
        EXPECT_TRUE(run.HasErrors());
        EXPECT_EQ(run.Errors(), expected);
        EXPECT_EQ(storedErrors(), expected);
    }
    {  // the next run's rows replace the first's, whichever form runs it
        ValidationRun run(errors);
        ASSERT_EQ(run.Store({{5, "Banco", "Falta Banco"}}), Level::Done);
        EXPECT_EQ(storedErrors(), (Errors{{5, "Banco", "Falta Banco"}}));
    }
    {  // nothing missing: an empty table, and no list to show
        ValidationRun run(errors);
        ASSERT_EQ(run.Store({}), Level::Done);
        EXPECT_FALSE(run.HasErrors());
        EXPECT_TRUE(storedErrors().empty());
        EXPECT_EQ(run.ShowErrorList(ErrorList::BrowseErrores), std::nullopt);
        EXPECT_EQ(run.Store({{2, "RUT", "Falta RUT"}}), Level::ProgramError);  // once per run
        EXPECT_TRUE(storedErrors().empty());
    }
    EXPECT_TRUE(desktop->openTitles().empty());
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// The company's checks as the company form stores them: a code raised by two types once, with
// the first type's label.
TEST_F(ValidationRunTest, TheCompanysChecksStoreEachCodeOnceWithTheFirstTypesWording) {
    addAccount(kRut, "BROU", "Pesos", "1");
    addStatement(kRut, testing::day(2024, 12, 31));
    struct Case {
        const char* name;
        std::function<void(EmpresasRecord&)> change;
        Errors expected;
    };
    const Case cases[] = {
        {"no type ticked",
         [](auto&) {},
         {{99, "Tipo de Proveedor", "Debe indicar un Tipo de Proveedor"}}},
        {"Obra and Servicio without RUT or Localidad",
         [](auto& c) {
             c.PROVEEDOROBRA = 1;
             c.PROVEEDORSERVICIO = 1;
             c.RUT = "";
             c.LOCALIDAD = "";
         },
         // Without a RUT the company's account and statement are not found either.
         {{2, "RUT", "Falta RUT"},
          {9, "Localidad", "Falta Localidad"},
          {30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Urug"},
          {39, "Informacion", "Falta Informacion Financiera/Contable"}}},
    };
    for (const Case& c : cases) {
        RecordBuffer<EmpresasRecord> company;
        testing::fillCompany(*company);
        c.change(*company);
        ValidationRun run(errors);
        ASSERT_EQ(run.Store(validateCompany(*company)), Level::Done) << c.name;
        EXPECT_EQ(storedErrors(), c.expected) << c.name;
        EXPECT_EQ(run.Errors(), c.expected) << c.name;
    }
}

// Another station reading AuxErrores keeps the new rows out: the user is told, the old rows stay,
// and the run still knows what it found, so the form stores the right outcome.
TEST_F(ValidationRunTest, ATableThatCannotBeRefilledKeepsItsRowsAndTheRunItsOutcome) {
    const Errors old = {{5, "Banco", "Falta Banco"}};
    {
        ValidationRun run(errors);
        ASSERT_EQ(run.Store(old), Level::Done);
    }
    FileManager& table = tables().file("AuxErrores");
    table.Init();
    table.SetLockRecover(0);
    testing::TableHolder reader("read", folder.path() / "AuxEr.tps");
    ASSERT_EQ(reader.code(), 0);
    desktop->answerNext(kButtonOk);
    ValidationRun run(errors);
    EXPECT_EQ(run.Store({{13, "EMail", "Falta EMail"},
                         {15, "Cedula", "Falta Cedula Identidad Representante Legal"}}),
              Level::Reported);
    EXPECT_TRUE(reader.letGo());
    EXPECT_TRUE(run.HasErrors());
    EXPECT_EQ(run.Errors(), (Errors{{13, "EMail", "Falta EMail"},
                                    {15, "Cedula", "Falta Cedula Identidad Representante Leg"}}));
    EXPECT_EQ(storedErrors(), old);
    const auto shown = desktop->shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Error en Agregar");
}

// While one form's run has not read its rows back, another thread's run waits for it.
TEST_F(ValidationRunTest, ARunOnAnotherThreadWaitsUntilTheFirstHasReadItsRows) {
    std::atomic<bool> secondStored = false;
    Errors secondKept;
    {
        ValidationRun first(errors);
        ASSERT_TRUE(startProcedure("FichaCuentasBancarias", kFormStack, [&] {
            ValidationRun second(errors);
            EXPECT_EQ(second.Store({{7, "Sucursal", "Falta Sucursal"}}), Level::Done);
            secondKept = second.Errors();
            secondStored = true;
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(secondStored);
        ASSERT_EQ(first.Store({{2, "RUT", "Falta RUT"}}), Level::Done);
        EXPECT_EQ(first.Errors(), (Errors{{2, "RUT", "Falta RUT"}}));
    }
    ASSERT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
    EXPECT_TRUE(secondStored);
    EXPECT_EQ(secondKept, (Errors{{7, "Sucursal", "Falta Sucursal"}}));
    EXPECT_EQ(storedErrors(), secondKept);
}

// Forms on two threads validating over and over: every run reads back exactly its own rows.
TEST_F(ValidationRunTest, RunsOnTwoThreadsAtOnceNeverReadEachOthersRows) {
    constexpr int kRuns = 15;
    std::mutex mixedMutex;
    std::vector<std::string> mixed;
    const auto form = [&](std::uint16_t firstCode) {
        return [&, firstCode] {
            for (int turn = 0; turn < kRuns; ++turn) {
                Errors own;
                for (std::uint16_t code = firstCode; code < firstCode + 3; ++code) {
                    own.push_back({code, "Campo", "Falta " + std::to_string(turn)});
                }
                ValidationRun run(errors);
                if (run.Store(own) != Level::Done || run.Errors() != own) {
                    const std::lock_guard lock(mixedMutex);
                    mixed.push_back("turn " + std::to_string(turn) + " of the form from code " +
                                    std::to_string(firstCode));
                }
            }
        };
    };
    ASSERT_TRUE(startProcedure("FichaEmpresas", kFormStack, form(1)));
    ASSERT_TRUE(startProcedure("FichaAntecedentesTecnicos", kFormStack, form(50)));
    ASSERT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
    EXPECT_EQ(mixed, std::vector<std::string>{});
}

// Two forms' lists on the screen at once: the second form validated while the first one's list
// was open, and each list shows, and gives back, its own form's rows.
TEST_F(ValidationRunTest, TwoFormsListsOpenAtOnceEachShowAndGiveBackTheirOwnRows) {
    const Errors companyErrors = {{13, "EMail", "Falta EMail"}, {2, "RUT", "Falta RUT"}};
    const Errors accountErrors = {{7, "Sucursal", "Falta Sucursal"}};
    ErrorListChoice companyChoice;
    ErrorListChoice accountChoice = ValidationError{};
    Errors companyKept;
    ASSERT_TRUE(startProcedure("FichaEmpresas", kFormStack, [&] {
        EXPECT_EQ(
            validate(errors, companyErrors, ErrorList::BrowseErrores, &companyKept, &companyChoice),
            Level::Done);
    }));
    desktop->settle();
    ASSERT_TRUE(startProcedure("FichaCuentasBancarias", kFormStack, [&] {
        EXPECT_EQ(validate(errors, accountErrors, ErrorList::ErroresBanco, nullptr, &accountChoice),
                  Level::Done);
    }));
    desktop->settle();
    EXPECT_EQ(storedErrors(), accountErrors);  // the table holds the last run's rows

    auto companyList = desktop->window("BrowseErrores");
    auto accountList = desktop->window("ErroresBanco");
    EXPECT_EQ(companyList.listColumn("?Browse:1", 1),
              (std::vector<std::string>{"Falta RUT", "Falta EMail"}));
    EXPECT_EQ(accountList.listColumn("?Browse:1", 1), (std::vector<std::string>{"Falta Sucursal"}));
    companyList.choose("?Browse:1", 2);
    companyList.press("?Browse:1");
    accountList.press("?Close");
    ASSERT_TRUE(ui_activity::waitForProcedures(0, kProcedureWait));
    EXPECT_EQ(companyKept, (Errors{{2, "RUT", "Falta RUT"}, {13, "EMail", "Falta EMail"}}));
    EXPECT_EQ(companyChoice, (ValidationError{13, "EMail", "Falta EMail"}));
    EXPECT_EQ(accountChoice, std::nullopt);
}

}  // namespace
}  // namespace zev
