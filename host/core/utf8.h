// UTF-8 checks for file contents and path texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velto {

// Byte offset of the first ill-formed sequence, or none when `text` is valid
// UTF-8 (overlong forms, surrogates and code points above U+10FFFF are ill-formed).
std::optional<size_t> first_invalid_utf8(std::string_view text);

// The decoder's message for `text`, or none when it is valid.
std::optional<std::string> utf8_error(std::string_view text);

// `text` with every ill-formed sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view text);

// Length of the well-formed sequence starting at `text[at]`, or 0.
size_t utf8_sequence_length(std::string_view text, size_t at);

}  // namespace velto
