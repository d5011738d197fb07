/*
 * Makes file names for assets and resolves the relative paths by which a project refers to its
 * asset files. safe_asset_file_name builds a name from sanitized parts, and claim_unique_name sets
 * it apart from names already in the caller's set. resolve_asset_source first checks a path by its
 * text and then by what is on disk, following links, so that the place it leads to lies in the
 * project's folder.
 */
#include "core/asset_paths.h"

#include <system_error>

#include "core/file_io.h"
#include "core/utf8.h"

namespace velto {
namespace {

constexpr size_t kMaxNamePart = 120;

bool allowed_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// An empty text is returned as it is, not replaced by the fallback.
std::string text_member(const nlohmann::json& asset, const char* key, const char* fallback) {
  if (asset.is_object()) {
    auto found = asset.find(key);
    if (found != asset.end() && found->is_string()) return found->get<std::string>();
  }
  return fallback;
}

Error invalid_path(std::string_view relative) {
  return fail(kInvalidAssetPathPrefix + quoted_path_text(relative));
}

// True when `inner` is `base` or lies below it (both canonical).
bool lies_inside(const std::filesystem::path& inner, const std::filesystem::path& base) {
  // Compares whole path parts, so /a/bc is not taken to lie in /a/b, as a comparison of plain text
  // would have it.
  auto i = inner.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++i) {
    if (i == inner.end() || *i != *b) return false;
  }
  return true;
}

// Where a dangling link leads: its text (and that of any link it names)
// resolved from the link's folder, as far as those folders exist.
std::filesystem::path dangling_link_target(const std::filesystem::path& link, std::error_code& error) {
  namespace fs = std::filesystem;
  fs::path at = link;
  // The limit ends a cycle such as two links naming each other, which then reports too many
  // levels.
  for (int depth = 0; depth < 40; ++depth) {
    const fs::path text = fs::read_symlink(at, error);
    if (error) return {};
    // Relative link text counts from the folder holding the link, not from the current directory:
    // "../y" in /p/x/link leads to /p/x/../y.
    at = text.is_absolute() ? text : at.parent_path() / text;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return fs::weakly_canonical(at, error);
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {};
}

}  // namespace

// Works in three passes: replace, collapse runs of hyphens, trim dots and hyphens from both ends.
// "..My  Photo!.png" becomes "..My--Photo-.png", then "..My-Photo-.png", then "My-Photo-.png". The
// result can be empty, which callers must handle.
std::string sanitize_asset_name_part(std::string_view text) {
  std::string replaced;
  replaced.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // One hyphen per character, however many bytes it takes.
      const size_t length = utf8_sequence_length(text, at);
      // A length of 0 still moves on by one byte, or the loop would never end.
      at += length == 0 ? 1 : length;
      replaced += '-';
      continue;
    }
    replaced += allowed_name_char(c) ? c : '-';
    ++at;
  }
  std::string collapsed;
  collapsed.reserve(replaced.size());
  for (char c : replaced) {
    if (c == '-' && !collapsed.empty() && collapsed.back() == '-') continue;
    collapsed += c;
  }
  size_t first = 0;
  size_t last = collapsed.size();
  while (first < last && (collapsed[first] == '.' || collapsed[first] == '-')) ++first;
  while (last > first && (collapsed[last - 1] == '.' || collapsed[last - 1] == '-')) --last;
  // By now the text is pure ASCII, so cutting at a byte count cannot split a character.
  return collapsed.substr(first, std::min(last - first, kMaxNamePart));
}

std::string safe_asset_file_name(const nlohmann::json& asset) {
  std::string id = sanitize_asset_name_part(text_member(asset, "id", "asset"));
  std::string name = sanitize_asset_name_part(text_member(asset, "name", "source.bin"));
  if (id.empty()) id = "asset";
  if (name.empty()) name = "source.bin";
  return id + "-" + name;
}

// Folds ASCII letters only and leaves other bytes alone. Used as the key for comparing names, not
// as a name to write.
std::string folded_file_name(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The set holds folded names, so "Hero.png" clashes with "hero.png" and becomes "Hero-2.png",
// keeping its own case. A successful insert is both the test and the claim.
std::string claim_unique_name(const std::string& name, std::set<std::string>& taken) {
  if (taken.insert(folded_file_name(name)).second) return name;
  const size_t slash = name.rfind('/');
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  // A dot in a folder name or at the start of the file name begins no extension: "a.b/file"
  // becomes "a.b/file-2" and ".env" becomes ".env-2".
  if (dot == std::string::npos || dot <= base) dot = name.size();
  for (int suffix = 2;; ++suffix) {
    std::string candidate = name.substr(0, dot) + "-" + std::to_string(suffix) + name.substr(dot);
    if (taken.insert(folded_file_name(candidate)).second) return candidate;
  }
}

Result<std::filesystem::path> resolve_asset_source(const std::filesystem::path& project_file,
                                                   std::string_view relative) {
  namespace fs = std::filesystem;
  const fs::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    return invalid_path(relative);
  }
  bool leading = true;
  for (const auto& part : rel) {
    // A "." is refused only as the first part: "./a.png" fails, while "a/./b.png" passes.
    if (part == ".." || (leading && part == ".")) return invalid_path(relative);
    leading = false;
  }
  const fs::path parent = project_file.parent_path();
  if (parent.empty()) return fail(kNoParentDirectoryMessage);
  std::error_code error;
  // Links in the project's own folder path are resolved too, since lies_inside needs both sides in
  // canonical form.
  const fs::path base = fs::canonical(parent, error);
  if (error) return fail(error.message() + ": " + quoted_path(parent));
  const fs::path target = base / rel;

  // The longest existing prefix; a link counts as existing even when it
  // dangles, so that its target is checked rather than written through.
  fs::path prefix = target;
  // The file itself need not exist. For new/a.png with no folder "new", the walk climbs to the
  // base and stops there.
  while (true) {
    const auto status = fs::symlink_status(prefix, error);
    if (!error && fs::exists(status)) break;
    if (prefix == base || !prefix.has_relative_path()) return invalid_path(relative);
    prefix = prefix.parent_path();
  }
  // A dangling link has no canonical form; where its text leads still counts.
  fs::path resolved = fs::canonical(prefix, error);
  if (error && fs::is_symlink(fs::symlink_status(prefix))) resolved = dangling_link_target(prefix, error);
  if (error) return fail(error.message() + ": " + quoted_path(prefix));
  // Catches a link inside the project folder that leads out of it, which the checks on the text
  // cannot see.
  if (!lies_inside(resolved, base)) return invalid_path(relative);
  // Returns the path as joined, not the resolved one, so links within the project stay in it.
  return target;
}

}  // namespace velto
