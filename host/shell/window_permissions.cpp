#include "shell/window_permissions.h"

#include <array>
#include <string_view>

namespace velto::shell {
namespace {

constexpr std::array<std::string_view, 4> kPreviewCommands = {
    "get_game_preview_project",
    "get_game_preview_touch_controls",
    "get_portable_game",
    "shell:window_label",
};

}  // namespace

bool command_allowed(const std::string& window_label, const std::string& command) {
  if (window_label == kMainLabel) return true;
  if (window_label == kPreviewLabel) {
    for (std::string_view allowed : kPreviewCommands) {
      if (command == allowed) return true;
    }
  }
  return false;
}

std::string command_refusal(const std::string& window_label, const std::string& command) {
  return "command `" + command + "` is not allowed in the window `" + window_label + "`";
}

}  // namespace velto::shell
