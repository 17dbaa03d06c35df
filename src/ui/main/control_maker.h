#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "ui/dui/controls.h"
#include "ui/dui/mdialog.h"

namespace vantrel {

// Makes the window's controls by type name, typed, inside a parent widget;
// the layout places them later.
class ControlMaker {
public:
    explicit ControlMaker(DUI::MDialog& window) : window_(window) {}

    template <typename T>
    T* Make(const char* type, int id, QWidget* parent, const QString& text = {}, bool flag1 = false,
            bool flag2 = false) const {
        return dynamic_cast<T*>(
            window_.CreateControl(QString::fromLatin1(type), id, QRect(), text, flag1, flag2, parent));
    }

    // A text at `pixel_size`; secondary texts in the quieter colour.
    DUI::MText* Text(int id, QWidget* parent, int pixel_size, bool multi_line = false, bool secondary = false) const {
        auto* text = Make<DUI::MText>("MText", id, parent, {}, multi_line, secondary);
        if (text) text->SetFontSize(pixel_size);
        return text;
    }

    DUI::CArea* Card(int id, QWidget* parent) const { return window_.CreateArea(id, QRect(), parent, true); }
    DUI::CArea* Area(int id, QWidget* parent) const { return window_.CreateArea(id, QRect(), parent, false); }

private:
    DUI::MDialog& window_;
};

// Places a control when it exists (a library that could not make one
// leaves a null pointer behind, and the window goes on without it).
inline void Place(QWidget* widget, const QRect& rect) {
    if (widget) widget->setGeometry(rect);
}

// Texts that come from data (a model or profile name, a version number)
// rather than from the language file carry this mark, so that a check of
// the translations can tell them apart.
inline void MarkDataText(QWidget* widget) {
    if (widget) widget->setProperty("vantrel_data_text", true);
}

// Body text 13 px, section captions 15 px, page titles 22 px.
namespace type_size {
constexpr int kBody = 13;
constexpr int kSmall = 12;
constexpr int kCaption = 15;
constexpr int kTitle = 22;
}  // namespace type_size

}  // namespace vantrel
