/*
 * Declares each tender record from an X-macro list of name, type and byte size, fixes its byte
 * size with a static_assert, and declares the accessors that tenders.cpp defines. None of these
 * records has a memo, so each asserted size is the plain sum of its fields. Fields that link
 * records share widths: ADJ:NUMEROLLAMADO and LLA:ID are both 25 bytes, and ADJ:EMPRESA, ACC:RUT,
 * SIT:CODIGO and DOC:RUT are 20 bytes, as EMP:RUT is.
 */
#pragma once
// The tender-tracking tables: calls for tender, contracting bodies, awards, performance records,
// company situations and their documents. No window of the program shows them; they are
// declared so that the relation rules reach them and the related tables open together.

#include <vector>

#include "framework/relation_definition.h"
#include "runtime/core/record_layout.h"
#include "runtime/tables/table_definition.h"

namespace zev {

// The sizes add up as 25+100+100+20+100+50, then three dates (12), HORACIERRE (4), three extension
// dates (12), ESTADO (2) and three extension times (12), for 437 bytes. Each PRORROGAn date pairs
// with an HORAPRORROGAn time placed after ESTADO.
#define ZEV_LLAMADOS_FIELDS(F)   \
    F(ID, Text, 25)              \
    F(OBRA, Text, 100)           \
    F(NOMBRE, Text, 100)         \
    F(NRO, Text, 20)             \
    F(OBJETO, Text, 100)         \
    F(COMITENTE, Text, 50)       \
    F(FECHAPUBLICACION, Date, 4) \
    F(FECHAAPERTURA, Date, 4)    \
    F(FECHACIERRE, Date, 4)      \
    F(HORACIERRE, Time, 4)       \
    F(PRORROGA1, Date, 4)        \
    F(PRORROGA2, Date, 4)        \
    F(PRORROGA3, Date, 4)        \
    F(ESTADO, UShort, 2)         \
    F(HORAPRORROGA1, Time, 4)    \
    F(HORAPRORROGA2, Time, 4)    \
    F(HORAPRORROGA3, Time, 4)
ZEV_DECLARE_RECORD(LlamadosRecord, "LLA", ZEV_LLAMADOS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(LlamadosRecord) == 437);

#define ZEV_COMITENTES_FIELDS(F) \
    F(COMITENTE, Text, 150)      \
    F(INTEGRADOC, Text, 20)      \
    F(IDENTIFICADOR, Text, 20)
// The record is 150+20+20 = 190 bytes.
ZEV_DECLARE_RECORD(ComitentesRecord, "COM", ZEV_COMITENTES_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(ComitentesRecord) == 190);

// Which company (a RUT) won which call.
#define ZEV_ADJUDICATARIO_FIELDS(F) \
    F(EMPRESA, Text, 20)            \
    F(NUMEROLLAMADO, Text, 25)
// The record is 20+25 = 45 bytes.
ZEV_DECLARE_RECORD(AdjudicatarioRecord, "ADJ", ZEV_ADJUDICATARIO_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(AdjudicatarioRecord) == 45);

// The fields sum to 1266 bytes. The three AMPLIACIONES groups take 8+8+20 = 36 bytes each, and the
// three indicator pairs take 2+20 each. REGISTRO is a 2-byte UShort and the second part of the
// primary key.
#define ZEV_ACTUACIONES_FIELDS(F)           \
    F(RUT, Text, 20)                        \
    F(REGISTRO, UShort, 2)                  \
    F(REFERENCIA, Text, 20)                 \
    F(INTEGRADOC, Text, 150)                \
    F(LLAMADO, Text, 150)                   \
    F(FECHA, Date, 4)                       \
    F(VALORCONTRATADO, Real, 8)             \
    F(AMPLIACIONESCONTRATO1, Real, 8)       \
    F(AMPLIACIONESMONTOIMPONIBLE1, Real, 8) \
    F(AMPLIACIONESINTERGA1, Text, 20)       \
    F(AMPLIACIONESCONTRATO2, Real, 8)       \
    F(AMPLIACIONESMONTOIMPONIBLE2, Real, 8) \
    F(AMPLIACIONESINTERGA2, Text, 20)       \
    F(AMPLIACIONESCONTRATO3, Real, 8)       \
    F(AMPLIACIONESMONTOIMPONIBLE3, Real, 8) \
    F(AMPLIACIONESINTERGA3, Text, 20)       \
    F(MONTOIMPONIBLE, Real, 8)              \
    F(IMPREVISTOSUTILIZADOS, Real, 8)       \
    F(MEJORAPRECIOS, Text, 20)              \
    F(MULTAS, Real, 8)                      \
    F(PLAZOCONTRACTUAL, Long, 4)            \
    F(PLAZOADICIONAL, Long, 4)              \
    F(ACTAINICIO, Date, 4)                  \
    F(ACTARECPROV, Date, 4)                 \
    F(ACTARECDEF, Date, 4)                  \
    F(INICIOCONTROVERSIA, Date, 4)          \
    F(FINCONTROVERSIA, Date, 4)             \
    F(NUMERO, Long, 4)                      \
    F(TIPO, Text, 30)                       \
    F(PRUEBAS, Text, 30)                    \
    F(OBSERVACIONES, Text, 255)             \
    F(INFORMANTE, Text, 40)                 \
    F(REVISION, Text, 30)                   \
    F(INDICADORNETO, UShort, 2)             \
    F(VALINDICADORNETO, Text, 20)           \
    F(INDICADORINC1, UShort, 2)             \
    F(VALINCIDENCIA1, Text, 20)             \
    F(INDICADORINC2, UShort, 2)             \
    F(VALINCIDENCIA2, Text, 20)             \
    F(INDICADORINC3, UShort, 2)             \
    F(VALINCIDENCIA3, Text, 20)             \
    F(OBSGENERALES, Text, 255)
ZEV_DECLARE_RECORD(ActuacionesRecord, "ACC", ZEV_ACTUACIONES_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(ActuacionesRecord) == 1266);

// CODIGO holds the company's RUT.
#define ZEV_SITUACION_EMPRESA_FIELDS(F) \
    F(CODIGO, Text, 20)                 \
    F(REFERENCIA, Text, 20)             \
    F(VALORCONTRATADO, Real, 8)         \
    F(AMPLIACONTRATO, Real, 8)          \
    F(GASTOREAL, Real, 8)               \
    F(MULTAS, Real, 8)                  \
    F(PLAZOCONTRACTUAL, Text, 20)       \
    F(PLAZOADICIONAL, Text, 20)         \
    F(PLAZOREAL, Text, 20)              \
    F(PLAZOCIERREPREVISTO, Text, 20)    \
    F(PLAZOCIERREREAL, Text, 20)        \
    F(INCUMPNUMERO, Long, 4)            \
    F(INCUMPTIPO, Text, 20)             \
    F(INCUMPPRUEBAS, Text, 20)          \
    F(INCUMPOBSERVACIONES, Text, 70)    \
    F(INCUMPINFORMANTE, Text, 30)       \
    F(INCUMPREVISION, Text, 40)         \
    F(INDNETO, Text, 30)                \
    F(INDINCI1, Text, 20)               \
    F(INDINCI2, Text, 20)               \
    F(INDINCI3, Text, 20)
// The four money fields are 8-byte reals. The PLAZO fields here are 20-byte text, unlike the
// 4-byte longs in Actuaciones, and the total is 446 bytes.
ZEV_DECLARE_RECORD(SituacionEmpresaRecord, "SIT", ZEV_SITUACION_EMPRESA_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(SituacionEmpresaRecord) == 446);

// RUT and REGISTRO have the same types and widths as in Actuaciones, 20-byte text and a 2-byte
// UShort, so the two relation pairs match field for field. The record is 20+2+30+255+150 = 457
// bytes.
#define ZEV_DOCUMENTOS_FIELDS(F) \
    F(RUT, Text, 20)             \
    F(REGISTRO, UShort, 2)       \
    F(TIPO, Text, 30)            \
    F(DESCRIPCION, Text, 255)    \
    F(ARCHIVO, Text, 150)
ZEV_DECLARE_RECORD(DocumentosRecord, "DOC", ZEV_DOCUMENTOS_FIELDS, ZEV_NO_MEMOS)
static_assert(sizeof(DocumentosRecord) == 457);

// Each table accessor returns a definition built once on first call, and each relation accessor
// returns a list built the same way.
const TableDefinition& llamadosTable();
const std::vector<RelationDefinition>& llamadosRelations();
const TableDefinition& comitentesTable();
const std::vector<RelationDefinition>& comitentesRelations();
const TableDefinition& adjudicatarioTable();
const std::vector<RelationDefinition>& adjudicatarioRelations();
const TableDefinition& actuacionesTable();
const std::vector<RelationDefinition>& actuacionesRelations();
const TableDefinition& situacionEmpresaTable();
const std::vector<RelationDefinition>& situacionEmpresaRelations();
const TableDefinition& documentosTable();
const std::vector<RelationDefinition>& documentosRelations();

}  // namespace zev
