// Answers of the loopback channel (core/bulk_request.h) that leave out what
// the page already holds: a saved project's assets are nearly always the ones
// the page sent, and sending 50 MB of data URLs back would double the save.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

namespace velto {

// The member every asset left out of an answer is replaced with, holding the
// index of the equal asset in the call's arguments.
inline constexpr const char* kSameAsRequestKey = "$sameAsRequest";

// The asset list a command's arguments or result carry: the value's own
// `assets` array, or else that of its first member that is an object with an
// `assets` array (`{projectPath, project}`, `{path, project}`). Null if none.
const nlohmann::json* carried_assets(const nlohmann::json& value);
nlohmann::json* carried_assets(nlohmann::json& value);

// Replaces each asset of `result` equal to the request asset at the same index
// with {"$sameAsRequest": index}; returns how many were replaced.
size_t refer_to_request_assets(const nlohmann::json& request_assets, nlohmann::json& result);

}  // namespace velto
