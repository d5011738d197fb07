// Registration point for the project-file, asset, recent-list and platform
// commands.
#include "core/commands.h"

namespace velto {
void register_project_commands(CommandRegistry&) {}
}  // namespace velto
