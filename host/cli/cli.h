// Headless verbs of the `velto` executable. They need no display.
#pragma once

namespace velto::cli {

// `velto invoke ...`: runs host commands on a fresh DesktopState.
int run_invoke(int argc, char** argv);
// `velto build PROJECT --target T --out DIR ...`: a headless build.
int run_build(int argc, char** argv);

}  // namespace velto::cli
