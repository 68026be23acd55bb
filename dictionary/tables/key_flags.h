#pragma once
// Names for the two flags of a key, so that each key of the dictionary reads as one line.

namespace zev::key_flags {

inline constexpr bool kUnique = true;
inline constexpr bool kDuplicates = false;
inline constexpr bool kPrimary = true;
inline constexpr bool kSecondary = false;

}  // namespace zev::key_flags
