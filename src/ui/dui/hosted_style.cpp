/*
 * Builds the style sheet strings for hosted line edits and combo boxes from the palette colours,
 * filling each colour in as #rrggbb text through QString::arg. PrepareLineEdit applies the line
 * edit sheet together with the font and the placeholder colour, which the sheet cannot set.
 */
#include "ui/dui/hosted_style.h"

#include <QLineEdit>
#include <QPalette>

#include "ui/dui/manager.h"

namespace DUI::style {
namespace {

// HexRgb drops alpha, so a translucent palette colour comes out opaque.
QString Hex(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

QString LineEdit() {
    // %4 serves as both the selection background and the focus border. %7 colours read-only and
    // disabled text alike.
    return QStringLiteral(
               "QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px;"
               " padding: 0px 8px; selection-background-color: %4; selection-color: %5; }"
               "QLineEdit:hover { border-color: %6; }"
               "QLineEdit:focus { border-color: %4; }"
               "QLineEdit:read-only { color: %7; background: %8; }"
               "QLineEdit:disabled { color: %7; border-color: %3; }")
        .arg(Hex(palette::kWindow), Hex(palette::kText), Hex(palette::kBorder), Hex(palette::kAccent),
             Hex(palette::kWindow), Hex(palette::kTextSecondary.darker(130)), Hex(palette::kTextSecondary),
             Hex(palette::kPanel));
}

QString ComboBox() {
    // combobox-popup: 0 selects the plain list pop-up, which the item view and scroll bar rules
    // below then style; zero-height add and sub lines remove its scroll arrows.
    return QStringLiteral(
               "QComboBox { combobox-popup: 0; }"
               "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
               " padding: 4px; outline: 0px; selection-background-color: %4; selection-color: %2; }"
               "QComboBox QAbstractItemView::item { min-height: 30px; padding: 0px 10px; border-radius: 4px; }"
               "QComboBox QAbstractItemView::item:hover { background: %4; }"
               "QComboBox QAbstractItemView::item:selected { background: %4; color: %5; }"
               "QComboBox QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
               "QComboBox QScrollBar::handle:vertical { background: %3; border-radius: 3px; min-height: 24px; }"
               "QComboBox QScrollBar::add-line:vertical, QComboBox QScrollBar::sub-line:vertical"
               " { height: 0px; }"
               "QComboBox QScrollBar::add-page:vertical, QComboBox QScrollBar::sub-page:vertical"
               " { background: none; }")
        .arg(Hex(palette::kRaised), Hex(palette::kText), Hex(palette::kBorder),
             Hex(palette::kBorder.lighter(115)), Hex(palette::kAccent));
}

void PrepareLineEdit(QLineEdit& field, int pixel_size) {
    field.setStyleSheet(LineEdit());
    field.setFont(Manager::Instance().Font(pixel_size));
    QPalette colours = field.palette();
    // Placeholder text is coloured through the palette, because style sheets do not reach it.
    colours.setColor(QPalette::PlaceholderText, QColor(0x6B, 0x71, 0x78));
    field.setPalette(colours);
}

}  // namespace DUI::style
