// Whole-file replacement that never leaves a half-written file: the bytes go
// to a new temporary file beside the target (created exclusively, never
// through a link, under a random name), are flushed to the disk, and a rename
// replaces the target in one step.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

// The temporary names beside `path` look like ".<file name>.<pid>-<16 hex>.tmp":
// hidden, tied to the writing process, and never guessable in advance.
std::string atomic_temp_name(const std::filesystem::path& path);

// True when `file_name` has the form of a temporary name made by
// `atomic_temp_name`; `pid` (when given) receives the writer's process id.
bool is_atomic_temp_name(std::string_view file_name, long* pid = nullptr);

// Removes temporary files in `dir` (not below it) that a writer which no
// longer runs left behind, for example a save ended by a crash. Temporary
// files of running processes are left alone. Returns how many were removed.
int remove_stale_temporary_files(const std::filesystem::path& dir);

// True when a process with this id still runs (or may: ids we cannot ask about count as running).
bool writer_still_runs(long pid);

// Whether atomic_write syncs the target's folder itself, or leaves that to the
// caller, who writes many files into one folder and then calls sync_folder
// once before reporting the writes done (one flush of the folder instead of
// one per file).
enum class FolderSync { after_each_write, by_caller };

// Creates missing parent folders, writes `bytes` to a fresh temporary file
// (mode of the existing target, else 0644), syncs it, renames it over `path`
// and (unless told otherwise) syncs the folder. Errors carry the operating
// system's text.
Status atomic_write(const std::filesystem::path& path, std::string_view bytes,
                    FolderSync folder_sync = FolderSync::after_each_write);

// Makes renames into `dir` durable. Folders that cannot be synced (some
// network file systems answer EINVAL) are not an error: the data is safe.
void sync_folder(const std::filesystem::path& dir);

}  // namespace velto
