/*
 * Keeps the last runtime error of each thread in a thread_local record. setRuntimeError() fills in
 * the code, its Spanish text from runtimeErrorText() and the driver's own code and text.
 * clearRuntimeError() resets the record, and lastRuntimeError() hands out a reference to the
 * calling thread's copy.
 */
#include "runtime/core/runtime_error.h"

namespace zev {
namespace {

// The reference from lastRuntimeError() shows later set and clear calls made on the same thread.
thread_local RuntimeError last;

}  // namespace

std::string runtimeErrorText(int code) {
    switch (code) {
        case kErrorNone:
            return "";
        case kErrorFileNotFound:
            return "Archivo no encontrado";
        case kErrorAccessDenied:
            return "Acceso denegado";
        case kErrorLocked:
            return "Tabla bloqueada por otra estación";
        case kErrorNoRecord:
            return "Registro no disponible";
        case kErrorDuplicateKey:
            return "Crea una clave duplicada";
        case kErrorRecordHeld:
            return "Registro retenido por otra estación";
        case kErrorInvalidKeys:
            return "Las claves deben ser reconstruidas";
        case kErrorBadDeclaration:
            return "La declaración del registro no coincide con el archivo";
        case kErrorAlreadyOpen:
            return "La tabla ya está abierta";
        case kErrorNotSupported:
            return "Operación no soportada";
        case kErrorRecordChanged:
            return "Registro cambiado por otra estación";
        case kErrorDriver:
            return "Error del controlador de tablas";
        default:
            // An unlisted code such as 7 gives "Error 7".
            return "Error " + std::to_string(code);
    }
}

void setRuntimeError(int code, std::string_view fileErrorCode, std::string_view fileErrorText) {
    last.code = code;
    // The text always comes from the code, so a caller cannot store a text that does not match it.
    last.text = runtimeErrorText(code);
    last.fileErrorCode = fileErrorCode;
    last.fileErrorText = fileErrorText;
}

void clearRuntimeError() {
    // Code back to 0, with all three strings empty.
    last = RuntimeError{};
}

const RuntimeError& lastRuntimeError() {
    return last;
}

}  // namespace zev
