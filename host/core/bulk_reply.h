// What the loopback channel (core/bulk_request.h) leaves out because the
// other side holds it already. A saved project's assets are nearly always the
// ones the page sent, and a page saves the assets it was last given: sending
// 50 MB of data URLs each way on every save would make it several times
// slower than the file work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "core/result.h"

namespace velto {

// An answer's asset made from the call's asset at an index: {"$sameAsRequest": index}, with
// "$with" holding the members it has that differ and "$without" the names of those it lacks.
inline constexpr const char* kSameAsRequestKey = "$sameAsRequest";
inline constexpr const char* kWithKey = "$with";
inline constexpr const char* kWithoutKey = "$without";
// A call's asset equal to one of the window's last answer: {"$sameAsAnswer": [answer, index]}.
inline constexpr const char* kSameAsAnswerKey = "$sameAsAnswer";
// The refusal of a call that refers to an answer the host no longer holds (the page sends it
// again in full).
inline constexpr const char* kStaleAnswerMessage = "The call refers to assets of an earlier answer";
inline constexpr int kStaleAnswerStatus = 409;

// The asset list a command's arguments or result carry: the value's own
// `assets` array, or else that of its first member that is an object with an
// `assets` array (`{projectPath, project}`, `{path, project}`). Null if none.
const nlohmann::json* carried_assets(const nlohmann::json& value);
nlohmann::json* carried_assets(nlohmann::json& value);

// Replaces each asset of `result` that is an object, like the request asset at
// the same index, by a reference to that asset with the members that differ
// (a save changes an asset's file metadata, not its data URL); returns how
// many were replaced.
size_t refer_to_request_assets(const nlohmann::json& request_assets, nlohmann::json& result);

// The framed form of a successful answer, for a page that reads it as bytes
// while they arrive: the data URLs of a 50 MB document then never go through a
// JSON string parser. A run of frames, each one kind byte, the body's length in
// bytes as ten decimal digits, and the body:
//   'S'  the answer's JSON text with its carried assets (see carried_assets) emptied;
//   'A'  one carried asset's JSON text, in order; when its `src` is a string, that
//        member is left out and follows as
//   'R'  the `src` text itself (UTF-8, unquoted).
// An answer without carried assets is one 'S' frame.
inline constexpr char kShellFrame = 'S';
inline constexpr char kAssetFrame = 'A';
inline constexpr char kSourceFrame = 'R';
inline constexpr size_t kFrameHeadSize = 11;
void write_framed_answer(std::FILE* out, nlohmann::json value);

// The assets of the last answer each window got, numbered, so that the
// window's next call can refer to those it sends unchanged. Thread-safe.
class AnswerMemories {
 public:
  // Puts the remembered assets in place of the references among `assets`;
  // fails with kStaleAnswerMessage when one names another answer than the
  // window's last or an index it does not have (nothing is replaced then).
  Status resolve(const std::string& window, nlohmann::json& assets) const;
  // Remembers a copy of `assets` as the window's last answer; returns its number.
  uint64_t remember(const std::string& window, const nlohmann::json& assets);
  void forget(const std::string& window);

 private:
  struct Answer {
    uint64_t number = 0;
    std::shared_ptr<const nlohmann::json> assets;
  };
  mutable std::mutex mutex_;
  uint64_t last_number_ = 0;
  std::map<std::string, Answer> answers_;
};

}  // namespace velto
