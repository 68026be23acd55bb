// Which hosts may be reached without TLS: only those on this machine, and none when a CA file
// asks for the server to be verified.

#include "runtime/remote/ssl_mode.h"

#include <gtest/gtest.h>

namespace zev::remote {
namespace {

TEST(SslMode, OnlyHostsOnThisMachineMayGoWithoutTls) {
    const std::pair<const char*, const char*> cases[] = {
        {"127.0.0.1", "prefer"},
        {"127.8.9.10", "prefer"},
        {"::1", "prefer"},
        {"localhost", "prefer"},
        {"", "prefer"},
        {"/var/run/postgresql", "prefer"},
        {"10.0.0.1", "require"},
        {"128.0.0.1", "require"},
        {"126.255.255.255", "require"},
        {"agencia.example", "require"},
        {"::2", "require"},
        {"::ffff:127.0.0.1", "require"},
        {"127.0.0.1.example", "require"},
    };
    for (const auto& [host, mode] : cases) {
        EXPECT_EQ(sslModeFor(host, ""), mode) << host;
    }
}

TEST(SslMode, ACaFileAsksForFullVerificationEverywhere) {
    for (const char* host : {"127.0.0.1", "::1", "agencia.example", ""}) {
        EXPECT_EQ(sslModeFor(host, "/etc/zev/ca.crt"), "verify-full") << host;
    }
}

}  // namespace
}  // namespace zev::remote
