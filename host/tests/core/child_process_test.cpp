// Outside programs get only the three standard descriptors, end at their
// time limit, and are ended when the editor quits.
#include "core/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace velto {
namespace {

// The folder listing a process's own descriptors on this system.
std::string own_descriptor_folder() {
  return ::access("/proc/self/fd", F_OK) == 0 ? "/proc/self/fd" : "/dev/fd";
}

TEST(RunProgram, TheChildSeesOnlyStandardInputOutputAndError) {
  // Descriptors of ours, one of them without close-on-exec (as a library
  // might open it), must not reach the child.
  const int inherited = ::open("/dev/null", O_RDONLY);
  int pipe_ends[2];
  ASSERT_EQ(make_cloexec_pipe(pipe_ends), 0);
  ASSERT_GE(inherited, 3);
  for (int fd : pipe_ends) EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  const std::string script = "for fd in 0 1 2 " + std::to_string(inherited) + " " + std::to_string(pipe_ends[0]) +
                             "; do if [ -e " + own_descriptor_folder() + "/$fd ]; then printf '%s ' $fd; fi; done";
  auto outcome = run_program("/bin/sh", {"-c", script});
  ::close(inherited);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_EQ(outcome->standard_output, "0 1 2 ");
}

TEST(RunProgram, AProgramPastItsTimeLimitIsEndedWithWhatItPrinted) {
  auto outcome =
      run_program("/bin/sh", {"-c", "echo started; sleep 30"}, {}, ProgramLimits{std::chrono::milliseconds(200)});
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  EXPECT_TRUE(outcome->timed_out);
  EXPECT_FALSE(outcome->succeeded());
  EXPECT_EQ(outcome->standard_output, "started\n");

  auto quick = run_program("/bin/sh", {"-c", "exit 0"}, {}, ProgramLimits{std::chrono::minutes(1)});
  ASSERT_TRUE(quick.ok());
  EXPECT_FALSE(quick->timed_out);
  EXPECT_TRUE(quick->succeeded());
}

// Quitting is for good in a process, so it is tried in a child process.
TEST(RunProgram, QuittingEndsTheRunningProgramAndRefusesNewOnes) {
  const pid_t child = ::fork();
  if (child == 0) {
    Result<ProgramOutcome> outcome = fail("not run");
    std::thread build([&] { outcome = run_program("/bin/sh", {"-c", "sleep 30 & wait"}); });
    ::usleep(200000);
    end_running_programs();
    build.join();
    const bool ended = outcome.ok() && outcome->ended_on_quit && outcome->signalled;
    auto later = run_program("/bin/sh", {"-c", "exit 0"});
    const bool refused = !later.ok() && later.error() == kClosingMessage;
    ::_exit(ended && refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace velto
