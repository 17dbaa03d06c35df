// Recording a macro from key events sent to the main window: the records
// and delays of each delay mode, the stamps, the modifier and keypad codes,
// the 30-event stop, and the recorded macro reaching the mouse once it is
// assigned to a button.

#include <QJsonDocument>
#include <QJsonObject>

#include "keys/macro_encoding.h"
#include "macropage/macro_page_fixture.h"

namespace vantrel::test {
namespace {

// Exercises recording through the main window fixture. A new macro is created, a delay mode radio
// is clicked, the record control is clicked to start, keys are pressed or tapped, and a second
// click on the record control stops it. Each test then reads the macro's stored MacroRecord list
// and checks types, values, desc text, consecutive stamps and record indexes. Other tests cover
// the 30-event limit and its single message, and recording with no macro selected. They also cover
// stopping by closing pop-ups, and a macro assigned to a button showing up in the fixture mouse's
// state.
const std::string kDown = "\xE2\x86\x93  ";
const std::string kUp = "\xE2\x86\x91  ";

// Adds two helpers to the macro page fixture: StartRecordingWith begins recording a new macro, and
// MacroSlot reads one button's macro entry from the fixture's JSON state.
class MacroRecording : public MacroPageTest {
protected:
    // A new macro recorded with the delay mode of radio `delay_radio`.
    int StartRecordingWith(int delay_radio) {
        // The delay radio is clicked before the record control, so the mode is set when recording
        // begins.
        const int macro_id = NewMacro();
        EXPECT_GT(macro_id, 0) << "a new macro was stored";
        ClickControl(delay_radio);
        ClickControl(macro_id::kRecord);
        EXPECT_TRUE(Page().Recording()) << "the record button starts a recording";
        return macro_id;
    }

    std::string MacroSlot(int key_code) {
        // Parses f.State() as a JSON object and reads macros[key_code] as a string; a missing key
        // gives an empty string.
        const QJsonObject state = QJsonDocument::fromJson(QByteArray::fromStdString(f.State())).object();
        return state.value(QStringLiteral("macros")).toObject().value(QString::number(key_code)).toString().toStdString();
    }
};

// Each record's stamp must be exactly one past the one before it; both sides are cast to uint32,
// so the +1 is unsigned arithmetic.
void ExpectStampsConsecutive(const std::vector<MacroRecord>& records) {
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(static_cast<std::uint32_t>(records[i].delay_time),
                  static_cast<std::uint32_t>(records[i - 1].delay_time) + 1u)
            << "record " << i << " takes the stamp after the one before it";
    }
}

TEST_F(MacroRecording, RecordedDelaysHoldThePauseBetweenPressAndReleaseAndAreLeftAtTheEnd) {
    const int macro_id = StartRecordingWith(macro_id::kDelayRecorded);
    Press(Qt::Key_A);
    // qWait measures real time, so the delay is checked against bounds, not an exact value: at
    // least 150 and at most the 31000 cap.
    QTest::qWait(150);
    Release(Qt::Key_A);
    QTest::qWait(40);
    // This click comes 40 ms after the release, and the stop turns that gap into the trailing
    // delay record.
    ClickControl(macro_id::kRecord);
    EXPECT_FALSE(Page().Recording()) << "the second click stops the recording";

    const auto records = Records(macro_id);
    ASSERT_EQ(records.size(), 4u) << "key down, delay, key up, trailing delay";
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].value, 65);
    EXPECT_EQ(records[0].desc, kDown + "A");
    EXPECT_EQ(records[1].type, 1);
    EXPECT_GE(records[1].value, 150) << "the delay is at least the pause between press and release";
    EXPECT_LE(records[1].value, 31000);
    EXPECT_EQ(records[1].desc, std::to_string(records[1].value) + " ms");
    EXPECT_EQ(records[2].type, 3);
    EXPECT_EQ(records[2].desc, kUp + "A");
    EXPECT_EQ(records[3].type, 1);
    EXPECT_GE(records[3].value, 40) << "the trailing delay is the time since the last event";
    ExpectStampsConsecutive(records);
    // record_index runs 0 to 3 in row order.
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].record_index, static_cast<int>(i));
}

