/*
 * Writes answers and reads calls as runs of length-prefixed frames. Writing sends the shell first
 * and then each asset, or its reference to the call's own asset, with a string `src` split off as
 * raw bytes. Reading cuts views off the front of the body, so the body must stay alive until the
 * parse ends. The shell has to come first because it holds the empty list that asset frames fill,
 * and a source frame attaches to the asset right before it.
 */
#include "core/bulk_frames.h"

#include <charconv>
#include <optional>
#include <string>

#include "core/bulk_reply.h"
#include "core/json_io.h"
#include "core/utf8.h"

namespace velto {
namespace {

// The buffer has one byte more than the head for the terminator of `snprintf`, which is not
// written out. Kind 'A' with a body of 5 bytes gives the head "A0000000005".
void write_frame(std::FILE* out, char kind, std::string_view body) {
  char head[kFrameHeadSize + 1];
  std::snprintf(head, sizeof head, "%c%010zu", kind, body.size());
  std::fwrite(head, 1, kFrameHeadSize, out);
  std::fwrite(body.data(), 1, body.size(), out);
}

struct Frame {
  char kind = 0;
  std::string_view body;
};

// The frame at the front of `rest`, which then starts after it.
Result<Frame> next_frame(std::string_view& rest) {
  if (rest.size() < kFrameHeadSize) return fail("the call ends in the middle of a frame");
  size_t length = 0;
  const char* digits = rest.data() + 1;
  const char* end = rest.data() + kFrameHeadSize;
  const auto [stop, error] = std::from_chars(digits, end, length);
  // `from_chars` accepts no blank or sign here and stops at the first other character, so reaching
  // `end` proves that all ten bytes were digits.
  if (error != std::errc() || stop != end) return fail("a frame length is not ten digits");
  // The size check above keeps this subtraction from wrapping. For "S0000000002{}" it is 13 - 11 =
  // 2, which just fits and leaves `rest` empty.
  if (rest.size() - kFrameHeadSize < length) return fail("the call ends in the middle of a frame");
  Frame frame{rest[0], rest.substr(kFrameHeadSize, length)};
  rest.remove_prefix(kFrameHeadSize + length);
  return frame;
}

// An asset's frames: its members but a string `src` as JSON text, then that `src` as it is.
void write_asset_frames(std::FILE* out, const nlohmann::json& asset) {
  const auto src = asset.find("src");
  // `find` gives `end()` for a non-object as well, so such an entry goes out whole in a single
  // asset frame.
  if (src == asset.end() || !src->is_string()) return write_frame(out, kAssetFrame, to_compact_text(asset));
  // Copying member by member spares a copy of the large `src` text, which is written straight from
  // the asset below.
  nlohmann::json rest = nlohmann::json::object();
  for (auto member = asset.begin(); member != asset.end(); ++member) {
    if (member != src) rest[member.key()] = *member;
  }
  write_frame(out, kAssetFrame, to_compact_text(rest));
  write_frame(out, kSourceFrame, src->get_ref<const std::string&>());
}

}  // namespace

void write_framed_answer(std::FILE* out, const nlohmann::json& shell, const nlohmann::json& assets,
                         const SentAssets& request_assets) {
  write_frame(out, kShellFrame, to_compact_text(shell));
  if (!assets.is_array()) return;
  for (size_t i = 0; i < assets.size(); ++i) {
    // A reference has no `src` of its own, so it takes one asset frame; a changed `src` stays
    // inside its `$with` as JSON text.
    if (auto reference = request_reference(request_assets, assets[i], i)) {
      write_asset_frames(out, *reference);
    } else {
      write_asset_frames(out, assets[i]);
    }
  }
}

Result<nlohmann::json> parse_framed_call(std::string_view body) {
  auto first = next_frame(body);
  if (!first) return fail(first.error());
  if (first->kind != kShellFrame) return fail("the call does not start with its shell frame");
  auto parsed = parse_json_text(first->body);
  if (!parsed) return fail(parsed.error());
  nlohmann::json value = std::move(parsed).value();
  nlohmann::json* assets = carried_assets(value);
  // `assets` points into `value`, so each asset pushed below lands directly in the result.
  if (assets != nullptr && !assets->empty()) return fail("the shell frame carries assets");
  nlohmann::json* last = nullptr;  // the asset a source frame belongs to
  while (!body.empty()) {
    auto frame = next_frame(body);
    if (!frame) return fail(frame.error());
    if (frame->kind == kAssetFrame) {
      if (assets == nullptr) return fail("an asset frame without a project");
      auto asset = parse_json_text(frame->body);
      if (!asset) return fail(asset.error());
      assets->push_back(std::move(asset).value());
      // Only an object without a `src` may take a source frame. The pointer is set anew after each
      // `push_back`, since growing the array can move its elements.
      last = assets->back().is_object() && !assets->back().contains("src") ? &assets->back() : nullptr;
    } else if (frame->kind == kSourceFrame) {
      if (last == nullptr) return fail("a source frame without its asset");
      // These bytes bypass the JSON parser, so their encoding is checked before they become a JSON
      // string.
      if (auto problem = utf8_error(frame->body)) return fail(*problem);
      (*last)["src"] = std::string(frame->body);
      // A second source frame for the same asset is refused by the check above.
      last = nullptr;
    } else {
      return fail(std::string("an unknown frame kind '") + frame->kind + "'");
    }
  }
  return value;
}

}  // namespace velto
