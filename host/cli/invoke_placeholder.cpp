/*
 * Defines run_invoke as a stderr notice and exit code 1; a program links either this or
 * invoke.cpp.
 */
#include <cstdio>

#include "cli/cli.h"

namespace velto::cli {
int run_invoke(int, char**) {
  std::fputs("velto invoke is not built yet\n", stderr);
  return 1;
}
}  // namespace velto::cli
