#pragma once

namespace velto::shell {
// Starts the desktop application and runs it until the last window closes.
int run(int argc, char** argv);
}  // namespace velto::shell
