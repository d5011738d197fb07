/*
 * Moves a file by rename, and by copy, rename and delete when the two paths lie on different file
 * systems.
 */
#include "core/move_file.h"

#include <unistd.h>

#include <system_error>

#include "core/file_io.h"

namespace velto {
namespace fs = std::filesystem;

namespace {

Error file_error(const std::error_code& error, const fs::path& path) {
  return fail(error.message() + ": " + quoted_path(path));
}

}  // namespace

Status move_file_over(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return ok_status();
  if (error != std::errc::cross_device_link) return file_error(error, from);

  fs::path beside = to;
  // The process id keeps two running hosts from sharing a name, and a leftover under the same name
  // is overwritten.
  beside += ".moving-" + std::to_string(::getpid());
  fs::copy_file(from, beside, fs::copy_options::overwrite_existing, error);
  if (error) {
    fs::remove(beside, error);
    return file_error(error, to);
  }
  fs::rename(beside, to, error);
  if (error) {
    // The message is built first, because the clean-up writes its own result into the same
    // variable.
    const auto failure = file_error(error, to);
    fs::remove(beside, error);
    return failure;
  }
  fs::remove(from, error);  // the move is done; a staged copy left behind is only clutter
  return ok_status();
}

}  // namespace velto
