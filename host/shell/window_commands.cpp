// Commands that work on the shell's windows: the game preview window and the
// portable game record that shaped the main window.
#include "core/preview_window.h"
#include "core/project_files.h"
#include "shell/shell_app.h"
#include "shell/window_permissions.h"

namespace velto::shell {
namespace {

using nlohmann::json;

constexpr const char* kPreviewNotOpenMessage = "Game Preview is not open";
constexpr const char* kNoPreviewProjectMessage = "No project is available for Game Preview";

}  // namespace

// Arguments and threads come from the commands' entries in host/commands.json.
void Shell::register_window_commands() {
  registry_.add_declared("open_game_preview", [this](const json& args, CommandContext& context) -> Result<json> {
    const json& project = args.at("project");
    // Checked before anything is stored, so an invalid project leaves the one already held for the
    // preview in place.
    if (!validate_project(project)) return fail(kInvalidProjectMessage);
    const PreviewWindowSize size = preview_window_size(project);
    const std::string title = preview_window_title(project);
    // The project must be stored before the window is shown, because the preview's page can fetch
    // it through get_game_preview_project as soon as it loads.
    auto stored = context.state.with([&](DesktopStateInner& inner) { inner.preview_project = project; });
    if (!stored) return fail(stored.error());
    // Widgets may be touched only on the GUI thread, while a command can run on another one. If
    // showing fails, the error is returned and no "playing" state is sent.
    if (auto shown = run_on_gui([this, size, title] { return show_preview(size, title); }); !shown) {
      return fail(shown.error());
    }
    emit_preview_state("playing");
    return json(nullptr);
  });

  registry_.add_declared("get_game_preview_project", [](const json&, CommandContext& context) -> Result<json> {
    // The lambda returns a copy, so the JSON is used after the state access has ended. Two checks
    // follow: the outer result tells whether the state could be reached, the inner value whether a
    // project was ever stored.
    auto project = context.state.with([](DesktopStateInner& inner) { return inner.preview_project; });
    if (!project) return fail(project.error());
    if (!project.value()) return fail(kNoPreviewProjectMessage);
    return *project.value();
  });

  registry_.add_declared("set_game_preview_paused", [this](const json& args, CommandContext& context) -> Result<json> {
    // Without a preview window nothing is sent, so no listener sees a paused or playing state for
    // a game that is not there.
    if (window(kPreviewLabel) == nullptr) return fail(kPreviewNotOpenMessage);
    const bool paused = args.at("paused").get<bool>();
    context.emit(kAllWindows, "velto:preview-control", json{{"paused", paused}});
    emit_preview_state(paused ? "paused" : "playing");
    return json(nullptr);
  });

  registry_.add_declared(
      "set_game_preview_touch_controls", [this](const json& args, CommandContext& context) -> Result<json> {
        const bool visible = args.at("visible").get<bool>();
        // Stored even when no preview is open, so a window opened later can read the choice
        // through get_game_preview_touch_controls. For the same reason a missing window is no
        // error here, unlike for pausing.
        auto stored = context.state.with([&](DesktopStateInner& inner) { inner.preview_touch_controls = visible; });
        if (!stored) return fail(stored.error());
        if (window(kPreviewLabel) != nullptr) {
          context.emit(kAllWindows, "velto:preview-touch-controls", json{{"visible", visible}});
        }
        return json(nullptr);
      });

  registry_.add_declared("get_game_preview_touch_controls", [](const json&, CommandContext& context) -> Result<json> {
    auto visible = context.state.with([](DesktopStateInner& inner) { return inner.preview_touch_controls; });
    if (!visible) return fail(visible.error());
    return json(visible.value());
  });

  registry_.add_declared("close_game_preview", [this](const json&, CommandContext&) -> Result<json> {
    // With a window, "closed" follows from its destruction.
    if (!close_preview()) emit_preview_state("closed");
    // Succeeds whether or not a window was open, so closing twice does no harm.
    return json(nullptr);
  });
}

}  // namespace velto::shell
