#include "shell/web_mime.h"

#include <QMimeDatabase>
#include <QString>

namespace velto::shell {

namespace {

// Types the web view needs that the platform's database may not know: a
// WebAssembly module compiles while it streams only as application/wasm.
QString web_only_type(const QString& file_name) {
  if (file_name.endsWith(QLatin1String(".wasm"), Qt::CaseInsensitive)) return QStringLiteral("application/wasm");
  if (file_name.endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) return QStringLiteral("application/json");
  return {};
}

}  // namespace

std::string web_mime_type(const std::string& file_name) {
  const QString file = QString::fromStdString(file_name);
  const QMimeDatabase database;
  // By the name alone: the front end's files are ours, and sniffing their bytes would only cost time.
  const QMimeType type = database.mimeTypeForFile(file, QMimeDatabase::MatchExtension);
  if (type.isDefault()) {
    if (const QString web = web_only_type(file); !web.isEmpty()) return web.toStdString();
  }
  const QString name = type.name();
  // Module scripts must come as a JavaScript type; older databases name it application/javascript,
  // which the web view also accepts, but the web's own name is text/javascript.
  if (name == QLatin1String("application/javascript") || name == QLatin1String("application/x-javascript")) {
    return "text/javascript";
  }
  return name.toStdString();
}

}  // namespace velto::shell
