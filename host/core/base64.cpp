#include "core/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELTO_BASE64_SSSE3 1
#endif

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

#ifdef VELTO_BASE64_SSSE3
// Sixteen symbols per step where the processor has byte shuffles; data URLs
// of images are megabytes of base64, and this is most of their cost.
bool have_ssse3() {
  static const bool supported = __builtin_cpu_supports("ssse3");
  return supported;
}

bool have_avx2() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}

// Encodes 12 bytes from `src` (16 readable) into 16 symbols at `dst`.
__attribute__((target("ssse3"), always_inline)) inline void encode_block(const uint8_t* src, char* dst) {
  __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // Each 32-bit lane gets the bytes (b1, b0, b2, b1) of one 3-byte group.
  in = _mm_shuffle_epi8(in, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  // Move the four 6-bit fields of each group into their own bytes.
  const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
  const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
  const __m128i indices = _mm_or_si128(high, low);
  // Index to symbol: one offset per range (A-Z, a-z, 0-9, '+', '/').
  __m128i range = _mm_subs_epu8(indices, _mm_set1_epi8(51));
  const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), indices);
  range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
  const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                        '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  const __m128i symbols = _mm_add_epi8(_mm_shuffle_epi8(offsets, range), indices);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), symbols);
}

// Decodes 16 symbols into 12 bytes at `dst` (16 writable); false, writing
// nothing, when any of them is not in the alphabet.
__attribute__((target("ssse3"), always_inline)) inline bool decode_block(const uint8_t* src, char* dst) {
  const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // Bytes of 0x80 and above are negative here and fall in no range.
  const __m128i upper =
      _mm_and_si128(_mm_cmpgt_epi8(in, _mm_set1_epi8('A' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('Z' + 1), in));
  const __m128i lower =
      _mm_and_si128(_mm_cmpgt_epi8(in, _mm_set1_epi8('a' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), in));
  const __m128i digit =
      _mm_and_si128(_mm_cmpgt_epi8(in, _mm_set1_epi8('0' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), in));
  const __m128i plus = _mm_cmpeq_epi8(in, _mm_set1_epi8('+'));
  const __m128i slash = _mm_cmpeq_epi8(in, _mm_set1_epi8('/'));
  const __m128i valid = _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
  if (_mm_movemask_epi8(valid) != 0xFFFF) return false;
  const __m128i shift = _mm_or_si128(
      _mm_or_si128(_mm_and_si128(upper, _mm_set1_epi8(-'A')), _mm_and_si128(lower, _mm_set1_epi8(26 - 'a'))),
      _mm_or_si128(
          _mm_and_si128(digit, _mm_set1_epi8(52 - '0')),
          _mm_or_si128(_mm_and_si128(plus, _mm_set1_epi8(62 - '+')), _mm_and_si128(slash, _mm_set1_epi8(63 - '/')))));
  const __m128i values = _mm_add_epi8(in, shift);
  // Pairs of 6-bit values into 12 bits, pairs of those into the 24-bit group.
  const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
  const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
  const __m128i bytes = _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), bytes);
  return true;
}

// The same steps on 32 symbols: each 128-bit lane does what the 16-symbol
// form does.

// Encodes 24 bytes from `src` (28 readable) into 32 symbols at `dst`.
__attribute__((target("avx2"), always_inline)) inline void encode_block_wide(const uint8_t* src, char* dst) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
  __m256i in = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
  in = _mm256_shuffle_epi8(in, _mm256_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1, 10, 11, 9, 10, 7, 8,
                                               6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  const __m256i high =
      _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)), _mm256_set1_epi32(0x04000040));
  const __m256i low =
      _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)), _mm256_set1_epi32(0x01000010));
  const __m256i indices = _mm256_or_si256(high, low);
  __m256i range = _mm256_subs_epu8(indices, _mm256_set1_epi8(51));
  const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), indices);
  range = _mm256_or_si256(range, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
  const __m256i offsets = _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                                           'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  const __m256i symbols = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), indices);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), symbols);
}

