// The table of host commands shared by the desktop bridge and `velto invoke`.
// Each command declares its arguments; they are checked before the handler
// runs, so a missing or mistyped argument never reaches host logic.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/command_manifest.h"
#include "core/desktop_state.h"
#include "core/result.h"

namespace velto {

// Where an event goes: every window, or only the one with this label.
inline constexpr const char* kAllWindows = "";
inline constexpr const char* kMainWindow = "main";

using EventEmitter =
    std::function<void(const std::string& target_label, const std::string& event, const nlohmann::json& payload)>;

// Folders and programs the host takes from its platform. Tests and the
// headless runner pass temporary folders instead.
struct HostEnvironment {
  std::filesystem::path app_data_dir;  // per-user application data (recent list, MCP workspace)
  std::filesystem::path cache_dir;     // per-user cache (builder exchange files)
  std::filesystem::path resource_dir;  // staged resources (builder script, dist-runtime, dist-mcp)
  std::filesystem::path executable_path;
  std::string platform;  // "darwin", "linux", ...
};

struct CommandContext {
  DesktopState& state;
  const HostEnvironment& env;
  EventEmitter emit;
  std::string caller_label = kMainWindow;  // label of the window whose page called
};

// A command's logic. It receives its arguments as an rvalue so that it may
// move large documents out of them; handlers that only read them may still
// take `const nlohmann::json&`. Called with arguments the caller keeps, it
// hands the handler a copy.
class CommandHandler {
 public:
  using Function = std::function<Result<nlohmann::json>(nlohmann::json&& args, CommandContext& ctx)>;

  CommandHandler() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, CommandHandler> &&
                                              std::is_invocable_v<F&, nlohmann::json&&, CommandContext&>>>
  CommandHandler(F function) : function_(std::move(function)) {}

  Result<nlohmann::json> operator()(nlohmann::json&& args, CommandContext& ctx) const {
    return function_(std::move(args), ctx);
  }
  Result<nlohmann::json> operator()(const nlohmann::json& args, CommandContext& ctx) const {
    return function_(nlohmann::json(args), ctx);
  }
  explicit operator bool() const { return static_cast<bool>(function_); }

 private:
  Function function_;
};

struct CommandSpec {
  std::string name;
  std::vector<ArgumentSpec> arguments;
  CommandHandler handler;
  RunsOn runs_on = RunsOn::Main;
};

// Checks `args` against the declared arguments; returns the error text or an
// empty string when they fit.
std::string check_arguments(const CommandSpec& entry, const nlohmann::json& args);

class CommandRegistry {
 public:
  void add(CommandSpec entry);
  // Adds the logic of a command declared in host/commands.json, with the
  // manifest's arguments and thread. A name the manifest lacks is a
  // programming error, reported when the table is built.
  void add_declared(const std::string& name, CommandHandler handler);
  const CommandSpec* find(const std::string& name) const;
  std::vector<std::string> names() const;

  // Unknown name, bad arguments and handler failures all come back as one text.
  // Callers that no longer need `args` move them in, sparing a copy.
  Result<nlohmann::json> invoke(const std::string& name, nlohmann::json args, CommandContext& ctx) const;

 private:
  std::map<std::string, CommandSpec> commands_;
};

// Each area of the host adds its commands to the table.
void register_project_commands(CommandRegistry& registry);  // files, assets, recent list, platform
void register_build_commands(CommandRegistry& registry);    // build pipeline, portable game, MCP

}  // namespace velto
