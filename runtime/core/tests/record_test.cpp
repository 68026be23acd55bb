/*
 * Checks records declared from one field list: the packed struct, the layout descriptors built
 * from the same list, typed member access at unaligned offsets, and RecordRef reads and writes by
 * field number with type conversions. Whole-record operations then run on SampleCompany and
 * SampleSummary, which share some field names under other types and widths: copyByName, snapshots
 * and sameValues.
 */
#include "runtime/core/record.h"

#include <gtest/gtest.h>

#include "runtime/core/tests/sample_records.h"

namespace zev {
namespace {

TEST(RecordLayoutTest, StructAndDescriptorsComeFromOneList) {
    const auto& layout = SampleCompany::layout();
    // There is no padding: the struct is the 83 bytes of its field widths, which puts CODIGOPOSTAL
    // at 61 and CAPITAL at 69, and the memo adds nothing to it.
    EXPECT_EQ(sizeof(SampleCompany), 20u + 40 + 1 + 4 + 4 + 8 + 4 + 2);
    EXPECT_EQ(layout.size(), sizeof(SampleCompany));
    EXPECT_EQ(layout.prefix(), "SCO");
    ASSERT_EQ(layout.fields().size(), 8u);
    struct Expected {
        const char* name;
        FieldType type;
        std::uint32_t offset;
        std::uint32_t width;
    };
    // Each offset is the previous offset plus that field's width, e.g. VALIDADO at 20 + 40 = 60.
    const Expected expected[] = {
        {"RUT", FieldType::Text, 0, 20},      {"RAZONSOCIAL", FieldType::Text, 20, 40},
        {"VALIDADO", FieldType::Byte, 60, 1}, {"CODIGOPOSTAL", FieldType::Long, 61, 4},
        {"VIGENCIA", FieldType::Date, 65, 4}, {"CAPITAL", FieldType::Real, 69, 8},
        {"HORA", FieldType::Time, 77, 4},     {"NUMERO", FieldType::UShort, 81, 2},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(layout.fields()[i].name, expected[i].name);
        EXPECT_EQ(layout.fields()[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(layout.fields()[i].offset, expected[i].offset) << expected[i].name;
        EXPECT_EQ(layout.fields()[i].width, expected[i].width) << expected[i].name;
    }
    ASSERT_EQ(layout.memos().size(), 1u);
    EXPECT_EQ(layout.memos()[0].maxSize, 30u);
    // Lookup ignores case and accepts the layout's own prefix; qualifiedName adds the prefix back.
    EXPECT_EQ(layout.fieldIndex("sco:razonSocial"), 1u);
    EXPECT_EQ(layout.fieldIndex("VIGENCIA"), 4u);
    EXPECT_FALSE(layout.fieldIndex("EMP:RUT"));  // another table's prefix
    EXPECT_EQ(layout.qualifiedName(2), "SCO:VALIDADO");
}

TEST(RecordBufferTest, TypedAccessOnOddOffsets) {
    RecordBuffer<SampleCompany> company;
    // A fresh buffer holds blanks in text fields and zero in numbers.
    EXPECT_EQ(company->RUT.raw(), std::string(20, ' '));
    EXPECT_EQ(company->CODIGOPOSTAL, 0);
    company->RUT = "211234560018";
    company->RAZONSOCIAL = "Construcciones Peña S.A. con un nombre que no cabe en cuarenta";
    company->VALIDADO = 1;
    company->CODIGOPOSTAL = -11300;  // offset 61: not aligned
    company->CAPITAL = 1234567.5;    // offset 69: not aligned
    company->NUMERO = 65535;
    EXPECT_EQ(company->RUT.str(), "211234560018");
    EXPECT_EQ(company->RAZONSOCIAL.str(), "Construcciones Peña S.A. con un nombre q");
    // Each stored character takes one byte, so the 40-byte field keeps exactly the first 40
    // characters of the name, and str() gives the ñ back as it was written.
    EXPECT_EQ(company->RAZONSOCIAL.raw()[17], '\xF1');  // stored in the code page
    EXPECT_EQ(company->CODIGOPOSTAL, -11300);
    EXPECT_EQ(company->CAPITAL, 1234567.5);
    EXPECT_EQ(company->NUMERO, 65535);
}

TEST(RecordRefTest, ReadsAndWritesAnyFieldByNumberWithConversions) {
    RecordBuffer<SampleCompany> company;
    const RecordRef ref = company.ref();
    struct Case {
        std::size_t field;
        Value written;
        Value::Kind kind;
        std::string readBack;
    };
    // Writes convert to the field's type. Numbers become text, and text is parsed as a number with
    // surrounding blanks allowed, giving 0 when unreadable. Values outside an integer type's range
    // are clamped to its ends (1e30 into Long gives 2147483647, -1 into UShort gives 0), and
    // fractions are dropped. Reading a text field loses trailing blanks but keeps leading ones.
    const Case cases[] = {
        {0, Value::text("  12 "), Value::Kind::Text, "  12"},
        {0, Value::number(42), Value::Kind::Text, "42"},
        {2, Value::number(300), Value::Kind::Number, "255"},  // saturates at the byte
        {2, Value::number(-4), Value::Kind::Number, "0"},
        {3, Value::text(" 11300 "), Value::Kind::Number, "11300"},
        {3, Value::text("abc"), Value::Kind::Number, "0"},    // not a number
        {3, Value::number(12.9), Value::Kind::Number, "12"},  // fraction dropped
        {3, Value::number(1e30), Value::Kind::Number, "2147483647"},
        {5, Value::text("0.1"), Value::Kind::Number, "0.1"},
        {7, Value::number(-1), Value::Kind::Number, "0"},
    };
    for (const auto& c : cases) {
        ref.write(c.field, c.written);
        const Value v = ref.read(c.field);
        EXPECT_EQ(v.kind(), c.kind) << c.field;
        EXPECT_EQ(v.asText(), c.readBack) << "field " << c.field << " <- " << c.written.asText();
    }
    // The cut counts characters, so ñ, ú and ó each count once toward the 30 kept.
    ref.setMemo(0, "ñandú y una observación demasiado larga para el memo");
    EXPECT_EQ(company.ref().memo(0), "ñandú y una observación demasi");  // 30 characters
}

TEST(RecordOperations, CopyByNameConvertsAndSkipsWhatTheTargetLacks) {
    RecordBuffer<SampleCompany> company;
    company->RUT = "211234560018";
    company->CAPITAL = 1500.25;
    company->CODIGOPOSTAL = 11300;
    company->VIGENCIA = 82529;
    company->VALIDADO = 1;
    RecordBuffer<SampleSummary> summary;
    summary->ORDEN = 7;

    // The four shared names are RUT, CAPITAL, CODIGOPOSTAL and VIGENCIA. VALIDADO, HORA and NUMERO
    // exist only in the company, and ORDEN only in the summary.
    EXPECT_EQ(copyByName(summary.ref(), company.ref()), 4u);
    EXPECT_EQ(summary->RUT.str(), "21123456");  // cut at the shorter field
    // The Real 1500.25 becomes text, while the date 82529 lands in the Long VIGENCIA as the same
    // number.
    EXPECT_EQ(summary->CAPITAL.str(), "1500.25");
    EXPECT_EQ(summary->CODIGOPOSTAL.str(), "11300");
    EXPECT_EQ(summary->VIGENCIA, 82529);
    EXPECT_EQ(summary->ORDEN, 7);  // no such field in the company: untouched

    RecordBuffer<SampleCompany> back;
    back->VALIDADO = 1;
    // Copying back parses the texts into the company's numbers and leaves VALIDADO, which the
    // summary lacks, at 1.
    EXPECT_EQ(copyByName(back.ref(), summary.ref()), 4u);
    EXPECT_EQ(back->RUT.str(), "21123456");
    EXPECT_EQ(back->CAPITAL, 1500.25);
    EXPECT_EQ(back->CODIGOPOSTAL, 11300);
    EXPECT_EQ(back->VALIDADO, 1);
}

TEST(RecordOperations, SnapshotsRestoreAndDetectEveryKindOfChange) {
    RecordBuffer<SampleCompany> company;
    company->RUT = "2112";
    company.ref().setMemo(0, "nota");
    const RecordSnapshot saved = takeSnapshot(company.ref());
    EXPECT_TRUE(matchesSnapshot(company.ref(), saved));

    using Change = void (*)(RecordBuffer<SampleCompany>&);
    // There is one change per kind of state: a text, a real and a time field, the memo, and field
    // 3's null flag. The snapshot must cover all of them.
    const Change changes[] = {
        [](RecordBuffer<SampleCompany>& c) { c->RUT = "2113"; },
        [](RecordBuffer<SampleCompany>& c) { c->CAPITAL = 0.5; },
        [](RecordBuffer<SampleCompany>& c) { c->HORA = 1; },
        [](RecordBuffer<SampleCompany>& c) { c.ref().setMemo(0, "otra"); },
        [](RecordBuffer<SampleCompany>& c) { c.ref().setNull(3, true); },
    };
    for (const auto change : changes) {
        change(company);
        EXPECT_FALSE(matchesSnapshot(company.ref(), saved));
        // Restoring after each change means every change is checked against the saved record
        // alone.
        restoreSnapshot(company.ref(), saved);
        EXPECT_TRUE(matchesSnapshot(company.ref(), saved));
    }
    EXPECT_EQ(company->RUT.str(), "2112");
    EXPECT_EQ(company.ref().memo(0), "nota");
}

TEST(RecordOperations, SameValuesIgnoresTrailingBlanksOnly) {
    RecordBuffer<SampleCompany> a;
    RecordBuffer<SampleCompany> b;
    a->RUT = "12";
    b->RUT = "12";
    std::memcpy(b->RUT.bytes + 2, "  ", 2);
    EXPECT_TRUE(sameValues(a.ref(), b.ref()));
    // A leading blank is kept and compared, so " 12" and "12" differ.
    b->RUT = " 12";
    EXPECT_FALSE(sameValues(a.ref(), b.ref()));
    a.clear();
    b.clear();
    // Two cleared records compare equal.
    EXPECT_TRUE(sameValues(a.ref(), b.ref()));
}

}  // namespace
}  // namespace zev
