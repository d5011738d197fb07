/*
 * Converts between asset records in JSON and the bytes they carry, and brings file times and
 * recorded times to the same millisecond scale. data_url builds the base64 form that
 * asset_source_bytes can decode again; the latter also accepts percent-encoded URLs through
 * percent_decode. Missing or wrongly typed fields give a default or "none", while a data URL that
 * is present but malformed gives an error.
 */
#include "core/asset_content.h"

#include <chrono>
#include <system_error>

#include "core/base64.h"
#include "core/file_io.h"

namespace velto {

bool is_file_backed_asset_type(std::string_view type) {
  return type == "image" || type == "audio" || type == "font" || type == "json" || type == "script" ||
         type == "tilemap" || type == "spritesheet";
}

bool is_text_asset_type(std::string_view type) {
  return type == "json" || type == "script" || type == "tilemap";
}

std::string asset_type(const nlohmann::json& asset) {
  if (!asset.is_object()) return {};
  auto found = asset.find("type");
  return found != asset.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string asset_media_type(const nlohmann::json& asset) {
  if (asset.is_object()) {
    auto found = asset.find("mimeType");
    if (found != asset.end() && found->is_string()) return found->get<std::string>();
  }
  return "application/octet-stream";
}

std::string data_url(std::string_view media_type, std::string_view bytes) {
  std::string url;
  // The 13 is "data:" (5) plus ";base64," (8). Base64 writes 4 characters for every 3 bytes begun,
  // so 10 bytes need (10 + 2) / 3 * 4 = 16.
  url.reserve(13 + media_type.size() + (bytes.size() + 2) / 3 * 4);
  url += "data:";
  url += media_type;
  url += ";base64,";
  append_base64(url, bytes);
  return url;
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// Text outside escapes is copied unchanged, "+" included: "a%20b+c" becomes "a b+c". The result is
// raw bytes and need not be valid UTF-8.
Result<std::string> percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t percent = text.find('%', at);
    if (percent == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, percent - at));
    // The escape is the two characters after "%"; when those two bytes end
    // inside a multi-byte character there is no such pair.
    const size_t end = percent + 3;
    // "%4" ends too early. In "%4é" the byte after the pair continues a character begun inside it,
    // so this error is given and not the digit one, which is for a whole pair such as "%zz".
    if (end > text.size() || (end < text.size() && is_continuation_byte(text[end]))) {
      return fail(kInvalidPercentEncodingMessage);
    }
    const int high = hex_value(text[percent + 1]);
    const int low = hex_value(text[percent + 2]);
    if (high < 0 || low < 0) return fail(kInvalidDigitMessage);
    // "%41" gives 4 * 16 + 1 = 65, the letter A.
    out += static_cast<char>(high * 16 + low);
    at = end;
  }
  return out;
}

// Has three outcomes that callers must keep apart: bytes (possibly empty), success without a value
// when nothing is inline, and an error for a broken data URL.
Result<std::optional<std::string>> asset_source_bytes(const nlohmann::json& asset) {
  if (!asset.is_object()) return std::optional<std::string>();
  // For text types a sourceText wins over src, even when it is empty. Without one they fall
  // through to src like the other types.
  if (is_text_asset_type(asset_type(asset))) {
    auto text = asset.find("sourceText");
    if (text != asset.end() && text->is_string()) return std::optional<std::string>(text->get<std::string>());
  }
  auto src = asset.find("src");
  if (src == asset.end() || !src->is_string()) return std::optional<std::string>();
  // A view into the record's own string, which avoids copying a large URL; the asset must stay
  // unchanged while it is in use.
  const std::string_view url = src->get_ref<const std::string&>();
  if (url.size() <= 4 || url.substr(0, 5) != "data:") return std::optional<std::string>();
  const size_t comma = url.find(',');
  if (comma == std::string_view::npos) return fail(kInvalidDataUrlMessage);
  const std::string_view header = url.substr(0, comma);
  const std::string_view payload = url.substr(comma + 1);
  constexpr std::string_view kBase64Marker = ";base64";
  // The marker counts only at the very end of the header, so "data:;base64;x" is percent-decoded.
  // The size test comes first because the subtraction is unsigned and would wrap for a short
  // header.
  const bool base64 =
      header.size() >= kBase64Marker.size() && header.substr(header.size() - kBase64Marker.size()) == kBase64Marker;
  auto decoded = base64 ? decode_base64(payload) : percent_decode(payload);
  if (!decoded) return fail(decoded.error());
  return std::optional<std::string>(std::move(decoded).value());
}

int64_t modified_millis(std::filesystem::file_time_type time) {
  using namespace std::chrono;
  const auto since_epoch = file_clock::to_sys(time).time_since_epoch();
  // Tested before the split into seconds because duration_cast truncates towards zero, which would
  // turn a time just before 1970 into a small negative remainder.
  if (since_epoch.count() < 0) return 0;
  const auto seconds = duration_cast<std::chrono::seconds>(since_epoch);
  // Truncates, never rounds: 1.9996 s becomes 1000 + 999 = 1999.
  const auto millis = duration_cast<milliseconds>(since_epoch - seconds);
  return static_cast<int64_t>(seconds.count()) * 1000 + static_cast<int64_t>(millis.count());
}

Result<int64_t> file_modified_millis(const std::filesystem::path& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return fail(error.message() + ": " + quoted_path(path));
  return modified_millis(time);
}

int64_t stored_modified_millis(const nlohmann::json& asset) {
  if (!asset.is_object()) return 0;
  auto found = asset.find("sourceModifiedAt");
  if (found == asset.end()) return 0;
  // The JSON library keeps unsigned and signed integers apart, and parsed non-negative integers
  // arrive as unsigned. The signed branch serves negatives and values set from signed C++
  // integers. A float such as 1500.0 matches neither and gives 0.
  if (found->is_number_unsigned()) return static_cast<int64_t>(found->get<uint64_t>());
  if (found->is_number_integer()) {
    const auto value = found->get<int64_t>();
    return value >= 0 ? value : 0;
  }
  return 0;
}

}  // namespace velto
