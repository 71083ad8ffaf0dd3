// Lookups in the constant tables that pair an enumeration case with its raw text value.
//
// A table is an array of rows with at least the fields `value` (the case) and `raw` (its text).
// Raw values are matched exactly and case-sensitively.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

namespace tailwick {

template <typename Row, std::size_t N>
constexpr const Row* findRowByRaw(const Row (&table)[N], std::string_view raw) {
  for (const Row& row : table) {
    if (row.raw == raw) return &row;
  }
  return nullptr;
}

// The row of `value`; a complete table always has one.
template <typename Row, std::size_t N, typename Enum>
constexpr const Row& rowFor(const Row (&table)[N], Enum value) {
  for (const Row& row : table) {
    if (row.value == value) return row;
  }
  return table[0];
}

template <typename Row, std::size_t N>
constexpr auto caseFromRaw(const Row (&table)[N], std::string_view raw)
    -> std::optional<decltype(Row::value)> {
  if (const Row* row = findRowByRaw(table, raw)) return row->value;
  return std::nullopt;
}

}  // namespace tailwick
