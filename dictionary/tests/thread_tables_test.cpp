/*
 * Tests the per-thread table state and the relation rules on real files in a fresh folder. Each
 * thread calls ThreadTables::setUp before it uses ThreadTables::current() or
 * Bindings::ofThisThread(), and calls tearDown when it is done. Values under "G:" names are either
 * shared by every thread through GlobalValues or kept per thread, and the tests check which
 * applies. Tests that write shared globals clear them at the end, because those values outlive the
 * fixture. Messages go to scripted boxes, so a test can check what was shown and that nothing else
 * appeared.
 */
#include "dictionary/thread_tables.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "dictionary/delivered_data.h"
#include "dictionary/globals.h"
#include "dictionary/tables/antecedentes_tecnicos.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/tables/lookups.h"
#include "dictionary/tables/sent_copies.h"
#include "runtime/core/bindings.h"
#include "runtime/tables/table_files.h"
#include "runtime/ui/program_end.h"
#include "runtime/ui/scripted_message_boxes.h"
#include "testsupport/test_folder.h"

namespace zev {
namespace {

class ThreadTablesTest : public ::testing::Test {
protected:
    // The boxes are installed before setUp, so any message raised while the tables are set up is
    // captured too. The previous boxes are kept for TearDown.
    void SetUp() override {
        previous_ = installMessageBoxes(boxes);
        ThreadTables::setUp(errors, folder.path());
    }
    // Undoes SetUp in reverse order: tables first, then the message boxes.
    void TearDown() override {
        ThreadTables::tearDown();
        installMessageBoxes(previous_);
    }

    // The buffer is cleared so no field of an earlier record leaks into the new one. Only RUT is
    // set, and the Insert result is returned for the caller to assert on.
    Level addCompany(const char* rut) {
        auto& tables = ThreadTables::current();
        tables.file("Empresas").Open();
        clearRecord(tables.buffer("Empresas"));
        tables.record<EmpresasRecord>("Empresas").RUT = rut;
        const Level level = tables.file("Empresas").Insert();
        tables.file("Empresas").Close();
        return level;
    }

    // Writes through field indexes because the record type depends on the label. The second field
    // is NROCUENTA for CuentasBancarias and NUMEROOBRA for every other label.
    Level addChild(const char* label, const char* rut, const char* number) {
        auto& tables = ThreadTables::current();
        FileManager& file = tables.file(label);
        file.Open();
        clearRecord(file.Buffer());
        file.Buffer().write(*file.Definition().layout().fieldIndex("RUT"), Value::text(rut));
        const auto numberField =
            file.Definition().label() == "CuentasBancarias" ? "NROCUENTA" : "NUMEROOBRA";
        file.Buffer().write(*file.Definition().layout().fieldIndex(numberField),
                            Value::text(number));
        const Level level = file.Insert();
        file.Close();
        return level;
    }

    // A row of one of the BIM tables for the company `rut`.
    Level addBimRow(const char* label, const char* rut) {
        FileManager& file = ThreadTables::current().file(label);
        file.Open();
        clearRecord(file.Buffer());
        file.Buffer().write(*file.Definition().layout().fieldIndex("RUT"), Value::text(rut));
        const Level level = file.Insert();
        file.Close();
        return level;
    }

    // The RUT of every record of a table, in record order.
    std::vector<std::string> ruts(const char* label) {
        FileManager& file = ThreadTables::current().file(label);
        file.Open();
        // Record order means insertion order, not key order, so the RUTs come back as the rows
        // were added.
        file.Driver().setToStart(kRecordOrder);
        std::vector<std::string> found;
        const std::size_t rut = *file.Definition().layout().fieldIndex("RUT");
        while (file.Next() == Level::Done) {
            found.push_back(file.Buffer().read(rut).asText());
        }
        file.Close();
        return found;
    }

    long long count(const char* label) {
        FileManager& file = ThreadTables::current().file(label);
        file.Open(true);
        const long long records = file.Driver().records();
        file.Close();
        return records;
    }

