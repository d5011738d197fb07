// Which window may call which command, as host/commands.json declares it: the
// editor window may call everything; the game preview window only what its
// page needs to play the game.
#pragma once

#include <string>

namespace velto::shell {

inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kPreviewLabel = "game-preview";

bool command_allowed(const std::string& window_label, const std::string& command);

// The refusal a window gets for a command it may not call.
std::string command_refusal(const std::string& window_label, const std::string& command);

}  // namespace velto::shell
