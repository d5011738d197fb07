/*
 * Keeps the project in a workspace file that outside tools can edit, builds the configuration that
 * points such tools at it, and switches Live on and off. Outgoing projects pass through
 * sync_mcp_workspace, which records the text in DesktopState so that the watcher can tell the
 * host's writes from foreign ones. Incoming changes are left by the watcher in pending_mcp_change
 * until take_mcp_project_change asks for them. The state's lock guards only short steps; writing
 * the file and starting the thread happen outside it.
 */
#include "core/mcp_workspace.h"

#include <system_error>

#include "core/app_data.h"
#include "core/atomic_write.h"
#include "core/json_io.h"
#include "core/mcp_watcher.h"
#include "core/project_files.h"
#include "core/resources.h"

namespace velto {
namespace {

nlohmann::json live_state_record(bool active, const std::filesystem::path& workspace) {
  return nlohmann::json{{"active", active}, {"projectPath", path_text(workspace)}};
}

// Takes the running watcher's stop flag out of the state and raises it.
void stop_watcher(DesktopStateInner& inner) {
  // Called with the state's lock held. The watcher is not joined: its thread owns a share of the
  // handle, so the flag outlives this reset, and the thread sees it after its current sleep or
  // tick.
  if (auto old = std::move(inner.mcp_watcher)) old->stop.store(true, std::memory_order_release);
  inner.mcp_watcher.reset();
}

// The client configuration: `args`, `command`, `env` inside `velto`, in that
// order, which is also the sorted order nlohmann keeps.
nlohmann::json client_configuration(const std::string& command, const std::filesystem::path& server,
                                    const std::filesystem::path& workspace, const std::filesystem::path& runtime) {
  // The doubled braces matter: a single {"velto", {...}} pair would become a two-element array
  // instead of an object with one member.
  return nlohmann::json{{"mcpServers",
                         {{"velto",
                           {{"args", nlohmann::json::array({path_text(server), "--project", path_text(workspace)})},
                            {"command", command},
                            {"env", {{"VELTO_RUNTIME_TEMPLATE_DIRECTORY", path_text(runtime)}}}}}}}};
}

}  // namespace

Result<std::filesystem::path> mcp_workspace_path(const HostEnvironment& env) {
  return app_data_path(env.app_data_dir, kMcpWorkspaceRelativePath);
}

Result<McpWorkspaceWrite> sync_mcp_workspace(DesktopState& state, const HostEnvironment& env,
                                             const nlohmann::json& project) {
  // Checked first, so a rejected project changes neither the file nor the recorded text nor the
  // write counter.
  if (auto valid = validate_project(project); !valid) return fail(valid.error());
  auto path = mcp_workspace_path(env);
  if (!path) return fail(path.error());
  std::string text = to_file_text(project);
  // The text is the host's own before it reaches the file, so no watcher tick
  // can see it there first and hand it back as news.
  auto before = state.with([&](DesktopStateInner& inner) {
    // Empty before the first write. Putting that back after a failure makes whatever text the file
    // holds count as news.
    std::optional<std::string> previous = std::move(inner.mcp_workspace_text);
    inner.mcp_workspace_text = text;
    // Starting from 4, the counter is 5 during the write and 6 after it. A tick that noted 4
    // before its read finds another number and drops what it read.
    ++inner.mcp_workspace_writes;
    return previous;
  });
  if (!before) return fail(before.error());
  auto written = atomic_write(*path, text);
  auto ended = state.with([&](DesktopStateInner& inner) {
    // Counted after a failed write too; otherwise the number would stay odd and the watcher would
    // skip every tick.
    ++inner.mcp_workspace_writes;
    // The file still holds the old text; it stays the host's own.
    if (!written && inner.mcp_workspace_text == text) inner.mcp_workspace_text = std::move(*before);
  });
  if (!written) return fail(written.error());
  if (!ended) return fail(ended.error());
  return McpWorkspaceWrite{std::move(*path), std::move(text)};
}

Result<nlohmann::json> get_mcp_config(DesktopState& state, const HostEnvironment& env, const JsRuntimeSearch& runtime,
                                      const nlohmann::json& project) {
  std::filesystem::path workspace;
  // A null project only asks for the configuration: the workspace path is named, but nothing is
  // written.
  if (project.is_null()) {
    auto path = mcp_workspace_path(env);
    if (!path) return fail(path.error());
    workspace = std::move(*path);
  } else {
    auto written = sync_mcp_workspace(state, env, project);
    if (!written) return fail(written.error());
    workspace = std::move(written->path);
  }
  auto server = resource_or_repository(env, kMcpServerResource);
  if (!server) return fail(server.error());
  auto runtime_folder = resource_or_repository(env, kRuntimeTemplateResource);
  if (!runtime_folder) return fail(runtime_folder.error());

  std::error_code ec;
  // The error code keeps a failed lookup from throwing. A missing server is still a successful
  // answer, with `reason` filled in instead of `config`.
  const bool available = std::filesystem::exists(std::filesystem::status(*server, ec));
  nlohmann::json record{{"available", available},
                        {"projectPath", path_text(workspace)},
                        {"serverPath", path_text(*server)},
                        {"reason", nullptr},
                        {"config", nullptr}};
  if (available) {
    record["config"] = client_configuration(resolve_js_runtime_command(runtime), *server, workspace, *runtime_folder);
  } else {
    record["reason"] = kMcpServerMissingReason;
  }
  return record;
}

Result<nlohmann::json> set_mcp_live(DesktopState& state, const HostEnvironment& env, const EventEmitter& emit,
                                    bool enabled, const nlohmann::json& project) {
  auto workspace = mcp_workspace_path(env);
  if (!workspace) return fail(workspace.error());
  if (!enabled) {
    // One lock hold covers all three steps. A tick already past its read checks mcp_live again
    // under the lock, so it cannot leave a new change after this.
    auto stopped = state.with([](DesktopStateInner& inner) {
      inner.mcp_live = false;
      inner.pending_mcp_change.reset();
      stop_watcher(inner);
    });
    if (!stopped) return fail(stopped.error());
    return live_state_record(false, *workspace);
  }

  if (project.is_null()) return fail(kMcpLiveNeedsProject);
  // The file and its recorded text exist before any watcher reads them.
  if (auto written = sync_mcp_workspace(state, env, project); !written) return fail(written.error());
  auto handle = std::make_shared<McpWatcherHandle>();
  // Enabling Live twice replaces the watcher. The brief false is invisible to others because the
  // lock is held throughout.
  auto swapped = state.with([&](DesktopStateInner& inner) {
    inner.mcp_live = false;
    stop_watcher(inner);
    inner.pending_mcp_change.reset();
    inner.mcp_live = true;
    inner.mcp_watcher = handle;
  });
  if (!swapped) return fail(swapped.error());
  try {
    // Started outside the lock: std::thread throws when no thread can be created, and an exception
    // escaping `with` would poison the state.
    start_mcp_watcher(state, emit, *workspace, handle);
  } catch (const std::system_error& error) {
    // Without a watcher Live would only go one way; report it and stay Offline.
    (void)state.with([&](DesktopStateInner& inner) {
      // Another call may have installed its own watcher meanwhile; that one stays live.
      if (inner.mcp_watcher == handle) {
        inner.mcp_live = false;
        inner.mcp_watcher.reset();
      }
    });
    return fail(std::string("Could not start the MCP Live watcher: ") + error.what());
  }
  return live_state_record(true, *workspace);
}

Result<nlohmann::json> get_mcp_live_state(DesktopState& state, const HostEnvironment& env) {
  auto workspace = mcp_workspace_path(env);
  if (!workspace) return fail(workspace.error());
  auto live = state.with([](DesktopStateInner& inner) { return inner.mcp_live; });
  if (!live) return fail(live.error());
  return live_state_record(*live, *workspace);
}

Result<nlohmann::json> sync_mcp_project(DesktopState& state, const HostEnvironment& env,
                                        const nlohmann::json& project) {
  auto live = state.with([](DesktopStateInner& inner) { return inner.mcp_live; });
  if (!live) return fail(live.error());
  // Offline is not an error: the project is neither validated nor written.
  if (!*live) return nlohmann::json{{"synced", false}};
  auto written = sync_mcp_workspace(state, env, project);
  if (!written) return fail(written.error());
  return nlohmann::json{{"projectPath", path_text(written->path)}, {"synced", true}};
}

Result<nlohmann::json> take_mcp_project_change(DesktopState& state) {
  // The member pointer selects the slot to take from. set_mcp_live empties the same slot, so an
  // announced change may be gone by now.
  return take_waiting_project(state, &DesktopStateInner::pending_mcp_change);
}

}  // namespace velto
