#pragma once
// File names as the program's users know them: case does not matter.
//
// Names written in the program ("ZEVRPTS.INI", "empresas.tps") must find files that another
// system or a person saved in another case. One resolver decides for every file the runtime opens.

#include <filesystem>

namespace zev {

// `path` when it exists; else the single file of its folder whose name equals its name ignoring
// case; else `path` itself, so a new file gets the spelling the program gives it. With two or
// more files matching only by case, none is chosen over the others and `path` is returned.
std::filesystem::path resolveFileName(const std::filesystem::path& path);

}  // namespace zev
