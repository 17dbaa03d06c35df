#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace DUI {

class MControl;
class MDialog;

// A control of the library's type `type` (its class name as the program
// writes it: "MButton", "ISlider", ...), made for `owner` under `parent`
// with what `image_or_text` and the two flags mean for that type. Null for a
// type the library does not know.
MControl* MakeControl(const QString& type, MDialog& owner, int id, QWidget* parent, const QString& image_or_text,
                      bool flag1, bool flag2);

// Every type name MakeControl knows.
QStringList ControlTypeNames();

}  // namespace DUI
