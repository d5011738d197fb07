// The build, portable-game and MCP commands of the command table.
#include "core/build_pipeline.h"
#include "core/commands.h"
#include "core/mcp_workspace.h"

namespace velto {
namespace {

// Looks an argument up without adding it to `args`. A missing one gives the static null, which
// lives as long as the program; a present one is a reference into `args`, so it must not be kept
// beyond the call. A non-object `args` also gives null, because `find` then returns `end()`.
const nlohmann::json& argument(const nlohmann::json& args, const char* name) {
  static const nlohmann::json kNull;
  const auto found = args.find(name);
  return found == args.end() ? kNull : *found;
}

// The lambda returns by value, so a copy leaves `with` instead of a reference into the shared
// state. A failure of `with` is passed on, while an empty value is no error and is answered as
// JSON null.
Result<nlohmann::json> portable_game_command(const nlohmann::json&, CommandContext& ctx) {
  auto game = ctx.state.with([](DesktopStateInner& inner) { return inner.portable_game; });
  if (!game) return fail(game.error());
  return game->value_or(nullptr);
}

}  // namespace

void register_build_commands(CommandRegistry& registry) {
  // Arguments and threads come from the commands' entries in host/commands.json.
  registry.add_declared("build_project", [](const nlohmann::json& args, CommandContext& ctx) {
    // Every build looks the runtime up again; nothing is cached.
    return build_project_blocking(ctx.env, BuildTools::from_process_environment(), argument(args, "request"));
  });
  registry.add_declared("get_portable_game", portable_game_command);
  registry.add_declared("get_mcp_config", [](const nlohmann::json& args, CommandContext& ctx) {
    return get_mcp_config(ctx.state, ctx.env, JsRuntimeSearch::from_process_environment(), argument(args, "project"));
  });
  registry.add_declared("set_mcp_live", [](const nlohmann::json& args, CommandContext& ctx) {
    // Here `at` and `get<bool>` throw when `enabled` is absent or not a boolean, whereas an absent
    // `project` travels on as null.
    return set_mcp_live(ctx.state, ctx.env, ctx.emit, args.at("enabled").get<bool>(), argument(args, "project"));
  });
  registry.add_declared("get_mcp_live_state", [](const nlohmann::json&, CommandContext& ctx) {
    return get_mcp_live_state(ctx.state, ctx.env);
  });
  registry.add_declared("sync_mcp_project", [](const nlohmann::json& args, CommandContext& ctx) {
    return sync_mcp_project(ctx.state, ctx.env, argument(args, "project"));
  });
  registry.add_declared("take_mcp_project_change",
                        [](const nlohmann::json&, CommandContext& ctx) { return take_mcp_project_change(ctx.state); });
}

}  // namespace velto
