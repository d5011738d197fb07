// Finding the script runtime (Bun or Node.js) that runs the builder sidecar
// and the MCP server. Everything the search looks at is a field, so tests
// describe a whole machine with a fake home folder and PATH.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velto {

struct JsRuntimeSearch {
  std::optional<std::string> bun_path_variable;   // VELTO_BUN_PATH
  std::optional<std::string> node_path_variable;  // VELTO_NODE_PATH
  std::optional<std::string> path_variable;       // PATH
  std::optional<std::filesystem::path> home;      // the user's home folder, when known
  std::vector<std::filesystem::path> bun_places{"/opt/homebrew/bin/bun", "/usr/local/bin/bun"};
  std::vector<std::filesystem::path> node_places{"/opt/homebrew/bin/node", "/usr/local/bin/node"};

  // The search as this process sees the machine (environment and HOME).
  static JsRuntimeSearch from_process_environment();
};

// The first folder listed in `path_variable` (split at ":") that holds a
// regular file named `file_name`, links followed; execute permission is not
// tested. Nothing when PATH is unset.
std::optional<std::filesystem::path> find_on_path(const std::string& file_name,
                                                  const std::optional<std::string>& path_variable);

// Bun first (VELTO_BUN_PATH unchecked, ~/.bun/bin/bun, the fixed places, PATH),
// then Node.js (VELTO_NODE_PATH unchecked, the fixed places, PATH), else the
// bare name "bun" so that the failure shows when the program is started.
std::string resolve_js_runtime_command(const JsRuntimeSearch& search);

}  // namespace velto
