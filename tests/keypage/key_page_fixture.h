#pragma once

// The main window on its buttons page against an emulated mouse, with the
// steps a user takes on the page: choose a button, a kind, a list item,
// press apply; and what the tests read back: the stored row and the code of
// a button in the mouse's key table.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <string>

#include "keys/key_function.h"
#include "mainwindow/main_window_fixture.h"
#include "store/records.h"
#include "ui/main/key_page_ids.h"

namespace vantrel::test {

// The hex of a button's three bytes in the key table of the emulator's
// state ("" when the table does not reach that far).
inline std::string SlotCode(const std::string& state, int key_code) {
    const std::string table = JsonString(state, "key_table");
    const std::size_t at = static_cast<std::size_t>(key_code) * 6;
    return at + 6 <= table.size() ? table.substr(at, 6) : std::string();
}

inline long KeyTableWrites(const std::string& state) { return CommandCount(state, 0x09); }

class KeyPageFixture : public MainWindowFixture {
public:
    using MainWindowFixture::MainWindowFixture;

    // The window is open on the buttons page of the mouse.
    bool OpenOnButtonsPage() {
        return Open() && WaitForDevicePages() && window->CurrentTabItem() == MainFrame::kButtonsItem;
    }

    ButtonsPage& Page() { return window->Buttons(); }
    KeyEditor& Editor() { return Page().Editor(); }
    int Profile() const { return window->CurrentProfile(); }

    template <typename T>
    T* Control(int id) const {
        return window->Get<T>(id);
    }

    // A click on the button's row of the list, as the user makes it.
    void ChooseButton(int key_value) {
        DUI::MouseKeyCtrl* list = Page().List();
        ASSERT_NE(list, nullptr);
        const std::vector<DescriptorButton>& buttons = window->ShownDescriptor().buttons;
        for (std::size_t row = 0; row < buttons.size(); ++row) {
            if (buttons[row].key_value != key_value) continue;
            QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->RowRect(static_cast<int>(row)).center());
            ASSERT_EQ(Page().SelectedKey(), key_value) << "the row of button " << key_value << " is chosen";
            return;
        }
        FAIL() << "the model has a button " << key_value;
    }

    // The kind choice as its segment reports it.
    void ChooseKind(KeyFunctionKind kind) { Click(key_id::kKinds, static_cast<DUI::WParam>(kind)); }

    // The item of `list_id` that carries `value`.
    void ChooseItem(int list_id, int value) {
        auto* list = Control<DUI::MComboBox>(list_id);
        ASSERT_NE(list, nullptr) << "list " << list_id << " exists";
        const int index = list->FindData(value);
        ASSERT_GE(index, 0) << "list " << list_id << " offers value " << value;
        list->SetCurSel(index);
        Click(list_id, static_cast<DUI::WParam>(index));
    }

    // A mouse click on a visible button of the page, then the worker's
    // writes reach the mouse.
    void Press(int control_id) {
        auto* button = Control<DUI::MButton>(control_id);
        ASSERT_NE(button, nullptr) << "button " << control_id << " exists";
        ASSERT_TRUE(button->isVisible()) << "button " << control_id << " is shown";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        ASSERT_TRUE(Settle());
    }

    // The stored row of a button in the current profile (key_id 0 when none).
    KeyAssignment Row(int key_code) {
        KeyAssignment row;
        if (!store.GetKeyAssignment(Profile(), 0, key_code, row)) return KeyAssignment{};
        return row;
    }
};

}  // namespace vantrel::test
