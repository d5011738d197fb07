// The host's one shared state: a single lock around the eight fields.
// An exception escaping while the lock is held marks it broken ("poisoned")
// for the rest of the process; every later access then fails.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "core/result.h"

namespace velto {

inline constexpr const char* kPoisonedLockMessage = "poisoned lock: another task failed inside";

// A project file that was opened, saved or reimported. JSON members: path, project.
struct OpenedProject {
  std::string path;
  nlohmann::json project;
};

inline nlohmann::json to_json_value(const OpenedProject& opened) {
  return nlohmann::json{{"path", opened.path}, {"project", opened.project}};
}

// Shared handle of a running MCP workspace watcher; the watcher thread polls
// `stop` and ends once it reads true.
struct McpWatcherHandle {
  std::atomic<bool> stop{false};
};

struct DesktopStateInner {
  std::optional<std::filesystem::path> project_path;
  std::optional<std::string> mcp_workspace_text;
  // Counts the host's writes of the workspace file, once as each begins and
  // once as it ends: odd while one is under way. A watcher read that overlaps
  // a write is not taken for someone else's change.
  uint64_t mcp_workspace_writes = 0;
  std::optional<OpenedProject> pending_opened_project;
  // The assistant's last change of the workspace file, until the editor takes it.
  std::optional<OpenedProject> pending_mcp_change;
  std::optional<nlohmann::json> preview_project;
  std::optional<nlohmann::json> portable_game;
  std::shared_ptr<McpWatcherHandle> mcp_watcher;
  bool preview_touch_controls = false;
  bool mcp_live = false;
};

class DesktopState {
 public:
  // Runs `fn(inner)` under the lock. Fails with the poisoned-lock message
  // once any earlier holder let an exception escape.
  template <class Fn>
  auto with(Fn&& fn) -> Result<std::conditional_t<std::is_void_v<std::invoke_result_t<Fn, DesktopStateInner&>>, Unit,
                                                  std::invoke_result_t<Fn, DesktopStateInner&>>> {
    using Raw = std::invoke_result_t<Fn, DesktopStateInner&>;
    std::lock_guard<std::mutex> guard(mutex_);
    if (poisoned_) return fail(kPoisonedLockMessage);
    try {
      if constexpr (std::is_void_v<Raw>) {
        fn(inner_);
        return Unit{};
      } else {
        return fn(inner_);
      }
    } catch (...) {
      poisoned_ = true;
      throw;
    }
  }

  bool poisoned() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  DesktopStateInner inner_;
};

}  // namespace velto
