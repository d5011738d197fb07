// Process entry: the headless verbs run without a display; everything else
// starts the desktop application.
#include <string_view>

#include "cli/cli.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  if (argc >= 2) {
    const std::string_view verb = argv[1];
    if (verb == "invoke") return velto::cli::run_invoke(argc, argv);
    if (verb == "build") return velto::cli::run_build(argc, argv);
  }
  return velto::shell::run(argc, argv);
}
