/*
 * Carries events from the emitting thread to one deliver function on the GUI object's thread. The
 * hub and its emitters share a Channel; send() makes the JSON text on the caller's thread, then
 * delivers directly or queues the call. close() clears the Channel, which turns later sends into
 * no-ops.
 */
#include "shell/event_hub.h"

#include <QMetaObject>
#include <QThread>

#include "core/json_io.h"

namespace velto::shell {

QString json_text(const nlohmann::json& value) {
  return QString::fromUtf8(to_compact_text(value));
}

EventHub::EventHub(QObject* gui, Deliver deliver) : channel_(std::make_shared<Channel>()) {
  channel_->gui = gui;
  channel_->deliver = std::move(deliver);
}

EventHub::~EventHub() {
  close();
}

void EventHub::close() {
  std::lock_guard<std::mutex> guard(channel_->mutex);
  channel_->gui = nullptr;
  channel_->deliver = nullptr;
}

EventEmitter EventHub::emitter() const {
  // The emitter captures the Channel and not the hub, so it may outlive the hub.
  std::shared_ptr<Channel> channel = channel_;
  return [channel](const std::string& target_label, const std::string& event, const nlohmann::json& payload) {
    send(channel, target_label, event, payload);
  };
}

void EventHub::send(const std::shared_ptr<Channel>& channel, const std::string& target_label, const std::string& event,
                    const nlohmann::json& payload) {
  const QString name = QString::fromStdString(event);
  const QString text = json_text(payload);
  std::unique_lock<std::mutex> lock(channel->mutex);
  if (channel->gui == nullptr) return;
  if (QThread::currentThread() == channel->gui->thread()) {
    Deliver deliver = channel->deliver;
    // The copy is called unlocked, because a deliver that emits or closes would lock the same
    // non-recursive mutex again.
    lock.unlock();
    deliver(target_label, name, text);
    return;
  }
  // Posting is thread-safe; the lock keeps `gui` alive until the event is queued.
  QMetaObject::invokeMethod(
      channel->gui,
      [channel, target_label, name, text] {
        std::unique_lock<std::mutex> inner(channel->mutex);
        // Checked again because close() may have run between queuing and this call.
        if (channel->gui == nullptr) return;
        Deliver deliver = channel->deliver;
        inner.unlock();
        deliver(target_label, name, text);
      },
      Qt::QueuedConnection);
}

}  // namespace velto::shell
