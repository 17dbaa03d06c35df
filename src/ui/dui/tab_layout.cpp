/*
 * Stacks pages as child widgets that each fill the whole control, with only the selected one
 * visible. AddPage adopts a page and makes the first page added the selection, SetCurSel switches
 * which page shows, and resizeEvent keeps every page at the control's size.
 */
#include <QResizeEvent>

#include "ui/dui/controls.h"

namespace DUI {

MTabLayout::MTabLayout(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {}

int MTabLayout::AddPage(QWidget* page) {
    if (page == nullptr) {
        return -1;
    }
    page->setParent(this);
    page->setGeometry(rect());
    pages_.emplace_back(page);
    // Indices follow the order of adding, so the third page added gets 2 and is shown only if no
    // page was current before it.
    const int index = static_cast<int>(pages_.size()) - 1;
    if (current_ < 0) {
        current_ = index;
    }
    page->setVisible(index == current_);
    return index;
}

void MTabLayout::SetCurSel(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        return;
    }
    current_ = index;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] != nullptr) {
            pages_[i]->setVisible(static_cast<int>(i) == index);
        }
    }
}

void MTabLayout::resizeEvent(QResizeEvent* event) {
    MControl::resizeEvent(event);
    for (const QPointer<QWidget>& page : pages_) {
        // Pages are held by QPointer, which becomes null once the page is destroyed, so such
        // entries are skipped rather than dereferenced.
        if (page != nullptr) {
            page->setGeometry(QRect(QPoint(0, 0), event->size()));
        }
    }
}

}  // namespace DUI
