// The exchange with the builder sidecar: the host writes the request to a
// file, runs the sidecar script with the script runtime, and reads back the
// result file that the sidecar wrote.
#pragma once

#include <nlohmann/json.hpp>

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

// Runs the sidecar for `request` and returns the JSON it wrote as its result,
// unchanged. Failures: the system's text, the build-service message, or the
// sidecar's trimmed standard error.
Result<nlohmann::json> run_builder_sidecar(const HostEnvironment& env, const JsRuntimeSearch& runtime,
                                           const nlohmann::json& request);

}  // namespace velto
