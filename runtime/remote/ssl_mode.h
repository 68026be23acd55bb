#pragma once
// How a connection to the agency's server is encrypted (libpq's sslmode).
//
// A CA file asks for full verification: the server's certificate signed by it and naming the
// host. Without one, a host on this machine (127.0.0.0/8, ::1, "localhost", a Unix socket or no
// host) uses TLS when the server offers it, and any other host must offer it.

#include <string>

namespace zev::remote {

// "verify-full", "prefer" or "require".
std::string sslModeFor(const std::string& host, const std::string& caFile);

}  // namespace zev::remote
