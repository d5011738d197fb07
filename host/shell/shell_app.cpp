#include "shell/shell_app.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/child_process.h"
#include "core/mcp_watcher.h"
#include "core/portable_game.h"
#include "core/portable_window.h"
#include "core/project_files.h"
#include "shell/app_scheme.h"
#include "shell/bulk_channel.h"
#include "shell/downloads.h"
#include "shell/open_url.h"
#include "shell/page_scripts.h"
#include "shell/shell_page.h"
#include "shell/shell_window.h"
#include "shell/window_permissions.h"

namespace velto::shell {
namespace {

constexpr int kMainWidth = 1440;
constexpr int kMainHeight = 900;
constexpr int kMainMinWidth = 960;
constexpr int kMainMinHeight = 620;

QString folder_text(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

// A game's build options may ask for any number; beyond Qt's widget limit
// the size would wrap to a negative int and the window would never appear.
int logical_pixels(double value) {
  return static_cast<int>(std::lround(std::clamp(value, 0.0, static_cast<double>(QWIDGETSIZE_MAX))));
}

QSize logical_size(double width, double height) {
  return QSize(logical_pixels(width), logical_pixels(height));
}

// Full screen is asked for when the window is shown (show_main_window).
void shape_for_portable_game(ShellWindow& window, const PortableWindowShape& shape) {
  window.setMenuBar(nullptr);
  window.setMinimumSize(0, 0);
  window.resize(logical_size(shape.width, shape.height));
  if (!shape.resizable) window.setFixedSize(window.size());
  window.set_exact_title(QString::fromStdString(shape.title));
}

}  // namespace

Shell::Shell(HostEnvironment env) : state_(std::make_shared<DesktopState>()), env_(std::move(env)) {
  files_.setMaxThreadCount(1);
  hub_ = std::make_unique<EventHub>(this, [this](const std::string& target, const QString& event,
                                                 const QString& payload) { deliver_event(target, event, payload); });
  bulk_ = std::make_unique<BulkChannel>(
      [this](std::shared_ptr<BulkConnection> connection, const std::string& label, const std::string& name,
             std::string&& args) { invoke_bulk(std::move(connection), label, name, std::move(args)); });
  register_project_commands(registry_);
  register_build_commands(registry_);
  register_window_commands();

  // One named profile keeps local storage (the editor's workspace, remembered
  // save paths) across restarts, inside Velto's own data folder.
  profile_ = new QWebEngineProfile(QStringLiteral("velto"), this);
  profile_->setPersistentStoragePath(folder_text(env_.app_data_dir / "web"));
  profile_->setCachePath(folder_text(env_.cache_dir / "web"));
  scheme_handler_ = new AppSchemeHandler(this);
  profile_->installUrlSchemeHandler(kAppScheme, scheme_handler_);
  profile_->scripts()->insert(shell_page_script());
  save_downloads_where_the_user_chooses(*profile_, folder_text(env_.cache_dir / "downloads"));
}

Shell::~Shell() {
  shutdown();
  // Closed windows wait for deferred deletion; their pages must go before the profile.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto& [label, window] : windows_) delete window.data();
  windows_.clear();
}

void Shell::shutdown() {
  if (closing_.exchange(true)) return;
  hub_->close();
  bulk_->stop();
  // A running build's child process is ended (and no new one starts), so the
  // task waiting for it returns at once; tasks waiting for the GUI thread see
  // `closing_` and give up.
  end_running_programs();
  tasks_.waitForDone();
  files_.waitForDone();
  (void)state_->with([](DesktopStateInner& inner) {
    if (inner.mcp_watcher) inner.mcp_watcher->stop.store(true, std::memory_order_release);
  });
  // The watcher thread reads the state between its sleeps; let it leave
  // before the state goes away (it wakes every 150 ms).
  for (int waited = 0; running_mcp_watchers() > 0 && waited < 100; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ShellWindow* Shell::create_window(const std::string& label) {
  auto self = std::make_shared<QPointer<ShellWindow>>();
  auto* window =
      new ShellWindow(label, profile_, [this, self](const QString& id, const QString& command, const QString& args) {
        invoke(*self, id, command, args);
      });
  *self = window;
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &ShellWindow::closing, this, &Shell::forget_window);
  windows_[label] = window;
  bulk_->open_window(label);
  return window;
}

void Shell::forget_window(ShellWindow* window) {
  auto found = windows_.find(window->label());
  if (found != windows_.end() && found->second == window) {
    windows_.erase(found);
    bulk_->close_window(window->label());
    answers_.forget(window->label());
  }
}

ShellWindow* Shell::window(const std::string& label) const {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.data();
}

void Shell::create_main_window() {
  ShellWindow* main = create_window(kMainLabel);
  main->set_exact_title(QStringLiteral("Velto"));
  // The editor names its window itself (project name, unsaved marker); a portable game keeps the
  // title its build chose. Before a page sets a title the web view reports its URL: not a title.
  connect(main->view(), &QWebEngineView::titleChanged, main, [this, main](const QString& title) {
    if (portable_ || title.isEmpty() || title.startsWith(QStringLiteral("app:"))) return;
    main->set_exact_title(title);
  });
  main->setMinimumSize(kMainMinWidth, kMainMinHeight);
  main->resize(kMainWidth, kMainHeight);
}

Status Shell::setup(const std::vector<std::string>& arguments) {
  auto game = load_portable_game(env_.executable_path);
  if (!game) return fail(game.error());
  if (game.value().has_value()) {
    const nlohmann::json& record = *game.value();
    const PortableWindowShape shape = portable_window_shape(record);
    if (ShellWindow* main = window(kMainLabel)) shape_for_portable_game(*main, shape);
    fullscreen_ = shape.fullscreen;
    auto stored = state_->with([&](DesktopStateInner& inner) { inner.portable_game = record; });
    if (!stored) return fail(stored.error());
    portable_ = true;
    return ok_status();
  }
  if (auto path = open_project_argument(arguments)) {
    if (auto opened = open_project_from_system(*state_, emitter(), *path); !opened) return fail(opened.error());
  }
  return ok_status();
}

void Shell::show_main_window() {
  ShellWindow* main = window(kMainLabel);
  if (main == nullptr) return;
  main->load(QUrl(QString::fromLatin1(kEditorPage)));
  if (fullscreen_) {
    main->show_full_screen_exact();
  } else {
    main->show_exact();
  }
}

void Shell::open_from_launch(const LaunchRequest& request) {
  if (auto path = open_project_argument(request.arguments)) open_in_background(*path);
}

void Shell::open_from_url(const QUrl& url) {
  if (auto path = file_path_from_open_url(url)) open_in_background(*path);
}

void Shell::open_in_background(const std::filesystem::path& path) {
  // Reading a large project takes a while; the file thread does it, in turn with saves.
  files_.start([this, path, emit = emitter()] { (void)open_project_from_system(*state_, emit, path); });
}

void Shell::deliver_event(const std::string& target_label, const QString& event, const QString& payload) {
  for (const auto& [label, window] : windows_) {
    if (!window || !(target_label.empty() || target_label == label)) continue;
    if (!is_app_origin(window->page()->url())) continue;
    Q_EMIT window->host()->event(event, payload);
  }
}

void Shell::emit_preview_state(const char* state) {
  emitter()(kMainWindow, "velto:preview-state", nlohmann::json{{"state", state}});
}

Status Shell::show_preview(const PreviewWindowSize& size, const std::string& title) {
  const QSize inner = logical_size(size.width, size.height);
  if (ShellWindow* preview = window(kPreviewLabel)) {
    preview->resize(inner);
    preview->set_exact_title(QString::fromStdString(title));
    emitter()(kAllWindows, "velto:preview-reload", nullptr);
    preview->show_exact();
    preview->setWindowState(preview->windowState() & ~Qt::WindowMinimized);
    preview->raise();
    preview->activateWindow();
    return ok_status();
  }
  ShellWindow* preview = create_window(kPreviewLabel);
  preview->set_exact_title(QString::fromStdString(title));
  preview->setMinimumSize(static_cast<int>(kPreviewMinWidth), static_cast<int>(kPreviewMinHeight));
  preview->resize(inner);
  // Emitted once, whether the user or `close_game_preview` closed it.
  connect(preview, &QObject::destroyed, this, [this] { emit_preview_state("closed"); });
  preview->load(QUrl(QString::fromLatin1(kPreviewPage)));
  preview->show_exact();
  preview->raise();
  preview->activateWindow();
  return ok_status();
}

bool Shell::close_preview() {
  ShellWindow* preview = window(kPreviewLabel);
  if (preview == nullptr) return false;
  preview->close();
  return true;
}

}  // namespace velto::shell
