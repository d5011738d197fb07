// Start-up of the desktop application, in this order: the portable-game
// check, the single-instance hand-off (editor only), the command handler and
// windows, the set-up step, then the event loop.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/platform_dirs.h"
#include "core/portable_game.h"
#include "shell/app_scheme.h"
#include "shell/dark_theme.h"
#include "shell/executable_path.h"
#include "shell/quit_on_signal.h"
#include "shell/shell.h"
#include "shell/shell_app.h"
#include "shell/single_instance.h"

// The embedded front end lives in a static library; naming its initialiser
// makes the linker keep it.
static void init_front_end_resources() {
  Q_INIT_RESOURCE(velto_web);
  Q_INIT_RESOURCE(icons);
}

namespace velto::shell {
namespace {

// The operating system's open-document requests (a double-click on a
// project file, a drop on the application icon).
class FileOpenFilter : public QObject {
 public:
  explicit FileOpenFilter(Shell& shell) : QObject(&shell), shell_(shell) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FileOpen) {
      shell_.open_from_url(static_cast<QFileOpenEvent*>(event)->url());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Shell& shell_;
};

void prepare_web_engine_environment() {
  // Chromium's sandbox refuses to run as root; everyone else keeps it.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

// Qt would abort with a terse platform-plugin message; say what is missing instead.
bool display_available() {
#if defined(__APPLE__) || defined(_WIN32)
  return true;
#else
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#endif
}

}  // namespace

int run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const std::filesystem::path executable = running_executable_path(argc > 0 ? argv[0] : nullptr);
  const bool portable = portable_game_directory(executable).has_value();

  if (!display_available()) {
    std::fputs("Velto is a desktop program and needs a display (DISPLAY or WAYLAND_DISPLAY is not set).\n", stderr);
    return 1;
  }
  prepare_web_engine_environment();
  register_app_scheme();
  QCoreApplication::setOrganizationName(QString());
  QCoreApplication::setApplicationName(QStringLiteral("dev.velto.editor"));
  QCoreApplication::setApplicationVersion(QStringLiteral("0.5.0"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Velto"));
  // Task switchers match windows to the installed desktop entry by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral("dev.velto.editor"));
  QApplication app(argc, argv);
  init_front_end_resources();
  apply_dark_theme(app);
  quit_on_termination_signals(app);

  const HostEnvironment env{default_app_data_dir(), default_cache_dir(), resource_folder_for(executable), executable,
                            host_platform()};

  std::unique_ptr<SingleInstanceServer> single_instance;
  Shell* shell_for_launches = nullptr;
  if (!portable) {
    const QString name = single_instance_name(env.app_data_dir);
    const LaunchRequest request{arguments, QDir::currentPath().toStdString()};
    if (hand_over_to_running_editor(name, request)) return 0;
    single_instance = std::make_unique<SingleInstanceServer>(name, [&shell_for_launches](const LaunchRequest& launch) {
      if (shell_for_launches != nullptr) shell_for_launches->open_from_launch(launch);
    });
    if (const QString problem = single_instance->listen(); !problem.isEmpty()) {
      std::fprintf(stderr, "Velto: second launches will start their own editor (%s)\n", problem.toUtf8().constData());
    }
  }

  int status = 0;
  {
    Shell shell(env);
    shell.create_main_window();
    if (Status ready = shell.setup(arguments); !ready) {
      std::fprintf(stderr, "error while building Velto: %s\n", ready.error().c_str());
      return 1;
    }
    shell_for_launches = &shell;
    // Only the editor takes project files from the system; a portable game
    // plays its own project and nothing else.
    if (!shell.portable()) app.installEventFilter(new FileOpenFilter(shell));
    shell.show_main_window();
    status = QApplication::exec();
    // The last window is gone: a second launch must start its own editor
    // rather than hand over to this one, which is leaving.
    shell_for_launches = nullptr;
    single_instance.reset();
    shell.shutdown();
  }
  return status;
}

}  // namespace velto::shell
