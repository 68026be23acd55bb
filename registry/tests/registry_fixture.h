/*
 * Sets up the base fixture for registry tests: tables in a fresh test folder, a headless desktop,
 * and helpers that write a company's rows and read back AuxErrores. SetUp opens the test thread's
 * tables and registers hooks so each procedure thread opens its own tables on the same folder and
 * ErrorManager. TearDown undoes this in reverse. Each writer opens its table, clears the buffer,
 * fills the typed record that views it, inserts the row and closes the table. The free functions
 * kRut, day and fillCompany hold no fixture state.
 */
#pragma once
// What the registry's tests share: the dictionary's tables in a fresh folder for the test's
// thread and every procedure thread, the headless desktop, and a company's records written as
// the forms would leave them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/tables/bim.h"
#include "dictionary/tables/cuentas_bancarias.h"
#include "dictionary/tables/empresas.h"
#include "dictionary/tables/informacion_financiera.h"
#include "dictionary/tables/work_tables.h"
#include "dictionary/thread_tables.h"
#include "framework/error_manager.h"
#include "registry/validation_error.h"
#include "runtime/core/date_time.h"
#include "runtime/core/record.h"
#include "runtime/ui/headless_desktop.h"
#include "runtime/ui/procedure_thread.h"
#include "testsupport/test_folder.h"

namespace zev {

// How a failed check prints in a test's failure.
inline void PrintTo(const ValidationError& error, std::ostream* out) {
    *out << "{" << error.code << ", \"" << error.label << "\", \"" << error.message << "\"}";
}

}  // namespace zev

