// Files in the per-user application data folder (recent list, MCP workspace).
#pragma once

#include <filesystem>

#include "core/result.h"

namespace velto {

// `base_dir` joined with `relative`. The folder is not created here. Fails
// when the base folder is unknown (empty) or `relative` would leave it.
Result<std::filesystem::path> app_data_path(const std::filesystem::path& base_dir,
                                            const std::filesystem::path& relative);

}  // namespace velto