    // Loads the company `rut` for a change, as a form does.
    void loadCompany(const char* rut) {
        auto& tables = ThreadTables::current();
        // Opens through the relation manager, then fetches on key 0 with RUT set.
        // RememberLinkValues is called after the fetch, so it keeps the stored values: in the
        // RUT-change test, the children are still found under the old RUT after the buffer is
        // edited.
        tables.relations("Empresas").Open();
        tables.record<EmpresasRecord>("Empresas").RUT = rut;
        ASSERT_EQ(tables.file("Empresas").Fetch(0), Level::Done);
        tables.relations("Empresas").RememberLinkValues();
    }

    // errors and each ThreadTables::setUp use the same temporary folder, so every test starts with
    // no table files.
    testing::TestFolder folder;
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
    ErrorManager errors{folder.path()};

private:
    std::shared_ptr<MessageBoxes> previous_;
};

TEST_F(ThreadTablesTest, EveryThreadHasItsOwnBuffers) {
    auto& mine = ThreadTables::current();
    // The labels "empresas" and "EMPRESAS" reach the same table as "Empresas", so label lookup
    // ignores case.
    mine.record<EmpresasRecord>("empresas").RUT = "mío";
    std::string seen = "unset";
    std::thread other([&] {
        // The second thread needs its own setUp. It sees an empty RUT, which shows its buffers
        // start fresh and do not share this thread's record.
        ThreadTables::setUp(errors, folder.path());
        seen = ThreadTables::current().record<EmpresasRecord>("Empresas").RUT.str();
        ThreadTables::current().record<EmpresasRecord>("Empresas").RUT = "suyo";
        ThreadTables::tearDown();
    });
    other.join();
    EXPECT_EQ(seen, "");
    EXPECT_EQ(mine.record<EmpresasRecord>("Empresas").RUT.str(), "mío");
    EXPECT_EQ(&mine.file("EMPRESAS"), &mine.file("Empresas"));
    EXPECT_EQ(mine.file("AliasAntecedentesTecnicos").Definition().fileName(), "antetec.tps");
}

// Unlike the buffers, a G: binding reaches one shared value: a write on this thread is read on
// another under a lowercase name. The value is cleared at the end because GlobalValues outlives
// the test.
TEST_F(ThreadTablesTest, EveryThreadSeesTheSameGlobalsByName) {
    Bindings::ofThisThread().find("G:RUT")->write(Value::text("211234560018"));
    std::string seen;
    std::thread other([&] {
        ThreadTables::setUp(errors, folder.path());
        seen = Bindings::ofThisThread().find("g:rut")->read().asText();
        ThreadTables::tearDown();
    });
    other.join();
    EXPECT_EQ(seen, "211234560018");
    EXPECT_EQ(GlobalValues::values().RUT.str(), "211234560018");
    GlobalValues::values().RUT = "";
}

// The track-record reports' company names and selection criteria: blank when the program loads,
// kept at their declared types and widths, and the same value under "G:" on every thread.
TEST_F(ThreadTablesTest, TheReportGlobalsStartBlankAndEveryThreadSeesThemByName) {
    // readBack is what the other thread reads. It shows the declared widths and types: RAZONSOCIAL
    // keeps 40 characters, COMPLEJIDAD keeps 20 ("A101 VIVIENDA COMPLE"), and PLAZOMINIMO drops
    // 30.9 to "30" rather than rounding it.
    struct Global {
        const char* name;
        Value written;
        std::string readBack;
    };
    const Global globals[] = {
        {"G:RAZONSOCIAL", Value::text("CONSTRUCCIONES DEL ESTE SOCIEDAD ANONIMA LIMITADA"),
         "CONSTRUCCIONES DEL ESTE SOCIEDAD ANONIMA"},
        {"G:NOMBRECOMERCIAL", Value::text("Obras Ñandú"), "Obras Ñandú"},
        {"G:VALORMINIMO", Value::number(12345.67), "12345.67"},
        {"G:VALORMAXIMO", Value::number(9876543.25), "9876543.25"},
        {"G:AREAMINIMA", Value::number(0.5), "0.5"},
        {"G:AREAMAXIMA", Value::number(1500.75), "1500.75"},
        {"G:PLAZOMINIMO", Value::number(30.9), "30"},
        {"G:PLAZOMAXIMO", Value::number(-365), "-365"},
        {"G:COMPLEJIDAD", Value::text("A101 VIVIENDA COMPLEJA"), "A101 VIVIENDA COMPLE"},
        {"G:TECNICO", Value::number(1), "1"},
        {"G:HORMIGONVISTO", Value::number(1), "1"},
        {"G:GRANDESSUPERFICIES", Value::number(1), "1"},
        {"G:PREFABRICADO", Value::number(1), "1"},
        {"G:SUBCONTRATO", Value::number(1), "1"},
        {"G:TRADICIONAL", Value::number(1), "1"},
        {"G:CONTRATISTAPRINCIPAL", Value::number(1), "1"},
    };
    for (const auto& global : globals) {
        const auto field = Bindings::ofThisThread().find(global.name);
        ASSERT_TRUE(field.has_value()) << global.name;
        const Value loaded = field->read();
        // A blank value reads as "" for text globals and "0" for number globals.
        EXPECT_EQ(loaded.asText(), loaded.isText() ? "" : "0") << global.name;
        field->write(global.written);
    }
    std::vector<std::string> seen;
    std::thread other([&] {
        ThreadTables::setUp(errors, folder.path());
        for (const auto& global : globals) {
            const auto field = Bindings::ofThisThread().find(global.name);
            // An unbound name records "(not bound)" instead of dereferencing, so it fails the
            // comparison without crashing the thread.
            seen.push_back(field ? field->read().asText() : "(not bound)");
        }
        ThreadTables::tearDown();
    });
    other.join();
    ASSERT_EQ(seen.size(), std::size(globals));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], globals[i].readBack) << globals[i].name;
    }
    // The shared struct holds the truncated value, so the cut happens when the value is stored,
    // not only when it is read.
    EXPECT_EQ(GlobalValues::values().COMPLEJIDAD.str(), "A101 VIVIENDA COMPLE");
    // Blanks every global again so later tests still find them as they started.
    for (const auto& global : globals) {
        Bindings::ofThisThread()
            .find(global.name)
            ->write(global.written.isText() ? Value::text("") : Value::number(0));
    }
}

