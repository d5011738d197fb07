// A hand-written reader and writer around nlohmann::json. Project documents
// carry tens of megabytes of data URLs; the library's character-by-character
// lexer and serializer dominated open and save times, so long string runs are
// scanned and copied in blocks here. Output matches nlohmann's dump() layout.
#include "core/json_io.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/utf8.h"

namespace velto {
namespace {

using nlohmann::json;

// Eight bytes at a time: true when none of them is a quote, a backslash, a
// control character or a non-ASCII byte, so the whole word can be copied as is.
inline bool plain_word(const char* at) {
  // Multiplying kOnes by a byte value repeats that value in all eight bytes; kHigh picks the top
  // bit of each.
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  uint64_t word;
  // Copying through memcpy permits any alignment; the caller must guarantee eight readable bytes.
  std::memcpy(&word, at, 8);
  // Subtracting 1 from a zero byte borrows into its top bit, and ~v drops bytes that had that bit
  // already. A borrow can also mark the byte above a real zero, which does no harm because only
  // "any or none" is asked.
  const auto has_zero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  // The same borrow trick with 0x20: 0x1F minus 0x20 gives 0xFF and is marked, while a space gives
  // 0 and is not.
  const uint64_t below_space = (word - kOnes * 0x20) & ~word & kHigh;
  // The exclusive or turns a matching quote or backslash into a zero byte for has_zero to find.
  return ((word & kHigh) | below_space | has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\'))) == 0;
}

// Must accept the same bytes as the block tests, 0x7F included, or the result would depend on
// where a byte falls in a block.
inline bool plain_byte(uint8_t byte) {
  return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

#ifdef __SSE2__
// Bit i set when byte i of the 16 needs attention: as signed bytes, both
// control characters and non-ASCII bytes are below 0x20.
inline unsigned special_bytes(const char* at) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i special =
      _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                   _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
  return static_cast<unsigned>(_mm_movemask_epi8(special));
}
#endif

// The number of leading bytes that are copied as they are, both ways: no
// quote, backslash, control character or non-ASCII byte. Data URLs are
// nothing but such bytes, so this loop carries most of the document.
inline size_t plain_prefix(const char* data, size_t size) {
  size_t at = 0;
#ifdef __SSE2__
  while (at + 32 <= size) {
    const unsigned first = special_bytes(data + at);
    const unsigned second = special_bytes(data + at + 16);
    if ((first | second) != 0) {
      // The second half takes bits 16 to 31, so the lowest set bit is the index of the first
      // special byte: byte 3 of the second half gives 19. The test above keeps zero away from
      // __builtin_ctz, whose result would be undefined.
      const unsigned both = first | (second << 16);
      return at + static_cast<size_t>(__builtin_ctz(both));
    }
    at += 32;
  }
#endif
  while (at + 8 <= size && plain_word(data + at)) at += 8;
  while (at < size && plain_byte(static_cast<uint8_t>(data[at]))) ++at;
  return at;
}

// ---------- writing ----------

class Writer {
 public:
  // A negative indent selects compact output. The string is held by reference and must outlive the
  // writer; without a sink it collects the whole text.
  Writer(std::string& out, int indent, std::FILE* sink = nullptr) : out_(out), indent_(indent), sink_(sink) {}

  // With a sink, text goes out in blocks so that a large document never
  // needs its whole text in memory.
  void drain() {
    if (!sink_ || out_.empty()) return;
    std::fwrite(out_.data(), 1, out_.size(), sink_);
    out_.clear();
  }

  // Recurses through arrays and objects; depth serves only to work out the indentation.
  void value(const json& v, int depth) {
    switch (v.type()) {
      case json::value_t::null:
      case json::value_t::discarded: out_ += "null"; return;
      case json::value_t::boolean: out_ += v.get<bool>() ? "true" : "false"; return;
      case json::value_t::number_integer: integer(v.get<int64_t>()); return;
      case json::value_t::number_unsigned: integer(v.get<uint64_t>()); return;
      case json::value_t::number_float: floating(v.get<double>()); return;
      case json::value_t::string:
        string(v.get_ref<const json::string_t&>());
        if (sink_ && out_.size() >= kDrainSize) drain();
        return;
      case json::value_t::binary: out_ += "null"; return;  // never produced by the host
      case json::value_t::array: array(v, depth); return;
      case json::value_t::object: object(v, depth); return;
    }
  }

 private:
  void newline(int depth) {
    if (indent_ < 0) return;
    out_ += '\n';
    // At depth 2 with an indent of 2, the new line starts with four spaces.
    out_.append(static_cast<size_t>(depth * indent_), ' ');
  }

  void array(const json& v, int depth) {
    const auto& items = v.get_ref<const json::array_t&>();
    // Empty containers stay on one line, even in indented output.
    if (items.empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    bool first = true;
    for (const auto& item : items) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      value(item, depth + 1);
    }
    newline(depth);
    out_ += ']';
  }

  void object(const json& v, int depth) {
    const auto& members = v.get_ref<const json::object_t&>();
    if (members.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    for (const auto& [key, item] : members) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      string(key);
      out_ += indent_ < 0 ? ":" : ": ";
      value(item, depth + 1);
    }
    newline(depth);
    out_ += '}';
  }

  template <class Int>
  void integer(Int number) {
    char buffer[32];
    // The longest 64-bit integer takes 20 characters, so the buffer always suffices and the error
    // code needs no test.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, end);
  }

  void floating(double number) {
    if (!std::isfinite(number)) {
      out_ += "null";  // JSON has no infinities or NaN
      return;
    }
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    out_ += text;
    // Keep a float a float when read back: 1.0 must not become the integer 1.
    if (text.find_first_of(".eE") == std::string_view::npos) out_ += ".0";
  }

  // Long plain runs (data URLs) go straight to the sink without a copy.
  void emit(const char* bytes, size_t count) {
    if (sink_ && count >= kDirectWriteSize) {
      // Buffered text comes earlier in the document, so it has to leave before the direct write.
      drain();
      std::fwrite(bytes, 1, count, sink_);
      return;
    }
    out_.append(bytes, count);
  }

  // Copies the text in runs: `at` scans ahead while `run` marks the first byte not yet written.
  // For a"b, the run "a" goes out, then the escaped quote, and the final emit writes "b".
  // Well-formed multi-byte characters simply stay inside the run.
  void string(const std::string& text) {
    out_ += '"';
    const char* data = text.data();
    const size_t size = text.size();
    size_t run = 0;  // start of the bytes not yet copied
    size_t at = 0;
    while (at < size) {
      at += plain_prefix(data + at, size - at);
      if (at >= size) break;
      const auto byte = static_cast<uint8_t>(data[at]);
      if (byte >= 0x80) {
        const size_t length = utf8_sequence_length(text, at);
        if (length != 0) {
          at += length;
          continue;
        }
        emit(data + run, at - run);
        out_ += "\xEF\xBF\xBD";  // ill-formed byte: the replacement character
        // Only the one faulty byte is replaced; scanning resumes at the byte after it, which may
        // start a valid character.
        run = ++at;
        continue;
      }
      emit(data + run, at - run);
      escape(byte);
      run = ++at;
    }
    // Writes what follows the last escape; a string without any special byte goes out here in a
    // single call.
    emit(data + run, size - run);
    out_ += '"';
  }

  void escape(uint8_t byte) {
    switch (byte) {
      case '"': out_ += "\\\""; return;
      case '\\': out_ += "\\\\"; return;
      case '\b': out_ += "\\b"; return;
      case '\f': out_ += "\\f"; return;
      case '\n': out_ += "\\n"; return;
      case '\r': out_ += "\\r"; return;
      case '\t': out_ += "\\t"; return;
      default: {
        static const char* hex = "0123456789abcdef";
        const char code[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 15]};
        out_.append(code, sizeof code);
      }
    }
  }

  // Buffered text is handed to the sink once a string value brings it to 1 MiB.
  static constexpr size_t kDrainSize = 1 << 20;
  // Runs of at least 64 KiB bypass the buffer when there is a sink.
  static constexpr size_t kDirectWriteSize = 1 << 16;
  std::string& out_;
  int indent_;
  std::FILE* sink_;
};

// Rough size of the text, so the output grows once instead of doubling
// through tens of megabytes.
size_t estimate_size(const json& v) {
  switch (v.type()) {
    // The two extra bytes are the quotes; escapes are not counted.
    case json::value_t::string: return v.get_ref<const json::string_t&>().size() + 2;
    case json::value_t::array: {
      size_t total = 2;
      // Eight bytes per item allow for the comma, line break and indentation. A low guess costs
      // only a reallocation, never correctness.
      for (const auto& item : v) total += estimate_size(item) + 8;
      return total;
    }
    case json::value_t::object: {
      size_t total = 2;
      for (const auto& [key, item] : v.items()) total += key.size() + estimate_size(item) + 12;
      return total;
    }
    default: return 8;
  }
}

std::string write_text(const json& value, int indent) {
  std::string out;
  // An eighth is added as headroom for escapes and deeper indentation.
  out.reserve(estimate_size(value) + estimate_size(value) / 8 + 16);
  Writer(out, indent).value(value, 0);
  return out;
}

// ---------- reading ----------

struct ParseFailure {
  // A byte position in the input, turned into line and column only once parsing has failed.
  size_t offset;
  std::string what;
};

// A recursive descent parser whose methods share the cursor at_. Each value method starts on the
// first character of its value and leaves the cursor just past the last one; white space between
// is skipped by the callers. Faults leave through a ParseFailure exception, so no method has to
// pass errors upwards. The text is only viewed and must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  json document() {
    skip_space();
    json root = value(0);
    skip_space();
    // Anything left over is an error: "1 2" fails at offset 2.
    if (at_ != text_.size()) throw ParseFailure{at_, "unexpected text after the JSON value"};
    return root;
  }

