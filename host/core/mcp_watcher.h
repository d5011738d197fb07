// The watcher thread of MCP Live: it polls the workspace file and hands every
// change made by someone other than the host to the editor.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/commands.h"
#include "core/desktop_state.h"

namespace velto {

inline constexpr std::chrono::milliseconds kMcpWatchInterval{150};

enum class McpTick { Continue, End };

// One tick of the watcher: reads and parses the file and emits it when it is
// a valid project whose text is neither the host's own nor already
// delivered. A read that overlaps a write of the host's is tried again on the
// next tick. `End` when the state's lock is poisoned.
McpTick mcp_watch_once(DesktopState& state, const EventEmitter& emit, const std::filesystem::path& workspace);

// Polls until `handle->stop` is set (or the state's lock is poisoned). Each
// tick reads and parses the file; a valid project whose text differs from
// the last text written or delivered is emitted to every window.
void run_mcp_watcher(DesktopState& state, EventEmitter emit, std::filesystem::path workspace,
                     std::shared_ptr<McpWatcherHandle> handle);

// Runs `run_mcp_watcher` on its own detached thread. `state` must outlive it
// (it is the process's one state).
void start_mcp_watcher(DesktopState& state, EventEmitter emit, std::filesystem::path workspace,
                       std::shared_ptr<McpWatcherHandle> handle);

// Watcher threads currently running in this process.
int running_mcp_watchers();

}  // namespace velto
