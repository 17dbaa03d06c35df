// A key held while recording is one key down and one key up, however the X
// server reports its auto-repeat: as presses without releases, or as
// release and press pairs stamped with the same time.

#include <QKeyEvent>

#include "macropage/macro_page_fixture.h"

namespace vantrel::test {
namespace {

class MacroKeyRepeat : public MacroPageTest {
protected:
    int StartRecording() {
        const int macro_id = NewMacro();
        ClickControl(macro_id::kDelayNone);
        ClickControl(macro_id::kRecord);
        EXPECT_TRUE(Page().Recording());
        return macro_id;
    }

    // A key event of the server's, with its time stamp (ms).
    void Send(QEvent::Type type, quint64 timestamp, bool auto_repeat = false) {
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), auto_repeat);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(f.window.get(), &event);
    }

    // Stops the recording once every held-back event has had its chance.
    std::vector<MacroRecord> Stop(int macro_id) {
        QTest::qWait(150);
        ClickControl(macro_id::kRecord);
        return Records(macro_id);
    }
};

TEST_F(MacroKeyRepeat, RepeatedPressesOfAHeldKeyRecordOneDownAndOneUp) {
    const int macro_id = StartRecording();
    Send(QEvent::KeyPress, 1000);
    for (quint64 t = 1500; t < 1800; t += 30) Send(QEvent::KeyPress, t);
    Send(QEvent::KeyRelease, 1900);
    const auto records = Stop(macro_id);
    ASSERT_EQ(records.size(), 2u) << "one down, one up";
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].value, 65);
    EXPECT_EQ(records[1].type, 3);
}

TEST_F(MacroKeyRepeat, ReleaseAndPressPairsOfTheSameTimeRecordOneDownAndOneUp) {
    const int macro_id = StartRecording();
    Send(QEvent::KeyPress, 1000);
    for (quint64 t = 1500; t < 1800; t += 30) {
        Send(QEvent::KeyRelease, t);
        Send(QEvent::KeyPress, t);
    }
    Send(QEvent::KeyRelease, 1900);
    const auto records = Stop(macro_id);
    ASSERT_EQ(records.size(), 2u) << "one down, one up";
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[1].type, 3);
}

TEST_F(MacroKeyRepeat, ReleasingAndPressingAgainLaterIsTwoStrokes) {
    const int macro_id = StartRecording();
    Send(QEvent::KeyPress, 1000);
    Send(QEvent::KeyRelease, 1100);
    Send(QEvent::KeyPress, 1250);
    Send(QEvent::KeyRelease, 1400);
    const auto records = Stop(macro_id);
    ASSERT_EQ(records.size(), 4u) << "two down and up pairs";
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[1].type, 3);
    EXPECT_EQ(records[2].type, 2);
    EXPECT_EQ(records[3].type, 3);
}

TEST_F(MacroKeyRepeat, AReleaseHeldBackForItsPairStillComesBeforeTheNextKey) {
    const int macro_id = StartRecording();
    Send(QEvent::KeyPress, 1000);
    Send(QEvent::KeyRelease, 1100);
    QKeyEvent b_down(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    b_down.setTimestamp(1101);
    QCoreApplication::sendEvent(f.window.get(), &b_down);
    const auto records = Stop(macro_id);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[1].type, 3) << "A up first";
    EXPECT_EQ(records[1].value, 65);
    EXPECT_EQ(records[2].type, 2);
    EXPECT_EQ(records[2].value, 66);
}

}  // namespace
}  // namespace vantrel::test
