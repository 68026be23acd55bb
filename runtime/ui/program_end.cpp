#include "runtime/ui/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "runtime/ui/message_box.h"

namespace zev {
namespace {

std::mutex handlerMutex;
ProgramEndHandler installedHandler;

}  // namespace

ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler) {
    std::lock_guard lock(handlerMutex);
    std::swap(installedHandler, handler);
    return handler;
}

void endProgram(std::string_view message) {
    ProgramEndHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = installedHandler;
    }
    if (handler) {
        handler(message);
        std::abort();  // a handler that returns breaks the contract
    }
    if (!message.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        showMessage({.title = "Registro de Empresas",
                     .text = std::string(message),
                     .icon = MessageIcon::Error,
                     .buttons = kButtonOk,
                     .defaultButton = kButtonOk});
    }
    std::fflush(nullptr);
    // Other threads may still run: no static destructors, which they could still be using.
    std::_Exit(1);
}

}  // namespace zev
