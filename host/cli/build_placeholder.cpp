/*
 * Defines run_build as a stderr notice and exit code 1; a program links either this or build.cpp.
 */
#include <cstdio>

#include "cli/cli.h"

namespace velto::cli {
int run_build(int, char**) {
  std::fputs("velto build is not built yet\n", stderr);
  return 1;
}
}  // namespace velto::cli
