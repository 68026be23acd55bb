/*
 * Tests IniFile, which reads entries by section and key and writes or removes them by rewriting
 * the file. Reading folds case in section and key names, accented letters included, trims blanks,
 * and lets the first occurrence of a section or key win. Writing changes only the line concerned,
 * follows the file's line ends, refuses what could not be read back, and returns failures as error
 * codes. The helpers linesOf and keepsEveryLine check that rewrites of malformed files keep every
 * original line. The last tests cover permissions, symbolic links and concurrent writers.
 */
#include "runtime/core/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_folder.h"

namespace zev {
namespace {

using testing::TestFolder;
using namespace std::string_literals;

// Splits on LF only, keeping any CR on its line. A final LF adds no empty line, so "a\nb\n" gives
// {a, b}, "" gives nothing and "\n" gives one empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto lf = text.find('\n', start);
        const auto end = lf == std::string::npos ? text.size() : lf;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Whether every line of `before` is still in `after`, unchanged and in the same order.
bool keepsEveryLine(const std::string& before, const std::string& after) {
    // A subsequence check: each search starts after the previous match, so a line present twice in
    // before needs two matches in after, in order.
    const auto kept = linesOf(before);
    const auto now = linesOf(after);
    auto at = now.begin();
    for (const auto& line : kept) {
        at = std::find(at, now.end(), line);
        if (at == now.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

TEST(IniFile, SectionsAndKeysIgnoreCase) {
    TestFolder folder;
    folder.write("a.ini", "[Datos]\nNombre=Ana\n[Año]\nMes=5\n");
    const IniFile ini(folder.file("a.ini"));
    struct Case {
        std::string section;
        std::string key;
        std::string expected;
    };
    // Blanks around the requested names are ignored, as " Datos " and the tab before Nombre show,
    // and ñ folds against Ñ.
    const Case cases[] = {
        {"datos", "NOMBRE", "Ana"}, {"DATOS", "nombre", "Ana"}, {" Datos ", "\tNombre ", "Ana"},
        {"AÑO", "mes", "5"},        {"año", "MES", "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.read(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ini.read("Datos", "Nombres"), std::nullopt);
    EXPECT_EQ(ini.read("Dato", "Nombre"), std::nullopt);
}

TEST(IniFile, ValuesAreKeptAsWrittenButForTheBlanksAroundThem) {
    TestFolder folder;
    folder.write("a.ini",
                 "[S]\n"
                 "list=a,b, c\n"
                 "quoted=\"x\" 'y'\n"
                 "equals==a=b\n"
                 "  spaced \t=\t  two  words \t\n"
                 "crlf=v\r\n"
                 "empty=\n"
                 "semicolon=a;b\n");
    const IniFile ini(folder.file("a.ini"));
    struct Case {
        std::string key;
        std::string expected;
    };
    // Only the first = splits key from value, so equals==a=b gives =a=b. Quotes and ; stay as
    // plain text, and blanks, tabs and a trailing CR are trimmed from the ends only.
    const Case cases[] = {
        {"list", "a,b, c"}, {"quoted", "\"x\" 'y'"}, {"equals", "=a=b"},   {"spaced", "two  words"},
        {"crlf", "v"},      {"empty", ""},           {"semicolon", "a;b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.read("S", c.key), c.expected) << c.key;
    }
}

TEST(IniFile, OnlyEntriesInsideASectionAreRead) {
    TestFolder folder;
    folder.write("a.ini",
                 "early=1\n"
                 "[S]\n"
                 ";hidden=2\n"
                 "no equals sign\n"
                 "=no key\n"
                 "[broken\n"
                 "late=3\n");
    // Lines before any section, lines starting with ;, lines without = and lines with an empty key
    // are all skipped.
    const IniFile ini(folder.file("a.ini"));
    EXPECT_EQ(ini.read("", "early"), std::nullopt);
    EXPECT_EQ(ini.read("S", ";hidden"), std::nullopt);
    EXPECT_EQ(ini.read("S", "late"), "3");  // "[broken" opens no section
    EXPECT_EQ(ini.sections(), std::vector<std::string>{"S"});
}

TEST(IniFile, TheFirstOccurrenceOfASectionOrKeyWins) {
    TestFolder folder;
    folder.write("a.ini", "[S]\nk=1\nk=2\n[T]\nk=3\n[s]\nk=4\nonly=5\n");
    // The later [s] block counts as S: its k=4 loses to the earlier k=1, but only=5 is new. So S
    // has two entries, and sections lists S once, with its first spelling.
    const IniFile ini(folder.file("a.ini"));
    EXPECT_EQ(ini.read("S", "k"), "1");
    EXPECT_EQ(ini.read("S", "only"), "5");
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"S", "T"}));
    const auto entries = ini.entries("S");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "k");
    EXPECT_EQ(entries[0].value, "1");
    EXPECT_EQ(entries[1].key, "only");
    EXPECT_EQ(entries[1].value, "5");
}

TEST(IniFile, AMissingFileReadsAsEmpty) {
    TestFolder folder;
    // Reading falls back to the given default, and remove on a missing file succeeds without
    // creating it.
    const IniFile ini(folder.file("missing.ini"));
    EXPECT_EQ(ini.read("S", "k"), std::nullopt);
    EXPECT_EQ(ini.read("S", "k", "default"), "default");
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_FALSE(ini.remove("S", "k"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.ini")));
}

TEST(IniFile, WritingCreatesTheFile) {
    TestFolder folder;
    const IniFile ini(folder.file("new.ini"));
    // A falsy result means success. The comma and quotes are stored verbatim.
    EXPECT_FALSE(ini.write("Datos", "Nombre", "Peña, \"Ana\""));
    EXPECT_EQ(folder.read("new.ini"), "[Datos]\nNombre=Peña, \"Ana\"\n");
    EXPECT_EQ(ini.read("datos", "nombre"), "Peña, \"Ana\"");
}

TEST(IniFile, WritingWhereNoFileCanBeFailsAsAValue) {
    TestFolder folder;
    // A path through missing folders gives no_such_file_or_directory, and an empty path gives
    // invalid_argument.
    EXPECT_EQ(IniFile(folder.file("no/such/folder/a.ini")).write("S", "k", "v"),
              std::errc::no_such_file_or_directory);
    EXPECT_EQ(IniFile("").write("S", "k", "v"), std::errc::invalid_argument);
}

TEST(IniFile, WritesChangeOnlyTheLineConcerned) {
    TestFolder folder;
    folder.write("a.ini",
                 "; settings\n"
                 "[A]\n"
                 "x = 1   \n"
                 "y=2\n"
                 "\n"
                 "[B]\n"
                 "z=3\n");
    const IniFile ini(folder.file("a.ini"));
    ASSERT_FALSE(ini.write("a", "X", "uno"));
    ASSERT_FALSE(ini.write("A", "new", "n"));
    ASSERT_FALSE(ini.write("C", "w", "4"));
    // On x's line the blanks around = and after the value stay. The key new goes after y, the last
    // entry of A, ahead of the blank line, and the missing section C is appended at the end.
    EXPECT_EQ(folder.read("a.ini"),
              "; settings\n"
              "[A]\n"
              "x = uno   \n"
              "y=2\n"
              "new=n\n"
              "\n"
              "[B]\n"
              "z=3\n"
              "[C]\n"
              "w=4\n");
}

TEST(IniFile, NewLinesFollowTheFilesLineEnds) {
    TestFolder folder;
    folder.write("a.ini", "[A]\r\nx=1\r\n");
    const IniFile ini(folder.file("a.ini"));
    ASSERT_FALSE(ini.write("A", "y", "2"));
    ASSERT_FALSE(ini.write("B", "z", "3"));
    // New lines copy the CR LF ends of the existing ones.
    EXPECT_EQ(folder.read("a.ini"), "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
}

TEST(IniFile, OddFilesSurviveAWriteWithEveryOtherEntryIntact) {
    const std::string huge(20000, 'h');
    struct Case {
        const char* name;
        std::string content;
    };
    // Each content is odd in a way a parser could trip over: control bytes, 20000-character lines,
    // no final LF, a lone final CR, embedded NULs kept by the s suffix, a byte order mark, and
    // empty files.
    const Case cases[] = {
        {"garbage lines", "[S]\na=1\n\x01\x02 garbage ]]]\n[\n==\n  \t \nb=2\n[T]\nc=3\n"},
        {"huge lines", "[S]\na=" + huge + "\n" + huge + "\nb=2\n[" + huge + "]\nc=3\n"},
        {"no final newline", "[S]\na=1\n[T]\nc=3"},
        {"CR LF lines, the last one cut after its CR", "[S]\r\na=1\r\n[T]\r\nc=3\r"},
        {"NUL bytes", "[S]\na=1\0x\nb\0=2\n\0\n[T]\nc=\0\n"s},
        {"byte order mark", "\xEF\xBB\xBF[S]\na=1\n[T]\nc=3\n"},
        {"empty", ""},
        {"only a newline", "\n"},
    };
    for (const auto& c : cases) {
        TestFolder folder;
        folder.write("odd.ini", c.content);
        const IniFile ini(folder.file("odd.ini"));
        // Everything readable before the writes is recorded section by section, so it can be read
        // back and compared afterwards.
        std::vector<std::vector<IniEntry>> before;
        const auto sections = ini.sections();
        for (const auto& section : sections) {
            before.push_back(ini.entries(section));
        }

        ASSERT_FALSE(ini.write("S", "added", "x")) << c.name;
        ASSERT_FALSE(ini.write("New", "k", "v")) << c.name;

        for (std::size_t i = 0; i < sections.size(); ++i) {
            for (const auto& entry : before[i]) {
                EXPECT_EQ(ini.read(sections[i], entry.key), entry.value)
                    << c.name << ": " << sections[i] << "/" << entry.key;
            }
        }
        EXPECT_EQ(ini.read("S", "added"), "x") << c.name;
        EXPECT_EQ(ini.read("New", "k"), "v") << c.name;
        // Beyond the entries, every original line must survive in order, even one that does not
        // parse.
        EXPECT_TRUE(keepsEveryLine(c.content, folder.read("odd.ini"))) << c.name;
    }
}

TEST(IniFile, AWindows1252FileIsReadAsSuchAndRewrittenAsUtf8) {
    TestFolder folder;
    // These bytes are not valid UTF-8. As the expectations show, they are read as Windows-1252,
    // and after a write the whole file is UTF-8.
    folder.write("old.ini",
                 "[Direcci\xF3n]\nCalle=Pe\xF1"
                 "a 5\n");
    const IniFile ini(folder.file("old.ini"));
    EXPECT_EQ(ini.read("Dirección", "calle"), "Peña 5");
    ASSERT_FALSE(ini.write("Dirección", "Ciudad", "Córdoba"));
    EXPECT_EQ(folder.read("old.ini"), "[Dirección]\nCalle=Peña 5\nCiudad=Córdoba\n");
}

TEST(IniFile, WhatCouldNotBeReadBackIsRefusedAndTheFileLeftAlone) {
    TestFolder folder;
    const std::string content = "[S]\nk=1\n";
    folder.write("a.ini", content);
    const IniFile ini(folder.file("a.ini"));
    struct Case {
        std::string section;
        std::string key;
        std::string value;
    };
    // Refused cases: values holding CR or LF; keys that are empty, blank, contain = or look like a
    // section or comment line; sections holding ] or a newline; and names or values whose bytes
    // are not valid UTF-8. The file must stay byte for byte the same.
    const Case cases[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\rinside"}, {"S", "a=b", "v"},   {"S", "", "v"},
        {"S", "  ", "v"},         {"S", "[k]", "v"},        {"S", ";k", "v"},    {"a]b", "k", "v"},
        {"S\n", "k", "v"},        {"S", "k", "bad \xFF"},   {"S", "k\xC3", "v"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.write(c.section, c.key, c.value), std::errc::invalid_argument)
            << c.section << "/" << c.key << "=" << c.value;
    }
    EXPECT_EQ(folder.read("a.ini"), content);
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
    TestFolder folder;
    std::filesystem::create_directory(folder.path() / "a.ini");
    const IniFile ini(folder.file("a.ini"));
    // A folder at the path cannot be read, so write returns an error rather than replacing it.
    EXPECT_TRUE(ini.write("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a.ini"));
}

TEST(IniFile, RemoveDeletesEveryOccurrenceOfTheEntryOnly) {
    TestFolder folder;
    folder.write("a.ini", "[S]\nk=1\nother=2\n[T]\nk=3\n[s]\nK=4\n");
    const IniFile ini(folder.file("a.ini"));
    // Removal folds case and reaches k in both the S and s blocks. It leaves other, T's k and the
    // now empty [s] header.
    ASSERT_FALSE(ini.remove("s", "K"));
    EXPECT_EQ(ini.read("S", "k"), std::nullopt);
    EXPECT_EQ(folder.read("a.ini"), "[S]\nother=2\n[T]\nk=3\n[s]\n");
}

TEST(IniFile, ReplacingKeepsPermissionsAndSymbolicLinks) {
    TestFolder folder;
    folder.write("real.ini", "[S]\nk=1\n");
    ::chmod(folder.file("real.ini").c_str(), 0640);
    // The link target is relative, resolved from the folder. Writing through the link must update
    // real.ini and leave the link a link.
    std::filesystem::create_symlink("real.ini", folder.path() / "link.ini");
    ASSERT_FALSE(IniFile(folder.file("link.ini")).write("S", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.ini"));
    EXPECT_EQ(folder.read("real.ini"), "[S]\nk=2\n");
    struct stat status {};
    ASSERT_EQ(::stat(folder.file("real.ini").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    // Exactly real.ini and link.ini must remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2)
        << "a temporary file was left behind";
}

TEST(IniFile, ThreadsWritingDifferentEntriesOfOneFileLoseNone) {
    TestFolder folder;
    constexpr int kWrites = 200;
    // Each writer has its own IniFile on a different spelling of the same path. All 400 entries
    // surviving shows that writes to one file are serialized across objects and spellings.
    auto writer = [&folder](const std::string& prefix, const std::string& spelling) {
        const IniFile ini(folder.file(spelling));
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_FALSE(ini.write("S", prefix + std::to_string(i), std::to_string(i)));
        }
    };
    // The same file under two spellings of its path.
    std::thread first(writer, "a", "shared.ini");
    std::thread second(writer, "b", "./shared.ini");
    first.join();
    second.join();
    const IniFile ini(folder.file("shared.ini"));
    EXPECT_EQ(ini.entries("S").size(), 2u * kWrites);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(ini.read("S", "a" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(ini.read("S", "b" + std::to_string(i)), std::to_string(i));
    }
}

}  // namespace
}  // namespace zev
