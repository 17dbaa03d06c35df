// Keyboard focus on the DPI and performance page: no field takes it by
// itself, Enter in a stage's editor commits and leaves the focus where it
// was, and Tab walks the page's controls in reading order.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/dpi_page_support.h"
#include "ui/main/key_page_ids.h"
#include "ui/main/main_ids.h"

namespace vantrel::test {
namespace {

constexpr int kDpiPosition = 2;

class PageFocus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.WaitForDevicePages());
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        f.window->SelectTab(kDpiPosition);
        QCoreApplication::processEvents();
    }

    DUI::NumberEdit* Debounce() { return f.window->Get<DUI::NumberEdit>(dpi_id::kDebounce); }
    std::string StoredDebounce() {
        std::string value;
        f.store.GetSetting(f.window->CurrentProfile(), "button_respondtime", value);
        return value;
    }
    bool InsideWindow(QWidget* widget) { return widget && widget->window() == f.window.get(); }

    MainWindowFixture f;
};

// Each test below begins on the DPI page with the window active, so any focus it finds was placed
// by the page itself.
TEST_F(PageFocus, ThePageOpensWithNoFieldHoldingTheFocus) {
    // Checking that the debounce control exists confirms the page was actually built before its
    // focus is judged.
    ASSERT_NE(Debounce(), nullptr);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(qobject_cast<QLineEdit*>(focused), nullptr)
        << "no text field has the caret: " << (focused ? focused->metaObject()->className() : "none");
    const std::string before = StoredDebounce();
    // Keys go to whatever holds the focus, or to the window when nothing does, so the digits land
    // where a user's keystrokes would.
    QTest::keyClicks(focused ? focused : f.window.get(), QStringLiteral("99"));
    ASSERT_TRUE(f.Settle());
    // Both the stored setting and the field's text are compared with the value read before typing,
    // so a change in either one fails.
    EXPECT_EQ(StoredDebounce(), before) << "stray digits change nothing";
    EXPECT_EQ(Debounce()->GetText(), QString::fromStdString(before));
}

TEST_F(PageFocus, LeavingAPageWhoseFieldHasTheCaretGivesItToNoOtherField) {
    // A buttons-page field gets the caret first, so the tab switch below has a focused field to
    // leave behind.
    f.window->SelectTab(MainFrame::kButtonsPosition);
    f.window->Buttons().Editor().ShowKind(KeyFunctionKind::Parametric);
    auto* parameter = f.window->Get<DUI::NumberEdit>(key_id::kFirstParameter);
    ASSERT_NE(parameter, nullptr);
    // A mouse reason is used so the caret arrives as it would from a click.
    parameter->Field()->setFocus(Qt::MouseFocusReason);
    // Focus changes arrive through the event loop, so the test waits up to 2000 ms for the field
    // to report it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return parameter->Field()->hasFocus(); }, 2000));
    f.window->SelectTab(kDpiPosition);
    // processEvents lets the tab switch's queued work run before the focus is read.
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_EQ(focused, f.window.get()) << "the window holds the focus, no control of the next page: "
                                       << (focused ? focused->metaObject()->className() : "none");
    // No selected text in the debounce field shows it did not receive the focus even briefly.
    EXPECT_FALSE(Debounce()->Field()->hasSelectedText());
}

TEST_F(PageFocus, EnterInAStageEditorCommitsAndLeavesTheFocusWhereItWas) {
    auto* stages = f.window->Get<DUI::DPIControl>(dpi_id::kStages);
    ASSERT_NE(stages, nullptr);
    // EditStage(1) opens the editor of the stage at index 1; the wait then requires both that the
    // editor exists and that it holds the focus.
    stages->EditStage(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stages->Editor() && stages->Editor()->hasFocus(); }, 2000));
    // Ctrl+A selects the editor's current text, so the typed digits replace it instead of being
    // appended.
    QTest::keyClick(stages->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(stages->Editor(), QStringLiteral("1200"));
    QTest::keyClick(stages->Editor(), Qt::Key_Return);
    ASSERT_TRUE(f.Settle());
    EXPECT_EQ(stages->GetStageValue(1), 1200) << "Enter committed the value";
    QWidget* focused = QApplication::focusWidget();
    EXPECT_NE(focused, Debounce()->Field()) << "the debounce field did not take the focus";
    EXPECT_FALSE(Debounce()->Field()->hasSelectedText()) << "nor had its text selected";
    // Focus may sit on the stages control itself or on any child of it, such as its editor.
    EXPECT_TRUE(focused == stages || stages->isAncestorOf(focused))
        << "the stages keep the focus: " << (focused ? focused->metaObject()->className() : "none");
}