// The complexity window hands its code to the form on its own thread: a code produced on
// another thread at the same time never reaches this one's form, though both read it by the
// global's name.
TEST_F(ThreadTablesTest, EachThreadHasItsOwnComplexityResultUnderTheGlobalName) {
    // This global is kept per thread: the other thread reads "" and its write of D111 never
    // reaches this thread's value or ComplexityResult.
    const auto mine = Bindings::ofThisThread().find("G:RESULTADOCOMPLEJIDAD");
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->read().asText(), "");
    mine->write(Value::text("A101"));
    std::string seen = "(not read)";
    std::thread other([&] {
        ThreadTables::setUp(errors, folder.path());
        const auto theirs = Bindings::ofThisThread().find("g:resultadocomplejidad");
        if (theirs) {
            seen = theirs->read().asText();
            theirs->write(Value::text("D111"));
        }
        ThreadTables::tearDown();
    });
    other.join();
    EXPECT_EQ(seen, "");
    EXPECT_EQ(ComplexityResult::ofThisThread().RESULTADOCOMPLEJIDAD.str(), "A101");
    EXPECT_EQ(mine->read().asText(), "A101");
    mine->write(Value::text(""));
}

// The agency out of reach must not end the program: the open failure is shown and reported.
TEST_F(ThreadTablesTest, AnAgencyOutOfReachIsReportedWithoutEndingTheProgram) {
    // The tables are torn down and set up again after IPDOWNER changes, so this thread's tables
    // are built with the new owner setting.
    ThreadTables::tearDown();
    GlobalValues::values().IPDOWNER = "RMadmin\\ipzev.dll@127.0.0.1:1:dqqlp:clave-secreta";
    ThreadTables::setUp(errors, folder.path());
    // While the open runs, ending the program fails the test. The previous handler is put back
    // right after.
    const auto previousEnd =
        setProgramEndHandler([](std::string_view) { FAIL() << "the program ended"; });
    FileManager& versions = ThreadTables::current().file("IPDVersion");
    EXPECT_EQ(versions.Open(true), Level::Reported);
    setProgramEndHandler(previousEnd);
    ASSERT_EQ(boxes->shown().size(), 1u);
    const MessageRequest shown = boxes->shown()[0];
    EXPECT_EQ(shown.title, "Error de Acceso");
    EXPECT_EQ(shown.icon, MessageIcon::Information);
    // rfind with position 0 only matches at the start, so this is a prefix check on the message.
    EXPECT_EQ(shown.text.rfind("Archivo (IPDVersion) no pudo ser abierto.  Error: ", 0), 0u)
        << shown.text;
    // The message must not repeat the last segment of the owner string.
    EXPECT_EQ(shown.text.find("clave-secreta"), std::string::npos);
    // After the failure the file must not be counted as opened.
    EXPECT_EQ(versions.Opened(), 0);
    GlobalValues::values().IPDOWNER = "";
}

