// The bridge: every `invoke` from a page is checked (origin, window
// permission, argument JSON) and then run on the GUI thread or, for the
// commands marked so, on the task pool. Every call gets exactly one reply.
#include <QThread>
#include <chrono>
#include <exception>
#include <future>

#include "core/json_io.h"
#include "shell/app_scheme.h"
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
  const CommandSpec* entry = registry_.find(name);
  if (entry != nullptr && entry->runs_on != RunsOn::Main) {
    if (auto problem = check_arguments(*entry, args); !problem.empty()) {
      answer(caller, id, fail(problem));
      return;
    }
    run_on_task(caller, id, entry, std::move(args));
    return;
  }
  CommandContext context{*state_, env_, emitter(), label};
  answer(caller, id, guarded([&] { return registry_.invoke(name, args, context); }));
}

void Shell::run_on_task(QPointer<ShellWindow> caller, const QString& id, const CommandSpec* entry,
                        nlohmann::json args) {
  const std::string label = caller->label();
  // File commands share one worker, so they run one at a time in the order sent.
  QThreadPool& pool = entry->runs_on == RunsOn::Files ? files_ : tasks_;
  pool.start([this, caller, id, entry, label, args = std::move(args), emit = emitter()] {
    CommandContext context{*state_, env_, emit, label};
    Result<nlohmann::json> result =
        guarded([&] { return entry->handler(args.is_null() ? nlohmann::json::object() : args, context); });
    QMetaObject::invokeMethod(
        this, [this, caller, id, result] { answer(caller, id, result); }, Qt::QueuedConnection);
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
