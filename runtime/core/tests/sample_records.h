#pragma once
// Two small records of different shapes that share some field names, as a company and its
// summary row would.

#include "runtime/core/record_layout.h"

#define ZEV_SAMPLE_COMPANY_FIELDS(F) \
    F(RUT, Text, 20)                 \
    F(RAZONSOCIAL, Text, 40)         \
    F(VALIDADO, Byte, 1)             \
    F(CODIGOPOSTAL, Long, 4)         \
    F(VIGENCIA, Date, 4)             \
    F(CAPITAL, Real, 8)              \
    F(HORA, Time, 4)                 \
    F(NUMERO, UShort, 2)
#define ZEV_SAMPLE_COMPANY_MEMOS(M) M(OBSERVACIONES, 30)
ZEV_DECLARE_RECORD(SampleCompany, "SCO", ZEV_SAMPLE_COMPANY_FIELDS, ZEV_SAMPLE_COMPANY_MEMOS)

// Summary row: RUT shorter, CAPITAL as text, CODIGOPOSTAL as text, VALIDADO missing.
#define ZEV_SAMPLE_SUMMARY_FIELDS(F) \
    F(ORDEN, Short, 2)               \
    F(RUT, Text, 8)                  \
    F(CAPITAL, Text, 12)             \
    F(CODIGOPOSTAL, Text, 6)         \
    F(VIGENCIA, Long, 4)
ZEV_DECLARE_RECORD(SampleSummary, "SSU", ZEV_SAMPLE_SUMMARY_FIELDS, ZEV_NO_MEMOS)
