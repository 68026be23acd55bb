/*
 * Checks RegistryStore, which keeps registry-style values in one INI file. A root number and a key
 * path become a section such as HKEY_CURRENT_USER\Zev\Ajustes, and each value becomes a name=value
 * line under it. write and remove return an error code that tests false on success, and read
 * returns an empty optional for anything absent.
 */
#include "runtime/core/registry_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/test_folder.h"

namespace zev {
namespace {

using testing::TestFolder;

// Root 0 is read as the classes root.
TEST(RegistryStore, EachRootIsASectionPrefix) {
    struct Case {
        std::uint32_t root;
        std::string section;
    };
    const Case cases[] = {
        {0, "HKEY_CLASSES_ROOT\\Zev\\Ajustes"},
        {registry_root::kClassesRoot, "HKEY_CLASSES_ROOT\\Zev\\Ajustes"},
        {registry_root::kCurrentUser, "HKEY_CURRENT_USER\\Zev\\Ajustes"},
        {registry_root::kLocalMachine, "HKEY_LOCAL_MACHINE\\Zev\\Ajustes"},
        {registry_root::kUsers, "HKEY_USERS\\Zev\\Ajustes"},
        {registry_root::kCurrentConfig, "HKEY_CURRENT_CONFIG\\Zev\\Ajustes"},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        const RegistryStore store(folder.path() / "registry.ini");
        ASSERT_FALSE(store.write(c.root, "Zev\\Ajustes", "Color", "azul")) << c.section;
        EXPECT_EQ(folder.read("registry.ini"), "[" + c.section + "]\nColor=azul\n");
        // The read key differs in case and has extra backslashes at both ends, and the value name
        // differs in case, yet the read finds the same line.
        EXPECT_EQ(store.read(c.root, "\\zev\\AJUSTES\\", "color"), "azul") << c.section;
    }
}

TEST(RegistryStore, AnUnknownRootIsRefused) {
    TestFolder folder;
    const RegistryStore store(folder.path() / "registry.ini");
    // An unknown root fails with invalid_argument, and the file is not even created.
    EXPECT_EQ(store.write(0x80000004, "Zev", "Color", "azul"), std::errc::invalid_argument);
    EXPECT_EQ(store.read(0x80000004, "Zev", "Color"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(store.path()));
}

TEST(RegistryStore, WritingCreatesTheFoldersAndAnEmptyValueDeletes) {
    TestFolder folder;
    const RegistryStore store(folder.path() / "deep" / "er" / "registry.ini");
    ASSERT_FALSE(store.write(registry_root::kCurrentUser, "Zev", "Color", "azul"));
    ASSERT_FALSE(store.write(registry_root::kCurrentUser, "Zev", "Forma", "redonda"));
    ASSERT_EQ(store.read(registry_root::kCurrentUser, "Zev", "Color"), "azul");

    // An empty value removes that name only; the section's other names remain.
    ASSERT_FALSE(store.write(registry_root::kCurrentUser, "Zev", "Color", ""));
    EXPECT_EQ(store.read(registry_root::kCurrentUser, "Zev", "Color"), std::nullopt);
    EXPECT_EQ(store.read(registry_root::kCurrentUser, "Zev", "Forma"), "redonda");

    ASSERT_FALSE(store.remove(registry_root::kCurrentUser, "Zev", "Forma"));
    EXPECT_EQ(store.read(registry_root::kCurrentUser, "Zev", "Forma"), std::nullopt);
}

TEST(RegistryStore, TheDefaultFileIsInTheUsersConfigurationFolder) {
    TestFolder folder;
    // HOME points at the temporary folder only around the defaultRegistryPath call, and is then
    // set back to the saved value.
    const char* saved = std::getenv("HOME");
    const std::string home = saved ? saved : "";
    ::setenv("HOME", folder.path().c_str(), 1);
    const auto path = defaultRegistryPath();
    ::setenv("HOME", home.c_str(), 1);
    // The default file sits under HOME in .config/zev.
    EXPECT_EQ(path, folder.path() / ".config" / "zev" / "registry.ini");
}

}  // namespace
}  // namespace zev
