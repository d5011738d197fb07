/*
 * Chooses the command that starts a script runtime by trying candidates in a fixed order and
 * stopping at the first hit. The environment is copied into a plain struct first; the search then
 * depends only on that struct and the file system.
 */
#include "core/js_runtime.h"

#include <cstdlib>

#include "core/utf8.h"

namespace velto {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A variable whose bytes are not UTF-8 is treated as unset.
std::optional<std::string> unicode_variable(const std::optional<std::string>& value) {
  // Replacing ill-formed bytes changes the text, so an unequal copy reveals invalid UTF-8.
  if (!value || lossy_utf8(*value) != *value) return std::nullopt;
  return value;
}

bool regular_file_exists(const std::filesystem::path& path) {
  // With the error code overload, a path that cannot be examined counts as absent instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::filesystem::path> first_regular_file(const std::vector<std::filesystem::path>& places) {
  for (const auto& place : places) {
    if (regular_file_exists(place)) return place;
  }
  return std::nullopt;
}

std::string path_string(const std::filesystem::path& path) {
  return lossy_utf8(path.string());
}

}  // namespace

JsRuntimeSearch JsRuntimeSearch::from_process_environment() {
  JsRuntimeSearch search;
  search.bun_path_variable = variable("VELTO_BUN_PATH");
  search.node_path_variable = variable("VELTO_NODE_PATH");
  search.path_variable = variable("PATH");
  // An empty HOME counts as unknown; otherwise the candidate would be ".bun/bin/bun" relative to
  // the current folder.
  if (auto home = variable("HOME"); home && !home->empty()) search.home = std::filesystem::path(*home);
  return search;
}

std::optional<std::filesystem::path> find_on_path(const std::string& file_name,
                                                  const std::optional<std::string>& path_variable) {
  if (!path_variable) return std::nullopt;
  std::string_view rest = *path_variable;
  while (true) {
    const auto colon = rest.find(':');
    // Without another colon the substring runs to the end. An empty entry yields the bare file
    // name, which is looked up in the current folder.
    const auto folder = rest.substr(0, colon);
    const auto candidate = std::filesystem::path(std::string(folder)) / file_name;
    if (regular_file_exists(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(colon + 1);
  }
}

std::string resolve_js_runtime_command(const JsRuntimeSearch& search) {
  if (auto bun = unicode_variable(search.bun_path_variable)) return *bun;
  std::vector<std::filesystem::path> bun_places;
  if (search.home) bun_places.push_back(*search.home / ".bun" / "bin" / "bun");
  bun_places.insert(bun_places.end(), search.bun_places.begin(), search.bun_places.end());
  if (auto bun = first_regular_file(bun_places)) return path_string(*bun);
  if (auto bun = find_on_path("bun", search.path_variable)) return path_string(*bun);
  // Consulted only after the Bun candidates have failed, so an installed Bun wins even when this
  // variable is set.
  if (auto node = unicode_variable(search.node_path_variable)) return *node;
  if (auto node = first_regular_file(search.node_places)) return path_string(*node);
  if (auto node = find_on_path("node", search.path_variable)) return path_string(*node);
  return "bun";
}

}  // namespace velto
