#pragma once
// What the desktop opens for a document or address a procedure names: an address with a scheme
// ("https://...", "mailto:...") as it is, a file by its path, a relative path taken from the
// asking thread's current folder.

#include <QUrl>
#include <filesystem>
#include <string>

namespace zev {

QUrl documentUrl(const std::string& pathOrUrl, const std::filesystem::path& currentFolder);

}  // namespace zev
