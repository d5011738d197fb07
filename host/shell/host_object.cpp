/*
 * Passes a page's call on to the handler given at construction, directly and unchecked; the
 * handler must not be empty, since calling an empty std::function throws.
 */
#include "shell/host_object.h"

namespace velto::shell {

HostObject::HostObject(InvokeHandler on_invoke, QObject* parent) : QObject(parent), on_invoke_(std::move(on_invoke)) {}

void HostObject::invoke(const QString& id, const QString& command, const QString& argsJson) {
  on_invoke_(id, command, argsJson);
}

}  // namespace velto::shell
