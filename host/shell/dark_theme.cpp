#include "shell/dark_theme.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>

namespace velto::shell {
namespace {

// The editor page's own colours (its stylesheet's background, panel, border
// and text tones), so native surfaces and the page agree.
const QColor kPageBackground{0x0f, 0x12, 0x10};
const QColor kPanel{0x17, 0x1c, 0x19};
const QColor kRaised{0x1f, 0x26, 0x22};
const QColor kBorder{0x2c, 0x36, 0x30};
const QColor kText{0xdb, 0xe6, 0xdc};
const QColor kMutedText{0x8a, 0x9a, 0x8f};
const QColor kDisabledText{0x6b, 0x78, 0x6f};
const QColor kAccent{0x2f, 0x8a, 0x57};
const QColor kBrightText{0xff, 0xff, 0xff};
const QColor kLink{0x6f, 0xcf, 0x97};

QPalette dark_palette() {
  QPalette palette;
  const auto both = [&palette](QPalette::ColorRole role, const QColor& colour) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
  };
  // Fusion draws menu bars and menus from Window/WindowText, lists and text
  // fields from Base/Text, and push buttons from Button/ButtonText.
  both(QPalette::Window, kPanel);
  both(QPalette::WindowText, kText);
  both(QPalette::Base, kPageBackground);
  both(QPalette::AlternateBase, kPanel);
  both(QPalette::Text, kText);
  both(QPalette::PlaceholderText, kMutedText);
  both(QPalette::Button, kRaised);
  both(QPalette::ButtonText, kText);
  both(QPalette::BrightText, kBrightText);
  both(QPalette::Highlight, kAccent);
  both(QPalette::HighlightedText, kBrightText);
  both(QPalette::ToolTipBase, kRaised);
  both(QPalette::ToolTipText, kText);
  both(QPalette::Link, kLink);
  both(QPalette::LinkVisited, kLink);
  // The bevel colours Fusion derives frames and separators from.
  both(QPalette::Light, kBorder.lighter(130));
  both(QPalette::Midlight, kBorder);
  both(QPalette::Mid, kBorder);
  both(QPalette::Dark, kPageBackground);
  both(QPalette::Shadow, QColor(0, 0, 0));

  // Disabled entries stay readable but clearly dimmed.
  for (const QPalette::ColorRole role :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button, QPalette::ToolTipBase,
        QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
    palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText, QPalette::ToolTipText}) {
    palette.setColor(QPalette::Disabled, role, kDisabledText);
  }
  palette.setColor(QPalette::Disabled, QPalette::Highlight, kBorder);
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, kDisabledText);
  palette.setColor(QPalette::Disabled, QPalette::BrightText, kDisabledText);
  return palette;
}

QIcon application_icon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
    icon.addFile(QStringLiteral(":/icons/velto-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace

void apply_dark_theme(QApplication& app) {
  // Fusion honours every palette role on every platform; the platform's
  // native style may ignore some (menu bars especially) and leave dark text
  // on a dark bar.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(dark_palette());
  app.setWindowIcon(application_icon());
}

}  // namespace velto::shell
