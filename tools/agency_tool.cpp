// zev-agencia: fills a throw-away agency server with what an agency holds, for development and
// tests: the accepted program version "3" and the companies' users.
//
//   zev-agencia CONEXION sembrar [USUARIO:CONTRASEÑA[:BIM]]...
//
// CONEXION is an owner string ("RMadmin\ipzev.dll@127.0.0.1:5433:dqqlp:582"). The version is
// added only when the agency has none; each user given is added. Exit 0 when all went well,
// 1 with a message on standard error otherwise, 2 for a wrong command.

#include <cstdio>
#include <string>
#include <string_view>

#include "dictionary/tables/remote.h"
#include "runtime/core/runtime_error.h"
#include "runtime/remote/remote_tables.h"

namespace zev {
namespace {

int failure(const TableDefinition& table, std::string_view what) {
    const RuntimeError& error = lastRuntimeError();
    std::fprintf(stderr, "%s: %.*s. Error %d %s %s\n", table.label().c_str(),
                 static_cast<int>(what.size()), what.data(), error.code, error.text.c_str(),
                 error.fileErrorText.c_str());
    return 1;
}

int seedVersion(const std::string& owner) {
    RecordBuffer<IPDVersionRecord> version;
    auto table = makeRemoteTable(ipdVersionTable(), version.ref(), owner);
    if (table->open(kOpenShared) != kErrorNone) {
        return failure(ipdVersionTable(), "no pudo abrirse");
    }
    if (table->records() == 0) {
        version->VERSION = "3";
        if (table->add() != kErrorNone) {
            return failure(ipdVersionTable(), "no pudo agregarse la versión");
        }
    }
    std::puts("IPDVersion: 3");
    return 0;
}

int seedUser(TableDriver& table, RecordBuffer<IPDSeguridadRecord>& user, std::string_view given) {
    const auto first = given.find(':');
    if (first == std::string_view::npos) {
        std::fprintf(stderr, "usuario sin contraseña: %.*s\n", static_cast<int>(given.size()),
                     given.data());
        return 2;
    }
    const auto second = given.find(':', first + 1);
    user.clear();
    user->USUARIO = given.substr(0, first);
    user->CONTRASENA = given.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    user->BIM = second != std::string_view::npos && given.substr(second + 1) == "1" ? 1 : 0;
    if (table.add() != kErrorNone) {
        return failure(ipdSeguridadTable(), "no pudo agregarse el usuario");
    }
    std::printf("IPDSeguridad: %s\n", user->USUARIO.str().c_str());
    return 0;
}

int seed(const std::string& owner, int count, char** users) {
    if (const int failed = seedVersion(owner)) {
        return failed;
    }
    RecordBuffer<IPDSeguridadRecord> user;
    auto table = makeRemoteTable(ipdSeguridadTable(), user.ref(), owner);
    if (table->open(kOpenShared) != kErrorNone) {
        return failure(ipdSeguridadTable(), "no pudo abrirse");
    }
    for (int i = 0; i < count; ++i) {
        if (const int failed = seedUser(*table, user, users[i])) {
            return failed;
        }
    }
    return 0;
}

}  // namespace
}  // namespace zev

int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[2]) != "sembrar") {
        std::fputs("uso: zev-agencia CONEXION sembrar [USUARIO:CONTRASEÑA[:BIM]]...\n", stderr);
        return 2;
    }
    return zev::seed(argv[1], argc - 3, argv + 3);
}
