// The app:// scheme: the front end embedded in the executable, served from
// Qt resources under app://localhost/.
#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace velto::shell {

inline constexpr const char* kAppScheme = "app";
inline constexpr const char* kAppHost = "localhost";

// Must run before the QApplication exists.
void register_app_scheme();

// True for URLs whose origin is app://localhost.
bool is_app_origin(const QUrl& url);

class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace velto::shell
