#include "core/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace velto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF;

constexpr std::array<uint8_t, 256> make_decode_table() {
  std::array<uint8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  return table;
}

constexpr auto kDecode = make_decode_table();

// Each symbol's 6 bits already shifted into its place of the 24-bit group, so
// that a group decodes with four lookups and ORs; invalid symbols set bit 24+.
struct ShiftedTables {
  std::array<uint32_t, 256> at[4]{};
  constexpr ShiftedTables() {
    for (int position = 0; position < 4; ++position) {
      for (int byte = 0; byte < 256; ++byte) {
        const uint8_t value = kDecode[static_cast<size_t>(byte)];
        at[position][static_cast<size_t>(byte)] =
            value == kInvalid ? 0x01000000u : uint32_t{value} << (18 - 6 * position);
      }
    }
  }
};
constexpr ShiftedTables kShifted;

// Two output symbols per 12 input bits: half the table lookups of the plain loop.
struct PairTable {
  std::array<char, 4096 * 2> symbols{};
  constexpr PairTable() {
    for (int i = 0; i < 4096; ++i) {
      symbols[i * 2] = kAlphabet[i >> 6];
      symbols[i * 2 + 1] = kAlphabet[i & 63];
    }
  }
};
constexpr PairTable kPairs;

std::string invalid_symbol(std::string_view text, size_t offset) {
  return "Invalid base64 symbol " + std::to_string(static_cast<uint8_t>(text[offset])) + " at offset " +
         std::to_string(offset);
}

}  // namespace

void append_base64(std::string& out, std::string_view bytes) {
  const size_t start = out.size();
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* dst = out.data() + start;
  const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t whole = bytes.size() / 3 * 3;
  for (size_t i = 0; i < whole; i += 3) {
    const uint32_t group = (uint32_t{src[i]} << 16) | (uint32_t{src[i + 1]} << 8) | src[i + 2];
    std::memcpy(dst, &kPairs.symbols[(group >> 12) * 2], 2);
    std::memcpy(dst + 2, &kPairs.symbols[(group & 4095) * 2], 2);
    dst += 4;
  }
  const size_t rest = bytes.size() - whole;
  if (rest == 1) {
    const uint32_t group = uint32_t{src[whole]} << 16;
    dst[0] = kAlphabet[group >> 18];
    dst[1] = kAlphabet[(group >> 12) & 63];
    dst[2] = '=';
    dst[3] = '=';
  } else if (rest == 2) {
    const uint32_t group = (uint32_t{src[whole]} << 16) | (uint32_t{src[whole + 1]} << 8);
    dst[0] = kAlphabet[group >> 18];
    dst[1] = kAlphabet[(group >> 12) & 63];
    dst[2] = kAlphabet[(group >> 6) & 63];
    dst[3] = '=';
  }
}

std::string encode_base64(std::string_view bytes) {
  std::string out;
  append_base64(out, bytes);
  return out;
}

Result<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return fail("Invalid base64 length " + std::to_string(text.size()));
  std::string out;
  if (text.empty()) return out;
  size_t padding = 0;
  if (text[text.size() - 1] == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  out.resize(text.size() / 4 * 3 - padding);
  char* dst = out.data();
  const auto* src = reinterpret_cast<const uint8_t*>(text.data());
  const size_t full_groups = text.size() / 4 - (padding ? 1 : 0);
  for (size_t g = 0; g < full_groups; ++g) {
    const uint8_t* in = src + g * 4;
    const uint32_t group =
        kShifted.at[0][in[0]] | kShifted.at[1][in[1]] | kShifted.at[2][in[2]] | kShifted.at[3][in[3]];
    if (group >= 0x01000000u) {
      for (size_t i = g * 4; i < g * 4 + 4; ++i) {
        if (kDecode[src[i]] == kInvalid) return fail(invalid_symbol(text, i));
      }
    }
    dst[0] = static_cast<char>(group >> 16);
    dst[1] = static_cast<char>((group >> 8) & 0xFF);
    dst[2] = static_cast<char>(group & 0xFF);
    dst += 3;
  }
  if (padding) {
    const size_t at = text.size() - 4;
    const size_t symbols = 4 - padding;
    uint32_t group = 0;
    for (size_t i = 0; i < symbols; ++i) {
      const uint8_t value = kDecode[src[at + i]];
      if (value == kInvalid) return fail(invalid_symbol(text, at + i));
      group |= uint32_t{value} << (18 - 6 * i);
    }
    // Canonical form: the bits beyond the last whole byte must be zero.
    const uint32_t unused_mask = padding == 2 ? 0xFFFF : 0xFF;
    if (group & unused_mask) return fail("Invalid base64 last symbol at offset " + std::to_string(at + symbols - 1));
    dst[0] = static_cast<char>(group >> 16);
    if (padding == 1) dst[1] = static_cast<char>((group >> 8) & 0xFF);
  }
  return out;
}

}  // namespace velto