// The transmission keeps whole-file copies of the current files; the reports read them through
// the sent copies' shorter declarations.
TEST_F(ThreadTablesTest, SentCopiesReadWholeFileCopiesOfTheCurrentFiles) {
    ASSERT_EQ(addCompany("211234560018"), Level::Done);
    ASSERT_EQ(addChild("AntecedentesTecnicos", "211234560018", "OBRA-1"), Level::Done);
    // copyTableFile returns 0 on success. The copies keep the delivered names that EmpEnviado and
    // AntEnviado read.
    ASSERT_EQ(copyTableFile(folder.path() / "empresas.tps", folder.path() / "Emp-Enviado.tps"), 0);
    ASSERT_EQ(copyTableFile(folder.path() / "antetec.tps", folder.path() / "Ant-Enviado.tps"), 0);

    auto& tables = ThreadTables::current();
    FileManager& companies = tables.file("EmpEnviado");
    ASSERT_EQ(companies.Open(true), Level::Done);
    // The copy is searched on its key 0 by RUT, which shows the shorter declaration still reads
    // the copied key.
    tables.record<EmpEnviadoRecord>("EmpEnviado").RUT = "211234560018";
    EXPECT_EQ(companies.Fetch(0), Level::Done);
    companies.Close();
    FileManager& works = tables.file("AntEnviado");
    ASSERT_EQ(works.Open(true), Level::Done);
    works.Driver().setToStart(kRecordOrder);
    ASSERT_EQ(works.Next(), Level::Done);
    EXPECT_EQ(tables.record<AntEnviadoRecord>("AntEnviado").NUMEROOBRA.str(), "OBRA-1");
    works.Close();
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(ThreadTablesTest, ACompanyWithTrackRecordsCannotBeDeleted) {
    // Empresas>AntecedentesTecnicos is Owned, so a single track record blocks the delete. Delete
    // returns Reported, shows one message naming the child table, and the company stays.
    ASSERT_EQ(addCompany("211234560018"), Level::Done);
    ASSERT_EQ(addChild("AntecedentesTecnicos", "211234560018", "1"), Level::Done);
    loadCompany("211234560018");
    EXPECT_EQ(ThreadTables::current().relations("Empresas").Delete(false), Level::Reported);
    ThreadTables::current().relations("Empresas").Close();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->shown()[0].title, "Error de Integridad Referencial (Borrado)");
    EXPECT_NE(boxes->shown()[0].text.find("tabla AntecedentesTecnicos"), std::string::npos);
    EXPECT_EQ(count("Empresas"), 1);
}

// Empresas>CuentasBancarias is Follows with no delete rule, so the company goes and its account
// stays, still under the old RUT.
TEST_F(ThreadTablesTest, ACompanyWithOnlyBankAccountsIsDeletedAndTheAccountsStay) {
    ASSERT_EQ(addCompany("211234560018"), Level::Done);
    ASSERT_EQ(addChild("CuentasBancarias", "211234560018", "001-123"), Level::Done);
    loadCompany("211234560018");
    EXPECT_EQ(ThreadTables::current().relations("Empresas").Delete(false), Level::Done);
    ThreadTables::current().relations("Empresas").Close();
    EXPECT_EQ(count("Empresas"), 0);
    EXPECT_EQ(count("CuentasBancarias"), 1);
    EXPECT_TRUE(boxes->shown().empty());
}

