#pragma once

class QApplication;

namespace velto::shell {

// One dark look for everything the host draws itself (menu bar and menus,
// the file and message dialogs, tooltips, window frames), matching the
// editor page's colours so the window reads as one application. Call once,
// right after the QApplication exists and before any window is created.
void apply_dark_theme(QApplication& app);

}  // namespace velto::shell
