#include "core/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

extern char** environ;

namespace velto {
namespace {

using Clock = std::chrono::steady_clock;

// How long a program ended by us gets between SIGTERM and SIGKILL.
constexpr std::chrono::milliseconds kGraceAfterTerm{2000};

// Closes a descriptor when it leaves scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The programs running now, by process id, and whether the editor is closing.
struct RunningPrograms {
  std::mutex mutex;
  std::set<pid_t> pids;
  bool closing = false;
};

RunningPrograms& running() {
  static RunningPrograms programs;
  return programs;
}

std::vector<std::string> merged_environment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::map<std::string, std::string> overrides(extra.begin(), extra.end());
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    const auto name = std::string(text.substr(0, text.find('=')));
    if (overrides.count(name) == 0) result.emplace_back(text);
  }
  for (const auto& [name, value] : overrides) result.push_back(name + "=" + value);
  return result;
}

// Milliseconds until `deadline` for poll(), -1 for none.
int poll_timeout(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000 * 60 * 60));
}

// Reads both pipes until they close, so that a child filling one of them
// never blocks while we wait on the other. Returns false when the deadline
// passed first.
bool drain(int out_fd, int err_fd, std::string& out, std::string& err,
           const std::optional<Clock::time_point>& deadline) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    const int ready = ::poll(fds, 2, poll_timeout(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return true;
    }
    if (ready == 0 && deadline && Clock::now() >= *deadline) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  return true;
}

// Waits for `pid`; past `deadline` (when given) the whole group is killed.
int wait_for(pid_t pid, const std::optional<Clock::time_point>& deadline) {
  int status = 0;
  while (true) {
    const pid_t done = ::waitpid(pid, &status, deadline ? WNOHANG : 0);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return status;
    if (done == 0) {
      if (Clock::now() >= *deadline) {
        ::kill(-pid, SIGKILL);
        return wait_for(pid, std::nullopt);
      }
      ::usleep(10000);
    }
  }
}

// Only descriptors 0, 1 and 2 reach the child, whatever other threads of the
// editor (web view, sockets) have open, close-on-exec or not.
void close_all_others(posix_spawn_file_actions_t& actions, posix_spawnattr_t& attributes, short& flags) {
#if defined(__APPLE__)
  flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
  (void)actions;
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#else
  const long highest = ::sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (highest > 0 && highest < 65536 ? highest : 1024); ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) posix_spawn_file_actions_addclose(&actions, fd);
  }
#endif
  (void)attributes;
}

class RegisteredProgram {
 public:
  explicit RegisteredProgram(pid_t pid) : pid_(pid) {}
  ~RegisteredProgram() {
    std::lock_guard<std::mutex> guard(running().mutex);
    running().pids.erase(pid_);
  }
  RegisteredProgram(const RegisteredProgram&) = delete;
  RegisteredProgram& operator=(const RegisteredProgram&) = delete;

 private:
  pid_t pid_;
};

}  // namespace

int make_cloexec_pipe(int fds[2]) {
#if defined(__linux__)
  return ::pipe2(fds, O_CLOEXEC);
#else
  // No pipe2 here; the child gets only its three descriptors anyway, so the
  // moment between pipe and fcntl leaks nothing into our own children.
  if (::pipe(fds) != 0) return -1;
  for (int i = 0; i < 2; ++i) {
    if (::fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      const int error = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      errno = error;
      return -1;
    }
  }
  return 0;
#endif
}

Result<ProgramOutcome> run_program(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::vector<std::pair<std::string, std::string>>& extra_environment,
                                   const ProgramLimits& limits) {
  int out_pipe[2];
  int err_pipe[2];
  if (make_cloexec_pipe(out_pipe) != 0) return fail(std::strerror(errno));
  Descriptor out_read(out_pipe[0]), out_write(out_pipe[1]);
  if (make_cloexec_pipe(err_pipe) != 0) return fail(std::strerror(errno));
  Descriptor err_read(err_pipe[0]), err_write(err_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, err_write.get(), 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own process group, so that ending it also ends what it started.
  short flags = POSIX_SPAWN_SETPGROUP;
  posix_spawnattr_setpgroup(&attributes, 0);
  close_all_others(actions, attributes, flags);
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> argv_text;
  argv_text.push_back(program);
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);
  auto env_text = merged_environment(extra_environment);
  std::vector<char*> envp;
  for (auto& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  int started = 0;
  {
    // Spawning under the lock: a quit either sees this program or stops it
    // from starting.
    std::lock_guard<std::mutex> guard(running().mutex);
    if (running().closing) {
      started = -1;
    } else {
      // glibc's posix_spawn reports a failed exec as its return value, so a
      // missing program is an error here rather than an exit status of 127.
      const bool search = program.find('/') == std::string::npos;
      started = search ? ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data())
                       : ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
      if (started == 0) running().pids.insert(pid);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started < 0) return fail(kClosingMessage);
  if (started != 0) return fail(std::strerror(started));
  RegisteredProgram registered(pid);

  out_write.reset();
  err_write.reset();
  ProgramOutcome outcome;
  std::optional<Clock::time_point> deadline;
  if (limits.time_limit) deadline = Clock::now() + *limits.time_limit;
  if (!drain(out_read.get(), err_read.get(), outcome.standard_output, outcome.standard_error, deadline)) {
    outcome.timed_out = true;
    ::kill(-pid, SIGTERM);
  }
  const std::optional<Clock::time_point> grace =
      outcome.timed_out ? std::optional<Clock::time_point>(Clock::now() + kGraceAfterTerm) : std::nullopt;
  const int status = wait_for(pid, grace);
  {
    std::lock_guard<std::mutex> guard(running().mutex);
    outcome.ended_on_quit = running().closing;
  }
  if (WIFSIGNALED(status)) {
    outcome.signalled = true;
    outcome.signal_number = WTERMSIG(status);
  } else {
    outcome.exit_code = WEXITSTATUS(status);
  }
  return outcome;
}

void end_running_programs() {
  std::lock_guard<std::mutex> guard(running().mutex);
  running().closing = true;
  // At once and for good: the editor is leaving and nothing waits for output.
  for (const pid_t pid : running().pids) ::kill(-pid, SIGKILL);
}

}  // namespace velto
