#pragma once

// What does not fit among the visible controls below a widget: texts wider
// or taller than their control, text buttons and check boxes too narrow for
// their text, segments too narrow to read, and controls reaching out of
// their parent (or out of `top` itself). Look tests in both languages
// report each misfit as a failure.

#include <QFontMetrics>
#include <string>
#include <vector>

#include "ui/dui/controls.h"

namespace vantrel::test {

inline constexpr int kButtonPadding = 12;    // a text button keeps this much room on each side of its text
inline constexpr int kCheckBoxRoom = 28;     // a check box's box and the gap before its text
inline constexpr int kNarrowestSegment = 60;

inline std::vector<std::string> Misfits(const QWidget& top) {
    std::vector<std::string> found;
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        auto* control = dynamic_cast<DUI::MControl*>(widget);
        if (!control || !control->isVisible()) continue;
        const QString text = control->GetTitle();
        const QRect rect = control->rect();
        const QFontMetrics metrics(control->TextFont());
        const std::string what = "control " + std::to_string(control->GetId()) + " \"" + text.toStdString() + "\"";
        if (dynamic_cast<DUI::MText*>(control) && !text.isEmpty()) {
            const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 10000), Qt::TextWordWrap, text);
            if (needed.height() > rect.height() || needed.width() > rect.width()) found.push_back(what + " is cut off");
        } else if (dynamic_cast<DUI::MButton*>(control) && !dynamic_cast<DUI::CImageButton*>(control) &&
                   !dynamic_cast<DUI::CRadioButton*>(control) && !text.isEmpty()) {
            const int room = dynamic_cast<DUI::CCheckButton*>(control) ? kCheckBoxRoom : 2 * kButtonPadding;
            if (metrics.horizontalAdvance(text) + room > rect.width()) found.push_back(what + " is too narrow");
        } else if (auto* segments = dynamic_cast<DUI::ReporteCtrl*>(control)) {
            for (int index = 0; index < segments->GetCount(); ++index) {
                if (segments->ItemRect(index).width() < kNarrowestSegment) {
                    found.push_back(what + " has a segment too narrow");
                }
            }
        }
        const QWidget* parent = control->parentWidget();
        if (parent && parent != &top && !parent->rect().contains(control->geometry())) {
            found.push_back(what + " reaches out of its parent");
        }
        if (parent == &top && !top.rect().contains(control->geometry())) found.push_back(what + " leaves its window");
    }
    return found;
}

}  // namespace vantrel::test
