/*
 * Accepts local TCP calls one at a time on a single thread, reads each as a head and a body, and
 * hands it to the callback with the connection that must answer it. The token in the head is
 * looked up to find the window label, and the two maps behind that lookup are shared with other
 * threads under a mutex. An answer is written either from finished text or streamed while the JSON
 * is being made, and both ways close the socket.
 */
#include "shell/bulk_channel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "core/bulk_frames.h"
#include "core/bulk_reply.h"
#include "core/bulk_request.h"
#include "core/json_io.h"

namespace velto::shell {
namespace {

// A page that stops sending in the middle of a call must not hold the channel.
constexpr int kReceiveTimeoutSeconds = 30;

// A send may take only part of the bytes, so the view shrinks by what went out until it is empty.
// An interrupted call is repeated; any other failure gives false.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// Reads up to the blank line; `rest` gets the body bytes read past it.
bool read_head(int fd, std::string& head, std::string& rest) {
  char buffer[4096];
  // The limit is tested before each read, so a head may pass it by less than one buffer and still
  // be accepted if its blank line arrives in that read.
  while (head.size() <= kBulkHeadLimit) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    head.append(buffer, static_cast<size_t>(got));
    const size_t end = head.find("\r\n\r\n");
    if (end != std::string::npos) {
      // Copied before the resize below cuts these bytes off; the 4 skips the blank line's own
      // characters.
      rest = head.substr(end + 4);
      head.resize(end);
      return true;
    }
  }
  return false;
}

// `body` comes in holding what read_head took past the head. With length 10 and 4 bytes present,
// reading goes on at offset 4 for at most 6 more; more bytes than the declared length are refused.
bool read_body(int fd, std::string& body, size_t length) {
  const size_t already = body.size();
  if (already > length) return false;
  body.resize(length);
  size_t at = already;
  while (at < length) {
    const ssize_t got = ::recv(fd, body.data() + at, length - at, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += static_cast<size_t>(got);
  }
  return true;
}

// A stdio stream over the socket whose writes never raise SIGPIPE: a page that
// went away mid-answer must not end the process. Closing it leaves the socket open.
std::FILE* socket_stream(int fd) {
  // The cookie is the descriptor number itself, so nothing needs freeing, and no close function is
  // set.
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* bytes, size_t size) -> ssize_t {
    return send_all(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), std::string_view(bytes, size))
               ? static_cast<ssize_t>(size)
               : -1;
  };
  return ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", functions);
}

}  // namespace

BulkConnection::~BulkConnection() {
  if (fd_ >= 0) ::close(fd_);
}

void BulkConnection::answer(int status, std::string_view json) {
  if (fd_ < 0) return;
  if (send_all(fd_, bulk_response_head(status, json.size()))) (void)send_all(fd_, json);
  ::close(fd_);
  fd_ = -1;
}

void BulkConnection::answer_value(nlohmann::json shell, const std::shared_ptr<const nlohmann::json>& assets,
                                  const SentAssets& request_assets, std::optional<uint64_t> answer) {
  if (fd_ < 0) return;
  // The text's size is unknown at this point, so no length is passed, unlike in answer().
  if (send_all(fd_, bulk_response_head(200, std::nullopt, answer, framed_))) {
    if (std::FILE* out = socket_stream(fd_)) {
      std::setvbuf(out, nullptr, _IOFBF, size_t{1} << 20);
      if (framed_) {
        write_framed_answer(out, shell, assets ? *assets : nlohmann::json(), request_assets);
      } else {
        // The JSON form (for callers other than the page) carries a copy of the assets.
        if (nlohmann::json* carried = assets ? carried_assets(shell) : nullptr) *carried = *assets;
        refer_to_request_assets(request_assets, shell);
        write_compact_text(out, shell);
      }
      // Flushes what is still buffered, so it has to come before the socket is closed.
      std::fclose(out);
    }
  }
  ::close(fd_);
  fd_ = -1;
}

BulkChannel::BulkChannel(Call call) : call_(std::move(call)) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return;
  }
  // Set only once every step has succeeded, which keeps running() false after a failure; the
  // thread starts last because it reads this member.
  listen_fd_ = fd;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

BulkChannel::~BulkChannel() {
  stop();
}

void BulkChannel::stop() {
  // Only the first call does the work, so the destructor may follow an explicit stop.
  if (stopping_.exchange(true)) return;
  if (listen_fd_ >= 0) ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
  if (const int reading = reading_fd_.load(); reading >= 0) ::shutdown(reading, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  // Closed after the join, so the thread cannot accept on a number the system has reused.
  if (listen_fd_ >= 0) ::close(listen_fd_);
  listen_fd_ = -1;
}

void BulkChannel::open_window(const std::string& label) {
  std::lock_guard<std::mutex> guard(mutex_);
  // Without this the window's former token would still lead to its label.
  if (auto old = token_of_label_.find(label); old != token_of_label_.end()) label_of_token_.erase(old->second);
  const std::string token = new_bulk_token();
  token_of_label_[label] = token;
  label_of_token_[token] = label;
}

void BulkChannel::close_window(const std::string& label) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (auto old = token_of_label_.find(label); old != token_of_label_.end()) {
    label_of_token_.erase(old->second);
    token_of_label_.erase(old);
  }
}

std::string BulkChannel::endpoint(const std::string& label) const {
  if (!running()) return {};
  std::lock_guard<std::mutex> guard(mutex_);
  auto found = token_of_label_.find(label);
  if (found == token_of_label_.end()) return {};
  return "http://127.0.0.1:" + std::to_string(port_) + "/invoke/" + found->second + "/";
}

void BulkChannel::serve() {
  while (!stopping_.load()) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // the socket was shut down
    }
    reading_fd_.store(fd);
    take(fd);
    reading_fd_.store(-1);
  }
}

void BulkChannel::take(int fd) {
  // Owns the descriptor from here on: an early return closes it through the destructor.
  auto connection = std::make_shared<BulkConnection>(fd);
  timeval timeout{kReceiveTimeoutSeconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  const auto refuse = [&](int status, const std::string& message) {
    connection->answer(status, to_compact_text(nlohmann::json(message)));
  };
  std::string head;
  std::string body;
  if (!read_head(fd, head, body)) return refuse(400, "incomplete request");
  auto request = parse_bulk_request(head);
  // The status depends on the exact error text, so rewording it in the parser would turn 413 into
  // 400.
  if (!request) return refuse(request.error() == "arguments too large" ? 413 : 400, request.error());
  std::string label;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = label_of_token_.find(request->token);
    if (found != label_of_token_.end()) label = found->second;
  }
  // Checked before the body is read, so a call with an unknown token costs no memory for its
  // arguments.
  if (label.empty()) return refuse(403, "unknown window");
  connection->set_framed(request->framed);
  if (!read_body(fd, body, request->content_length)) return refuse(400, "incomplete arguments");
  // The callback may keep the connection and answer later from another thread; the next call is
  // accepted once it returns.
  call_(std::move(connection), label, request->command, std::move(body));
}

}  // namespace velto::shell
