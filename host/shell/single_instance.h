// One editor per user data folder: a second launch connects to the running
// editor's local socket, hands over its argument list and working directory,
// and ends. Portable games do not take part.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <filesystem>
#include <functional>

#include "shell/handoff_message.h"

namespace velto::shell {

// Derived from the data folder, so separate data folders (tests, other
// users) never reach each other's editor.
QString single_instance_name(const std::filesystem::path& app_data_dir);

// True when a running editor accepted `request`.
bool hand_over_to_running_editor(const QString& name, const LaunchRequest& request);

class SingleInstanceServer : public QObject {
  Q_OBJECT
 public:
  using LaunchHandler = std::function<void(const LaunchRequest&)>;

  SingleInstanceServer(QString name, LaunchHandler on_launch, QObject* parent = nullptr);

  // Starts listening; the error text when the socket cannot be opened.
  QString listen();

 private:
  void accept_connection();

  QString name_;
  LaunchHandler on_launch_;
  QLocalServer* server_;
};

}  // namespace velto::shell
