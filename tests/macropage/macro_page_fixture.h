#pragma once

// The macro page inside the full main window, against the emulated mouse:
// the page shown, the file dialog answered by the test, and helpers that
// act on the page's controls as a user would.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/main_window_fixture.h"
#include "support/when_shown.h"
#include "store/records.h"
#include "ui/main/macro_page.h"
#include "ui/main/main_ids.h"
#include "ui/main/macro_page_ids.h"
#include "ui/main/macro_rows.h"

namespace vantrel::test {

class MacroPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.Open()) << "the main window was never shown";
        ASSERT_TRUE(f.WaitForDevicePages()) << "the emulated mouse's pages never came up";
        f.window->SelectTab(f.window->Frame().PositionOf(MainFrame::kMacroItem));
        f.window->SetFileChooser([this](bool save, const QString& filter) {
            file_requests.push_back({save, filter});
            return chosen_file;
        });
        QCoreApplication::processEvents();
    }

    MacroPage& Page() { return f.window->Macros(); }
    DataStore& Store() { return f.store; }

    template <typename T>
    T* Control(int id) {
        T* control = f.window->Get<T>(id);
        EXPECT_NE(control, nullptr) << "the macro page has no control " << id;
        return control;
    }

    // A new macro, shown; its id.
    int NewMacro() {
        Page().NewMacro();
        return Page().ShownMacro();
    }

    std::vector<MacroRecord> Records(int macro_id) {
        std::vector<MacroRecord> records;
        Store().ListMacroRecords(macro_id, records);
        return records;
    }

    MacroInfo Macro(int macro_id) {
        MacroInfo macro;
        EXPECT_TRUE(Store().GetMacro(macro_id, macro)) << "macro " << macro_id << " is stored";
        return macro;
    }

    // A left click on a control of the page, as the user gives it.
    void ClickControl(int id) {
        QWidget* control = Control<DUI::MControl>(id);
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton);
    }

    // Types `text` into a number field of the page and commits it with Enter.
    void TypeNumber(int id, const QString& text) {
        auto* field = Control<DUI::NumberEdit>(id);
        ASSERT_NE(field, nullptr);
        field->Field()->setFocus();
        field->Field()->selectAll();
        QTest::keyClick(field->Field(), Qt::Key_Backspace);
        QTest::keyClicks(field->Field(), text);
        QTest::keyClick(field->Field(), Qt::Key_Return);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(f.window.get(), key, modifiers);
    }
    void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyRelease(f.window.get(), key, modifiers);
    }
    void Tap(Qt::Key key) {
        Press(key);
        Release(key);
    }

    struct FileRequest {
        bool save;
        QString filter;
    };

    MainWindowFixture f;
    std::filesystem::path chosen_file;
    std::vector<FileRequest> file_requests;
};

}  // namespace vantrel::test
