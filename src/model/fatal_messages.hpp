// Every fatal message of the system, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::messages {

inline constexpr std::string_view kNoMatch = "No match: ";
inline constexpr std::string_view kCatcode = "\\catcode's are not supported!!!! Please remove them.";
inline constexpr std::string_view kDefNumbering = "\\def arguments should be numbered consequtively !!!!";
inline constexpr std::string_view kIndexTooLarge =
    "Index too large. Probaly, an error in the deffinition of the macro!!!";
inline constexpr std::string_view kIncremental = "Sorry. Incremetal arguments are not implemented yet!!!";
inline constexpr std::string_view kDefArguments = "Error in scaning \\def argmuments!!!!";
inline constexpr std::string_view kTooManyExpansions = "Too many macro expansions. Probably a recursive definition.";
// "Nesting too deep: more than 5000 nested groups, arguments or environments."
// with the nesting bound in force.
inline constexpr std::string_view kNestingTooDeepBefore = "Nesting too deep: more than ";
inline constexpr std::string_view kNestingTooDeepAfter = " nested groups, arguments or environments.";
// "Document too large: more than 4294967295 characters." with the limit in force.
inline constexpr std::string_view kDocumentTooLargeBefore = "Document too large: more than ";
inline constexpr std::string_view kDocumentTooLargeAfter = " characters.";
inline constexpr std::string_view kReadNumber = "readNumber: no parse";
inline constexpr std::string_view kOutOfMemory = "Out of memory.";
inline constexpr std::string_view kNoProgress = "Internal error: a repeated reader made no progress.";

/// The nesting stop's message for the bound `bound`.
inline std::string nestingTooDeep(std::uint32_t bound) {
  return std::string(kNestingTooDeepBefore) + std::to_string(bound) + std::string(kNestingTooDeepAfter);
}
/// The stop's message for a document longer than `limit` characters.
inline std::string documentTooLarge(std::uint64_t limit) {
  return std::string(kDocumentTooLargeBefore) + std::to_string(limit) + std::string(kDocumentTooLargeAfter);
}

}  // namespace morvane::messages
