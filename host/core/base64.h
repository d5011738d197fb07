// Standard base64 (RFC 4648 alphabet with "=" padding) for data URLs.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

// Appends the encoding of `bytes` to `out`.
void append_base64(std::string& out, std::string_view bytes);
std::string encode_base64(std::string_view bytes);

// Decodes canonical padded base64: the length is a multiple of four, "=" only
// closes the last group, and unused trailing bits are zero.
Result<std::string> decode_base64(std::string_view text);

}  // namespace velto
