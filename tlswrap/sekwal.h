#pragma once
// Sekwal: seventeen OpenSSL calls re-exported under KORVAP_ names for the remote table driver.
//
// Each function calls the OpenSSL function of the same name (after the KORVAP_ prefix) with the
// same arguments in the same order and returns its result unchanged. The library keeps no state,
// allocates nothing and checks nothing of its own: every return value and error is OpenSSL's.
//
// Where OpenSSL 3 turned a name into a macro, the export calls what the macro stands for:
//   KORVAP_SSL_library_init       -> OPENSSL_init_ssl(0, NULL)
//   KORVAP_SSL_load_error_strings -> OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS |
//                                                     OPENSSL_INIT_LOAD_CRYPTO_STRINGS, NULL)
//   KORVAP_SSLv23_client_method   -> TLS_client_method()
//   KORVAP_SSLv23_server_method   -> TLS_server_method()
// and so returns what that call returns (an int for the first two: 1 on success, 0 on failure).
//
// The types are OpenSSL's own opaque structures, declared here so that a caller needs neither
// OpenSSL's headers nor its libraries; file types are OpenSSL's SSL_FILETYPE_PEM (1) and
// SSL_FILETYPE_ASN1 (2).

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_method_st SSL_METHOD;

int KORVAP_SSL_library_init(void);
int KORVAP_SSL_load_error_strings(void);
const SSL_METHOD* KORVAP_SSLv23_client_method(void);
const SSL_METHOD* KORVAP_SSLv23_server_method(void);
SSL_CTX* KORVAP_SSL_CTX_new(const SSL_METHOD* method);
void KORVAP_SSL_CTX_free(SSL_CTX* context);
int KORVAP_SSL_CTX_use_certificate_file(SSL_CTX* context, const char* file, int type);
int KORVAP_SSL_CTX_use_PrivateKey_file(SSL_CTX* context, const char* file, int type);
int KORVAP_SSL_CTX_check_private_key(const SSL_CTX* context);
SSL* KORVAP_SSL_new(SSL_CTX* context);
void KORVAP_SSL_free(SSL* connection);
int KORVAP_SSL_set_fd(SSL* connection, int socket);
int KORVAP_SSL_connect(SSL* connection);
int KORVAP_SSL_accept(SSL* connection);
int KORVAP_SSL_read(SSL* connection, void* buffer, int count);
int KORVAP_SSL_write(SSL* connection, const void* buffer, int count);
int KORVAP_SSL_shutdown(SSL* connection);

#ifdef __cplusplus
}
#endif
