// Registration point for the build, portable-game and MCP commands; they are
// added by the build pipeline as it lands.
#include "core/commands.h"

namespace velto {
void register_build_commands(CommandRegistry&) {}
}  // namespace velto
