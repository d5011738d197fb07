// What the loopback channel (core/bulk_request.h) leaves out because the
// other side holds it already. A saved project's assets are nearly always the
// ones the page sent, and a page saves the assets it was last given: sending
// 50 MB of data URLs each way on every save would make it several times
// slower than the file work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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

// A call's assets as it sent them, before the command changed them: each one
// that referred to the window's last answer shares that answer's copy; the
// others are copies of what the call carried.
using SentAssets = std::vector<std::shared_ptr<const nlohmann::json>>;

// Copies of each of `assets` (an array; anything else gives none).
SentAssets copies_of(const nlohmann::json& assets);

// The reference that stands for `asset`, the answer's asset at `index`, when
// it and the call's asset at that index are objects: the call's asset with the
// members that differ (a save changes an asset's file metadata, not its data
// URL). None otherwise: the asset is sent as it is.
std::optional<nlohmann::json> request_reference(const SentAssets& sent, const nlohmann::json& asset, size_t index);

// Replaces each asset of `result` that has a request reference by it; returns
// how many were replaced.
size_t refer_to_request_assets(const SentAssets& sent, nlohmann::json& result);

// The assets of the last answer each window got, numbered, so that the
// window's next call can refer to those it sends unchanged. Thread-safe.
class AnswerMemories {
 public:
  // Puts the remembered assets in place of the references among `assets`;
  // fails with kStaleAnswerMessage when one names another answer than the
  // window's last or an index it does not have (nothing is replaced then).
  // `sent`, when given, receives the assets as sent (see SentAssets).
  Status resolve(const std::string& window, nlohmann::json& assets, SentAssets* sent = nullptr) const;
  // Remembers `assets` (shared with the answer that sends them, not copied) as
  // the window's last answer; returns its number.
  uint64_t remember(const std::string& window, std::shared_ptr<const nlohmann::json> assets);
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
