// libsekwal.so exports the seventeen KORVAP_SSL_* names and nothing else.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "testsupport/library_symbols.h"
#include "tlswrap/sekwal.h"

namespace {

// The names the remote table driver looks up, each with the function this program linked.
const std::pair<const char*, void*> kExports[] = {
    {"KORVAP_SSL_library_init", reinterpret_cast<void*>(&KORVAP_SSL_library_init)},
    {"KORVAP_SSL_load_error_strings", reinterpret_cast<void*>(&KORVAP_SSL_load_error_strings)},
    {"KORVAP_SSLv23_client_method", reinterpret_cast<void*>(&KORVAP_SSLv23_client_method)},
    {"KORVAP_SSLv23_server_method", reinterpret_cast<void*>(&KORVAP_SSLv23_server_method)},
    {"KORVAP_SSL_CTX_new", reinterpret_cast<void*>(&KORVAP_SSL_CTX_new)},
    {"KORVAP_SSL_CTX_free", reinterpret_cast<void*>(&KORVAP_SSL_CTX_free)},
    {"KORVAP_SSL_CTX_use_certificate_file",
     reinterpret_cast<void*>(&KORVAP_SSL_CTX_use_certificate_file)},
    {"KORVAP_SSL_CTX_use_PrivateKey_file",
     reinterpret_cast<void*>(&KORVAP_SSL_CTX_use_PrivateKey_file)},
    {"KORVAP_SSL_CTX_check_private_key",
     reinterpret_cast<void*>(&KORVAP_SSL_CTX_check_private_key)},
    {"KORVAP_SSL_new", reinterpret_cast<void*>(&KORVAP_SSL_new)},
    {"KORVAP_SSL_free", reinterpret_cast<void*>(&KORVAP_SSL_free)},
    {"KORVAP_SSL_set_fd", reinterpret_cast<void*>(&KORVAP_SSL_set_fd)},
    {"KORVAP_SSL_connect", reinterpret_cast<void*>(&KORVAP_SSL_connect)},
    {"KORVAP_SSL_accept", reinterpret_cast<void*>(&KORVAP_SSL_accept)},
    {"KORVAP_SSL_read", reinterpret_cast<void*>(&KORVAP_SSL_read)},
    {"KORVAP_SSL_write", reinterpret_cast<void*>(&KORVAP_SSL_write)},
    {"KORVAP_SSL_shutdown", reinterpret_cast<void*>(&KORVAP_SSL_shutdown)},
};

TEST(SekwalExports, TheLibraryDefinesExactlyTheSeventeenNames) {
    std::set<std::string> expected;
    // The expected set is built from kExports, so the table's names and the count asserted below
    // are checked against each other.
    for (const auto& [name, function] : kExports) {
        expected.insert(name);
    }
    // A duplicate name in kExports would shrink the set below seventeen and fail here before the
    // library is even inspected.
    ASSERT_EQ(expected.size(), 17u);
    const std::set<std::string> defined =
        zev::testing::definedDynamicSymbols(SEKWAL_NM, SEKWAL_LIBRARY);
    // Whole-set equality, so one extra exported name fails as surely as a missing one.
    EXPECT_EQ(defined, expected);
    // In particular OpenSSL's own names are not re-exported.
    EXPECT_EQ(defined.count("SSL_new"), 0u);
    EXPECT_EQ(defined.count("SSL_CTX_new"), 0u);
}

TEST(SekwalExports, EachNameResolvesToTheFunctionTheHeaderDeclares) {
    // RTLD_NOW resolves every undefined symbol of the library at load time, so a missing
    // dependency fails here and not at some later call; RTLD_LOCAL keeps its symbols off the
    // global namespace, so lookups through this handle find only what the library itself defines.
    void* library = dlopen(SEKWAL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const auto& [name, function] : kExports) {
        void* symbol = dlsym(library, name);
        EXPECT_NE(symbol, nullptr) << name;
        // kExports holds the addresses this test program linked, so equality shows that dynamic
        // lookup and static linking reach the same definition.
        EXPECT_EQ(symbol, function) << name;
        Dl_info info{};
        // dladdr maps the address back to its nearest symbol; the name check catches an export
        // that points into some other function, and the file check shows the code lies in the
        // library rather than in the test program.
        ASSERT_NE(dladdr(symbol, &info), 0) << name;
        EXPECT_STREQ(info.dli_sname, name);
        EXPECT_TRUE(std::string(info.dli_fname).ends_with("libsekwal.so")) << info.dli_fname;
    }
    // A name with the prefix that the library does not have.
    EXPECT_EQ(dlsym(library, "KORVAP_SSL_get_error"), nullptr);
    dlclose(library);
}

}  // namespace
