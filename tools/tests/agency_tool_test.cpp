// Seeds the agency server of the test run as a developer would, then reads what it holds.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dictionary/tables/remote.h"
#include "runtime/remote/remote_tables.h"

namespace zev {
namespace {

// The port is read from the file port in ZEV_AGENCY_DIR; when the file cannot be read the port
// stays empty.
std::string agencyOwner() {
    const char* folder = std::getenv("ZEV_AGENCY_DIR");
    std::ifstream portFile(std::string(folder ? folder : "") + "/port");
    std::string port;
    portFile >> port;
    return "RMadmin\\ipzev.dll@127.0.0.1:" + port + ":dqqlp:582";
}

// ZEV_AGENCY_TOOL names the tool to run; its output is discarded and its exit code returned, or -1
// when it did not exit normally.
int runTool(const std::string& arguments) {
    const std::string command = std::string(ZEV_AGENCY_TOOL) + " " + arguments + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AgencyTool, SeedsTheVersionOnceAndTheUsersGiven) {
    const std::string owner = agencyOwner();
    // Single quotes keep the shell from taking the backslash in the owner string.
    const std::string quoted = "'" + owner + "'";
    ASSERT_EQ(runTool(quoted + " sembrar 211234560018:clave1 219999990011:clave2:1"), 0);
    ASSERT_EQ(runTool(quoted + " sembrar"), 0);  // a second run adds no second version
    // A user without a colon has no password, which the tool answers with 2.
    EXPECT_EQ(runTool(quoted + " sembrar sin-clave"), 2);
    // An unknown command gives 2 as well.
    EXPECT_EQ(runTool(quoted + " plantar"), 2);

    RecordBuffer<IPDVersionRecord> version;
    auto versions = makeRemoteTable(ipdVersionTable(), version.ref(), owner);
    ASSERT_EQ(versions->open(kOpenShared), 0);
    // Two seeding runs still leave a single version record.
    EXPECT_EQ(versions->records(), 1);
    ASSERT_EQ(versions->setToStart(0), 0);
    ASSERT_EQ(versions->next(), 0);
    EXPECT_EQ(version->VERSION.str(), "3");

    RecordBuffer<IPDSeguridadRecord> user;
    auto users = makeRemoteTable(ipdSeguridadTable(), user.ref(), owner);
    ASSERT_EQ(users->open(kOpenShared), 0);
    // The user given with :1 is fetched back, checking that its password and BIM came through.
    user->USUARIO = "219999990011";
    ASSERT_EQ(users->fetch(0), 0);
    EXPECT_EQ(user->CONTRASENA.str(), "clave2");
    EXPECT_EQ(user->BIM, 1);
}

}  // namespace
}  // namespace zev
