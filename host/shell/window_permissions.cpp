#include "shell/window_permissions.h"

#include <algorithm>

#include "core/command_manifest.h"

namespace velto::shell {

bool command_allowed(const std::string& window_label, const std::string& command) {
  const CommandDeclaration* declaration = declared_command(command);
  // A name nobody declared is answered as unknown by the dispatch, and only
  // the editor window learns even that.
  if (declaration == nullptr) return window_label == kMainLabel;
  return std::find(declaration->windows.begin(), declaration->windows.end(), window_label) !=
         declaration->windows.end();
}

std::string command_refusal(const std::string& window_label, const std::string& command) {
  return "command `" + command + "` is not allowed in the window `" + window_label + "`";
}

}  // namespace velto::shell