// Where a control stands in reading order: its card (top to bottom, then
// left to right), then its place inside the card (rows top to bottom, each
// row left to right).
struct ReadingPlace {
    // Card position in the page's coordinates, since the card is a direct child of the page.
    QPoint card;
    // Offset of the focused widget from its card's top-left corner.
    QPoint inside;
    // Label used only in failure messages.
    std::string what;
};

// True when b is read after a. Cards are compared first, and places inside a card only when both
// share the same card position. Y values less than 24 apart count as one row and are ordered by x:
// p=(300,10) against q=(20,30) differ by 20 in y, so 300<20 decides and p is not before q. With
// q=(20,40), y differs by 30, so 10<40 puts p first. Two equal places return false.
bool ComesAfter(const ReadingPlace& a, const ReadingPlace& b) {
    const auto before = [](const QPoint& p, const QPoint& q) {
        if (std::abs(p.y() - q.y()) >= 24) return p.y() < q.y();
        return p.x() < q.x();
    };
    if (a.card != b.card) return before(a.card, b.card);
    return before(a.inside, b.inside);
}

TEST_F(PageFocus, TabWalksThePagesControlsInReadingOrder) {
    auto* count = f.window->Get<DUI::MComboBox>(dpi_id::kStageCount);
    ASSERT_NE(count, nullptr);
    QWidget* first = count->findChild<QComboBox*>();
    ASSERT_NE(first, nullptr);
    // The stage-count combo is the walk's starting point; the focus is given to its inner
    // QComboBox because that is the widget that takes it.
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InsideWindow(QApplication::focusWidget()); }, 2000));
    QWidget* page = f.window->GetControl(static_id::kDpiArea);
    ASSERT_NE(page, nullptr);
    std::vector<ReadingPlace> visited;
    std::vector<QWidget*> seen;
    // At most 40 steps. The walk ends early when focus leaves the window or disappears, when a
    // widget comes back a second time (a cycle), or when focus leaves the DPI area.
    for (int step = 0; step < 40; ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (!InsideWindow(focused) || std::find(seen.begin(), seen.end(), focused) != seen.end()) break;
        seen.push_back(focused);
        if (!page->isAncestorOf(focused)) break;  // left the page: the walk is over
        QWidget* card = focused;
        while (card->parentWidget() && card->parentWidget() != page) card = card->parentWidget();
        const auto* control = dynamic_cast<DUI::MControl*>(focused);
        // The label names the MControl that is either the focused widget or its parent; anything
        // else is called "a field".
        const auto* owner = control ? control : dynamic_cast<DUI::MControl*>(focused->parentWidget());
        visited.push_back({card->pos(), focused->mapTo(card, QPoint(0, 0)),
                           owner ? "control " + std::to_string(owner->GetId()) : "a field"});
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // Fewer than six places means Tab never really moved through the page, which would make the
    // order check below empty or trivial.
    ASSERT_GE(visited.size(), 6u) << "Tab reaches the page's controls";
    // Every consecutive pair must move forward, so a single backward jump is reported with its
    // step and position.
    for (std::size_t i = 1; i < visited.size(); ++i) {
        EXPECT_TRUE(ComesAfter(visited[i - 1], visited[i]))
            << "step " << i << " goes back from " << visited[i - 1].what << " to " << visited[i].what << ": card ("
            << visited[i].card.x() << "," << visited[i].card.y() << ") at (" << visited[i].inside.x() << ","
            << visited[i].inside.y() << ")";
    }
}

}  // namespace
}  // namespace vantrel::test
