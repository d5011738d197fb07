#include "shell/open_url.h"

namespace velto::shell {

std::optional<std::filesystem::path> file_path_from_open_url(const QUrl& url) {
  if (!url.isValid()) return std::nullopt;
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) return std::nullopt;
  // A path without a leading "/" (as in "mailto:someone") is not hierarchical.
  const QString path = url.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
  return std::filesystem::path(path.toStdString());
}

}  // namespace velto::shell