namespace zev::testing {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's thread gets its tables here, before any procedure thread can start.
        ThreadTables::setUp(errors, folder.path());
        // The hook captures this, so every procedure thread uses the same folder and ErrorManager
        // as the test thread.
        setProcedureThreadHooks([this] { ThreadTables::setUp(errors, folder.path()); },
                                [] { ThreadTables::tearDown(); });
    }
    void TearDown() override {
        // Uninstalls the desktop first, then clears the hooks so no later procedure thread opens
        // tables, and closes the test thread's tables last.
        desktop->uninstall();
        setProcedureThreadHooks({}, {});
        ThreadTables::tearDown();
    }

    // Returns the tables of whichever thread calls it, so each helper acts on its caller's thread.
    static ThreadTables& tables() { return ThreadTables::current(); }

    // Adds a bank account of the company `rut`.
    static void addAccount(std::string_view rut, std::string_view bank, std::string_view currency,
                           std::string_view number) {
        FileManager& file = tables().file("CuentasBancarias");
        ASSERT_EQ(file.Open(), Level::Done);
        // Clears the buffer so fields this helper leaves unset do not carry over from a row read
        // or written earlier through the same buffer.
        clearRecord(file.Buffer());
        // The typed record is written field by field and Insert stores it, so it must view the
        // same buffer that the file inserts from.
        auto& account = tables().record<CuentasBancariasRecord>("CuentasBancarias");
        account.RUT = rut;
        account.BANCO = bank;
        account.MONEDA = currency;
        account.TIPO = "Caja de Ahorro";
        account.NROCUENTA = number;
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // Adds a financial statement of the company `rut` at the day `day`.
    static void addStatement(std::string_view rut, int day) {
        FileManager& file = tables().file("InformacionFinanciera");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        auto& statement = tables().record<InformacionFinancieraRecord>("InformacionFinanciera");
        statement.RUT = rut;
        statement.FECHABALANCE = day;
        // Only RUT, FECHABALANCE and ACTIVO are set. A statement written here therefore lacks
        // every other checked field: the statement form lists eight missing items for it.
        statement.ACTIVO = 1000.0;
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // Writes the company's BIM data; `change` leaves out what a case needs missing.
    template <class Change>
    static void writeBimData(std::string_view rut, Change change) {
        FileManager& file = tables().file("EmpresasBIM");
        ASSERT_EQ(file.Open(), Level::Done);
        clearRecord(file.Buffer());
        auto& bim = tables().record<EmpresasBIMRecord>("EmpresasBIM");
        bim.RUT = rut;
        bim.TRABAJABIM = 1;
        bim.CANTPROFESIONALES = 4;
        bim.CANTCERTIFICACIONES = 2;
        bim.SOFTWARES = "Revit, ArchiCAD";
        // Runs after the defaults and before Insert, so a case can overwrite or blank any default.
        change(bim);
        ASSERT_EQ(file.Insert(), Level::Done);
        file.Close();
    }

    // The rows AuxErrores holds, by code, read through a connection of the test's thread.
    static std::vector<ValidationError> storedErrors() {
        std::vector<ValidationError> rows;
        FileManager& file = tables().file("AuxErrores");
        EXPECT_EQ(file.Open(true), Level::Done);
        // Positions at the start of key 0. The loop then reads rows in that key's order until
        // NextQuiet returns anything other than Done.
        EXPECT_EQ(file.Driver().setToStart(0), 0);
        const auto& row = tables().record<AuxErroresRecord>("AuxErrores");
        while (file.NextQuiet() == Level::Done) {
            // The row reference views the buffer, so each push copies the row that NextQuiet just
            // fetched.
            rows.push_back({row.ID, row.CAMPO.str(), row.DESCRIPCION.str()});
        }
        // Confirms that the loop stopped because it reached the end and not for some other result.
        EXPECT_TRUE(file.AtEnd());
        file.Close();
        return rows;
    }

    TestFolder folder;
    ErrorManager errors{folder.path()};
    // Members are built in declaration order: the folder exists before ErrorManager takes its
    // path, and SetUp uses both.
    std::shared_ptr<HeadlessDesktop> desktop = HeadlessDesktop::install();
};

inline constexpr std::string_view kRut = "211234560018";

inline int day(int year, int month, int dayOfMonth) {
    // The result of dayNumberOf is dereferenced without a check, so callers pass real calendar
    // dates.
    return static_cast<int>(*dayNumberOf(year, month, dayOfMonth));
}

// A company with every field the checks look at filled in, the Cedula chosen for both
// representatives; the supplier types are left to each case.
inline void fillCompany(EmpresasRecord& company) {
    company.RUT = kRut;
    company.BPS = "3344556";
    company.BSE = "778899";
    company.RAZONSOCIAL = "Obras del Sur S.A.";
    company.NOMBRECOMERCIAL = "Obras del Sur";
    company.GIRO = "CONSTRUCCIÓN DE EDIFICIOS (OBRA NUEVA)";
    company.DOMICILIO = "Rincón 487";
    company.LOCALIDAD = "Montevideo";
    company.DEPARTAMENTO = "Montevideo";
    company.PAIS = "URUGUAY";
    company.TELEFONO = "29150000";
    company.EMAIL = "obras@sur.com.uy";
    company.REPRESENTANTELEGAL = "Ana Pérez";
    company.PAISRL = "URUGUAY";
    company.CIPASRL = "Cedula";
    company.CEDULAIDENTIDADRL = "1.234.567-8";
    company.TELEFONORL = "099111222";
    company.REPRESENTANTETECNICO = "Luis Núñez";
    company.PAISRT = "URUGUAY";
    company.CIPASRT = "Cedula";
    company.CEDULAIDENTIDADRT = "2.345.678-9";
    company.NROCJPPU = "45678";
    company.RUTREPRESENTANTE = "21 345678 0011";
    company.TELEFONORT = "099333444";
    company.DOMICILIORT = "Colonia 1020";
    company.EMAILRT = "luis@sur.com.uy";
    company.LOCALIDADRT = "Montevideo";
    company.DEPARTAMENTORT = "Montevideo";
    company.TITULORT = "Ingeniero Civil";
    company.ADJUNTOTITULORT = "C:\\ZEV\\Adjuntos\\211234560018-TitRT.pdf";
    // This one date, 31/03/2031, is the validity date for the BPS, DGI, BSE and MTOP certificates.
    const int nextYear = day(2031, 3, 31);
    company.VIGENCIACERTBPS = nextYear;
    company.ANEXOCERTIFICADOBPS = "C:\\ZEV\\Adjuntos\\211234560018-bps.pdf";
    company.VIGENCIACERTDGI = nextYear;
    company.ANEXOCERTIFICADODGI = "C:\\ZEV\\Adjuntos\\211234560018-dgi.pdf";
    company.VIGENCIACERTBSE = nextYear;
    company.ANEXOCERTIFICADOBSE = "C:\\ZEV\\Adjuntos\\211234560018-bse.pdf";
    // The notarial validity date and the RNAP emission date get dates of their own.
    company.VIGENCIACERTNOTARIAL = day(2030, 1, 10);
    company.ANEXOCERTIFICADONOTARIAL = "C:\\ZEV\\Adjuntos\\211234560018-CN.pdf";
    company.FECHAEMISIONRNAP = day(2030, 1, 12);
    company.ANEXORNAP = "C:\\ZEV\\Adjuntos\\211234560018-RNAP.pdf";
    company.MTOP = "MT-9921";
    company.VIGENCIAMTOP = nextYear;
    company.ANEXOMTOP = "C:\\ZEV\\Adjuntos\\211234560018-mtop.pdf";
    company.REGISTRAINCUMPLIMIENTOS = "NO";
}

}  // namespace zev::testing
