#pragma once
// The queues a list window hands to the export library, declared as the program declares them.

#include "runtime/core/queue.h"
#include "runtime/core/record.h"

namespace zev::testing {

// The column description queue, with the first five fields a caller may declare.
#define ZEV_EXPORT_COLUMN_FIELDS(F) \
    F(ID, Short, 2)                 \
    F(NOMBRE, Text, 100)            \
    F(LONGITUD, Short, 2)           \
    F(PICT, Text, 50)               \
    F(TOT, Byte, 1)
ZEV_DECLARE_RECORD(ExportColumn, "QHL", ZEV_EXPORT_COLUMN_FIELDS, ZEV_NO_MEMOS)

// One parameter per row.
#define ZEV_EXPORT_PARAMETER_FIELDS(F) F(FIELDPAR, Text, 800)
ZEV_DECLARE_RECORD(ExportParameter, "Q", ZEV_EXPORT_PARAMETER_FIELDS, ZEV_NO_MEMOS)

// A list's rows: an error list's field and description.
#define ZEV_EXPORT_ROW_FIELDS(F) \
    F(CAMPO, Text, 200)          \
    F(DESCRIPCION, Text, 400)
ZEV_DECLARE_RECORD(ExportRow, "L", ZEV_EXPORT_ROW_FIELDS, ZEV_NO_MEMOS)

// The chosen columns of an export without a window.
#define ZEV_CHOSEN_COLUMN_FIELDS(F) \
    F(PITEM, Text, 1024)            \
    F(PITEM_ICONO, Long, 4)         \
    F(PITEM_ID, Short, 2)
ZEV_DECLARE_RECORD(ChosenColumn, "SEL", ZEV_CHOSEN_COLUMN_FIELDS, ZEV_NO_MEMOS)

// Rendered report pages, one file name each.
#define ZEV_PAGE_FIELDS(F) F(ARCHIVO, Text, 255)
ZEV_DECLARE_RECORD(PageFile, "PAG", ZEV_PAGE_FIELDS, ZEV_NO_MEMOS)

}  // namespace zev::testing
