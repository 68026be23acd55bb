#pragma once
// "Complejidades": the complexity code of a work, its building program's letter followed by a
// digit for each requirement, 1 when ticked: heating, electrical, acoustic. A house with heating
// and acoustics is "A101".
//
// "&Aceptar" without a program chosen says so and keeps the window open; with one, it stores the
// code in the thread's G:RESULTADOCOMPLEJIDAD (ComplexityResult, dictionary/globals.h) and ends
// the window as completed. "&Cancelar" and the close box end it as cancelled, the code stored
// before left as it was.
//
// The window runs modally on its caller's thread: the track-record form that runs it reads the
// code there once it has ended.

#include <optional>
#include <string>
#include <string_view>

#include "framework/window_controller.h"

namespace zev {

// The code of `program` (a radio's text, "VIVIENDA") with the requirements ticked; nothing for
// a program the window does not offer.
std::optional<std::string> complexityCode(std::string_view program, bool heating, bool electrical,
                                          bool acoustic);

// Runs the window on the calling thread; Completed once it stored a code.
Response runComplexityWindow(ErrorManager& errors);

}  // namespace zev
