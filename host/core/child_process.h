// Runs an outside program to its end: arguments as given, standard input from
// the null device, standard output and standard error captured in full.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace velto {

struct ProgramOutcome {
  int exit_code = -1;        // meaningful when !signalled
  bool signalled = false;    // ended by a signal
  int signal_number = 0;     // meaningful when signalled
  std::string standard_output;
  std::string standard_error;

  bool succeeded() const { return !signalled && exit_code == 0; }
};

// `program` is looked up on PATH when it has no "/". `extra_environment`
// entries are added to (or replace those of) the inherited environment.
// Fails only when the program cannot be started; the error is the system's
// text for the reason.
Result<ProgramOutcome> run_program(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::vector<std::pair<std::string, std::string>>& extra_environment = {});

}  // namespace velto
