/*
 * Checks text for well-formed UTF-8 and repairs it where needed. One function judges a single
 * sequence; the scan, the error message and the repair build on it.
 */
#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace velto {

// `at` must be below the size, as the lead byte is read unchecked. The later bytes are read only
// after `left` shows they exist.
size_t utf8_sequence_length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const size_t left = text.size() - at;
  const uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  const auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  // Leads C0 and C1 are left out because they could only encode ASCII in two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(at + 1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !continuation(at + 1) || !continuation(at + 2)) return 0;
    const uint8_t second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !continuation(at + 1) || !continuation(at + 2) || !continuation(at + 3)) return 0;
    const uint8_t second = byte(at + 1);
    if (lead == 0xF0 && second < 0x90) return 0;  // overlong
    if (lead == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  // Reached by stray continuation bytes and by leads that no valid sequence has, such as C0 or F5.
  return 0;
}

std::optional<size_t> first_invalid_utf8(std::string_view text) {
  const char* data = text.data();
  const size_t size = text.size();
  size_t at = 0;
  while (at < size) {
    // Asset files and data URLs are mostly ASCII: skip eight bytes at a time.
    if (at + 8 <= size) {
      uint64_t word;
      std::memcpy(&word, data + at, 8);
      // The mask tests the top bit of all eight bytes, so the byte order of the machine doesn't
      // matter. If one is set, a single sequence is checked below and the fast path is tried
      // again.
      if ((word & 0x8080808080808080ULL) == 0) {
        at += 8;
        continue;
      }
    }
    const size_t length = utf8_sequence_length(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::nullopt;
}

std::optional<std::string> utf8_error(std::string_view text) {
  const auto at = first_invalid_utf8(text);
  if (!at) return std::nullopt;
  return "invalid UTF-8 sequence at byte " + std::to_string(*at);
}

std::string lossy_utf8(std::string_view text) {
  if (!first_invalid_utf8(text)) return std::string(text);
  std::string out;
  // Each replacement turns one byte into three, so the spare eight bytes cover four of them before
  // the string must grow.
  out.reserve(text.size() + 8);
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on by one byte only, so a valid character after a broken one is kept: E2 82 41 gives
      // two replacement characters and "A".
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace velto