// A company's bank accounts and BIM data follow its new RUT with its track records: under the
// old one no window would show them and the transmission would skip them.
TEST_F(ThreadTablesTest, ChangingARutCarriesTheTrackRecordsTheAccountsAndTheBimData) {
    // Company 3 gets its own account so the test can show that only rows under the old RUT "1"
    // move.
    ASSERT_EQ(addCompany("1"), Level::Done);
    ASSERT_EQ(addChild("AntecedentesTecnicos", "1", "A"), Level::Done);
    ASSERT_EQ(addChild("AntecedentesTecnicos", "1", "B"), Level::Done);
    ASSERT_EQ(addChild("CuentasBancarias", "1", "C"), Level::Done);
    for (const char* label : {"EmpresasBIM", "RefTecnicaBIM", "AnteTecBIM", "CertificacionBIM"}) {
        ASSERT_EQ(addBimRow(label, "1"), Level::Done) << label;
    }
    ASSERT_EQ(addCompany("3"), Level::Done);
    ASSERT_EQ(addChild("CuentasBancarias", "3", "D"), Level::Done);
    loadCompany("1");
    auto& tables = ThreadTables::current();
    // Only the buffer changes. The link values kept by loadCompany still hold "1", which is how
    // Update(true) finds the children to move.
    tables.record<EmpresasRecord>("Empresas").RUT = "2";
    EXPECT_EQ(tables.relations("Empresas").Update(true), Level::Done);
    tables.relations("Empresas").Close();

    const std::vector<std::string> moved = {"2", "2"};
    EXPECT_EQ(ruts("AntecedentesTecnicos"), moved);
    // Record order keeps company 1's account first, now "2", and company 3's account is left as
    // "3".
    EXPECT_EQ(ruts("CuentasBancarias"), (std::vector<std::string>{"2", "3"}));
    // RefTecnicaBIM, AnteTecBIM and CertificacionBIM are children of EmpresasBIM, not of Empresas.
    // Their change shows the cascade reaches grandchildren.
    for (const char* label : {"EmpresasBIM", "RefTecnicaBIM", "AnteTecBIM", "CertificacionBIM"}) {
        EXPECT_EQ(ruts(label), std::vector<std::string>{"2"}) << label;
    }
    EXPECT_TRUE(boxes->shown().empty());
}

// The company type flags belong to the company form of one thread and the child forms it runs
// there: another thread's form never changes them, though both read them as "G:" names.
TEST_F(ThreadTablesTest, EachThreadHasItsOwnCompanyTypeFlagsUnderTheGlobalNames) {
    // These flags are kept per thread. The other thread starts at 0 and its writes of 0 leave this
    // thread's 1 in place, both through the binding and through CompanyTypeFlags.
    const char* const flags[] = {"G:PROVEEDOROBRA", "G:PROVEEDORSERVICIO",  "G:EQUIPAMIENTO",
                                 "G:CONSULTOR",     "G:RESPONSABLETECNICO", "G:OTROS"};
    for (const char* flag : flags) {
        Bindings::ofThisThread().find(flag)->write(Value::number(1));
    }
    std::vector<std::string> seen;
    std::thread other([&] {
        ThreadTables::setUp(errors, folder.path());
        for (const char* flag : flags) {
            const auto field = Bindings::ofThisThread().find(flag);
            seen.push_back(field ? field->read().asText() : "(not bound)");
            field->write(Value::number(0));
        }
        ThreadTables::tearDown();
    });
    other.join();
    EXPECT_EQ(seen, std::vector<std::string>(std::size(flags), "0"));
    EXPECT_EQ(CompanyTypeFlags::ofThisThread().PROVEEDOROBRA, 1);
    EXPECT_EQ(CompanyTypeFlags::ofThisThread().OTROS, 1);
    for (const char* flag : flags) {
        EXPECT_EQ(Bindings::ofThisThread().find(flag)->read().asText(), "1") << flag;
        // Cleared so later tests start from 0.
        Bindings::ofThisThread().find(flag)->write(Value::number(0));
    }
}

