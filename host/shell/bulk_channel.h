// The loopback side channel for large command arguments and results (see
// core/bulk_request.h): a listening socket on 127.0.0.1 served by one thread,
// and one secret token per window. Calls arrive as UTF-8 bytes and leave as
// UTF-8 bytes; the GUI thread never touches them.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "core/bulk_reply.h"

namespace velto::shell {

// One accepted call; answering closes it. Safe to answer from any thread.
class BulkConnection {
 public:
  explicit BulkConnection(int fd) : fd_(fd) {}
  ~BulkConnection();
  BulkConnection(const BulkConnection&) = delete;
  BulkConnection& operator=(const BulkConnection&) = delete;

  // Writes the answer (JSON text) and closes the connection.
  void answer(int status, std::string_view json);
  // Writes a successful result while the fast writer makes its text, so the
  // page receives the first bytes of a large document at once: `shell` is the
  // result with its carried assets emptied, `assets` those assets (null for
  // none), each sent as its reference to `request_assets` where it has one.
  // `answer` numbers the remembered assets of this answer, for the page.
  void answer_value(nlohmann::json shell, const std::shared_ptr<const nlohmann::json>& assets,
                    const SentAssets& request_assets, std::optional<uint64_t> answer);
  // Learns whether the call is framed (and wants its answer framed) once its head is read.
  void set_framed(bool framed) { framed_ = framed; }
  bool framed() const { return framed_; }

 private:
  int fd_;
  bool framed_ = false;
};

class BulkChannel {
 public:
  // `call(connection, window_label, command, arguments_json)` runs on the channel's thread.
  using Call =
      std::function<void(std::shared_ptr<BulkConnection>, const std::string&, const std::string&, std::string&&)>;

  explicit BulkChannel(Call call);
  ~BulkChannel();
  BulkChannel(const BulkChannel&) = delete;
  BulkChannel& operator=(const BulkChannel&) = delete;

  // False when no loopback socket could be opened; pages then use the web channel alone.
  bool running() const { return listen_fd_ >= 0; }

  // A new token for the window (replacing an older one of the same label) and its forgetting.
  void open_window(const std::string& label);
  void close_window(const std::string& label);
  // "http://127.0.0.1:PORT/invoke/TOKEN/" for the window, or empty.
  std::string endpoint(const std::string& label) const;

  void stop();

 private:
  void serve();
  void take(int fd);

  Call call_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> reading_fd_{-1};  // the call being read, so that stopping need not wait for it
  mutable std::mutex mutex_;
  std::map<std::string, std::string> token_of_label_;
  std::map<std::string, std::string> label_of_token_;
  std::thread thread_;
};

}  // namespace velto::shell
