// The bank account form as a person uses it, run by name as the company form runs it: its
// fields marked and checked for works, services and equipment suppliers, the bank chosen from
// the banks' list, the statement's heading named by the clock, a duplicate account number
// refused, and an account looked at.

#include "registry/bank_account_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "registry/tests/child_form_fixture.h"
#include "registry/validation_run.h"
#include "runtime/core/date_time.h"

namespace zev {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kErrorList = "ErroresBanco";
constexpr const char* kBankList = "Tabla de Bancos";

const Texts kMarked = {"?CUE:BANCO",  "?CUE:SUCURSAL",  "?CUE:TIPO",
                       "?CUE:MONEDA", "?CUE:NROCUENTA", "?CUE:CONSTANCIAESTCTA"};

// Fixes the clock at a time of day for as long as it lives.
class FixedClock {
public:
    explicit FixedClock(TimeOfDay now) { Clock::fix(testing::day(2026, 3, 2), now); }
    ~FixedClock() { Clock::release(); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

class BankAccountFormTest : public testing::ChildFormTest {
protected:
    static CuentasBancariasRecord& account() {
        return tables().record<CuentasBancariasRecord>("CuentasBancarias");
    }

    // A new account of the company, as the company form's list primes it.
    static void primeNew() {
        clearRecord(tables().buffer("CuentasBancarias"));
        account().RUT = testing::kRut;
    }

    // The company's account `number`, read as the list reads the row it runs the form for.
    static void primeStored(const std::string& number) {
        FileManager& file = tables().file("CuentasBancarias");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        account().RUT = testing::kRut;
        account().NROCUENTA = number;
        EXPECT_EQ(file.Fetch(*file.Definition().keyIndex("CUE:CLAVEEMPRESANROCUENTA")),
                  Level::Done);
        file.Close();
    }

    // The company's accounts as the table holds them, by number: bank, currency and number.
    static std::vector<Texts> storedAccounts() {
        std::vector<Texts> rows;
        FileManager& file = tables().file("CuentasBancarias");
        EXPECT_EQ(file.Open(true), Level::Done);
        const auto key = *file.Definition().keyIndex("CUE:CLAVEEMPRESANROCUENTA");
        EXPECT_EQ(file.Driver().setToStart(file.KeyAt(key).driverKey), 0);
        while (file.NextQuiet() == Level::Done) {
            rows.push_back({account().BANCO.str(), account().SUCURSAL.str(), account().TIPO.str(),
                            account().MONEDA.str(), account().NROCUENTA.str(),
                            account().CONSTANCIAESTCTA.str()});
        }
        file.Close();
        return rows;
    }

    HeadlessWindow openNew(unsigned kinds) {
        return openForm(kBankAccountForm, Request::Insert, kinds, [] { primeNew(); });
    }
    HeadlessWindow openStored(Request request, unsigned kinds, const std::string& number) {
        return openForm(kBankAccountForm, request, kinds, [number] { primeStored(number); });
    }
};

// Works, services and equipment suppliers have every field marked and checked; the account is
// saved in every case, and AuxErrores holds only what this account lacks.
TEST_F(BankAccountFormTest, MarksAndChecksItsFieldsForWorksServicesAndEquipmentSuppliers) {
    using testing::kBim, testing::kDirector, testing::kEquipamiento, testing::kObra,
        testing::kResponsable, testing::kServicio;
    const struct {
        const char* name;
        unsigned kinds;
        bool required;
    } cases[] = {
        {"no kind ticked", 0, false},
        {"Proveedor de Obra", kObra, true},
        {"Proveedor de Servicio", kServicio, true},
        {"Equipamiento", kEquipamiento, true},
        {"Director de Obra", kDirector, false},
        {"Responsable Técnico", kResponsable, false},
        {"BIM", kBim, false},
        {"Director de Obra and Equipamiento", kDirector | kEquipamiento, true},
    };
    int number = 100;
    for (const auto& c : cases) {
        leaveEarlierErrors();
        auto form = openNew(c.kinds);
        EXPECT_EQ(form.title(), "Cuentas Bancarias") << c.name;
        form.set("?CUE:NROCUENTA", std::to_string(++number));
        form.focus("?Cancelar");  // no marked field shows the focus highlight
        for (const std::string& field : kMarked) {
            EXPECT_EQ(form.state(field).background, c.required ? testing::kGrey : testing::kWhite)
                << c.name << ": " << field;
        }
        form.press("?Aceptar");
        const std::vector<ValidationError> missing = {
            {1, "Banco", "Falta Banco"},
            {2, "Suc.", "Falta Sucursal"},
            {3, "Tipo", "Falta Tipo de Cuenta"},
            {4, "Moneda", "Falta Moneda"},
            {6, "Constancia", "Falta Consancia Estado de Cuenta"}};
        if (c.required) {
            auto list = desktop->window(kErrorList);
            EXPECT_EQ(list.listColumn("?Browse:1", 1),
                      (Texts{"Falta Banco", "Falta Sucursal", "Falta Tipo de Cuenta",
                             "Falta Moneda", "Falta Consancia Estado de Cuenta"}))
                << c.name;
            list.press("?Close");
        }
        EXPECT_FALSE(desktop->isOpen(kErrorList)) << c.name;
        EXPECT_FALSE(desktop->isOpen(kBankList)) << c.name << ": a blank bank is only missing";
        EXPECT_EQ(response(), Response::Completed) << c.name;
        EXPECT_EQ(storedAccounts().back()[4], std::to_string(number)) << c.name;
        EXPECT_EQ(storedErrors(), c.required ? missing : std::vector<ValidationError>{}) << c.name;
    }
    EXPECT_EQ(storedAccounts().size(), std::size(cases));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// The bank is one of the table's: typed as the table has it (in any case), chosen from the list
// when the table lacks it, refused when the list is left without a choice.
TEST_F(BankAccountFormTest, TheBankIsLookedUpAndChosenFromTheBanksList) {
    struct Case {
        const char* name;
        unsigned kinds;
        void (*act)(HeadlessWindow& form, HeadlessDesktop& desktop);
        const char* bank;     // what the field shows then
        const char* focused;  // where the focus is then: moved on, or kept on the bank
    };
    const Case cases[] = {
        {"a bank of the table, typed in small letters", testing::kObra,
         [](HeadlessWindow& form, HeadlessDesktop&) { form.set("?CUE:BANCO", "brou"); }, "BROU",
         "?BuscarBanco"},
        {"a bank the table lacks, another chosen from the list", testing::kServicio,
         [](HeadlessWindow& form, HeadlessDesktop& desktop) {
             form.set("?CUE:BANCO", "Banco Inexistente");
             auto banks = desktop.window(kBankList);
             banks.choose("?Browse:1", 2);  // BROU, Itaú, Santander
             banks.press("?Select");
         },
         "Itaú", "?BuscarBanco"},
        {"a bank the table lacks, the list left by Salir", 0,
         [](HeadlessWindow& form, HeadlessDesktop& desktop) {
             form.set("?CUE:BANCO", "Banco Inexistente");
             desktop.window(kBankList).press("?Close");
         },
         "Banco Inexistente", "?CUE:BANCO"},
        {"the search button, a bank chosen", 0,
         [](HeadlessWindow& form, HeadlessDesktop& desktop) {
             form.press("?BuscarBanco");
             auto banks = desktop.window(kBankList);
             banks.choose("?Browse:1", 3);
             banks.press("?Select");
         },
         "Santander", "?CUE:BANCO"},
        {"a blank bank where the company's kinds require one", testing::kEquipamiento,
         [](HeadlessWindow& form, HeadlessDesktop& desktop) {
             form.set("?CUE:BANCO", "");
             desktop.window(kBankList).press("?Select");
         },
         "BROU", "?BuscarBanco"},
        {"a blank bank where they do not", testing::kDirector,
         [](HeadlessWindow& form, HeadlessDesktop&) { form.set("?CUE:BANCO", ""); }, "",
         "?BuscarBanco"},
    };
    for (const Case& c : cases) {
        auto form = openNew(c.kinds);
        c.act(form, *desktop);
        EXPECT_FALSE(desktop->isOpen(kBankList)) << c.name;
        EXPECT_EQ(form.shown("?CUE:BANCO"), c.bank) << c.name;
        EXPECT_EQ(form.focused(), c.focused) << c.name;
        form.close();
        if (desktop->waitingMessage()) {
            desktop->answer(kButtonYes);  // the changes are given up
        }
        EXPECT_EQ(response(), Response::Cancelled) << c.name;
    }
    EXPECT_TRUE(storedAccounts().empty());
}

// OK accepts every field again: a bank the table lacks, left there, opens the list once more and
// nothing is saved until the account names one of the table's banks.
TEST_F(BankAccountFormTest, OkWithABankTheTableLacksAsksForOneAgain) {
    auto form = openNew(0);
    form.set("?CUE:BANCO", "Banco Inexistente");
    desktop->window(kBankList).press("?Close");
    form.set("?CUE:NROCUENTA", "001-99");  // the person moves on all the same
    form.press("?Aceptar");
    desktop->window(kBankList).press("?Close");
    ASSERT_TRUE(form.isOpen());
    EXPECT_EQ(form.focused(), "?CUE:BANCO");
    EXPECT_TRUE(storedAccounts().empty());
    form.press("?Aceptar");
    auto banks = desktop->window(kBankList);
    banks.choose("?Browse:1", 1);
    banks.press("?Select");
    EXPECT_EQ(response(), Response::Completed);
    EXPECT_EQ(storedAccounts(), (std::vector<Texts>{{"BROU", "", "", "", "001-99", ""}}));
}

// Each heading attached is named by the time of day in hundredths of a second, so a second one
// keeps a name of its own; the field keeps the latest, and a cancelled dialog changes nothing.
TEST_F(BankAccountFormTest, TheStatementIsNamedByTheClockAndTheFieldKeepsTheLatest) {
    auto form = openNew(testing::kObra);
    const std::string first = document("estado.pdf", "marzo");
    const std::string second = document("estado abril.PDF", "abril");
    {
        const FixedClock noon(*timeOf(12, 0, 0, 0));
        desktop->answerNextFile(first);
        form.press("?BotonEstadoCuenta");
    }
    EXPECT_EQ(form.shown("?CUE:CONSTANCIAESTCTA"),
              "C:\\ZEV\\Adjuntos\\211234560018-EstCta-004320001.pdf");
    const FileDialogRequest dialog = desktop->fileDialogs().back();
    EXPECT_EQ(dialog.title, "Cabezal de Estado de Cuenta");
    ASSERT_EQ(dialog.filters.size(), 1u);
    EXPECT_EQ(dialog.filters[0].description, "All Files");
    EXPECT_EQ(dialog.filters[0].pattern, "*.*");
    {
        const FixedClock later(*timeOf(9, 5, 7, 42));
        desktop->answerNextFile(second);
        form.press("?BotonEstadoCuenta");
        desktop->answerNextFile(std::nullopt);
        form.press("?BotonEstadoCuenta");
    }
    EXPECT_EQ(desktop->fileDialogs().size(), 3u);
    const std::string latest = "C:\\ZEV\\Adjuntos\\211234560018-EstCta-003270743.PDF";
    EXPECT_EQ(form.shown("?CUE:CONSTANCIAESTCTA"), latest) << "a cancelled dialog changes nothing";
    EXPECT_EQ(folder.read("adjuntos/211234560018-EstCta-004320001.pdf"), "marzo");
    EXPECT_EQ(folder.read("adjuntos/211234560018-EstCta-003270743.PDF"), "abril");
    form.press("?Aceptar");
    desktop->window(kErrorList).press("?Close");
    EXPECT_EQ(response(), Response::Completed);
    ASSERT_EQ(storedAccounts().size(), 1u);
    EXPECT_EQ(storedAccounts()[0][5], latest);
}

// A person fills a whole account in; OK finds nothing missing, opens no list, and the account is
// stored as shown. A second account of the same number is refused and the form stays open.
TEST_F(BankAccountFormTest, AWholeAccountIsStoredAndItsNumberOnlyOnce) {
    for (const char* branch : {"Centro", "Cordón"}) {
        leaveEarlierErrors();
        auto form = openNew(testing::kServicio);
        form.set("?CUE:BANCO", "BROU");
        form.set("?CUE:SUCURSAL", branch);
        form.set("?CUE:TIPO", "Cuenta Corriente");
        form.set("?CUE:MONEDA", "Pesos");
        form.set("?CUE:NROCUENTA", "001523874-00001");
        const FixedClock clock(*timeOf(10, 0, 0, 0));
        desktop->answerNextFile(document("estado.pdf"));
        form.press("?BotonEstadoCuenta");
        if (std::string(branch) == "Centro") {
            form.press("?Aceptar");
            EXPECT_FALSE(desktop->isOpen(kErrorList));
            EXPECT_EQ(response(), Response::Completed);
            EXPECT_TRUE(storedErrors().empty()) << "the earlier validation's rows are gone";
            continue;
        }
        desktop->answerNext(kButtonOk);
        form.press("?Aceptar");
        ASSERT_EQ(desktop->shownMessages().size(), 1u);
        ASSERT_TRUE(form.isOpen()) << "the duplicate is told and the form stays";
        desktop->answerNext(kButtonYes);
        form.press("?Cancelar");
        EXPECT_EQ(response(), Response::Cancelled);
    }
    EXPECT_EQ(storedAccounts(),
              (std::vector<Texts>{{"BROU", "Centro", "Cuenta Corriente", "Pesos", "001523874-00001",
                                   "C:\\ZEV\\Adjuntos\\211234560018-EstCta-003600001.pdf"}}));
}

// Validation runs one at a time across the program: OK on the form waits while another form's
// validation holds the error table, then stores its own rows over that one's.
TEST_F(BankAccountFormTest, OkWaitsWhileAnotherFormValidates) {
    auto form = openNew(testing::kServicio);
    form.set("?CUE:NROCUENTA", "55");
    std::promise<void> holding;
    std::thread otherForm([this, &holding] {
        ThreadTables::setUp(errors, folder.path());
        {
            ValidationRun run(errors);
            holding.set_value();
            // Long enough for OK to be pressed meanwhile; the order, not the time, is checked.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_EQ(run.Store({{30, "BROU", "Falta Cuenta Bancaria BROU en Pesos Uruguayos"}}),
                      Level::Done);
        }
        ThreadTables::tearDown();
    });
    holding.get_future().wait();
    form.press("?Aceptar");
    otherForm.join();
    auto list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1", 1).size(), 5u);
    list.press("?Close");
    EXPECT_EQ(response(), Response::Completed);
    const std::vector<ValidationError> stored = storedErrors();
    ASSERT_EQ(stored.size(), 5u) << "the form's rows, stored after the other form's";
    EXPECT_EQ(stored[0].message, "Falta Banco");
}

// An account looked at: nothing can be typed or chosen, neither the search, the file nor the
// help button acts, and OK validates it, shows what it lacks and closes without writing.
TEST_F(BankAccountFormTest, AnAccountLookedAtIsReadOnlyAndOkWritesNothing) {
    testing::RegistryTest::addAccount(testing::kRut, "BROU", "Dolares", "77");
    auto form = openStored(Request::View, testing::kServicio, "77");
    EXPECT_EQ(form.title(), "Cuentas Bancarias");
    EXPECT_EQ(form.shown("?CUE:BANCO"), "BROU");
    for (const char* entry :
         {"?CUE:BANCO", "?CUE:SUCURSAL", "?CUE:NROCUENTA", "?CUE:CONSTANCIAESTCTA"}) {
        EXPECT_TRUE(form.state(entry).readOnly) << entry;
        EXPECT_THROW(form.set(entry, "x"), std::logic_error) << entry;
    }
    for (const char* option : {"?CUE:TIPO", "?CUE:MONEDA"}) {
        EXPECT_TRUE(form.state(option).disabled) << option;
    }
    for (const char* button : {"?BuscarBanco", "?BotonEstadoCuenta", "?Ayuda"}) {
        EXPECT_TRUE(form.state(button).disabled) << button;
        EXPECT_THROW(form.press(button), std::logic_error) << button;
    }
    form.press("?Aceptar");
    auto list = desktop->window(kErrorList);
    EXPECT_EQ(list.listColumn("?Browse:1", 1),
              (Texts{"Falta Sucursal", "Falta Consancia Estado de Cuenta"}));
    list.press("?Close");
    EXPECT_EQ(response(), Response::Cancelled);
    EXPECT_EQ(storedAccounts(),
              (std::vector<Texts>{{"BROU", "", "Caja de Ahorro", "Dolares", "77", ""}}));
}

}  // namespace
}  // namespace zev