TEST_F(ThreadTablesTest, DeliveredDataFillsAnEmptyWorkingFolderOnce) {
    // Uses the data folder from the source tree. The first load finds the working folder empty and
    // fills 7 tables.
    const std::filesystem::path data = ZEV_SOURCE_DIR "/data";
    const DeliveredDataReport first =
        loadDeliveredData(ThreadTables::current(), data, folder.path());
    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(first.tablesLoaded, 7);

    auto& tables = ThreadTables::current();
    tables.file("Giro").Open();
    tables.record<GiroRecord>("Giro").GIRO = "no aplica";
    // Fetches on Giro key 1 with GIRO set to "no aplica".
    ASSERT_EQ(tables.file("Giro").Fetch(1), Level::Done);
    EXPECT_EQ(tables.record<GiroRecord>("Giro").CODIGO.str(), "1111");
    tables.file("Giro").Close();
    tables.file("Ayudas").Open();
    tables.record<AyudasRecord>("Ayudas").TIPO = "General";
    ASSERT_EQ(tables.file("Ayudas").Fetch(0), Level::Done);
    // The help memo keeps its CRLF line breaks after loading.
    EXPECT_NE(tables.buffer("Ayudas").memo(0).find("\r\n"), std::string::npos);
    tables.file("Ayudas").Close();

    // The table files now exist, so a second load adds no table and reports no problem.
    const DeliveredDataReport second = loadDeliveredData(tables, data, folder.path());
    EXPECT_EQ(second.tablesLoaded, 0);
    EXPECT_EQ(second.problem, "");
}

TEST_F(ThreadTablesTest, ABadDeliveredFileLeavesItsTableEmptyAndSaysWhy) {
    testing::TestFolder data;
    // The rows "OBRAS" and "obras" collide on the name key. Counting the header as row 1, the
    // second of them is row 3, the row named in the report.
    data.write("Giro.csv", "CODIGO,GIRO\n1,OBRAS\n2,obras\n");  // the name's key is unique
    // CAPITAL is not a field of Pais, so this file is rejected by column. Both problems end up in
    // one report.
    data.write("Pais.csv", "PAIS,CAPITAL\nURUGUAY,Montevideo\n");
    const DeliveredDataReport report =
        loadDeliveredData(ThreadTables::current(), data.path(), folder.path());
    EXPECT_EQ(report.tablesLoaded, 0);
    EXPECT_NE(report.problem.find("Giro.csv: la fila 3 no pudo agregarse"), std::string::npos);
    EXPECT_NE(report.problem.find("Pais.csv: la columna CAPITAL"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Giro.tps"));  // loaded again next time
    EXPECT_TRUE(boxes->shown().empty());
}

// A disk that fills up is played by a file size limit in a child process. The rows are written
// to the file at the commit, which is where the disk is found full.
TEST_F(ThreadTablesTest, ADeliveredFileThatCannotBeSavedLeavesNoTableAndSaysWhy) {
    testing::TestFolder data;
    // 2000 rows of about 76 bytes each come to roughly 150 KB, well past the 64 KiB limit set in
    // the child.
    std::string csv = "CODIGO,GIRO\n";
    for (int i = 0; i < 2000; ++i) {
        csv += std::to_string(i % 10000) + ",GIRO " + std::to_string(i) + " " +
               std::string(60, 'X') + "\n";
    }
    data.write("Giro.csv", csv);
    // The file size limit applies only to the forked child, so the test process and later tests
    // keep writing freely.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const DeliveredDataReport report =
            loadDeliveredData(ThreadTables::current(), data.path(), folder.path());
        // Each failed check sets its own bit. _exit passes them back without running the test
        // framework's exit handlers in the child.
        int failures = 0;
        failures |= report.tablesLoaded == 0 ? 0 : 1;
        failures |=
            report.problem.starts_with("Giro.csv: los datos no pudieron guardarse (") ? 0 : 2;
        failures |= std::filesystem::exists(folder.path() / "Giro.tps") ? 4 : 0;
        _exit(failures);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so that case fails here before the bits are
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1 counted as loaded, 2 not told, 4 table left";
}

}  // namespace
}  // namespace zev
