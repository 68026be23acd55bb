// The connection under the remote tables: encrypted, one per thread and owner string, and
// failures that come back quickly with the right code and without the password.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "runtime/core/runtime_error.h"
#include "runtime/remote/tests/agency.h"
#include "testsupport/test_folder.h"

namespace zev::testing {
namespace {

// A password no message may ever show.
constexpr const char* kWrongPassword = "clave-Equivocada-7731";

bool mentions(const RuntimeError& error, const std::string& text) {
    return error.text.find(text) != std::string::npos ||
           error.fileErrorText.find(text) != std::string::npos ||
           error.fileErrorCode.find(text) != std::string::npos;
}

TEST(RemoteConnection, TheServerSaysTheConnectionIsEncrypted) {
    TestSchema schema;
    ClientTable table(schema);
    ASSERT_EQ(table->open(kOpenShared), 0) << lastRuntimeError().fileErrorText;
    const auto info = remoteConnectionInfo(*table.driver);
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->encrypted);
    EXPECT_EQ(info->tlsVersion.rfind("TLSv1.", 0), 0u) << info->tlsVersion;
}

TEST(RemoteConnection, WithTheCaFileTheServerIsFullyVerified) {
    TestSchema schema;
    RemoteSettings settings = schema.settings();
    settings.caFile = (agencyFolder() / "ca.crt").string();
    RecordBuffer<ClientRecord> record;
    auto verified = makeRemoteTable(clients(), record.ref(), agencyOwner(), settings);
    ASSERT_EQ(verified->open(kOpenShared), 0) << lastRuntimeError().fileErrorText;
    EXPECT_TRUE(remoteConnectionInfo(*verified)->encrypted);

    // A certificate the server's was not signed with: refused.
    TestFolder folder;
    folder.write("otro.crt", "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    settings.caFile = folder.file("otro.crt");
    auto refused = makeRemoteTable(clients(), record.ref(), agencyOwner(), settings);
    EXPECT_EQ(refused->open(kOpenShared), kErrorDriver);
}

TEST(RemoteConnection, TablesOfAThreadShareOneConnectionAndOtherThreadsHaveTheirOwn) {
    TestSchema schema;
    ClientTable first(schema, accounts());
    ClientTable second(schema, banks());
    ASSERT_EQ(first->open(kOpenShared), 0);
    ASSERT_EQ(second->open(kOpenShared), 0);
    const int process = remoteConnectionInfo(*first.driver)->serverProcess;
    EXPECT_EQ(remoteConnectionInfo(*second.driver)->serverProcess, process);

    int elsewhere = 0;
    std::thread other([&] {
        ClientTable third(schema, accounts());
        ASSERT_EQ(third->open(kOpenShared), 0);
        elsewhere = remoteConnectionInfo(*third.driver)->serverProcess;
    });
    other.join();
    EXPECT_NE(elsewhere, 0);
    EXPECT_NE(elsewhere, process);
}

// The server ends the session (a restart, an administrator): the next read, and the next write,
// go through on a new connection.
TEST(RemoteConnection, ALostConnectionIsOpenedAgainOnTheNextUse) {
    TestSchema schema;
    ClientTable table(schema);
    ASSERT_EQ(table->open(kOpenShared), 0);
    ASSERT_EQ(table.add({"1-9", "uno", 1, 1, 1}), 0);
    for (const char* next : {"read", "write"}) {
        const int process = remoteConnectionInfo(*table.driver)->serverProcess;
        ASSERT_EQ(psql("SELECT pg_terminate_backend(" + std::to_string(process) + ", 10000)"), "t");
        if (std::string(next) == "read") {
            EXPECT_EQ(table->records(), 1) << lastRuntimeError().fileErrorText;
        } else {
            EXPECT_EQ(table.add({"2-7", "dos", 2, 2, 2}), 0) << lastRuntimeError().fileErrorText;
        }
        EXPECT_NE(remoteConnectionInfo(*table.driver)->serverProcess, process);
    }
    EXPECT_EQ(table->records(), 2);
}

struct FailedOpen {
    const char* name;
    std::string owner;
    int connectTimeout;
    const char* says;  // in libpq's words
};

// Each gives 90 with the driver's own text, which names the database, the server and the user
// but never the password. The address of TEST-NET-1 never answers: the open ends through the
// connect time-out of 2 seconds (the test's CTest time-out only stops a hang).
TEST(RemoteConnection, AFailedConnectionGives90WithoutThePassword) {
    const FailedOpen cases[] = {
        {"wrong password", ownerString(agencyPort(), kWrongPassword), 10,
         "password authentication failed"},
        {"nobody listening", ownerString(1, kWrongPassword), 10, "127.0.0.1"},
        {"no answer", ownerString(6946, kWrongPassword, "192.0.2.1"), 2, "192.0.2.1"},
    };
    for (const FailedOpen& c : cases) {
        TestSchema schema;
        RemoteSettings settings = schema.settings();
        settings.connectTimeoutSeconds = c.connectTimeout;
        RecordBuffer<ClientRecord> record;
        auto table = makeRemoteTable(clients(), record.ref(), c.owner, settings);
        EXPECT_EQ(table->open(kOpenShared), kErrorDriver) << c.name;
        const RuntimeError error = lastRuntimeError();
        EXPECT_EQ(error.code, kErrorDriver) << c.name;
        EXPECT_TRUE(mentions(error, c.says)) << c.name << ": " << error.fileErrorText;
        EXPECT_TRUE(mentions(error, "ipzev")) << c.name << ": " << error.fileErrorText;
        EXPECT_TRUE(mentions(error, "dqqlp")) << c.name << ": " << error.fileErrorText;
        EXPECT_FALSE(mentions(error, kWrongPassword)) << c.name << ": " << error.fileErrorText;
        EXPECT_FALSE(table->isOpen()) << c.name;
    }
}

// A server of the test's own: stopped, its tables give 90 at once; started again, the next open
// and the tables already open work again.
TEST(RemoteConnection, TablesWorkAgainWhenTheServerComesBack) {
    TestFolder folder;
    // The server runs as another user when the tests run as root: it must reach its folder.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    const auto server = folder.path() / "agencia";
    ASSERT_EQ(agencyServer("start", server), 0);
    std::ifstream portFile(server / "port");
    int port = 0;
    portFile >> port;
    ASSERT_NE(port, 0);

    TestSchema schema;
    const std::string owner = ownerString(port);
    ClientTable open(schema, clients(), owner);
    ASSERT_EQ(open->open(kOpenShared), 0) << lastRuntimeError().fileErrorText;
    ASSERT_EQ(open.add({"1-9", "uno", 1, 1, 1}), 0);

    ASSERT_EQ(agencyServer("stop", server), 0);
    ClientTable later(schema, accounts(), owner);
    EXPECT_EQ(later->open(kOpenShared), kErrorDriver);
    EXPECT_EQ(open->records(), -1);
    EXPECT_EQ(lastRuntimeError().code, kErrorDriver);
    EXPECT_EQ(open.add({"2-7", "dos", 2, 2, 2}), kErrorDriver);

    ASSERT_EQ(agencyServer("start", server), 0);
    EXPECT_EQ(later->open(kOpenShared), 0) << lastRuntimeError().fileErrorText;
    EXPECT_EQ(open->records(), 1) << lastRuntimeError().fileErrorText;
    EXPECT_EQ(open.add({"2-7", "dos", 2, 2, 2}), 0);
    ASSERT_EQ(agencyServer("stop", server), 0);
}

}  // namespace
}  // namespace zev::testing
