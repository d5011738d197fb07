// Building the open project for a target: "windows" is refused here, "macos"
// is the portable export done by the host itself, every other target goes to
// the builder sidecar.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/commands.h"
#include "core/js_runtime.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kWindowsBuildRefusal = "Portable Windows builds must be created on Windows";

// The outside programs a build may run.
struct BuildTools {
  JsRuntimeSearch runtime;
  std::filesystem::path signer = "/usr/bin/codesign";

  static BuildTools from_process_environment();
};

// `appName` when its trimmed text is not empty (untrimmed), else the
// project's `name` when it is text, else "Velto Game".
std::string effective_app_name(const nlohmann::json& options, const nlohmann::json& project);

// The whole build of one `BuildRequest` ({project, options}); blocks until
// the build ends. Returns the `BuildResult` or the one error text.
Result<nlohmann::json> build_project_blocking(const HostEnvironment& env, const BuildTools& tools,
                                              const nlohmann::json& request);

}  // namespace velto
