/*
 * Picks libpq's sslmode from the host and the CA file: any CA file gives verify-full; otherwise
 * hosts on this machine get prefer and all others require.
 */
#include "runtime/remote/ssl_mode.h"

#include <arpa/inet.h>

namespace zev::remote {
namespace {

bool isLoopback(const std::string& host) {
    if (host.empty() || host.front() == '/' || host == "localhost") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

std::string sslModeFor(const std::string& host, const std::string& caFile) {
    if (!caFile.empty()) {
        return "verify-full";
    }
    return isLoopback(host) ? "prefer" : "require";
}

}  // namespace zev::remote
