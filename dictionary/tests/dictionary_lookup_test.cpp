// Finding a table by its label, as messages and the set-up of each thread name them.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "dictionary/dictionary.h"
#include "runtime/core/text.h"

namespace zev {
namespace {

TEST(DictionaryLookupTest, EveryTableIsFoundByItsLabelInAnyCase) {
    for (const DictionaryEntry& entry : dictionaryTables()) {
        const std::string& label = entry.table.label();
        std::string lower = label;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        for (const std::string& asked : {label, text::upper(label), lower}) {
            EXPECT_EQ(findDictionaryTable(asked), &entry) << asked;
        }
    }
}

TEST(DictionaryLookupTest, NamesThatAreNoLabelFindNothing) {
    for (const char* asked : {"", "Empresa", "EmpresasX", "EMP", "empresas.tps", "Aux"}) {
        EXPECT_EQ(findDictionaryTable(asked), nullptr) << asked;
    }
}

}  // namespace
}  // namespace zev
