/*
 * Moves whole files between disk and memory with POSIX calls and turns failures into a message
 * that pairs the system's text with a shortened path. Reading and writing hold their descriptor in
 * a small owning class, so early returns release it too. The error number is taken straight after
 * the failing call, before a later call can overwrite it.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/utf8.h"

namespace velto {

std::string quoted_path_text(std::string_view path) {
  const std::string text = lossy_utf8(path);
  size_t at = 0;
  for (size_t count = 0; count < kQuotedPathLimit; ++count) {
    if (at >= text.size()) return text;
    // A length of 0 still advances by one byte, so the loop cannot stall.
    const size_t length = utf8_sequence_length(text, at);
    at += length == 0 ? 1 : length;
  }
  // A text of exactly 300 characters leaves the loop by its count, so the end is tested again to
  // avoid a needless ellipsis.
  return at >= text.size() ? text : text.substr(0, at) + "\u2026";
}

std::string system_error_text(int error_number, const std::filesystem::path& path) {
  return std::generic_category().message(error_number) + ": " + quoted_path(path);
}

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now so that a close error (e.g. a full disk on a network volume) is seen.
  int close_now() {
    const int rc = ::close(fd_);
    // Marks the descriptor as gone, so the destructor does not close the same number twice.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

}  // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& path, bool* not_found) {
  if (not_found) *not_found = false;
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (not_found && error == ENOENT) *not_found = true;
    return fail(system_error_text(error, path));
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fail(system_error_text(errno, path));
  // A folder opens for reading without an error, so it is refused here with the matching system
  // text.
  if (S_ISDIR(info.st_mode)) return fail(system_error_text(EISDIR, path));
  std::string bytes;
  // The size is a hint; files that grow or shrink while read are still read to the end.
  // One byte more than the size, so that the end shows as a short read
  // instead of a doubled buffer.
  size_t capacity = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096;
  bytes.resize(capacity);
  size_t used = 0;
  while (true) {
    // Reached only when the file outgrew its size hint: a full buffer of 4096 bytes becomes 12288.
    if (used == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
    const ssize_t got = ::read(file.get(), bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      // A signal arrived before any byte was read; the same read is tried again.
      if (errno == EINTR) continue;
      return fail(system_error_text(errno, path));
    }
    if (got == 0) break;
    used += static_cast<size_t>(got);
  }
  bytes.resize(used);
  return bytes;
}

Status write_file_bytes(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (file.get() < 0) return fail(system_error_text(errno, path));
  size_t done = 0;
  // One call may take fewer bytes than offered, so the rest is sent in further turns. Empty input
  // skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(file.get(), bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(errno, path));
    }
    done += static_cast<size_t>(wrote);
  }
  if (file.close_now() != 0) return fail(system_error_text(errno, path));
  return ok_status();
}

Status create_folders(const std::filesystem::path& dir) {
  // A bare file name has an empty parent path, which needs no folder.
  if (dir.empty()) return ok_status();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return fail(error.message() + ": " + quoted_path(dir));
  return ok_status();
}

}  // namespace velto
