// The framed form of calls and answers on the loopback channel
// (core/bulk_request.h), asked for with "?form=frames". A page reads and
// writes a 50 MB document in this form as bytes: its data URLs never go
// through a JSON string parser or writer on either side.
//
// A run of frames, each one kind byte, the body's length in bytes as ten
// decimal digits, and the body:
//   'S'  the value's JSON text with its carried assets (core/bulk_reply.h) emptied;
//   'A'  one carried asset's JSON text, in order; when its `src` is a string,
//        that member is left out and follows as
//   'R'  the `src` text itself (UTF-8, unquoted).
// A value without carried assets is one 'S' frame.
#pragma once

#include <cstddef>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/bulk_reply.h"
#include "core/result.h"

namespace velto {

inline constexpr char kShellFrame = 'S';
inline constexpr char kAssetFrame = 'A';
inline constexpr char kSourceFrame = 'R';
inline constexpr size_t kFrameHeadSize = 11;

// Writes an answer to `out` as frames: `shell` is the answer with its carried
// assets emptied and `assets` those assets (null for none). Each asset that
// has a reference to the call's `request_assets` (core/bulk_reply.h) is sent as that.
void write_framed_answer(std::FILE* out, const nlohmann::json& shell, const nlohmann::json& assets,
                         const SentAssets& request_assets);

// Reads a call's arguments from frames. The error says what is malformed.
Result<nlohmann::json> parse_framed_call(std::string_view body);

}  // namespace velto
