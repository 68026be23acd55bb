// The company list as a person uses it, started as the menu starts it: its companies in each
// order, what typing finds, and its buttons running the company form for the highlighted company.
// The form itself is a small one of the test's, registered under the form's name.

#include "registry/company_list.h"

#include <gtest/gtest.h>

#include <mutex>

#include "dictionary/tables/empresas.h"
#include "dictionary/thread_tables.h"
#include "framework/procedure_table.h"
#include "registry/registry_procedures.h"
#include "runtime/core/text.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "runtime/ui/ui_activity.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

using Cells = std::vector<std::string>;

constexpr const char* kTitle = "Registro de Empresas";
constexpr const char* kList = "?Browse:1";

struct Company {
    const char* rut;
    const char* bps;
    const char* bse;
    const char* legalName;
    const char* tradeName;
};

void storeCompany(EmpresasRecord& record, const Company& company) {
    record.RUT = company.rut;
    record.BPS = company.bps;
    record.BSE = company.bse;
    record.RAZONSOCIAL = company.legalName;
    record.NOMBRECOMERCIAL = company.tradeName;
}

// What the form was asked: the request and the RUT of the company in the buffer then.
struct FormCall {
    Request request;
    std::string rut;

    bool operator==(const FormCall&) const = default;
};

void PrintTo(const FormCall& call, std::ostream* out) {
    *out << "{request " << static_cast<int>(call.request) << ", RUT \"" << call.rut << "\"}";
}

class CompanyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadTables::setUp(errors, folder.path());
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
        registerRegistryProcedures(errors, configuration);
        addProcedure(kCompanyForm, {[this](Request request) { return companyForm(request); }});
    }
    void TearDown() override {
        desktop->uninstall();
        clearProcedures();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
    }

    void addCompanies(const std::vector<Company>& companies) {
        ThreadTables& tables = ThreadTables::current();
        FileManager& file = tables.file("Empresas");
        ASSERT_EQ(file.Open(), Level::Done);
        for (const Company& company : companies) {
            clearRecord(file.Buffer());
            storeCompany(tables.record<EmpresasRecord>("Empresas"), company);
            ASSERT_EQ(file.Insert(), Level::Done);
        }
        file.Close();
    }

    // Starts the list as the menu does, on a thread of its own.
    HeadlessWindow openList() {
        EXPECT_EQ(callProcedure(errors, "RegistroEmpresa"), Response::Completed);
        desktop->settle();
        return desktop->window(kTitle);
    }

    // The company form of the test: it adds the next company, renames the trade name of the
    // one it is given, or deletes it (through the relations, as the form does).
    Response companyForm(Request request) {
        ThreadTables& tables = ThreadTables::current();
        auto& company = tables.record<EmpresasRecord>("Empresas");
        {
            const std::lock_guard lock(mutex);
            formCalls.push_back({request, std::string(text::clip(company.RUT.str()))});
        }
        Level level = Level::NotDone;
        if (request == Request::Insert) {
            storeCompany(company, {"300000000030", "30", "31", "Gamma S.R.L.", "Gamma Obras"});
            level = tables.file("Empresas").Insert();
        } else if (request == Request::Change) {
            company.NOMBRECOMERCIAL = "Zafiro";
            level = tables.relations("Empresas").Update(false);
        } else if (request == Request::Delete) {
            level = tables.relations("Empresas").Delete(false);
        }
        return level == Level::Done ? Response::Completed : Response::Cancelled;
    }
    std::vector<FormCall> calls() {
        const std::lock_guard lock(mutex);
        return formCalls;
    }

    testing::TestFolder folder;
    ErrorManager errors{folder.path()};
    IniManager configuration;
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
    std::mutex mutex;
    std::vector<FormCall> formCalls;
};

const std::vector<Company> kThree = {
    {"211234560018", "1234", "5501", "Zeta Construcciones S.A.", "Albañilería Zeta"},
    {"100000000012", "77", "", "Alfa Ingeniería", "Obras del Sur"},
    {"150000000015", "", "9", "Beta Servicios", "Mantenimiento Beta"},
};

TEST_F(CompanyListTest, ShowsTheCompaniesByRutOrTradeNameAndFindsWhatIsTyped) {
    addCompanies(kThree);
    auto list = openList();
    const auto rows = [&list] { return list.list(kList).rows; };
    const auto ruts = [&list] { return list.listColumn(kList); };
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[0].cells,
              (Cells{"  100000000012", "            77", "", "Alfa Ingeniería", "Obras del Sur"}));
    EXPECT_EQ(rows()[2].cells, (Cells{"  211234560018", "          1234", "          5501",
                                      "Zeta Construcciones S.A.", "Albañilería Zeta"}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows()[i].background,
                  i % 2 == 0 ? std::optional(kOddRowBackground) : std::nullopt);
    }
    list.focus(kList);
    list.pressKey(kKeyCharacter + '2');
    EXPECT_EQ(ruts().front(), "  211234560018");

    list.chooseTab("?Tab:2");  // by trade name, the company chosen still chosen
    EXPECT_EQ(list.listColumn(kList, 4),
              (Cells{"Albañilería Zeta", "Mantenimiento Beta", "Obras del Sur"}));
    EXPECT_EQ(list.list(kList).selected, 1);
    list.focus(kList);
    for (const char c : std::string("obr")) {
        list.pressKey(kKeyCharacter + c);
    }
    EXPECT_EQ(list.listColumn(kList, 4), Cells{"Obras del Sur"});

    EXPECT_TRUE(list.state("?ImprimirInscripcion").disabled);
    EXPECT_TRUE(list.state("?InformeCompleto").disabled);
    list.press("?Close");
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(desktop->shownMessages().empty());
}

// Each button runs the form with its request for the company highlighted, and the list shows
// what the form did, the company it acted on highlighted.
TEST_F(CompanyListTest, TheButtonsRunTheFormForTheHighlightedCompanyAndTheListShowsWhatItDid) {
    auto list = openList();
    EXPECT_TRUE(list.list(kList).rows.empty());
    EXPECT_TRUE(list.state("?Change").disabled);  // nothing to change or delete yet
    EXPECT_TRUE(list.state("?Delete").disabled);

    list.press("?Insert");
    EXPECT_EQ(list.listColumn(kList), Cells{"  300000000030"});
    EXPECT_FALSE(list.state("?Change").disabled);
    EXPECT_FALSE(list.state("?Delete").disabled);

    addCompanies(kThree);  // another window adds three
    list.chooseTab("?Tab:2");
    list.choose(kList, 1);  // Zeta's trade name comes first ...
    list.press("?Change");  // ... and last once the form renamed it
    EXPECT_EQ(list.listColumn(kList, 4),
              (Cells{"Gamma Obras", "Mantenimiento Beta", "Obras del Sur", "Zafiro"}));
    EXPECT_EQ(list.list(kList).selected, 4);

    list.choose(kList, 2);
    list.press("?Delete");
    EXPECT_EQ(list.listColumn(kList, 4), (Cells{"Gamma Obras", "Obras del Sur", "Zafiro"}));

    EXPECT_EQ(calls(), (std::vector<FormCall>{{Request::Insert, ""},
                                              {Request::Change, "211234560018"},
                                              {Request::Delete, "150000000015"}}));
    list.close();
    EXPECT_TRUE(ui_activity::waitForProcedures(0, std::chrono::seconds(30)));
    EXPECT_TRUE(desktop->shownMessages().empty());
}

}  // namespace
}  // namespace zev
