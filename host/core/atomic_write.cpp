/*
 * Replaces whole files through a temporary sibling and clears away siblings left by dead writers.
 * atomic_write creates the temporary, fills and syncs it, then renames it over the target; a
 * failure before the rename unlinks the temporary and leaves the target as it was. The writer's
 * process id is part of the temporary name, and remove_stale_temporary_files parses it back to
 * decide whether the file is abandoned. The name builder and its parser share the suffix and
 * digit-count constants, so a change of format has to reach both.
 */
#include "core/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "core/file_io.h"

namespace velto {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kRandomDigits = 16;

std::string random_hex() {
  // One generator per thread, seeded on first use, so concurrent writers need no lock.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  uint64_t value = generator();
  std::string text(kRandomDigits, '0');
  for (auto& c : text) {
    c = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}

Status write_all(int fd, std::string_view bytes, const std::filesystem::path& path) {
  size_t done = 0;
  // write may take only part of the bytes, so the loop resumes after what was accepted; a call
  // interrupted by a signal is repeated.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno, path));
    }
    done += static_cast<size_t>(wrote);
  }
  return ok_status();
}

// Creates the temporary file exclusively; on the rare clash with an existing
// name a new random name is drawn.
int create_temporary(const std::filesystem::path& path, mode_t mode, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = path.parent_path() / atomic_temp_name(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a name clash is retried. Other errors return at once with errno intact, which
    // atomic_write turns into its message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

Status write_temporary(int fd, const std::filesystem::path& temp, std::string_view bytes, bool keep_mode, mode_t mode) {
  // The umask narrowed the mode given to open; a replaced file keeps its own.
  if (keep_mode && ::fchmod(fd, mode) != 0) return fail(system_error_text(errno, temp));
  if (auto wrote = write_all(fd, bytes, temp); !wrote) return wrote;
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0) return fail(system_error_text(errno, temp));
  return ok_status();
}

}  // namespace

void sync_folder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string atomic_temp_name(const std::filesystem::path& path) {
  return "." + path.filename().string() + "." + std::to_string(::getpid()) + "-" + random_hex() +
         std::string(kTempSuffix);
}

bool is_atomic_temp_name(std::string_view name, long* pid) {
  const size_t tail = 1 + kRandomDigits + kTempSuffix.size();  // "-" + digits + ".tmp"
  if (name.size() < 2 + tail || name.front() != '.' || name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
    return false;
  const size_t dash = name.size() - tail;
  if (name[dash] != '-') return false;
  for (char c : name.substr(dash + 1, kRandomDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // The last dot before the dash starts the pid, so dots in the file name do no harm: in
  // ".a.json.42-..." the dash is at 10, the dot at 7 and the pid is 42.
  const size_t dot = name.rfind('.', dash);
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == dash) return false;
  long value = 0;
  for (char c : name.substr(dot + 1, dash - dot - 1)) {
    // The bound is tested before multiplying, so the value never exceeds 1000000009 and fits a
    // 32-bit pid.
    if (c < '0' || c > '9' || value > 100000000) return false;
    value = value * 10 + (c - '0');
  }
  if (pid) *pid = value;
  return true;
}

bool writer_still_runs(long pid) {
  // Signal 0 only probes for existence. Ids of 0 or below would address process groups, so they
  // are not probed and count as running.
  return !(pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

int remove_stale_temporary_files(const std::filesystem::path& dir) {
  std::error_code error;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    long pid = 0;
    if (!is_atomic_temp_name(entry.path().filename().string(), &pid) || writer_still_runs(pid)) continue;
    // is_regular_file follows links, hence the separate symlink test.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
    if (std::filesystem::remove(entry.path(), error)) ++removed;
  }
  return removed;
}

Status atomic_write(const std::filesystem::path& path, std::string_view bytes, FolderSync folder_sync) {
  if (auto made = create_folders(path.parent_path()); !made) return made;
  struct stat existing {};
  const bool keep_mode = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  const mode_t mode = keep_mode ? (existing.st_mode & 07777) : 0644;
  std::filesystem::path temp;
  const int fd = create_temporary(path, mode, temp);
  if (fd < 0) return fail(system_error_text(errno, temp));
  auto wrote = write_temporary(fd, temp, bytes, keep_mode, mode);
  if (::close(fd) != 0 && wrote) wrote = fail(system_error_text(errno, temp));
  if (!wrote) {
    ::unlink(temp.c_str());
    return wrote;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // unlink may overwrite errno, so the rename's error is saved first.
    const int error = errno;
    ::unlink(temp.c_str());  // no stray temporary beside the untouched target
    return fail(system_error_text(error, path));
  }
  if (folder_sync == FolderSync::after_each_write) sync_folder(path.parent_path());
  return ok_status();
}

}  // namespace velto
