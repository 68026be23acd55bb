#include "runtime/ui-qt/document_url.h"

namespace zev {
namespace {

// Two letters at least, so a drive letter ("C:") is never taken for a scheme.
bool hasScheme(const QUrl& url) {
    return url.isValid() && url.scheme().size() > 1;
}

}  // namespace

QUrl documentUrl(const std::string& pathOrUrl, const std::filesystem::path& currentFolder) {
    const QUrl asGiven(QString::fromStdString(pathOrUrl), QUrl::StrictMode);
    if (hasScheme(asGiven)) {
        return asGiven;
    }
    const std::filesystem::path path(pathOrUrl);
    const std::filesystem::path absolute = path.is_absolute() ? path : currentFolder / path;
    return QUrl::fromLocalFile(QString::fromStdString(absolute.lexically_normal().string()));
}

}  // namespace zev
