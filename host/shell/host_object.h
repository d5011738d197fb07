// The object a page reaches as `velto` over its window's QWebChannel:
// `invoke(id, command, argsJson)` in, `reply(id, ok, json)` and
// `event(name, payloadJson)` out.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace velto::shell {

class HostObject : public QObject {
  Q_OBJECT
 public:
  using InvokeHandler = std::function<void(const QString& id, const QString& command, const QString& args_json)>;

  HostObject(InvokeHandler on_invoke, QObject* parent);

  // The page-facing signal is called `event`; keep QObject's event handler visible beside it.
  using QObject::event;

 public Q_SLOTS:
  void invoke(const QString& id, const QString& command, const QString& argsJson);

 Q_SIGNALS:
  void reply(const QString& id, bool ok, const QString& json);
  void event(const QString& name, const QString& payloadJson);

 private:
  InvokeHandler on_invoke_;
};

}  // namespace velto::shell
