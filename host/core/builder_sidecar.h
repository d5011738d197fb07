// The exchange with the builder sidecar: the host writes the request to a
// file, runs the sidecar script with the script runtime, and reads back the
// result file that the sidecar wrote.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "core/commands.h"
#include "core/js_runtime.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kBuildServiceStartMessage =
    "Could not start the Velto build service. Install Bun (bun.sh) or Node.js, or set VELTO_BUN_PATH / "
    "VELTO_NODE_PATH to your runtime executable:";

// The environment variable through which the sidecar learns which host
// executable to package for desktop targets.
inline constexpr const char* kHostExecutableVariable = "VELTO_HOST_EXECUTABLE";

// A build that takes longer than this is ended: a sidecar that hangs must not
// hold the build window (and the editor's quit) for ever.
inline constexpr std::chrono::milliseconds kBuildTimeLimit = std::chrono::minutes(10);

// "The Velto build service did not finish within <limit> and was stopped".
std::string build_time_limit_message(std::chrono::milliseconds limit);
inline constexpr const char* kBuildStoppedOnQuitMessage = "The build was stopped because Velto is closing";

// Runs the sidecar for `request` and returns the JSON it wrote as its result,
// unchanged. Failures: the system's text, the build-service message, the
// time-limit message, or the sidecar's trimmed standard error.
Result<nlohmann::json> run_builder_sidecar(const HostEnvironment& env, const JsRuntimeSearch& runtime,
                                           const nlohmann::json& request,
                                           std::chrono::milliseconds time_limit = kBuildTimeLimit);

}  // namespace velto
