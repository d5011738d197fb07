/*
 * Gives run() a body that prints one line and reports failure; it can't be linked together with
 * run.cpp, which defines the same function.
 */
#include <cstdio>

#include "shell/shell.h"

namespace velto::shell {
int run(int, char**) {
  std::fputs("The Velto desktop shell is not built yet.\n", stderr);
  return 1;
}
}  // namespace velto::shell
