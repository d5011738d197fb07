/*
 * Keeps a web view confined to the application's own origin and links its page to the desktop. The
 * constructor fixes the web settings; after that Qt calls the overrides as the page navigates,
 * asks for windows, raises dialogs or logs to the console. Alerts and confirms block the page's
 * script until the native box is closed, and both attach to the window found through
 * owner_window().
 */
#include "shell/shell_page.h"

#include <QApplication>
#include <QMessageBox>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>

#include "shell/app_scheme.h"

namespace velto::shell {

// Null while no view shows this page; the message boxes then open without a parent.
QWidget* ShellPage::owner_window() const {
  QWebEngineView* view = QWebEngineView::forPage(this);
  return view != nullptr ? view->window() : nullptr;
}

ShellPage::ShellPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  QWebEngineSettings* web = settings();
  web->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
  web->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  web->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  // Games start their music without waiting for a click.
  web->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  web->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, true);
  web->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
}

bool ShellPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
  // Only Velto's own pages run here; they alone get the bridge.
  return is_app_origin(url);
}

QWebEnginePage* ShellPage::createWindow(WebWindowType) {
  // Returning null makes Qt drop the request, which also covers a window.open() or new-window link
  // started by a real click.
  return nullptr;
}

void ShellPage::javaScriptAlert(const QUrl&, const QString& message) {
  QMessageBox::information(owner_window(), QApplication::applicationDisplayName(), message);
}

bool ShellPage::javaScriptConfirm(const QUrl&, const QString& message) {
  // Ok is the default button, so Enter confirms; dismissing the box counts as Cancel and gives the
  // script false.
  return QMessageBox::question(owner_window(), QApplication::applicationDisplayName(), message,
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

void ShellPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                         const QString& source) {
  // Page errors reach the terminal when asked for; the editor has its own console.
  static const bool echo = qEnvironmentVariableIntValue("VELTO_ECHO_CONSOLE") == 1;
  // The variable is read once, at the first console message, so changing it later in the process
  // has no effect.
  if (!echo) return;
  const char* kind = level == ErrorMessageLevel ? "error" : level == WarningMessageLevel ? "warning" : "info";
  std::fprintf(stderr, "[page %s] %s (%s:%d)\n", kind, message.toUtf8().constData(), source.toUtf8().constData(), line);
}

}  // namespace velto::shell
