// Runs an outside program to its end: arguments as given, standard input from
// the null device, standard output and standard error captured in full. The
// child gets no descriptor of ours but those three, runs in its own process
// group, and may be given a time limit.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"

namespace velto {

inline constexpr const char* kClosingMessage = "Velto is closing; no new program is started";

struct ProgramOutcome {
  int exit_code = -1;          // meaningful when !signalled
  bool signalled = false;      // ended by a signal
  int signal_number = 0;       // meaningful when signalled
  bool timed_out = false;      // ended by us when its time limit ran out
  bool ended_on_quit = false;  // ended by us because the editor is closing
  std::string standard_output;
  std::string standard_error;

  bool succeeded() const { return !signalled && exit_code == 0; }
};

struct ProgramLimits {
  // None: the program may run as long as it likes.
  std::optional<std::chrono::milliseconds> time_limit;
};

// `program` is looked up on PATH when it has no "/". `extra_environment`
// entries are added to (or replace those of) the inherited environment.
// Fails only when the program cannot be started; the error is the system's
// text for the reason. A program past its time limit is ended (SIGTERM to its
// group, SIGKILL a moment later) and reported with `timed_out`.
Result<ProgramOutcome> run_program(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::vector<std::pair<std::string, std::string>>& extra_environment = {},
                                   const ProgramLimits& limits = {});

// For quitting: kills every program that run_program is running (their whole
// process groups) and makes later calls fail with `kClosingMessage`.
void end_running_programs();

// Creates a pipe whose two ends are closed on exec.
int make_cloexec_pipe(int fds[2]);

}  // namespace velto
