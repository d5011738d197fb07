// JSON text in and out for every file and message the host writes.
// nlohmann::json keeps object members sorted, so both writers emit keys in
// ascending byte order; integers read from text stay integers.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

// Two-space indented text with one final line feed: the form of files for
// people and tools.
std::string to_file_text(const nlohmann::json& value);

// Compact text: the form of bridge messages and event lines.
std::string to_compact_text(const nlohmann::json& value);

// Compact text written to `out` in blocks (no final line feed).
void write_compact_text(std::FILE* out, const nlohmann::json& value);

// Parses exactly one JSON value (trailing white space allowed). The error
// names the line and column of the fault.
Result<nlohmann::json> parse_json_text(std::string_view text);

}  // namespace velto
