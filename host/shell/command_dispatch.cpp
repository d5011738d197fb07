// The bridge: every `invoke` from a page is checked (origin, window
// permission, argument JSON) and then run on the GUI thread or, for the
// commands marked so, on the task pool. Every call gets exactly one reply.
#include <QThread>
#include <chrono>
#include <exception>
#include <future>

#include "core/bulk_frames.h"
#include "core/bulk_reply.h"
#include "core/json_io.h"
#include "shell/app_scheme.h"
#include "shell/bulk_channel.h"
#include "shell/shell_app.h"
#include "shell/shell_page.h"
#include "shell/shell_window.h"
#include "shell/window_permissions.h"

namespace velto::shell {
namespace {

// Handlers return their failures; anything thrown is still answered, never
// let loose inside Qt's event loop.
template <class Fn>
Result<nlohmann::json> guarded(Fn&& fn) {
  try {
    return fn();
  } catch (const std::exception& error) {
    return fail(error.what());
  } catch (...) {
    return fail("unexpected internal error");
  }
}

}  // namespace

// Argument text to result: parse, check against the declared arguments, run.
// Called on the worker that runs the command, so large documents are parsed
// off the GUI thread.
Result<nlohmann::json> Shell::run_declared(const CommandSpec& entry, std::string_view args_text,
                                           const std::string& label, const EventEmitter& emit) {
  nlohmann::json args = nullptr;
  if (args_text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    auto parsed = parse_json_text(args_text);
    if (!parsed) return fail("invalid arguments for command `" + entry.name + "`: " + parsed.error());
    args = std::move(parsed.value());
  }
  return run_parsed(entry, std::move(args), label, emit);
}

Result<nlohmann::json> Shell::run_parsed(const CommandSpec& entry, nlohmann::json args, const std::string& label,
                                         const EventEmitter& emit) {
  if (auto problem = check_arguments(entry, args); !problem.empty()) return fail(problem);
  if (args.is_null()) args = nlohmann::json::object();
  CommandContext context{*state_, env_, emit, label};
  return guarded([&] { return entry.handler(std::move(args), context); });
}

void Shell::run_bulk(BulkConnection& connection, const CommandSpec& entry, std::string_view args_text,
                     const std::string& label, const EventEmitter& emit) {
  const auto refuse = [&](int status, const std::string& message) {
    connection.answer(status, to_compact_text(nlohmann::json(message)));
  };
  nlohmann::json args = nullptr;
  if (connection.framed() || args_text.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    auto parsed = connection.framed() ? parse_framed_call(args_text) : parse_json_text(args_text);
    if (!parsed) return refuse(422, "invalid arguments for command `" + entry.name + "`: " + parsed.error());
    args = std::move(parsed.value());
  }
  // The page keeps what it sent and what it was last given: unchanged assets travel as references.
  SentAssets request_assets;
  if (nlohmann::json* carried = carried_assets(args)) {
    if (auto resolved = answers_.resolve(label, *carried, &request_assets); !resolved)
      return refuse(kStaleAnswerStatus, resolved.error());
  }
  Result<nlohmann::json> result = run_parsed(entry, std::move(args), label, emit);
  if (!result.ok()) return refuse(422, result.error());
  // The answer's assets are remembered for the window's next call and written from the same copy.
  nlohmann::json shell = std::move(result.value());
  std::shared_ptr<const nlohmann::json> assets;
  std::optional<uint64_t> number;
  if (nlohmann::json* answered = carried_assets(shell)) {
    assets = std::make_shared<const nlohmann::json>(std::move(*answered));
    *answered = nlohmann::json::array();
    number = answers_.remember(label, assets);
  }
  connection.answer_value(std::move(shell), assets, request_assets, number);
}

void Shell::invoke(QPointer<ShellWindow> caller, const QString& id, const QString& command, const QString& args_json) {
  if (!caller) return;
  const std::string name = command.toStdString();
  const std::string label = caller->label();
  if (!is_app_origin(caller->page()->url())) {
    answer(caller, id, fail("Velto commands are only available to Velto's own pages"));
    return;
  }
  if (!command_allowed(label, name)) {
    answer(caller, id, fail(command_refusal(label, name)));
    return;
  }
  const CommandSpec* entry = registry_.find(name);
  if (entry != nullptr && entry->runs_on != RunsOn::Main) {
    run_on_task(caller, id, entry, args_json);
    return;
  }
  nlohmann::json args = nullptr;
  if (!args_json.trimmed().isEmpty()) {
    auto parsed = parse_json_text(args_json.toStdString());
    if (!parsed) {
      answer(caller, id, fail("invalid arguments for command `" + name + "`: " + parsed.error()));
      return;
    }
    args = std::move(parsed.value());
  }
  if (name.rfind("shell:", 0) == 0) {
    run_facility(caller, id, name, args);
    return;
  }
  CommandContext context{*state_, env_, emitter(), label};
  answer(caller, id, guarded([&] { return registry_.invoke(name, args, context); }));
}

QThreadPool& Shell::pool_for(const CommandSpec& entry) {
  // File commands share one worker, so they run one at a time in the order sent.
  return entry.runs_on == RunsOn::Files ? files_ : tasks_;
}

void Shell::run_on_task(QPointer<ShellWindow> caller, const QString& id, const CommandSpec* entry,
                        const QString& args_json) {
  const std::string label = caller->label();
  pool_for(*entry).start([this, caller, id, entry, label, args_json, emit = emitter()] {
    const Result<nlohmann::json> result = run_declared(*entry, args_json.toStdString(), label, emit);
    // The reply text is made here too: only the finished string goes to the GUI thread.
    const bool ok = result.ok();
    const QString text = ok ? json_text(result.value()) : json_text(nlohmann::json(result.error()));
    QMetaObject::invokeMethod(
        this,
        [caller, id, ok, text] {
          if (caller) Q_EMIT caller->host()->reply(id, ok, text);
        },
        Qt::QueuedConnection);
  });
}

void Shell::invoke_bulk(std::shared_ptr<BulkConnection> connection, const std::string& label, const std::string& name,
                        std::string&& args_text) {
  const auto refuse = [&](int status, const std::string& message) {
    connection->answer(status, to_compact_text(nlohmann::json(message)));
  };
  if (closing_) return refuse(422, "Velto is closing");
  if (!command_allowed(label, name)) return refuse(403, command_refusal(label, name));
  const CommandSpec* entry = registry_.find(name);
  if (entry == nullptr) return refuse(422, "command " + name + " not found");
  // Window operations and the GUI thread's own commands keep to the web channel.
  if (entry->runs_on == RunsOn::Main) return refuse(422, "command `" + name + "` is called through the web channel");
  pool_for(*entry).start([this, connection, entry, label, args = std::move(args_text), emit = emitter()] {
    run_bulk(*connection, *entry, args, label, emit);
  });
}

void Shell::answer(const QPointer<ShellWindow>& caller, const QString& id, const Result<nlohmann::json>& result) {
  if (!caller) return;
  if (result.ok()) {
    Q_EMIT caller->host()->reply(id, true, json_text(result.value()));
  } else {
    Q_EMIT caller->host()->reply(id, false, json_text(nlohmann::json(result.error())));
  }
}

Status Shell::run_on_gui(std::function<Status()> work) {
  if (closing_) return fail("Velto is closing");
  if (QThread::currentThread() == thread()) return work();
  auto promise = std::make_shared<std::promise<Status>>();
  std::future<Status> outcome = promise->get_future();
  QMetaObject::invokeMethod(
      this,
      [promise, work = std::move(work)] {
        try {
          promise->set_value(work());
        } catch (const std::exception& error) {
          promise->set_value(fail(error.what()));
        }
      },
      Qt::QueuedConnection);
  // Polling lets a task give up when the application closes before the GUI
  // thread gets to the work, instead of waiting on a loop that has ended.
  while (outcome.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (closing_) return fail("Velto is closing");
  }
  try {
    return outcome.get();
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

}  // namespace velto::shell
