// The web page of a Velto window: it stays on app://localhost (navigation to
// anything else is refused and links open nothing), opens no extra windows,
// and shows the page's alert and confirm as native dialogs.
#pragma once

#include <QWebEnginePage>

namespace velto::shell {

class ShellPage : public QWebEnginePage {
  Q_OBJECT
 public:
  ShellPage(QWebEngineProfile* profile, QObject* parent);

 protected:
  QWidget* owner_window() const;

  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl& origin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
};

}  // namespace velto::shell
