// Each export forwards to OpenSSL unchanged; see sekwal.h.

#include "tlswrap/sekwal.h"

#include <openssl/ssl.h>

extern "C" {

int KORVAP_SSL_library_init(void) {
    return OPENSSL_init_ssl(0, nullptr);
}

// Loading the error strings of both libssl and libcrypto gives readable error text for either
// library.
int KORVAP_SSL_load_error_strings(void) {
    return OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                            nullptr);
}

// The version-flexible TLS methods negotiate the highest protocol that both sides support.
const SSL_METHOD* KORVAP_SSLv23_client_method(void) {
    return TLS_client_method();
}

const SSL_METHOD* KORVAP_SSLv23_server_method(void) {
    return TLS_server_method();
}

// A null return means OpenSSL failed; a context that was created is released with
// KORVAP_SSL_CTX_free.
SSL_CTX* KORVAP_SSL_CTX_new(const SSL_METHOD* method) {
    return SSL_CTX_new(method);
}

void KORVAP_SSL_CTX_free(SSL_CTX* context) {
    SSL_CTX_free(context);
}

int KORVAP_SSL_CTX_use_certificate_file(SSL_CTX* context, const char* file, int type) {
    return SSL_CTX_use_certificate_file(context, file, type);
}

int KORVAP_SSL_CTX_use_PrivateKey_file(SSL_CTX* context, const char* file, int type) {
    return SSL_CTX_use_PrivateKey_file(context, file, type);
}

// Checks that the loaded private key matches the certificate, so it belongs after both use_ calls.
int KORVAP_SSL_CTX_check_private_key(const SSL_CTX* context) {
    return SSL_CTX_check_private_key(context);
}

SSL* KORVAP_SSL_new(SSL_CTX* context) {
    return SSL_new(context);
}

void KORVAP_SSL_free(SSL* connection) {
    SSL_free(connection);
}

int KORVAP_SSL_set_fd(SSL* connection, int socket) {
    return SSL_set_fd(connection, socket);
}

int KORVAP_SSL_connect(SSL* connection) {
    return SSL_connect(connection);
}

int KORVAP_SSL_accept(SSL* connection) {
    return SSL_accept(connection);
}

// A return of zero or less means an error or a closed connection, not a count of bytes.
int KORVAP_SSL_read(SSL* connection, void* buffer, int count) {
    return SSL_read(connection, buffer, count);
}

int KORVAP_SSL_write(SSL* connection, const void* buffer, int count) {
    return SSL_write(connection, buffer, count);
}

// Returns 0 when only this side's close notify has been sent, and 1 once the peer's has also been
// received.
int KORVAP_SSL_shutdown(SSL* connection) {
    return SSL_shutdown(connection);
}

}  // extern "C"