// Decodes 32 symbols into 24 bytes at `dst` (28 writable); false, writing
// nothing, when any of them is not in the alphabet.
__attribute__((target("avx2"), always_inline)) inline bool decode_block_wide(const uint8_t* src, char* dst) {
  const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const __m256i upper = _mm256_and_si256(_mm256_cmpgt_epi8(in, _mm256_set1_epi8('A' - 1)),
                                         _mm256_cmpgt_epi8(_mm256_set1_epi8('Z' + 1), in));
  const __m256i lower = _mm256_and_si256(_mm256_cmpgt_epi8(in, _mm256_set1_epi8('a' - 1)),
                                         _mm256_cmpgt_epi8(_mm256_set1_epi8('z' + 1), in));
  const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(in, _mm256_set1_epi8('0' - 1)),
                                         _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), in));
  const __m256i plus = _mm256_cmpeq_epi8(in, _mm256_set1_epi8('+'));
  const __m256i slash = _mm256_cmpeq_epi8(in, _mm256_set1_epi8('/'));
  const __m256i valid =
      _mm256_or_si256(_mm256_or_si256(upper, lower), _mm256_or_si256(digit, _mm256_or_si256(plus, slash)));
  if (_mm256_movemask_epi8(valid) != -1) return false;
  const __m256i shift =
      _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(upper, _mm256_set1_epi8(-'A')),
                                      _mm256_and_si256(lower, _mm256_set1_epi8(26 - 'a'))),
                      _mm256_or_si256(_mm256_and_si256(digit, _mm256_set1_epi8(52 - '0')),
                                      _mm256_or_si256(_mm256_and_si256(plus, _mm256_set1_epi8(62 - '+')),
                                                      _mm256_and_si256(slash, _mm256_set1_epi8(63 - '/')))));
  const __m256i values = _mm256_add_epi8(in, shift);
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
  const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
  const __m256i bytes =
      _mm256_shuffle_epi8(groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                                   5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(bytes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 12), _mm256_extracti128_si256(bytes, 1));
  return true;
}

// The loops live in functions compiled for the instruction set, so that the
// constants stay in registers across blocks. Each returns how far it got.

// Input bytes encoded; 16 readable bytes per 12 encoded.
__attribute__((target("ssse3"))) size_t encode_blocks(const uint8_t* src, size_t size, char* dst) {
  size_t i = 0;
  for (; i + 16 <= size; i += 12, dst += 16) encode_block(src + i, dst);
  return i;
}

__attribute__((target("avx2"))) size_t encode_blocks_wide(const uint8_t* src, size_t size, char* dst) {
  size_t i = 0;
  for (; i + 28 <= size; i += 24, dst += 32) encode_block_wide(src + i, dst);
  return i;
}

// Groups of four symbols decoded, stopping before a block with a bad symbol;
// two groups must follow each block, whose bytes the block's store runs into.
__attribute__((target("ssse3"))) size_t decode_blocks(const uint8_t* src, size_t groups, char* dst) {
  size_t g = 0;
  for (; g + 6 <= groups; g += 4, dst += 12) {
    if (!decode_block(src + g * 4, dst)) break;
  }
  return g;
}

__attribute__((target("avx2"))) size_t decode_blocks_wide(const uint8_t* src, size_t groups, char* dst) {
  size_t g = 0;
  for (; g + 10 <= groups; g += 8, dst += 24) {
    if (!decode_block_wide(src + g * 4, dst)) break;
  }
  return g;
}
#endif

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
  size_t i = 0;
#ifdef VELTO_BASE64_SSSE3
  if (have_avx2()) {
    i = encode_blocks_wide(src, bytes.size(), dst);
    dst += i / 3 * 4;
  }
  if (have_ssse3()) {
    const size_t done = encode_blocks(src + i, bytes.size() - i, dst);
    i += done;
    dst += done / 3 * 4;
  }
#endif
  for (; i < whole; i += 3) {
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
  size_t g = 0;
#ifdef VELTO_BASE64_SSSE3
  // A block with a bad symbol is left to the loop below, which names it.
  if (have_avx2()) {
    g = decode_blocks_wide(src, full_groups, dst);
    dst += g * 3;
  }
  if (have_ssse3()) {
    const size_t done = decode_blocks(src + g * 4, full_groups - g, dst);
    g += done;
    dst += done * 3;
  }
#endif
  for (; g < full_groups; ++g) {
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
