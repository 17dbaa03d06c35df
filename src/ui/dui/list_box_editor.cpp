// Editing a row of a DListBox in place: a line field over the row.

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/hosted_style.h"
#include "ui/dui/manager.h"

namespace DUI {

void DListBox::EditItem(int row, int max_length) {
    if (row < 0 || row >= GetCount()) return;
    SetCurSel(row);
    if (!editor_) {
        editor_ = new QLineEdit(this);  // owned by the list
        style::PrepareLineEdit(*editor_, GetFontSize());
        editor_->installEventFilter(this);
        connect(editor_, &QLineEdit::returnPressed, this, [this] { FinishEdit(true); });
    }
    editing_row_ = row;
    editor_->setMaxLength(std::max(1, max_length));
    editor_->setText(rows_[static_cast<size_t>(row)].text);
    editor_->setGeometry(QRect(4, (row - first_visible_) * row_height_ + 2, width() - 8, row_height_ - 4));
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
}

bool DListBox::Editing() const { return editing_row_ >= 0; }

QString DListBox::EditedText() const { return editor_ ? editor_->text() : QString(); }

// The row is closed before the owner hears of it, so that a message box the
// owner shows (a refused name) does not commit it a second time.
void DListBox::FinishEdit(bool commit) {
    if (editing_row_ < 0) return;
    const int row = editing_row_;
    editing_row_ = -1;
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (commit) Notify(notify::kEdited, static_cast<WParam>(row));
}

void DListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2 && current_ >= 0 && !Editing()) {
        event->accept();
        Notify(notify::kEditRequest, static_cast<WParam>(current_));
        return;
    }
    MControl::keyPressEvent(event);
}

bool DListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && editing_row_ >= 0) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            FinishEdit(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut) FinishEdit(true);
    }
    return MControl::eventFilter(watched, event);
}

}  // namespace DUI
