// The pointer page on a desktop whose pointer settings the program cannot
// change (no GNOME mouse keys): the page keeps and shows the profile's own
// values, across a restart, and says that the desktop is not changed.

#include <gtest/gtest.h>

#include <QTest>

#include "app/pointer_settings.h"
#include "lightpointer/lightpointer_test_support.h"
#include "ui/main/pointer_page_ids.h"

namespace vantrel::test {
namespace {

constexpr int kSettingsPosition = 5;

class PointerWithoutDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        // This is asserted rather than skipped, because the fixture's own XDG_DATA_DIRS decides
        // the outcome. A pass here means the page is checked in its no-desktop state.
        ASSERT_FALSE(PointerSettings().Available()) << "no schema can be found in an empty data folder";
        f = OpenWindow();
        ASSERT_NE(f, nullptr) << "the window never showed the emulated mouse's pages";
        f->window->SelectTab(kSettingsPosition);
    }

    template <typename T>
    T& Control(int id) {
        return ControlOf<T>(*f->window, id);
    }
    QString ShownText(int id) { return Control<DUI::MText>(id).GetTitle(); }
    bool ShowsText(const QString& text) {
        // Only visible labels count, so a note on a hidden page or control would not satisfy the
        // check.
        for (DUI::MText* shown : ChildrenOf<DUI::MText>(*f->window)) {
            if (shown->isVisible() && shown->GetTitle() == text) return true;
        }
        return false;
    }

    // No schema anywhere: gsettings finds no mouse keys.
    TempDir no_schemas_;
    // data_dirs_ is built after no_schemas_, whose path it reads, and both exist before SetUp
    // runs.
    ScopedEnv data_dirs_{"XDG_DATA_DIRS", no_schemas_.path().c_str()};
    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(PointerWithoutDesktop, TheChosenValuesComeBackAfterARestart) {
    // With no desktop to write to, both releases and the Apply click can only reach the profile
    // store.
    QTest::keyClick(&Control<DUI::ISlider>(pointer_id::kSpeed), Qt::Key_End);
    QTest::keyClick(&Control<DUI::ISlider>(pointer_id::kDoubleClick), Qt::Key_End);
    auto& lines = Control<DUI::NumberEdit>(pointer_id::kLines);
    lines.SetText(QStringLiteral("7"));
    QTest::mouseClick(&Control<DUI::MButton>(pointer_id::kApplyLines), Qt::LeftButton);
    ASSERT_TRUE(f->Settle());
    ASSERT_EQ(ShownText(pointer_static_id::kSpeedValue), QStringLiteral("20"));
    ASSERT_EQ(ShownText(pointer_static_id::kDoubleClickValue), QStringLiteral("200 ms"));

    // Restart reopens the program on the same store. The values below must therefore come from the
    // profile, not from the desktop.
    ASSERT_TRUE(f->Restart());
    ASSERT_TRUE(f->WaitForDevicePages());
    f->window->SelectTab(kSettingsPosition);
    EXPECT_EQ(ShownText(pointer_static_id::kSpeedValue), QStringLiteral("20")) << "the speed chosen before";
    // Position 10 is the 200 ms chosen before the restart, where 550 ms would be the factory
    // value.
    EXPECT_EQ(Control<DUI::ISlider>(pointer_id::kDoubleClick).GetPos(), 10);
    EXPECT_EQ(ShownText(pointer_static_id::kDoubleClickValue), QStringLiteral("200 ms")) << "not 550 ms";
    EXPECT_EQ(Control<DUI::NumberEdit>(pointer_id::kLines).GetText(), QStringLiteral("7"));
}

TEST_F(PointerWithoutDesktop, ThePageSaysTheDesktopsSettingsAreNotChangedFromHere) {
    // The note is read from the program's language table.
    const QString note = QString::fromStdString(f->language.Text(1223));
    // A non-empty note is required first; otherwise ShowsText could match any empty label.
    ASSERT_FALSE(note.isEmpty());
    EXPECT_TRUE(ShowsText(note)) << "the page says that only the profile keeps these values";
}

}  // namespace
}  // namespace vantrel::test
