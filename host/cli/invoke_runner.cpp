/*
 * Parses JSON requests, runs them through the command registry and writes the outcome as lines of
 * JSON. run_one and run_batch_line both go through call, which turns exceptions into error
 * results; run_batch splits its text into lines and prints the replies in order. Events may come
 * from other threads while a command runs, so results and events share one LineWriter and its
 * mutex. They are printed only for commands called after run_batch has switched print_events_ on.
 */
#include "cli/invoke_runner.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/file_io.h"
#include "core/json_io.h"

namespace velto::cli {

using nlohmann::json;

namespace {

// Linux can fault the whole mapping in at once; elsewhere pages come in as read.
#if defined(MAP_POPULATE)
constexpr int kPopulateFlag = MAP_POPULATE;
#else
constexpr int kPopulateFlag = 0;
#endif

}  // namespace

// With a limit of 60000, -5 becomes 0 and 90000 becomes 60000.
std::chrono::duration<double, std::milli> batch_sleep_duration(double milliseconds) {
  // Far-off values would overflow the clock's arithmetic and not wait at all.
  return std::chrono::duration<double, std::milli>(std::clamp(milliseconds, 0.0, kMaxBatchSleepMilliseconds));
}

// The lock covers the value, its line feed and the flush together, so another thread's line cannot
// land between them. Flushing each line lets a reader on a pipe see it at once.
void LineWriter::json_line(const nlohmann::json& value) {
  std::lock_guard<std::mutex> guard(mutex_);
  write_compact_text(out_, value);
  std::fputc('\n', out_);
  std::fflush(out_);
}

void LineWriter::line(std::string_view text) {
  std::lock_guard<std::mutex> guard(mutex_);
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

InvokeRunner::InvokeRunner(HostEnvironment env, std::FILE* out, std::FILE* err,
                           const std::function<void(CommandRegistry&)>& add_commands)
    : env_(std::move(env)),
      state_(std::make_shared<DesktopState>()),
      writer_(std::make_shared<LineWriter>(out)),
      err_(err) {
  register_project_commands(registry_);
  register_build_commands(registry_);
  // An empty function tests false, which is how the default argument adds nothing.
  if (add_commands) add_commands(registry_);
}

InvokeRunner::~InvokeRunner() {
  // A watcher started by a batch must not outlive the state it reads: stop it
  // and give it one polling period (150 ms) and a margin to notice.
  auto stopped = state_->with([](DesktopStateInner& inner) {
    if (!inner.mcp_watcher) return false;
    inner.mcp_watcher->stop = true;
    return true;
  });
  // The wait happens only when a watcher was found, so other runs end without the delay, and only
  // after with() has returned.
  if (stopped.ok() && *stopped) std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

Result<json> InvokeRunner::call(const std::string& command, json args) {
  // The emitter keeps the writer alive on its own: a background thread may
  // emit after this call returns.
  std::weak_ptr<LineWriter> weak_writer = writer_;
  // Copied, so that an emitter held by a background thread does not read this runner's member
  // later.
  const bool print = print_events_;
  EventEmitter emit = [weak_writer, print](const std::string&, const std::string& event, const json& payload) {
    if (!print) return;
    // The emitter holds the writer weakly. While the runner lives, lock() keeps the writer for the
    // length of this line; once it is gone the event is dropped.
    if (auto writer = weak_writer.lock()) {
      writer->line(to_compact_text(json{{"event", event}, {"payload", payload}}));
    }
  };
  CommandContext ctx{*state_, env_, std::move(emit), kMainWindow};
  // An exception thrown by a command becomes an ordinary error result, so one failing command does
  // not end a batch.
  try {
    return registry_.invoke(command, std::move(args), ctx);
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

// The text is taken by value so that it can be freed between parsing and running; view() must not
// be used after that release.
int InvokeRunner::run_one(const std::string& command, ArgumentText args_text) {
  auto args = parse_json_text(args_text.view());
  args_text.release();  // the command may reuse this memory
  if (!args) {
    std::fprintf(err_, "invalid arguments for command %s: %s\n", command.c_str(), args.error().c_str());
    return 1;
  }
  auto result = call(command, std::move(args).value());
  if (!result) {
    std::fprintf(err_, "%s\n", result.error().c_str());
    return 1;
  }
  writer_->json_line(*result);
  return 0;
}

// Bad input turns into a reply with "ok" false instead of stopping the batch, so the lines after
// it still run.
std::optional<json> InvokeRunner::run_batch_line(std::string_view line) {
  auto parsed = parse_json_text(line);
  if (!parsed) return json{{"ok", false}, {"error", parsed.error()}};
  json& request = *parsed;
  // A line that has both keys is run as a command and its "sleep" is ignored.
  if (request.is_object() && request.contains("sleep") && !request.contains("command")) {
    const json& ms = request.at("sleep");
    if (!ms.is_number() || ms.get<double>() < 0) {
      return json{{"ok", false}, {"error", "sleep needs a non-negative number of milliseconds"}};
    }
    std::this_thread::sleep_for(batch_sleep_duration(ms.get<double>()));
    return std::nullopt;
  }
  if (!request.is_object() || !request.contains("command") || !request.at("command").is_string()) {
    return json{{"ok", false}, {"error", "a batch line needs a text \"command\" or a \"sleep\""}};
  }
  // Missing args become an empty object, while a given null is passed on as null. Moving them out
  // leaves "command" in the request intact for the call below.
  json args = request.contains("args") ? std::move(request.at("args")) : json::object();
  auto result = call(request.at("command").get<std::string>(), std::move(args));
  if (!result) return json{{"ok", false}, {"error", result.error()}};
  return json{{"ok", true}, {"value", std::move(result).value()}};
}

void InvokeRunner::run_batch(std::string_view lines) {
  print_events_ = true;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(at, end - at);
    // Steps over the line feed. For a last line without one, end is the text's size, so this goes
    // one past it and ends the loop.
    at = end + 1;
    // Accepts files with CRLF line ends. Lines that are then empty or blank get no reply, so
    // replies can be fewer than lines.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (auto reply = run_batch_line(line)) writer_->json_line(*reply);
  }
}

// The source gives up its mapping here; otherwise both destructors would unmap the same range.
ArgumentText::ArgumentText(ArgumentText&& other) noexcept
    : text_(std::move(other.text_)), mapped_(other.mapped_), mapped_size_(other.mapped_size_) {
  other.mapped_ = nullptr;
  other.mapped_size_ = 0;
}

// May be called again, as the destructor does after run_one, because the fields are reset.
// Swapping with a temporary gives the string's memory back, where clear() would keep its capacity.
void ArgumentText::release() {
  if (mapped_) ::munmap(mapped_, mapped_size_);
  mapped_ = nullptr;
  mapped_size_ = 0;
  std::string().swap(text_);
}

ArgumentText ArgumentText::from_stdin() {
  ArgumentText result;
  struct stat info {};
  // Pipes and terminals are not regular files and take the reading loop below. So do files of size
  // 0, since mmap refuses an empty length.
  if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    const off_t offset = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    // The mapping begins at the start of the file, so it matches stdin only if nothing has been
    // consumed yet. A failed mapping also falls through to reading.
    if (offset == 0) {
      void* mapped =
          ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | kPopulateFlag, STDIN_FILENO, 0);
      if (mapped != MAP_FAILED) {
        result.mapped_ = static_cast<char*>(mapped);
        result.mapped_size_ = static_cast<size_t>(info.st_size);
        return result;
      }
    }
  }
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) result.text_.append(buffer, got);
  return result;
}

}  // namespace velto::cli