 private:
  // Each nested container uses more of the call stack, so the depth is capped to report an error
  // before deep input can exhaust it.
  static constexpr int kMaxDepth = 2000;

  // Reports the current cursor position, so a caller that wants to point elsewhere moves at_
  // first.
  [[noreturn]] void failure(std::string what) const { throw ParseFailure{at_, std::move(what)}; }

  void skip_space() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++at_;
    }
  }

  std::string describe_here() const {
    if (at_ >= text_.size()) return "unexpected end of input";
    const auto byte = static_cast<uint8_t>(text_[at_]);
    // Bytes outside printable ASCII are shown in hex, which keeps the message itself valid text.
    if (byte < 0x20 || byte >= 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02X", byte);
      return std::string("unexpected byte ") + code;
    }
    return std::string("unexpected character '") + text_[at_] + "'";
  }

  json value(int depth) {
    if (depth > kMaxDepth) failure("values nested too deeply");
    if (at_ >= text_.size()) failure("unexpected end of input, expected a value");
    switch (text_[at_]) {
      case '{': return object(depth);
      case '[': return array(depth);
      case '"': return json(string());
      case 't': literal("true"); return json(true);
      case 'f': literal("false"); return json(false);
      case 'n': literal("null"); return json(nullptr);
      // Any other character goes to number(), which rejects it unless it is a digit or a minus
      // sign.
      default: return number();
    }
  }

  void literal(std::string_view word) {
    // substr stops at the end of the text, so a cut-off "tru" compares unequal instead of being
    // read past its end.
    if (text_.substr(at_, word.size()) != word) failure("invalid literal, expected " + std::string(word));
    at_ += word.size();
  }

  void expect(char c, const char* expected) {
    if (at_ >= text_.size() || text_[at_] != c) failure(describe_here() + ", expected " + expected);
    ++at_;
  }

  json object(int depth) {
    ++at_;  // '{'
    json result = json::object();
    auto& members = result.get_ref<json::object_t&>();
    skip_space();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return result;
    }
    while (true) {
      skip_space();
      // Also runs after a comma, which is why a trailing comma as in {"a":1,} is refused at the
      // closing brace.
      if (at_ >= text_.size() || text_[at_] != '"') failure(describe_here() + ", expected a member name");
      std::string key = string();
      skip_space();
      expect(':', "':'");
      skip_space();
      json item = value(depth + 1);
      members.insert_or_assign(std::move(key), std::move(item));  // a repeated name keeps the last value
      skip_space();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      expect('}', "',' or '}'");
      return result;
    }
  }

  json array(int depth) {
    ++at_;  // '['
    json result = json::array();
    auto& items = result.get_ref<json::array_t&>();
    skip_space();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return result;
    }
    while (true) {
      skip_space();
      // After a comma a value is required, so [1,] fails when value() meets the bracket.
      items.push_back(value(depth + 1));
      skip_space();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      expect(']', "',' or ']'");
      return result;
    }
  }

  unsigned hex4() {
    if (at_ + 4 > text_.size()) failure("incomplete \\u escape");
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_ + i];
      // Each digit shifts the earlier ones up by four bits: 00e9 builds 0xE9.
      code <<= 4;
      if (c >= '0' && c <= '9')
        code |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f')
        code |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        code |= static_cast<unsigned>(c - 'A' + 10);
      else
        failure("invalid \\u escape");
    }
    // The cursor moves only after all four digits pass, so an error points at the first digit of
    // the group.
    at_ += 4;
    return code;
  }

  // Encodes one code point as UTF-8 in one to four bytes; 0xE9, for example, becomes C3 A9. The
  // caller has already joined or refused surrogates, which have no valid encoding.
  static void append_code_point(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  void escape_into(std::string& out) {
    ++at_;  // '\\'
    if (at_ >= text_.size()) failure("unexpected end of input inside a string");
    const char c = text_[at_++];
    switch (c) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': {
        unsigned cp = hex4();
        // Code points above 0xFFFF arrive as two escapes, so a high half is useless without the
        // low half directly behind it.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (text_.substr(at_, 2) != "\\u") failure("a high surrogate must be followed by a low surrogate");
          at_ += 2;
          const unsigned low = hex4();
          if (low < 0xDC00 || low > 0xDFFF) failure("a high surrogate must be followed by a low surrogate");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          failure("a low surrogate must follow a high surrogate");
        }
        append_code_point(out, cp);
        return;
      }
      // Steps back so the error points at the character after the backslash.
      default: --at_; failure("invalid escape sequence");
    }
  }

  // Decodes the string at the cursor with the same run technique as the writer. Unlike the writer,
  // it refuses ill-formed UTF-8 instead of replacing it.
  std::string string() {
    ++at_;  // opening quote
    std::string out;
    const char* data = text_.data();
    const size_t size = text_.size();
    size_t run = at_;
    while (true) {
      // Plain runs are copied in one block once their end is known.
      at_ += plain_prefix(data + at_, size - at_);
      if (at_ >= size) failure("unexpected end of input inside a string");
      const auto byte = static_cast<uint8_t>(data[at_]);
      if (byte >= 0x80) {
        const size_t length = utf8_sequence_length(text_, at_);
        if (length == 0) failure("invalid UTF-8 byte inside a string");
        at_ += length;
        continue;
      }
      // Every escape adds at least one byte, so an empty `out` means none has been decoded and
      // this run is the entire string.
      if (out.empty() && byte == '"') {
        out.assign(data + run, at_ - run);
        ++at_;
        return out;
      }
      out.append(data + run, at_ - run);
      if (byte == '"') {
        ++at_;
        return out;
      }
      if (byte == '\\') {
        escape_into(out);
        // The next run starts behind the escape, whose decoded form is already in the output.
        run = at_;
        continue;
      }
      // The scan stops only at quotes, backslashes, non-ASCII bytes and control characters; the
      // first three are handled above.
      failure("control character inside a string must be escaped");
    }
  }

  json number() {
    const size_t start = at_;
    const auto digit = [&] { return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; };
    bool negative = false;
    if (at_ < text_.size() && text_[at_] == '-') {
      negative = true;
      ++at_;
    }
    if (!digit()) {
      // Goes back to the start, so a lone minus sign is itself named as the unexpected character.
      at_ = start;
      failure(describe_here() + ", expected a value");
    }
    // A leading zero stands alone: in "01" the number ends after the 0 and the caller then rejects
    // the 1.
    if (text_[at_] == '0') {
      ++at_;
    } else {
      while (digit()) ++at_;
    }
    bool whole = true;
    if (at_ < text_.size() && text_[at_] == '.') {
      whole = false;
      ++at_;
      if (!digit()) failure("expected a digit after the decimal point");
      while (digit()) ++at_;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      whole = false;
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digit()) failure("expected a digit in the exponent");
      while (digit()) ++at_;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + at_;
    // Whole numbers stay integers (non-negative ones unsigned, as nlohmann
    // reads them); those beyond 64 bits fall back to a double.
    if (whole) {
      if (negative) {
        int64_t n = 0;
        auto [end, ec] = std::from_chars(first, last, n);
        if (ec == std::errc() && end == last) return json(n);
      } else {
        // 18446744073709551615 still fits here; one more is out of range and is read as a double
        // below.
        uint64_t n = 0;
        auto [end, ec] = std::from_chars(first, last, n);
        if (ec == std::errc() && end == last) return json(n);
      }
    }
    double d = 0;
    auto [end, ec] = std::from_chars(first, last, d);
    if (ec == std::errc::result_out_of_range) {
      // Underflow reads as the nearest double (0 or a subnormal), as
      // JavaScript does; only numbers too large for a double are refused.
      d = std::strtod(std::string(first, last).c_str(), nullptr);
      if (!std::isfinite(d)) {
        // Points the error at the first character of the number rather than behind it.
        at_ = start;
        failure("number out of range");
      }
    }
    return json(d);
  }

  std::string_view text_;
  size_t at_ = 0;
};

