// Host events from any thread to the pages. Commands, the preview window and
// the MCP watcher thread all emit through one EventEmitter; events raised off
// the GUI thread are posted to it, and after `close()` every event is dropped,
// so an emitter kept by a background thread stays safe after the windows are gone.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/commands.h"

namespace velto::shell {

class EventHub {
 public:
  // `deliver(target_label, event, payload_json)` runs on `gui`'s thread.
  using Deliver = std::function<void(const std::string&, const QString&, const QString&)>;

  EventHub(QObject* gui, Deliver deliver);
  ~EventHub();

  EventEmitter emitter() const;
  void close();

 private:
  struct Channel {
    std::mutex mutex;
    QObject* gui = nullptr;
    Deliver deliver;
  };
  static void send(const std::shared_ptr<Channel>& channel, const std::string& target_label, const std::string& event,
                   const nlohmann::json& payload);

  std::shared_ptr<Channel> channel_;
};

// The JSON text of a value for the bridge; invalid UTF-8 becomes U+FFFD.
QString json_text(const nlohmann::json& value);

}  // namespace velto::shell
