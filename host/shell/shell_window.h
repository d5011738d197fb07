// A top-level Velto window: one web view with its page, its QWebChannel and
// the host object the page talks to. Windows are known by label.
#pragma once

#include <QMainWindow>
#include <string>

#include "shell/host_object.h"

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace velto::shell {

class ShellPage;

inline const QColor kWindowBackground{15, 18, 16};  // "#0f1210"

class ShellWindow : public QMainWindow {
  Q_OBJECT
 public:
  ShellWindow(std::string label, QWebEngineProfile* profile, HostObject::InvokeHandler on_invoke);
  ~ShellWindow() override;

  const std::string& label() const { return label_; }
  HostObject* host() const { return host_; }
  ShellPage* page() const { return page_; }
  QWebEngineView* view() const { return view_; }
  void load(const QUrl& url);
  // Sets the title exactly as given: on Linux Qt would otherwise append
  // " — Velto" to every title that does not already end with it.
  void set_exact_title(const QString& title);
  // show(), keeping the title exactly as set.
  void show_exact();
  void show_full_screen_exact();

 Q_SIGNALS:
  // The window accepted a close request and is about to go away.
  void closing(ShellWindow* window);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::string label_;
  QWebEngineView* view_;
  ShellPage* page_;
  QWebChannel* channel_;
  HostObject* host_;
};

}  // namespace velto::shell
