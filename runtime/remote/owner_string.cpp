// The owner string of the remote tables and the names it leads to.

#include <algorithm>
#include <cctype>

#include "runtime/remote/remote_tables.h"

namespace zev {
namespace {

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "RMadmin\ipzev.dll" -> "ipzev": the file name without folder and extension, lower-cased as the
// file system of the data manager ignores case and PostgreSQL folds unquoted names to lower case.
std::string withoutFolderAndExtension(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return lowerAscii(name);
}

// Takes the text up to the next colon (or all of it) off the front of `rest`.
std::string_view takePart(std::string_view& rest) {
    const auto colon = rest.find(':');
    const std::string_view part = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    return part;
}

}  // namespace

std::optional<OwnerString> parseOwnerString(std::string_view ownerString) {
    const auto at = ownerString.find('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    OwnerString owner;
    owner.dataManager = std::string(ownerString.substr(0, at));
    owner.database = withoutFolderAndExtension(owner.dataManager);
    std::string_view rest = ownerString.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        // An IPv6 address in brackets, as its colons would split it.
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        owner.host = std::string(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return std::nullopt;
        }
        rest = rest.empty() ? rest : rest.substr(1);
    } else {
        owner.host = std::string(takePart(rest));
    }
    owner.port = std::string(takePart(rest));
    owner.user = std::string(takePart(rest));
    owner.password = std::string(rest);
    const bool digits = std::all_of(owner.port.begin(), owner.port.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits || owner.port.size() > 5) {
        return std::nullopt;
    }
    return owner;
}

std::string OwnerString::describe() const {
    std::string where = host.empty() ? "el servidor local" : host;
    if (!port.empty()) {
        where += ":" + port;
    }
    std::string out =
        (database.empty() ? std::string("la base de datos") : database) + " en " + where;
    if (!user.empty()) {
        out += " como " + user;
    }
    return out;
}

std::string remoteTableName(const TableDefinition& definition) {
    return withoutFolderAndExtension(definition.fileName());
}

}  // namespace zev