// Line and column (both from 1; the column counts bytes) of `offset`.
std::pair<size_t, size_t> line_and_column(std::string_view text, size_t offset) {
  size_t line = 1;
  size_t line_start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, offset - line_start + 1};
}

}  // namespace

std::string to_file_text(const nlohmann::json& value) {
  std::string text = write_text(value, 2);
  text += '\n';
  return text;
}

std::string to_compact_text(const nlohmann::json& value) {
  return write_text(value, -1);
}

void write_compact_text(std::FILE* out, const nlohmann::json& value) {
  std::string buffer;
  // Twice the drain mark, so text added beyond that mark before the next drain seldom forces a
  // reallocation.
  buffer.reserve(2 << 20);
  Writer writer(buffer, -1, out);
  writer.value(value, 0);
  // Sends the remainder that never reached the drain mark; without it the end of the document
  // would be missing.
  writer.drain();
}

Result<nlohmann::json> parse_json_text(std::string_view text) {
  // Parse failures thrown at any depth are caught here, so callers see them as a failed Result and
  // not as an exception.
  try {
    return Reader(text).document();
  } catch (const ParseFailure& failure) {
    auto [line, column] = line_and_column(text, failure.offset);
    return fail("JSON parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                failure.what);
  } catch (const std::bad_alloc&) {
    return fail("JSON parse error: out of memory");
  }
}

}  // namespace velto
