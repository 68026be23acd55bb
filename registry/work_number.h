#pragma once
// The number a company's next work of its technical track record takes: one more than the
// highest number among the company's works, counting from 1, so its first work takes 2. A
// number that does not read as a number counts as 0.

#include <optional>
#include <string>
#include <string_view>

namespace zev {

// The company is `rut`, as its field holds it (Windows-1252). The works are read through
// AliasAntecedentesTecnicos, the second handle on the file, opened and closed here: the record
// being edited and the track-record table's position are left as they are. On the calling
// thread's tables. The number as text; nothing when the works could not be read, which has been
// told to the user.
std::optional<std::string> nextWorkNumber(std::string_view rut);

}  // namespace zev
