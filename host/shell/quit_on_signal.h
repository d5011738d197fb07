// SIGTERM and SIGINT end the event loop normally, so the web profile writes
// its local storage (the editor's workspace) before the process ends.
#pragma once

class QCoreApplication;

namespace velto::shell {

void quit_on_termination_signals(QCoreApplication& app);

}  // namespace velto::shell
