// The built-in argument-count tables of the chain's fallbacks: how many
// optional arguments in brackets a command name takes (`commandOptionCounts`)
// and how many arguments (`commandArgumentCounts`). Names are given without
// their backslash and compared whole, case counting.
#pragma once

#include <optional>
#include <span>

#include "model/text.hpp"

namespace morvane::dispatch {

struct ArgumentCount {
  TextView name;
  int count;
};

/// The optional-argument counts, in table order.
std::span<const ArgumentCount> commandOptionCounts();
/// The argument counts, in table order.
std::span<const ArgumentCount> commandArgumentCounts();

/// The count of `name` in each table; empty when the table does not list it.
std::optional<int> commandOptionCount(TextView name);
std::optional<int> commandArgumentCount(TextView name);

}  // namespace morvane::dispatch
