/*
 * Creates a unique folder with mkdtemp under ZEV_TEST_TMP or the system temp directory, and the
 * destructor removes it with everything in it. write and read handle whole files by name inside
 * that folder.
 */
#include "testsupport/test_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zev::testing {

TestFolder::TestFolder() {
    const char* root = std::getenv("ZEV_TEST_TMP");
    std::filesystem::path base = root ? root : std::filesystem::temp_directory_path().string();
    // mkdtemp needs an existing parent, and a ZEV_TEST_TMP path may not exist yet.
    std::filesystem::create_directories(base);
    std::string pattern = (base / "zev-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the path it created.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test folder under " + base.string());
    }
    path_ = pattern;
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TestFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TestFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zev::testing