TEST_F(MacroRecording, FixedDelaysGoBetweenEventsAndAfterTheLast) {
    const int macro_id = NewMacro();
    // Fixed mode with 50 typed into the delay field is stored on the macro as delay_type 2 and
    // delay_time 50 before recording begins.
    ClickControl(macro_id::kDelayFixed);
    TypeNumber(macro_id::kDelayValue, QStringLiteral("50"));
    EXPECT_EQ(Macro(macro_id).delay_type, 2);
    EXPECT_EQ(Macro(macro_id).delay_time, 50);
    ClickControl(macro_id::kRecord);
    ASSERT_TRUE(Page().Recording());
    // Each tap is a press and a release, so two taps give down, delay, up and delay per key: eight
    // records, the last delay trailing.
    Tap(Qt::Key_B);
    Tap(Qt::Key_C);
    ClickControl(macro_id::kRecord);

    const auto records = Records(macro_id);
    ASSERT_EQ(records.size(), 8u);
    const int expected_types[] = {2, 1, 3, 1, 2, 1, 3, 1};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].type, expected_types[i]) << "record " << i;
        if (records[i].type == 1) {
            EXPECT_EQ(records[i].value, 50) << "record " << i << " is the fixed delay";
        }
    }
    // Record 4 is C's down row, key code 67.
    EXPECT_EQ(records[4].value, 67);
    ExpectStampsConsecutive(records);
}

TEST_F(MacroRecording, NoDelayModeRecordsOnlyTheKeys) {
    // In None mode the 30 ms waits leave no trace: only the four key rows remain.
    const int macro_id = StartRecordingWith(macro_id::kDelayNone);
    Tap(Qt::Key_A);
    QTest::qWait(30);
    Tap(Qt::Key_B);
    QTest::qWait(30);
    ClickControl(macro_id::kRecord);
    const auto records = Records(macro_id);
    ASSERT_EQ(records.size(), 4u);
    for (const MacroRecord& record : records) EXPECT_NE(record.type, 1) << "no delay records without delays";
}

TEST_F(MacroRecording, LeftShiftRecordsCode160NamedShiftDownAndUp) {
    const int macro_id = StartRecordingWith(macro_id::kDelayNone);
    Press(Qt::Key_Shift);
    Release(Qt::Key_Shift);
    ClickControl(macro_id::kRecord);
    const auto records = Records(macro_id);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].value, 160);
    EXPECT_EQ(records[0].desc, kDown + "Shift");
    EXPECT_EQ(records[1].type, 3);
    EXPECT_EQ(records[1].value, 160) << "the release of the generic Shift is the left one that went down";
    EXPECT_EQ(records[1].desc, kUp + "Shift");
}

TEST_F(MacroRecording, KeypadSevenWithNumLockOffRecordsTheKeypadCode) {
    const int macro_id = StartRecordingWith(macro_id::kDelayNone);
    Press(Qt::Key_Home, Qt::KeypadModifier);
    Release(Qt::Key_Home, Qt::KeypadModifier);
    ClickControl(macro_id::kRecord);
    const auto records = Records(macro_id);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value, 103) << "keypad 7, not Home (36)";
    EXPECT_EQ(records[1].value, 103);
}

