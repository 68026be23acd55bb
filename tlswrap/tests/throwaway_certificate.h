#pragma once
// Throw-away keys and self-signed certificates made with the openssl command line.

#include <string>

namespace zev::testing {

// Writes a new private key (PEM) to key_file and a self-signed certificate for CN=localhost
// over it (PEM) to certificate_file. Throws when the openssl command fails.
void make_self_signed_certificate(const std::string& certificate_file, const std::string& key_file);

// Writes a new private key (PEM) of the same kind as make_self_signed_certificate's.
void make_private_key(const std::string& key_file);

}  // namespace zev::testing
