#pragma once

// User actions on the page's controls, as QTest events where the control
// takes them from the mouse or the keyboard.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "support/session_fixture.h"
#include "ui/dui/controls.h"

namespace vantrel::test {

inline void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::KeyboardModifiers(), widget->rect().center());
}

// Picks an item from a drop-down list as a click in its open list does.
inline void Pick(DUI::MComboBox* list, int index) {
    QComboBox* box = list->findChild<QComboBox*>();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Types into a field and commits it with Enter.
inline void TypeAndCommit(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace vantrel::test
