// The operating system's open-document requests arrive as URLs; only local
// ones (no host, or "localhost") with a hierarchical path name a file.
#pragma once

#include <QUrl>
#include <filesystem>
#include <optional>

namespace velto::shell {

std::optional<std::filesystem::path> file_path_from_open_url(const QUrl& url);

}  // namespace velto::shell
