// Scripts injected into every page at document creation: Qt's qwebchannel.js,
// the fetch shim for app:// and the bootstrap that publishes
// `window.__veltoShell = { ready }`.
#pragma once

#include <QWebEngineScript>

namespace velto::shell {

QWebEngineScript shell_page_script();

}  // namespace velto::shell
