// The "shell:" facilities that are not project commands: the window label,
// the application menu and the native file dialogs.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "shell/bulk_channel.h"
#include "shell/menu_spec.h"
#include "shell/shell_app.h"
#include "shell/shell_window.h"
#include "shell/window_permissions.h"

namespace velto::shell {
namespace {

using nlohmann::json;

// Qt reads "&" as a mnemonic marker; labels show it literally.
QString menu_text(const std::string& label) {
  // "Cut & Paste" becomes "Cut && Paste", which Qt draws with one ampersand and no underlined
  // letter.
  return QString::fromStdString(label).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

std::string text_member(const json& args, const char* key) {
  // A missing member, a value of another type and args that are no object all read as "", so a
  // caller cannot tell them from an empty string.
  return args.is_object() && args.contains(key) && args.at(key).is_string() ? args.at(key).get<std::string>() : "";
}

bool flag_member(const json& args, const char* key) {
  // Comparing with JSON true instead of converting means that 1 or "true" counts as false and does
  // not throw.
  return args.is_object() && args.contains(key) && args.at(key) == true;
}

// "Velto Project (*.velto);;Legacy Velto Project (*.json)"; also the first
// extension, which a save dialog appends when the user typed none.
Result<QStringList> name_filters(const json& args, QString* first_extension) {
  QStringList filters;
  // Absent or null filters give an empty list, which the dialog code takes as no filtering; only a
  // present value of the wrong shape is an error.
  if (!args.is_object() || !args.contains("filters") || args.at("filters").is_null()) return filters;
  if (!args.at("filters").is_array()) return fail("invalid args `filters`: expected an array");
  for (const json& filter : args.at("filters")) {
    if (!filter.is_object() || !filter.contains("extensions") || !filter.at("extensions").is_array()) {
      return fail("invalid args `filters`: each filter needs a name and a list of extensions");
    }
    QStringList patterns;
    for (const json& extension : filter.at("extensions")) {
      if (!extension.is_string()) return fail("invalid args `filters`: extensions must be strings");
      const QString text = QString::fromStdString(extension.get<std::string>());
      // "velto" and "json" become "*.velto" and "*.json", while a bare "*" stays as it is.
      patterns << (text == QLatin1String("*") ? QStringLiteral("*") : QStringLiteral("*.") + text);
      // The emptiness check lets only the first real extension across all filters through: "*"
      // followed by "velto" and "json" yields "velto".
      if (first_extension != nullptr && first_extension->isEmpty() && text != QLatin1String("*"))
        *first_extension = text;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside a filter name is not
    // replaced. A filter without a name is accepted and shows only its patterns.
    filters << QStringLiteral("%1 (%2)").arg(QString::fromStdString(text_member(filter, "name")), patterns.join(' '));
  }
  return filters;
}

}  // namespace

// Picks the facility by name and answers the call under its id. The dialog branches return before
// the user has chosen, and their answer comes later from the dialog's finished handler. The label
// and endpoint branches read from the caller at once, so it must be a live window on entry.
void Shell::run_facility(QPointer<ShellWindow> caller, const QString& id, const std::string& name, const json& args) {
  if (name == "shell:window_label") {
    answer(caller, id, json(caller->label()));
  } else if (name == "shell:bulk_endpoint") {
    const std::string url = bulk_->endpoint(caller->label());
    // An empty endpoint is sent as null, so the page tests for null rather than for an object with
    // an empty url.
    answer(caller, id, url.empty() ? json(nullptr) : json{{"url", url}});
  } else if (name == "shell:set_menu") {
    answer(caller, id, set_menu(args));
  } else if (name == "shell:open_dialog") {
    show_file_dialog(caller, id, args, false);
  } else if (name == "shell:save_dialog") {
    show_file_dialog(caller, id, args, true);
  } else {
    answer(caller, id, fail("command " + name + " not found"));
  }
}

// Builds a whole new menu bar from the page's description and installs it as the last step.
// Parsing comes first, so a malformed menu returns an error and leaves the present bar untouched.
// With no main window the call still succeeds with null.
Result<json> Shell::set_menu(const json& args) {
  if (!args.is_object() || !args.contains("menu")) {
    return fail("invalid args `menu` for command `shell:set_menu`: missing required key menu");
  }
  auto submenus = parse_menu(args.at("menu"));
  if (!submenus) return fail(submenus.error());
  ShellWindow* main = window(kMainLabel);
  // A portable game has no menu at all.
  if (main == nullptr || portable_) return json(nullptr);

  auto* bar = new QMenuBar(main);
  for (const Submenu& submenu : submenus.value()) {
    QMenu* menu = bar->addMenu(menu_text(submenu.label));
    for (const MenuItem& item : submenu.items) {
      if (std::holds_alternative<SeparatorItem>(item)) {
        menu->addSeparator();
      } else if (const auto* custom = std::get_if<CustomItem>(&item)) {
        QAction* action = menu->addAction(menu_text(custom->label));
        if (!custom->shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(custom->shortcut)));
        // Without NoRole, Qt on macOS guesses a role from the label and may move an item named
        // like "Settings" into the application menu.
        action->setMenuRole(QAction::NoRole);
        // The action outlives the parsed submenus, which end with this function, so the handler
        // needs its own copy of the id.
        const std::string item_id = custom->id;
        connect(action, &QAction::triggered, this, [this, item_id] {
          emitter()(kMainWindow, "velto:menu-command", json{{"id", item_id}});
        });
      } else {
        switch (std::get<PredefinedItem>(item)) {
          case PredefinedItem::Quit: {
            QAction* action = menu->addAction(QStringLiteral("Quit Velto"));
            action->setShortcut(QKeySequence::Quit);
            action->setMenuRole(QAction::QuitRole);
            // Closing the windows, unlike quitting directly, sends each one a close event that it
            // can refuse, and a refusal stops the quit.
            connect(action, &QAction::triggered, qApp, &QApplication::closeAllWindows);
            break;
          }
          case PredefinedItem::Minimize: {
            QAction* action = menu->addAction(QStringLiteral("Minimize"));
            // Qt maps Ctrl to the Command key on macOS, so this one sequence serves there too.
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
            connect(action, &QAction::triggered, main, &QWidget::showMinimized);
            break;
          }
          case PredefinedItem::Close: {
            QAction* action = menu->addAction(QStringLiteral("Close Window"));
            action->setShortcut(QKeySequence::Close);
            connect(action, &QAction::triggered, main, &QWidget::close);
            break;
          }
        }
      }
    }
  }
  main->setMenuBar(bar);  // replaces (and deletes) the previous menu
  return json(nullptr);
}

// Shows an open or save dialog without blocking and answers from its finished handler: null when
// cancelled, an array of paths when several were allowed, otherwise one path. Filters are checked
// before the dialog is created, so bad arguments produce an error and no window.
void Shell::show_file_dialog(QPointer<ShellWindow> caller, const QString& id, const json& args, bool save) {
  QString default_suffix;
  auto filters = name_filters(args, &default_suffix);
  if (!filters) {
    answer(caller, id, fail(filters.error()));
    return;
  }
  auto* dialog = new QFileDialog(caller, QString::fromStdString(text_member(args, "title")));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // A save dialog ignores both flags. If an open call sets both, the directory mode wins and one
  // folder is picked, but the answer is still an array, since its shape follows `multiple`.
  const bool directory = !save && flag_member(args, "directory");
  const bool multiple = !save && flag_member(args, "multiple");
  if (save) {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // With filters for velto and then json, a typed "game" is saved as "game.velto".
    if (!default_suffix.isEmpty()) dialog->setDefaultSuffix(default_suffix);
    if (const std::string suggested = text_member(args, "defaultPath"); !suggested.empty()) {
      dialog->selectFile(QString::fromStdString(suggested));
    }
  } else if (directory) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  // Only an explicit false restricts the dialog; a missing member or a value of another type
  // leaves folder creation enabled.
  if (args.is_object() && args.contains("canCreateDirectories") && args.at("canCreateDirectories") == false) {
    dialog->setOption(QFileDialog::ReadOnly, true);
  }
  // Name filters match files, so they are left out when a folder is being chosen.
  if (!filters.value().isEmpty() && !directory) dialog->setNameFilters(filters.value());

  // The window may be destroyed while the dialog is open; the captured QPointer then reads null
  // instead of dangling.
  connect(dialog, &QFileDialog::finished, this, [this, caller, id, dialog, multiple](int outcome) {
    const QStringList chosen = outcome == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    if (chosen.isEmpty()) {
      answer(caller, id, json(nullptr));
    } else if (multiple) {
      json paths = json::array();
      for (const QString& path : chosen) paths.push_back(path.toStdString());
      answer(caller, id, paths);
    } else {
      answer(caller, id, json(chosen.first().toStdString()));
    }
  });
  // Unlike exec(), open() returns at once and starts no nested event loop; the dialog is modal to
  // its parent window only.
  dialog->open();
}

}  // namespace velto::shell
