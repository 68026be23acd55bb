/*
 * Declares each lookup record from an X-macro list of name, type and byte size, checks its byte
 * size with a static_assert, and declares the accessors defined in lookups.cpp.
 * ZEV_GEOGRAFICA_FIELDS backs two records here, and ZEV_VERSION_FIELDS also backs IPDVersionRecord
 * in remote.h, so a change to either list moves every record built from it.
 */
#pragma once
// The lookup tables that feed the forms' choices: lines of business, places, countries, banks,
// complexity categories, program versions and help texts.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

#define ZEV_GIRO_FIELDS(F) \
    F(CODIGO, Text, 5)     \
    F(GIRO, Text, 100)
// The record is 5+100 = 105 bytes. GIRO is as wide as EMP:GIRO, the field the Giro relation pairs
// it with.
ZEV_DECLARE_RECORD(GiroRecord, "GIR", ZEV_GIRO_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(GiroRecord) == 105);

// Places are kept twice with one layout: the places list window works on the second copy.
#define ZEV_GEOGRAFICA_FIELDS(F) \
    F(DEPARTAMENTO, Text, 30)    \
    F(LOCALIDAD, Text, 30)
ZEV_DECLARE_RECORD(GeograficaRecord, "GEO", ZEV_GEOGRAFICA_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(GeograficaRecord) == 60);
// Same fields under the GEO1 prefix, so the keys of this table name GEO1:DEPARTAMENTO and
// GEO1:LOCALIDAD.
ZEV_DECLARE_RECORD(AuxGeograficaRecord, "GEO1", ZEV_GEOGRAFICA_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(AuxGeograficaRecord) == 60);

#define ZEV_PAIS_FIELDS(F) F(PAIS, Text, 20)
ZEV_DECLARE_RECORD(PaisRecord, "PAS", ZEV_PAIS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(PaisRecord) == 20);

#define ZEV_BANCOS_FIELDS(F) F(BANCO, Text, 30)
ZEV_DECLARE_RECORD(BancosRecord, "BAN", ZEV_BANCOS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(BancosRecord) == 30);

#define ZEV_COMPLEJIDADES_FIELDS(F) \
    F(DESCRIPCION, Text, 40)        \
    F(CODIGO, Text, 5)              \
    F(CALEFACCION, UShort, 2)       \
    F(ELECTRICA, UShort, 2)         \
    F(ACUSTICA, UShort, 2)          \
    F(RESULTANTE, Text, 5)
// The record is 40+5+3×2+5 = 56 bytes, the size asserted below.
ZEV_DECLARE_RECORD(ComplejidadesRecord, "COMP", ZEV_COMPLEJIDADES_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(ComplejidadesRecord) == 56);

#define ZEV_VERSION_FIELDS(F) F(VERSION, Text, 10)
// remote.h builds IPDVersionRecord from this same list and also asserts it at 10 bytes.
ZEV_DECLARE_RECORD(VersionRecord, "VER", ZEV_VERSION_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(VersionRecord) == 10);

#define ZEV_AYUDAS_FIELDS(F) F(TIPO, Text, 20)
#define ZEV_AYUDAS_MEMOS(M) M(AYUDA, 5000)
// The asserted 20 bytes are TIPO alone, because the 5000 of the AYUDA memo does not count in
// sizeof.
ZEV_DECLARE_RECORD(AyudasRecord, "AYU", ZEV_AYUDAS_FIELDS, ZEV_AYUDAS_MEMOS)
static_assert(sizeof(AyudasRecord) == 20);

const TableDefinition& giroTable();
const std::vector<RelationDefinition>& giroRelations();
const TableDefinition& geograficaTable();
const TableDefinition& auxGeograficaTable();
const TableDefinition& paisTable();
const TableDefinition& bancosTable();
const TableDefinition& complejidadesTable();
const std::vector<RelationDefinition>& complejidadesRelations();
const TableDefinition& versionTable();
const TableDefinition& ayudasTable();

}  // namespace zev
