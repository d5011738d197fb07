// The MCP workspace file: a copy of the active project that the MCP server
// edits, kept in step with the editor while MCP Live is on.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/commands.h"
#include "core/js_runtime.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kMcpWorkspaceRelativePath = "mcp/active-project.velto.json";
inline constexpr const char* kMcpProjectChangedEvent = "velto:mcp-project-changed";
inline constexpr const char* kMcpServerMissingReason = "Run make mcp before configuring MCP";
inline constexpr const char* kMcpLiveNeedsProject = "A project is required to start MCP Live";

Result<std::filesystem::path> mcp_workspace_path(const HostEnvironment& env);

struct McpWorkspaceWrite {
  std::filesystem::path path;
  std::string text;
};

// Validates and writes the project to the workspace file, then records the
// written text so that the watcher does not hand it back as a change.
Result<McpWorkspaceWrite> sync_mcp_workspace(DesktopState& state, const HostEnvironment& env,
                                             const nlohmann::json& project);

// The client configuration record; `project` null writes nothing.
Result<nlohmann::json> get_mcp_config(DesktopState& state, const HostEnvironment& env, const JsRuntimeSearch& runtime,
                                      const nlohmann::json& project);

// Turns Live on (writes the workspace, replaces any running watcher) or off.
Result<nlohmann::json> set_mcp_live(DesktopState& state, const HostEnvironment& env, const EventEmitter& emit,
                                    bool enabled, const nlohmann::json& project);

Result<nlohmann::json> get_mcp_live_state(DesktopState& state, const HostEnvironment& env);

// Writes the project to the workspace only while Live is on.
Result<nlohmann::json> sync_mcp_project(DesktopState& state, const HostEnvironment& env, const nlohmann::json& project);
// The assistant's last change of the workspace file ({path, project}) that the
// watcher announced with "velto:mcp-project-changed", taken once; null when none waits.
Result<nlohmann::json> take_mcp_project_change(DesktopState& state);

}  // namespace velto
