#include "shell/shell_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "shell/shell_page.h"

namespace velto::shell {

ShellWindow::ShellWindow(std::string label, QWebEngineProfile* profile, HostObject::InvokeHandler on_invoke)
    : label_(std::move(label)) {
  setObjectName(QString::fromStdString(label_));
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kWindowBackground);
  setPalette(colours);
  setAutoFillBackground(true);

  view_ = new QWebEngineView(this);
  page_ = new ShellPage(profile, view_);
  page_->setBackgroundColor(kWindowBackground);
  view_->setPage(page_);
  setCentralWidget(view_);
  // Keys go to the page from the first moment, without a click into it.
  view_->setFocus();

  channel_ = new QWebChannel(page_);
  host_ = new HostObject(std::move(on_invoke), channel_);
  channel_->registerObject(QStringLiteral("velto"), host_);
  page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

  // A game may ask for the whole screen (Element.requestFullscreen); the window follows.
  connect(page_, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
    request.accept();
    if (request.toggleOn()) {
      showFullScreen();
    } else {
      showNormal();
    }
  });
}

ShellWindow::~ShellWindow() {
  // The page must go before the profile it belongs to; the view owns it.
  delete view_;
}

namespace {

// Qt formats native titles when they are set and when the window first
// appears, appending the display name unless it is blank.
class PlainTitles {
 public:
  PlainTitles() : display_name_(QGuiApplication::applicationDisplayName()) {
    QGuiApplication::setApplicationDisplayName(QString());
  }
  ~PlainTitles() { QGuiApplication::setApplicationDisplayName(display_name_); }
  PlainTitles(const PlainTitles&) = delete;
  PlainTitles& operator=(const PlainTitles&) = delete;

 private:
  QString display_name_;
};

}  // namespace

void ShellWindow::set_exact_title(const QString& title) {
  PlainTitles plain;
  setWindowTitle(title);
}

void ShellWindow::show_exact() {
  PlainTitles plain;
  show();
}

void ShellWindow::show_full_screen_exact() {
  PlainTitles plain;
  showFullScreen();
}

void ShellWindow::load(const QUrl& url) {
  page_->load(url);
}

void ShellWindow::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) Q_EMIT closing(this);
}

}  // namespace velto::shell
