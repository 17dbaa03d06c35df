#pragma once

// The parametric panel of the buttons page: two number boxes, the first
// parameter (5 to 255) and the second (0 to 255), each with its label.

#include <QRect>

#include "store/records.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

class KeyParameterPanel {
public:
    explicit KeyParameterPanel(PageHost& host) : host_(host) {}

    void InitUI(QWidget* parent);
    // Labels and boxes in one row from its left, again after each change
    // of language; returns where they end.
    int Layout(const QRect& row);
    void ReloadTexts();
    // The boxes' notifications: while typing a value outside its box's
    // range is replaced by the bound; when a box loses the focus its text
    // is read as a number limited to 0 to 255 and written back when that
    // changed it. True when `control_id` is one of the boxes.
    bool OnMessage(int control_id, int code);
    // The Parametric row of the two boxes (macro_desc the panel's title).
    // The first value is kept to its range, and the box shows what is kept.
    KeyAssignment Assignment();

    DUI::NumberEdit* First() const { return first_; }
    DUI::NumberEdit* Second() const { return second_; }

private:
    PageHost& host_;
    QRect row_;
    DUI::MText* first_label_ = nullptr;
    DUI::NumberEdit* first_ = nullptr;
    DUI::MText* second_label_ = nullptr;
    DUI::NumberEdit* second_ = nullptr;
};

}  // namespace vantrel
