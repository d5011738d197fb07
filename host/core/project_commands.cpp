// The project-file, asset, recent-list and platform commands of the host.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/commands.h"
#include "core/game_save.h"
#include "core/platform_dirs.h"
#include "core/project_assets.h"
#include "core/project_files.h"
#include "core/recent_projects.h"

namespace velto {
namespace {

using nlohmann::json;

// Commands answer with a value or one text; an unexpected exception (for
// example memory exhaustion) becomes that text instead of ending the process.
CommandHandler guarded(CommandHandler handler) {
  // The closure owns the handler, so it lives as long as the registered command. Handlers read
  // required arguments with `at` and `get`, which throw when a key is missing or has another type;
  // the catch below turns that into an ordinary failure as well.
  return [handler = std::move(handler)](json&& args, CommandContext& ctx) -> Result<json> {
    try {
      return handler(std::move(args), ctx);
    } catch (const std::exception& error) {
      return fail(error.what());
    }
  };
}

// Shared ending of the commands that open or save: an error text passes through unchanged, and a
// success has its document moved into the answer, since project documents can carry megabytes of
// inline asset data.
Result<json> as_value(Result<OpenedProject> opened) {
  if (!opened) return fail(opened.error());
  return opened_project_value(std::move(opened).value());
}

// Refreshes the assets of the document the editor sent, not of the project file on disk, so edits
// not yet saved survive. Validation comes first because hydrating writes into the document. The
// stored project path is only read here.
Result<json> reimport_project_assets(DesktopState& state, json document) {
  if (auto valid = validate_project(document); !valid) return fail(valid.error());
  auto path = state.with([](DesktopStateInner& inner) { return inner.project_path; });
  if (!path) return fail(path.error());
  // Two levels are checked: the line above catches a failed state access, this one a state that
  // holds no project path. Without a path there is no folder to find the asset files in.
  if (!path->has_value()) return fail(kReimportUnsavedMessage);
  if (auto hydrated = hydrate_project_assets(**path, document); !hydrated) return fail(hydrated.error());
  return opened_project_value(opened_project(**path, std::move(document)));
}

// Arguments and thread come from the command's entry in host/commands.json.
void add(CommandRegistry& registry, const std::string& name, CommandHandler handler) {
  registry.add_declared(name, guarded(std::move(handler)));
}

// A missing argument, a null and a value of another type all give none, so an optional argument
// can't make the command fail.
std::optional<std::string> optional_text(const json& args, const char* name) {
  auto found = args.find(name);
  if (found == args.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace

// Handlers that take `json&&` move the document out of the arguments; those that take `const
// json&` only read them. Commands with nothing to return answer null on success.
void register_project_commands(CommandRegistry& registry) {
  add(registry, "desktop_platform", [](const json&, CommandContext& ctx) -> Result<json> {
    // A platform set in the environment wins over the detected one.
    return json(ctx.env.platform.empty() ? host_platform() : ctx.env.platform);
  });
  add(registry, "current_project_path",
      [](const json&, CommandContext& ctx) { return current_project_path(ctx.state); });
  add(registry, "open_project_file", [](const json& args, CommandContext& ctx) {
    return as_value(open_project_file(ctx.state, args.at("projectPath").get<std::string>()));
  });
  add(registry, "save_project_file", [](json&& args, CommandContext& ctx) {
    return as_value(
        save_project_file(ctx.state, args.at("projectPath").get<std::string>(), std::move(args.at("project"))));
  });
  add(registry, "consume_opened_project",
      [](const json&, CommandContext& ctx) { return consume_opened_project(ctx.state); });
  add(registry, "reimport_project_assets", [](json&& args, CommandContext& ctx) {
    return reimport_project_assets(ctx.state, std::move(args.at("project")));
  });
  add(registry, "get_recent_projects",
      [](const json&, CommandContext& ctx) -> Result<json> { return get_recent_projects(ctx.env.app_data_dir); });
  add(registry, "remember_recent_project", [](const json& args, CommandContext& ctx) -> Result<json> {
    // An absent preview becomes null, which remember_recent_project leaves out of the entry.
    const json preview = args.contains("preview") ? args.at("preview") : json(nullptr);
    // Without a text name here, the entry is named after the file.
    const RecentProjectIdentity identity{optional_text(args, "projectId"), optional_text(args, "name")};
    auto done =
        remember_recent_project(ctx.env.app_data_dir, args.at("projectPath").get<std::string>(), identity, preview);
    if (!done) return fail(done.error());
    return json(nullptr);
  });
  add(registry, "read_game_save",
      [](const json&, CommandContext& ctx) -> Result<json> { return read_game_save(ctx.env.app_data_dir); });
  add(registry, "write_game_save", [](const json& args, CommandContext& ctx) -> Result<json> {
    auto written = write_game_save(ctx.env.app_data_dir, args.at("text").get<std::string>());
    if (!written) return fail(written.error());
    return json(nullptr);
  });
  add(registry, "open_recent_project", [](const json& args, CommandContext& ctx) {
    // Goes through the recent list, so a path that the list doesn't hold is refused even if the
    // file is a valid project.
    return as_value(open_recent_project(ctx.state, ctx.env.app_data_dir, args.at("projectPath").get<std::string>()));
  });
}

}  // namespace velto
