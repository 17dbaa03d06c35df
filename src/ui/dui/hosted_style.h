#pragma once

// Style sheets of the Qt widgets some controls host (a line edit, a combo
// box and its pop-up list). Each is set on the hosted widget itself, so it
// reaches that widget and its pop-up and nothing else.

#include <QString>

class QLineEdit;
class QWidget;

namespace DUI::style {

QString LineEdit();
QString ComboBox();

// Colours of a hosted line edit that style sheets do not reach
// (placeholder text), and its font.
void PrepareLineEdit(QLineEdit& field, int pixel_size);

}  // namespace DUI::style
