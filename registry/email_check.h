#pragma once
// The company's e-mail address as the company form checks it when it is typed: an "@" that is
// not first, and after it a "." that is neither first nor last.

#include <optional>
#include <string_view>

namespace zev {

// What is wrong with `email` (as the form shows it to the person), or nothing for an address
// that passes. A blank address is not checked.
std::optional<std::string_view> emailProblem(std::string_view email);

}  // namespace zev