TEST_F(MacroRecording, RecordingStopsByItselfAtThirtyEventsAndSaysSoOnce) {
    // answer collects the pop-ups seen during the test, read through Seen and SawText.
    PopupAnswer answer;
    const int macro_id = StartRecordingWith(macro_id::kDelayNone);
    const Qt::Key keys[] = {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_F, Qt::Key_G,
                            Qt::Key_H, Qt::Key_I, Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_M, Qt::Key_N,
                            Qt::Key_O, Qt::Key_P, Qt::Key_Q, Qt::Key_R};
    // 18 taps are 36 events; the limit is reached at the 15th tap's release, so the last three
    // taps add nothing.
    for (Qt::Key key : keys) Tap(key);
    EXPECT_FALSE(Page().Recording()) << "the recording stopped at the limit";
    // The message may come after the loop ends, so the test waits up to 5 s, then 100 ms more to
    // catch any second message before requiring a count of one.
    ASSERT_TRUE(WaitUntil([&] { return answer.Seen() >= 1; }, std::chrono::seconds(5)))
        << "the limit message was shown";
    QTest::qWait(100);
    EXPECT_EQ(answer.Seen(), 1) << "the limit message is shown once";
    EXPECT_TRUE(answer.SawText(f.window->Text(macro_text::kEventLimit)));
    EXPECT_TRUE(answer.SawText(f.window->Text(macro_text::kRecordingStopped)));
    EXPECT_EQ(Records(macro_id).size(), 30u) << "the thirty events up to the limit are kept, nothing after";
    EXPECT_EQ(Page().Records()->GetEventCount(), 30);
}

TEST_F(MacroRecording, RecordWithoutASelectedMacroAsksForOne) {
    PopupAnswer answer;
    ASSERT_EQ(Page().List()->GetCount(), 0) << "a new model starts without macros";
    // ToggleRecording with an empty macro list does not start; one message names both the
    // select-macro text and the record text.
    Page().ToggleRecording();
    EXPECT_FALSE(Page().Recording());
    EXPECT_EQ(answer.Seen(), 1) << "a message box said what is missing";
    EXPECT_TRUE(answer.SawText(f.window->Text(macro_text::kSelectMacro)));
    EXPECT_TRUE(answer.SawText(f.window->Text(macro_text::kRecord)));
}

TEST_F(MacroRecording, ClosingThePopUpsStopsARecordingAndKeysAfterItAreIgnored) {
    const int macro_id = StartRecordingWith(macro_id::kDelayNone);
    Tap(Qt::Key_A);
    // Closing all pop-ups stops the recording and sets the record button's title back to the
    // record text.
    f.window->CloseAllPopups();
    EXPECT_FALSE(Page().Recording());
    Tap(Qt::Key_B);
    // processEvents runs any queued key handling before the count, so a B recorded late would show
    // up.
    QCoreApplication::processEvents();
    EXPECT_EQ(Records(macro_id).size(), 2u) << "only the key pressed while recording is kept";
    EXPECT_EQ(Control<DUI::MButton>(macro_id::kRecord)->GetTitle(), f.window->Text(macro_text::kRecord));
}

TEST_F(MacroRecording, AnAssignedMacroReachesTheMousesMacroSlot) {
    const int macro_id = NewMacro();
    ClickControl(macro_id::kDelayFixed);
    TypeNumber(macro_id::kDelayValue, QStringLiteral("50"));
    ClickControl(macro_id::kRecord);
    Tap(Qt::Key_A);
    ClickControl(macro_id::kRecord);
    ASSERT_EQ(Records(macro_id).size(), 4u);

    // The KeyAssignment binds key code 3 in the current profile to the macro; SetPendingMacro and
    // the key-table task send it toward the fixture mouse, and Settle waits for that.
    constexpr int kBackButton = 3;
    KeyAssignment row;
    row.profile = f.window->CurrentProfile();
    row.key_code = kBackButton;
    row.macro_type = 4;
    row.macro_value = macro_id;
    row.macro_desc = Macro(macro_id).name;
    ASSERT_GT(Store().SetKeyAssignment(row), 0);
    f.window->Session().SetPendingMacro(kBackButton);
    f.window->Session().AddTask(task::kKeyTable);
    ASSERT_TRUE(f.Settle());

    // The key_code byte, then A down with the 50 ms gap and A up (the
    // trailing delay is not sent).
    EXPECT_EQ(MacroSlot(kBackButton), "03" "30320004" "b0010004");
    std::vector<std::uint8_t> events;
    // EncodeMacro returns 2 for the four stored records, matching the down and up groups in the
    // slot string.
    ASSERT_EQ(EncodeMacro(Store(), macro_id, events), 2);
}

}  // namespace
}  // namespace vantrel::test
