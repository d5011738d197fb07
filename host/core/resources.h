// Files installed with the application in its resource folder.
#pragma once

#include <filesystem>
#include <string>

#include "core/commands.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kBuilderScriptResource = "scripts/run-builder-sidecar.mjs";
inline constexpr const char* kRuntimeTemplateResource = "dist-runtime";
inline constexpr const char* kMcpServerResource = "dist-mcp/velto-mcp.mjs";

// The resource folder joined with `relative`; the file need not exist. Fails
// only when the resource folder is unknown.
Result<std::filesystem::path> resource_or_repository(const HostEnvironment& env, const std::string& relative);

}  // namespace velto
