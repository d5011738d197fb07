// The engine of `velto invoke`: one command table, one DesktopState and one
// guarded stdout for every result and event line.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/commands.h"

namespace velto::cli {

// The longest wait a batch's {"sleep": MS} line asks for: a minute.
inline constexpr double kMaxBatchSleepMilliseconds = 60'000;

// The wait of a {"sleep": MS} line, clamped to 0 .. kMaxBatchSleepMilliseconds.
std::chrono::duration<double, std::milli> batch_sleep_duration(double milliseconds);

// Every line on stdout goes through here, so that events from other threads
// (file watchers, builds) never interleave with results.
class LineWriter {
 public:
  explicit LineWriter(std::FILE* out) : out_(out) {}
  void line(std::string_view text);
  void json_line(const nlohmann::json& value);

 private:
  std::mutex mutex_;
  std::FILE* out_;
};

// The text of one command's arguments: given on the command line, or read
// from stdin. A regular file on stdin is mapped rather than copied, which
// spares tens of megabytes of fresh memory for large documents.
class ArgumentText {
 public:
  explicit ArgumentText(std::string text) : text_(std::move(text)) {}
  static ArgumentText from_stdin();
  ~ArgumentText() { release(); }
  ArgumentText(ArgumentText&& other) noexcept;
  ArgumentText(const ArgumentText&) = delete;
  ArgumentText& operator=(const ArgumentText&) = delete;
  ArgumentText& operator=(ArgumentText&&) = delete;

  std::string_view view() const { return mapped_ ? std::string_view(mapped_, mapped_size_) : text_; }
  // Frees the text (the parsed value no longer needs it).
  void release();

 private:
  ArgumentText() = default;
  std::string text_;
  char* mapped_ = nullptr;
  size_t mapped_size_ = 0;
};

class InvokeRunner {
 public:
  // `add_commands` (optional) extends the table, for tools and tests that
  // drive the runner with commands of their own.
  explicit InvokeRunner(HostEnvironment env, std::FILE* out = stdout, std::FILE* err = stderr,
                        const std::function<void(CommandRegistry&)>& add_commands = {});
  ~InvokeRunner();
  InvokeRunner(const InvokeRunner&) = delete;
  InvokeRunner& operator=(const InvokeRunner&) = delete;

  // Runs one command: the result on stdout and 0, or the error text on stderr and 1.
  int run_one(const std::string& command, ArgumentText args_text);

  // Runs JSON lines in order: {"command": NAME, "args": {...}} prints
  // {"ok": true, "value": ...} or {"ok": false, "error": "..."}; {"sleep": MS}
  // waits. Events print as {"event": NAME, "payload": ...} meanwhile.
  void run_batch(std::string_view lines);

  // The reply line of one batch line (without the line feed); none for a sleep.
  std::optional<nlohmann::json> run_batch_line(std::string_view line);

 private:
  Result<nlohmann::json> call(const std::string& command, nlohmann::json args);

  HostEnvironment env_;
  CommandRegistry registry_;
  // Shared with the emitter, which background threads may still hold.
  std::shared_ptr<DesktopState> state_;
  std::shared_ptr<LineWriter> writer_;
  std::FILE* err_;
  bool print_events_ = false;
};

}  // namespace velto::cli
