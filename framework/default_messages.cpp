/*
 * Holds the default message table and packs it once into one byte block. The block starts with the
 * row count as a two-byte word, low byte first. Each row follows with its identifier as a word,
 * its level as one byte, then its title and its text, each as a length byte followed by the string
 * that text::fromUtf8 makes of it. defaultMessageBlock builds the block on its first call and
 * hands the same vector to every later caller.
 */
#include "framework/default_messages.h"

#include "runtime/core/text.h"

namespace zev {
namespace {

// One row of the table: a 16-bit identifier, a one-byte level, and a title and a text written as
// UTF-8 literals.
struct DefaultMessage {
    std::uint16_t id;
    std::uint8_t level;
    const char* title;
    const char* text;
};

// In stored order: a row added later with the same identifier replaces an earlier one, so the
// order is part of the table. Titles and texts keep their spaces, trailing ones included.
constexpr DefaultMessage kDefaultMessages[] = {
    {30, 5, "Clave Inválida", "%File : Clave inválida. Clave debe ser reconstruida."},
    {29, 3, "Clave no fue reconstruida", "Error: (%ErrorText) reparando clave para tabla: %File."},
    {12, 3, "Error en creación de Tabla", "Error: (%ErrorText) creando %File."},
    {27, 5, "Procedimiento no definido", "El Procedimiento %Message no fue definido."},
    {19, 5, "Error en Rango", "El valor de %Field debe ser menor que %Message."},
    {20, 5, "Error de Rango", "El valor de %Field debe ser mayor que %Message."},
    {18, 5, "Error de Rango", "El valor de %Field debe ser entre %Message."},
    {16, 5, "Error en Contenido de campo", "El valor de %Field debe existir en tabla %Message."},
    {34, 5, "Error de Integridad Referencial (Actualización)",
     "Este registro esta siendo referenciado desde la tabla %File. Los campo(s) linkeado(s) fueron "
     "configurados para que no permitan el cambio (RESTRICT en DCT) y serán vueltos a su valor "
     "original."},
    {33, 5, "Error de Integridad Referencial (Borrado)",
     "Este registro esta siendo referenciado desde la tabla %File. Este registro no puede ser "
     "eliminado mientras exista esta referencia."},
    {4, 5, "Error en Agregar",
     "Un error fue experimentado durante la creación del registro. Error: %ErrorText."},
    {7, 5, "Registro no fue Actualizado",
     "El registro puede haber sido fue modificado por otra estación."},
    {8, 5, "Registro no Actualizado",
     "Este registro fue modificado por otra estación. Los cambios serán mostrados ahora. Use el "
     "botón Ditto or Ctrl+' para restaurar sus cambios."},
    {37, 1, "Error al Actualizar",
     "Un error se ha producido al grabar el registro. ¿Desea intentar grabarlo nuevamente?"},
    {36, 1, "Error en Borrar Registro",
     "Un error fue experimentado al borrar el registro. ¿Desea intentar borrar nuevamente?"},
    {23, 5, "Pedido Inválido", "Esta Ficha no puede ser usada para insertar un registro"},
    {41, 5, "Pedido Inválido", "Esta Ficha no puede ser usada para Actualizar un registro"},
    {14, 5, "Pedido Inválido", "Esta Ficha no puede ser usada para Borrar un registro"},
    {10, 1, "Cambios no seran Realizados!", "¿Desea Ud.cancelar?"},
    {15, 5, "Error Clave Duplicada",
     "Agregar este registro crea una clave duplicada para la clave: %Message"},
    {35, 1, "Error AutoNumeración",
     "Los intentos para numerar automaticamente han fallado. Error: %ErrorText. ¿ Intentar "
     "nuevamente?"},
    {21, 5, "Error Carga Archivo", "Archivo %File no pudo cargarse.  Error: %ErrorText."},
    {39, 1, "Comienzo de Archivo",
     "El comienzo del archivo fue encontrado. ¿ Desea comenzar nuevamente desde el final del "
     "archivo?"},
    {40, 1, "Error Fin de Archivo",
     "El fin de Archivo fue encontrado . ¿ Desea comenzar nuevamente desde el comienzo ?"},
    {6, 5, "Error de Acceso", "El Archivo %File no puede ser cerrado.  Error: %ErrorText."},
    {26, 3, "Error de Acceso", "Archivo (%File) no pudo ser abierto.  Error: %ErrorText."},
    {28, 5, "Registro no fue Actualizado",
     "Un error (%ErrorText) fue experimentado al realizar cambioses to the %File file."},
    {13, 5, "Registro no fue Borrado",
     "Un error (%ErrorText) fue experimentado al borrar del Archivo %File ."},
    {11, 1, "Confirmar Borrado", "¿ Está seguro que desea eliminar el registro seleccionado?"},
    {38, 1, "Guardar Registro", "¿ Desea guardar los cambios?"},
    {24, 5, "Transacción Cancelada",
     "Error: (%ErrorText) al intentar enmarcar una transacción sobre tabla %File."},
    {1, 5, "Error de Retribución",
     "Error: (%ErrorText) al intentar acceder al registro de tabla %File .  Regresando a ventana "
     "previa."},
    {43, 5, "Error al Abrir Vista",
     "Error: (%ErrorText) al intentar abrir la vista (VIEW) actual. Filtros y Rangos serán "
     "ignorados."},
    {3, 1, "Registro Agregado", "Refistro agregado al archivo. ¿ Desea agregar otro ?"},
    {31, 5, "Registro NO leido",
     "Un registro bloqueado por otra terminal fue encontrado al leer de tabla %File ."},
    {5, 5, "¿Agregar nuevo registro?", "Registro no encontrado, ¿desea agregar una nuevo?"},
    {17, 5, "Error en Valor", "El valor del campo %Field debe estar en esta lista : %Message."},
    {25, 5, "No hay Registros", "No se encontraron registros disponibles para procesar."},
    {2, 5, "Acceso Denegado", "No pudo obtener acceso de escritura en Tabla %File"},
    {42, 2, "Error de Uso", "Se ha intentado utilizar la tabla (%File) antes de estar ABIERTA"},
    {44, 5, "Columna no soportada en QBE",
     "La columna salbada en el QBE , %Field no es soportado."},
    {45, 5, "Error SMTP", "Ha ocurrido el siguiente Error SMTP: %Message "},
    {46, 5, "NNTP Error", "%Message "},
    {47, 5, "Error Winsock ", "%Message "},
    {49, 3, "WMF Error", "El Archivo %File no es un WMF Valido."},
    {22, 3, "WMF Error", "La lectura del siguiente registro de %File ha fallado."},
    {51, 3, "WMF Error", "No se ha encontrado el campo %Field en el Archivo %File."},
    {50, 3, "WMF Error", "Invalid %Field control found. Parsing %File."},
    {48, 3, "WMF Parser Error", "Adding record to queue failed. Parsing %File."},
    {52, 5, "Report Writer Error", "Poorly Formed Comment String \"%Message\" at Position %Field."},
    {53, 5, "Report Writer Error", "Propiedad desconocida %Message."},
    {9, 5, "Error al traer el Regisro",
     "Este registro fue modificado por otra estación. Los cambios serán mostrados ahora.|Error: "
     "(%ErrorText) "},
};

// Only the low eight bits of `value` are kept, so any higher bits are dropped rather than spread
// into a second byte.
void putByte(std::vector<unsigned char>& block, unsigned value) {
    block.push_back(static_cast<unsigned char>(value & 0xFFu));
}

// The low byte goes first. For example, 300 (0x12C) is written as 0x2C and then 0x01, and
// identifier 10 is written as 0x0A then 0x00.
void putWord(std::vector<unsigned char>& block, unsigned value) {
    putByte(block, value);
    putByte(block, value >> 8);
}

// The length byte is taken from the converted string, not from the UTF-8 literal, because the
// converted bytes are what gets written after it.
void putShortString(std::vector<unsigned char>& block, const char* utf8) {
    const std::string bytes = text::fromUtf8(utf8);
    // The length takes a single byte with no terminator after the text, so a reader must use this
    // count to find where the next field starts.
    putByte(block, static_cast<unsigned>(bytes.size()));
    block.insert(block.end(), bytes.begin(), bytes.end());
}

std::vector<unsigned char> packDefaultMessages() {
    std::vector<unsigned char> block;
    // The count is the number of rows in kDefaultMessages, fixed at compile time and written
    // before any row.
    putWord(block, std::size(kDefaultMessages));
    // Rows are packed in table order and none are merged or removed, so a later row with a
    // repeated identifier still comes after the earlier one in the block.
    for (const auto& row : kDefaultMessages) {
        putWord(block, row.id);
        putByte(block, row.level);
        putShortString(block, row.title);
        putShortString(block, row.text);
    }
    return block;
}

}  // namespace

const std::vector<unsigned char>& defaultMessageBlock() {
    // A function-local static is built on the first call only, and C++ makes that first build safe
    // when threads race for it. Every caller then gets a reference to the same vector, which lasts
    // until the program ends.
    static const std::vector<unsigned char> block = packDefaultMessages();
    return block;
}

}  // namespace zev
