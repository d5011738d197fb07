// The running desktop application: the shared state, the command table, the
// windows by label, the bridge dispatch and the events to the pages.
#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bulk_reply.h"
#include "core/commands.h"
#include "core/desktop_state.h"
#include "core/preview_window.h"
#include "shell/event_hub.h"
#include "shell/handoff_message.h"

class QWebEngineProfile;

namespace velto::shell {

class AppSchemeHandler;
class BulkChannel;
class BulkConnection;
class ShellWindow;

inline constexpr const char* kEditorPage = "app://localhost/index.html";
inline constexpr const char* kPreviewPage = "app://localhost/index.html?velto-preview=1";

class Shell : public QObject {
  Q_OBJECT
 public:
  explicit Shell(HostEnvironment env);
  ~Shell() override;

  // Start-up: the main window exists (not yet shown) once this returns.
  void create_main_window();
  // The set-up step: a portable game shapes the main window; the editor opens
  // a project named on the command line. Fails with the message to report.
  Status setup(const std::vector<std::string>& arguments);
  void show_main_window();
  // True once the set-up step found a portable game: the process is that game.
  bool portable() const { return portable_; }

  // Projects handed over by a second launch or an open-document request;
  // errors are dropped, the page simply receives nothing.
  void open_from_launch(const LaunchRequest& request);
  void open_from_url(const QUrl& url);

  // Stops background work before the windows and the profile go away.
  void shutdown();

  // Window operations for commands (GUI thread only, except `run_on_gui`).
  ShellWindow* window(const std::string& label) const;
  Status show_preview(const PreviewWindowSize& size, const std::string& title);
  bool close_preview();  // false when no preview window exists
  Status run_on_gui(std::function<Status()> work);
  void emit_preview_state(const char* state);

  DesktopState& state() { return *state_; }
  EventEmitter emitter() const { return hub_->emitter(); }

 private:
  ShellWindow* create_window(const std::string& label);
  // Reads a handed-over project on the file thread, then tells the pages.
  void open_in_background(const std::filesystem::path& path);
  void forget_window(ShellWindow* window);
  void deliver_event(const std::string& target_label, const QString& event, const QString& payload);

  // Bridge dispatch (command_dispatch.cpp).
  void invoke(QPointer<ShellWindow> caller, const QString& id, const QString& command, const QString& args_json);
  void run_on_task(QPointer<ShellWindow> caller, const QString& id, const CommandSpec* entry, const QString& args_json);
  // A call over the loopback channel (on its thread); answered from the worker that runs it.
  void invoke_bulk(std::shared_ptr<BulkConnection> connection, const std::string& label, const std::string& name,
                   std::string&& args_text);
  Result<nlohmann::json> run_declared(const CommandSpec& entry, std::string_view args_text, const std::string& label,
                                      const EventEmitter& emit);
  Result<nlohmann::json> run_parsed(const CommandSpec& entry, nlohmann::json args, const std::string& label,
                                    const EventEmitter& emit);
  // A loopback call: its references to the window's last answer resolved, and its answer's
  // unchanged assets sent as references to the call's own.
  void run_bulk(BulkConnection& connection, const CommandSpec& entry, std::string_view args_text,
                const std::string& label, const EventEmitter& emit);
  QThreadPool& pool_for(const CommandSpec& entry);
  void answer(const QPointer<ShellWindow>& caller, const QString& id, const Result<nlohmann::json>& result);

  // "shell:" facilities (shell_facilities.cpp). Dialogs answer when closed.
  void run_facility(QPointer<ShellWindow> caller, const QString& id, const std::string& name,
                    const nlohmann::json& args);
  Result<nlohmann::json> set_menu(const nlohmann::json& args);
  void show_file_dialog(QPointer<ShellWindow> caller, const QString& id, const nlohmann::json& args, bool save);

  void register_window_commands();

  std::shared_ptr<DesktopState> state_;
  HostEnvironment env_;
  CommandRegistry registry_;
  std::unique_ptr<EventHub> hub_;
  std::unique_ptr<BulkChannel> bulk_;
  AnswerMemories answers_;
  QThreadPool tasks_;
  QThreadPool files_;  // one thread: file commands in order, off the GUI thread
  std::atomic<bool> closing_{false};
  bool portable_ = false;
  bool fullscreen_ = false;  // a portable game asked for the whole screen
  QWebEngineProfile* profile_ = nullptr;
  AppSchemeHandler* scheme_handler_ = nullptr;
  std::map<std::string, QPointer<ShellWindow>> windows_;
};

}  // namespace velto::shell
