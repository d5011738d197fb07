#include "core/mcp_watcher.h"

#include <atomic>
#include <thread>

#include "core/json_io.h"
#include "core/mcp_workspace.h"
#include "core/project_files.h"

namespace velto {
namespace {

std::atomic<int> g_running_watchers{0};

class RunningWatcher {
 public:
  RunningWatcher() { g_running_watchers.fetch_add(1); }
  ~RunningWatcher() { g_running_watchers.fetch_sub(1); }
  RunningWatcher(const RunningWatcher&) = delete;
  RunningWatcher& operator=(const RunningWatcher&) = delete;
};

bool stopped(const McpWatcherHandle& handle) {
  return handle.stop.load(std::memory_order_acquire);
}

}  // namespace

McpTick mcp_watch_once(DesktopState& state, const EventEmitter& emit, const std::filesystem::path& workspace) {
  using Tick = McpTick;
  auto writes = state.with([](DesktopStateInner& inner) { return inner.mcp_workspace_writes; });
  if (!writes) return Tick::End;
  if (*writes % 2 == 1) return Tick::Continue;  // the host is writing; read next time
  // A missing, half-written or invalid file is tried again on the next tick.
  auto text = read_utf8_file(workspace);
  if (!text) return Tick::Continue;
  // Only a text that differs from the host's last write (or the last change
  // already delivered) is news; this keeps the editor's own writes home. The
  // text is compared before it is parsed: a large project is read every tick.
  const auto news = [&](const DesktopStateInner& inner) {
    // A host write began or ended during the read: what was read may be the
    // text before it, so it is read again on the next tick.
    return inner.mcp_workspace_writes == *writes && inner.mcp_live && inner.mcp_workspace_text != *text;
  };
  auto unread = state.with([&](DesktopStateInner& inner) { return news(inner); });
  if (!unread) return Tick::End;
  if (!*unread) return Tick::Continue;
  auto project = parse_json_text(*text);
  if (!project || !validate_project(*project)) return Tick::Continue;

  const std::string path = path_text(workspace);
  auto changed = state.with([&](DesktopStateInner& inner) {
    if (!news(inner)) return false;
    inner.mcp_workspace_text = *text;
    inner.pending_mcp_change = OpenedProject{path, std::move(*project)};
    return true;
  });
  if (!changed) return Tick::End;
  if (*changed && emit) {
    try {
      // The document waits for take_mcp_project_change: tens of megabytes
      // would otherwise cross the GUI thread's channel with the event.
      emit(kAllWindows, kMcpProjectChangedEvent, nlohmann::json{{"path", path}});
    } catch (...) {
      // A window that cannot take the event must not end the watcher.
    }
  }
  return Tick::Continue;
}

void run_mcp_watcher(DesktopState& state, EventEmitter emit, std::filesystem::path workspace,
                     std::shared_ptr<McpWatcherHandle> handle) {
  RunningWatcher running;
  if (stopped(*handle)) return;
  do {
    std::this_thread::sleep_for(kMcpWatchInterval);
    // A watcher stopped during its sleep leaves at once rather than reading
    // the file (and the state) one last time.
    if (stopped(*handle)) return;
    if (mcp_watch_once(state, emit, workspace) == McpTick::End) return;
  } while (!stopped(*handle));
}

void start_mcp_watcher(DesktopState& state, EventEmitter emit, std::filesystem::path workspace,
                       std::shared_ptr<McpWatcherHandle> handle) {
  std::thread(run_mcp_watcher, std::ref(state), std::move(emit), std::move(workspace), std::move(handle)).detach();
}

int running_mcp_watchers() {
  return g_running_watchers.load();
}

}  // namespace velto
