// Each export gives what OpenSSL's own call gives on the same input: the same result and the
// same errors on OpenSSL's error queue.

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <string>
#include <vector>

#include "testsupport/test_folder.h"
#include "throwaway_certificate.h"
#include "tlswrap/sekwal.h"

namespace {

// One call's result and the errors it left on the queue (which it empties).
struct Step {
    // The defaulted == compares the result and the error codes in order, so EXPECT_EQ on vectors
    // of Step checks both for every step.
    int result;
    std::vector<unsigned long> errors;
    bool operator==(const Step&) const = default;
};

std::vector<unsigned long> drain_errors() {
    std::vector<unsigned long> errors;
    // ERR_get_error takes the oldest error off the queue and returns 0 when it is empty, which
    // ends the loop; the vector lists errors oldest first.
    while (unsigned long e = ERR_get_error()) {
        errors.push_back(e);
    }
    return errors;
}

template <typename Call>
Step step(Call call) {
    // Clearing first keeps errors left by setup or by earlier steps out of this call's record.
    ERR_clear_error();
    const int result = call();
    return {result, drain_errors()};
}

// Found by gtest through argument-dependent lookup, so a failing comparison prints each step's
// result and error strings.
void PrintTo(const Step& s, std::ostream* os) {
    *os << "result " << s.result << ", errors:";
    for (unsigned long e : s.errors) {
        *os << ' ' << ERR_error_string(e, nullptr);
    }
}

// Loads files into a fresh context in the given order and checks the key, through either the
// wrapper or OpenSSL directly.
struct Loading {
    std::string first_file;
    bool first_is_certificate;
    std::string second_file;
    int type = SSL_FILETYPE_PEM;
};

// Both loaders take identical steps in identical order, so their results can be compared pairwise;
// the second file is loaded as the other kind of the first.
std::vector<Step> load_through_wrapper(const Loading& l) {
    SSL_CTX* context = KORVAP_SSL_CTX_new(KORVAP_SSLv23_server_method());
    auto load = [&](const std::string& file, bool certificate) {
        return step([&] {
            return certificate ? KORVAP_SSL_CTX_use_certificate_file(context, file.c_str(), l.type)
                               : KORVAP_SSL_CTX_use_PrivateKey_file(context, file.c_str(), l.type);
        });
    };
    std::vector<Step> steps;
    steps.push_back(load(l.first_file, l.first_is_certificate));
    steps.push_back(load(l.second_file, !l.first_is_certificate));
    steps.push_back(step([&] { return KORVAP_SSL_CTX_check_private_key(context); }));
    KORVAP_SSL_CTX_free(context);
    return steps;
}

std::vector<Step> load_through_openssl(const Loading& l) {
    // Uses TLS_server_method directly, the pointer that the first test shows the wrapper's server
    // method equals.
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    auto load = [&](const std::string& file, bool certificate) {
        return step([&] {
            return certificate ? SSL_CTX_use_certificate_file(context, file.c_str(), l.type)
                               : SSL_CTX_use_PrivateKey_file(context, file.c_str(), l.type);
        });
    };
    std::vector<Step> steps;
    steps.push_back(load(l.first_file, l.first_is_certificate));
    steps.push_back(load(l.second_file, !l.first_is_certificate));
    steps.push_back(step([&] { return SSL_CTX_check_private_key(context); }));
    SSL_CTX_free(context);
    return steps;
}

class SekwalSameAsOpenssl : public ::testing::Test {
protected:
    void SetUp() override {
        zev::testing::make_self_signed_certificate(cert, key);
        zev::testing::make_private_key(other_key);
    }

    zev::testing::TestFolder folder;
    const std::string cert = folder.file("server.crt");
    const std::string key = folder.file("server.key");
    const std::string other_key = folder.file("other.key");
};

TEST_F(SekwalSameAsOpenssl, InitialisationAndMethodsAreOpensslsOwn) {
    EXPECT_EQ(KORVAP_SSL_library_init(), SSL_library_init());
    EXPECT_EQ(KORVAP_SSL_load_error_strings(),
              OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                               nullptr));
    // Equal pointers mean the wrapper hands back OpenSSL's own method tables, and that the SSLv23
    // names and the TLS names give the same tables.
    EXPECT_EQ(KORVAP_SSLv23_client_method(), SSLv23_client_method());
    EXPECT_EQ(KORVAP_SSLv23_server_method(), SSLv23_server_method());
    EXPECT_EQ(KORVAP_SSLv23_client_method(), TLS_client_method());
    EXPECT_EQ(KORVAP_SSLv23_server_method(), TLS_server_method());
}

TEST_F(SekwalSameAsOpenssl, AKeyThatDoesNotMatchTheCertificateFailsTheCheckAsOpensslDoes) {
    // Loads the certificate, then a key made separately, so it cannot match the certificate.
    const Loading certificate_then_key{cert, true, other_key};
    const std::vector<Step> wrapped = load_through_wrapper(certificate_then_key);
    const std::vector<Step> direct = load_through_openssl(certificate_then_key);
    EXPECT_EQ(wrapped, direct);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0].result, 1);  // the certificate itself loads
    EXPECT_EQ(wrapped[2].result, 0);  // the check refuses the pair
    EXPECT_FALSE(wrapped[2].errors.empty());
}

TEST_F(SekwalSameAsOpenssl, AKeyLoadedBeforeACertificateItDoesNotMatchFailsTheCheckAsOpensslDoes) {
    // Same mismatched pair, loaded key first, so the check runs after the certificate arrived
    // second.
    const Loading key_then_certificate{other_key, false, cert};
    const std::vector<Step> wrapped = load_through_wrapper(key_then_certificate);
    const std::vector<Step> direct = load_through_openssl(key_then_certificate);
    EXPECT_EQ(wrapped, direct);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[2].result, 0);
    EXPECT_FALSE(wrapped[2].errors.empty());
}

TEST_F(SekwalSameAsOpenssl, TheMatchingKeyPassesTheCheckAsWithOpenssl) {
    const Loading matching{cert, true, key};
    const std::vector<Step> wrapped = load_through_wrapper(matching);
    EXPECT_EQ(wrapped, load_through_openssl(matching));
    ASSERT_EQ(wrapped.size(), 3u);
    // With a matching pair, all three steps succeed and none leaves an error.
    for (const Step& s : wrapped) {
        EXPECT_EQ(s.result, 1);
        EXPECT_TRUE(s.errors.empty());
    }
}

TEST_F(SekwalSameAsOpenssl, MissingFilesAndWrongFileTypesFailAsWithOpenssl) {
    // Neither file exists in the folder, so the first load fails with errors on the queue.
    const Loading missing{folder.file("absent.crt"), true, folder.file("absent.key")};
    const std::vector<Step> wrapped = load_through_wrapper(missing);
    EXPECT_EQ(wrapped, load_through_openssl(missing));
    EXPECT_EQ(wrapped.at(0).result, 0);
    EXPECT_FALSE(wrapped.at(0).errors.empty());

    // SSL_FILETYPE_ASN1 asks for DER, so reading the PEM certificate that way fails at the first
    // step.
    const Loading pem_read_as_der{cert, true, key, SSL_FILETYPE_ASN1};
    const std::vector<Step> wrapped_der = load_through_wrapper(pem_read_as_der);
    EXPECT_EQ(wrapped_der, load_through_openssl(pem_read_as_der));
    EXPECT_EQ(wrapped_der.at(0).result, 0);
    EXPECT_FALSE(wrapped_der.at(0).errors.empty());
}

}  // namespace
