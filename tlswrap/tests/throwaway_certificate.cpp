/*
 * Writes throw-away EC keys and self-signed certificates by running the openssl command line
 * through the shell with each path quoted; run discards standard error and throws, naming the
 * command, when the shell reports a non-zero status.
 */
#include "throwaway_certificate.h"

#include <cstdlib>
#include <stdexcept>

namespace zev::testing {
namespace {

// Wraps the path in single quotes and turns each quote inside into '\'': a'b becomes 'a'\''b'.
std::string quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

void run(const std::string& command) {
    if (std::system((command + " 2>/dev/null").c_str()) != 0) {
        throw std::runtime_error("command failed: " + command);
    }
}

}  // namespace

void make_self_signed_certificate(const std::string& certificate_file,
                                  const std::string& key_file) {
    run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=localhost -keyout " +
        quoted(key_file) + " -out " + quoted(certificate_file));
}

void make_private_key(const std::string& key_file) {
    run("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out " +
        quoted(key_file));
}

}  // namespace zev::testing
