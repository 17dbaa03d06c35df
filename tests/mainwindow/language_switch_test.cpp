// Switching the language on the settings page changes every text at once.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "mainwindow/main_window_fixture.h"
#include "ui/main/main_ids.h"
#include "ui/main/window_messages.h"

namespace vantrel::test {
namespace {

// Switches the settings page's language list between English and kChinese and checks that the
// window's texts follow. AllViews walks the home view, tabs 1 to 5 and the settings page, and
// Collect records the title of each visible MText and MButton by control, so texts before and
// after the switch are compared control by control. NeutralTexts and Translatable drop the parts
// the two language files spell alike, so only texts with letters left over must change. Other
// tests check Qt's own dialog strings, one spelling of milliseconds across pages, and that
// reloading texts reads the profile name from the store.
constexpr int kChinese = 2052;

// Every text shown in one view of the window, by the control showing it.
using ShownTexts = std::map<const QWidget*, QString>;

// Texts that read the same in both languages ("DPI"): a text made only of
// them, digits and punctuation has nothing to translate.
std::vector<QString> NeutralTexts() {
    // Both language files are read from the build's program directory, where the fixture's own
    // Language is loaded from.
    const auto english = Language(BuildBinDir(), Language::kEnglish).AllTexts();
    const auto chinese = Language(BuildBinDir(), kChinese).AllTexts();
    std::vector<QString> same;
    for (const auto& [id, text] : english) {
        const auto other = chinese.find(id);
        // Only ids present in both files with the same non-empty text count as neutral.
        if (other != chinese.end() && other->second == text && !text.empty()) same.push_back(QString::fromStdString(text));
    }
    // Longest first, so a neutral text containing a shorter one is removed whole: with "DPI" and
    // "DPI 1" both neutral, removing "DPI" first would turn "DPI 1" into " 1", which no longer
    // matches.
    std::sort(same.begin(), same.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return same;
}

// Removes every neutral text from a copy of the title, then reports whether any letter remains;
// with "DPI" neutral, "DPI 800" leaves " 800", which has no letter and needs no translation.
bool Translatable(QString text, const std::vector<QString>& neutral) {
    for (const QString& same : neutral) text.remove(same);
    for (const QChar c : text) {
        if (c.isLetter()) return true;
    }
    return false;
}

void Collect(const DeviceMainDlg& window, ShownTexts& texts) {
    for (DUI::MControl* control : ChildrenOf<DUI::MControl>(window)) {
        // Hidden controls are skipped, and so are those marked vantrel_data_text, whose titles
        // hold the user's own data rather than language texts.
        if (!control->isVisible() || control->property("vantrel_data_text").toBool()) continue;
        // Only text and button controls are read; the tab strip's labels are taken separately by
        // TabTexts.
        if (dynamic_cast<DUI::MText*>(control) || dynamic_cast<DUI::MButton*>(control)) {
            // Keyed by control, so a control shown in several views keeps the title of the last
            // view visited.
            texts[control] = control->GetTitle();
        }
    }
}

// Every view: the home page, each device page and the settings page.
ShownTexts AllViews(MainWindowFixture& f) {
    ShownTexts texts;
    f.window->SelectTab(MainFrame::kHomePosition);
    Collect(*f.window, texts);
    for (int position = 1; position < 6; ++position) {
        f.window->SelectTab(position);
        Collect(*f.window, texts);
    }
    // Settings comes last, so the window is left on the page holding the language list.
    f.window->ShowSettings();
    Collect(*f.window, texts);
    return texts;
}

std::vector<QString> TabTexts(MainWindowFixture& f) {
    std::vector<QString> tabs;
    for (int position = 0; position < 6; ++position) tabs.push_back(f.window->Frame().TabText(position));
    return tabs;
}

TEST(MainWindowLanguage, SwitchingToChineseChangesEveryVisibleText) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    const ShownTexts before = AllViews(f);
    const std::vector<QString> tabs_before = TabTexts(f);
    // More than 20 collected texts guards against views that failed to show, which would let the
    // comparison below pass on nothing.
    ASSERT_GT(before.size(), 20u) << "the views show their texts";

    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    // FindData looks the language up by its id, not its row, and gives a negative row when it is
    // not offered.
    const int chinese = list->FindData(kChinese);
    ASSERT_GE(chinese, 0) << "the language list offers Chinese";
    EXPECT_EQ(list->GetItemText(chinese), QStringLiteral("简体中文")) << "each language in its own name";
    // The list's click carries the chosen row in wparam.
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(chinese));

    EXPECT_EQ(f.language.Current(), kChinese);
    EXPECT_EQ(f.registry.ReadLanguage(), kChinese) << "the choice is kept as LCID";
    // The fixture set this same font before the window was made, so the switch must leave it as it
    // was.
    EXPECT_EQ(DUI::Manager::Instance().GetFontName(), QStringLiteral("Open Sans Semibold"));
    const ShownTexts after = AllViews(f);
    const std::vector<QString> neutral = NeutralTexts();
    int compared = 0;
    for (const auto& [control, text] : before) {
        // Texts with nothing to translate are skipped, so neutral labels do not fail the
        // inequality below.
        if (!Translatable(text, neutral)) continue;
        const auto now = after.find(control);
        ASSERT_NE(now, after.end()) << "\"" << text.toStdString() << "\" is still shown";
        EXPECT_NE(now->second, text) << "\"" << text.toStdString() << "\" is translated";
        EXPECT_FALSE(now->second.isEmpty()) << "\"" << text.toStdString() << "\" has a Chinese text";
        ++compared;
    }
    // More than 20 comparisons must have run, so skipping neutral texts cannot leave the check
    // empty.
    EXPECT_GT(compared, 20);
    const std::vector<QString> tabs_after = TabTexts(f);
    for (std::size_t i = 0; i < tabs_before.size(); ++i) {
        EXPECT_NE(tabs_after[i], tabs_before[i]) << "tab " << i << " is translated";
    }
    // The first tab must show exactly the Chinese file's text with id 71, not just any changed
    // text.
    EXPECT_EQ(tabs_after[0], QString::fromStdString(Language(BuildBinDir(), kChinese).Text(71)));
}

TEST(MainWindowLanguage, SwitchingBackRestoresTheEnglishTexts) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(kChinese)));
    // Confirms the switch took effect first, so the English check after switching back is not true
    // by default.
    ASSERT_NE(f.window->Frame().TabText(1), QStringLiteral("Buttons"));
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(Language::kEnglish)));
    EXPECT_EQ(f.window->Frame().TabText(1), QStringLiteral("Buttons"));
    EXPECT_EQ(f.window->Home().StatusText(), QStringLiteral("Wired mode"));
    EXPECT_EQ(f.window->Buttons().FunctionText(0), QStringLiteral("Left click"));
}

// Clicks the language list at the row holding language_id; a failed ASSERT here returns only from
// this helper, and the calling test goes on.
void SwitchTo(MainWindowFixture& f, int language_id) {
    auto* list = f.window->Get<DUI::MComboBox>(main_id::kLanguageList);
    ASSERT_NE(list, nullptr);
    f.Click(main_id::kLanguageList, static_cast<DUI::WParam>(list->FindData(language_id)));
}

TEST(MainWindowLanguage, QtsOwnDialogsFollowTheChosenLanguage) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    const QString look_in = QStringLiteral("Look in:");
    // Before any switch Qt's translator gives back the source string, which makes the later
    // inequality meaningful.
    ASSERT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), look_in);
    SwitchTo(f, kChinese);
    const QString chinese = QCoreApplication::translate("QFileDialog", "Look in:");
    EXPECT_NE(chinese, look_in) << "the file chooser's labels are in Chinese";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"))
        << "and so are its buttons";
    SwitchTo(f, Language::kEnglish);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), look_in) << "back in English";
}

// Every text of every view, the users' own data texts among them.
std::vector<QString> EveryShownText(MainWindowFixture& f) {
    std::vector<QString> texts;
    const auto collect = [&] {
        for (DUI::MControl* control : ChildrenOf<DUI::MControl>(*f.window)) {
            // Unlike Collect, every visible control with a non-empty title counts, data texts
            // included, and a text on several tabs is counted once per tab.
            if (control->isVisible() && !control->GetTitle().isEmpty()) texts.push_back(control->GetTitle());
        }
    };
    for (int position = 0; position < 6; ++position) {
        f.window->SelectTab(position);
        collect();
    }
    return texts;
}

TEST(MainWindowLanguage, MillisecondsAreWrittenOneWayOnEveryPage) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    SwitchTo(f, kChinese);
    f.window->Macros().NewMacro();
    // NewMacro above gives the insert menu a macro to add the delay row to.
    f.window->Macros().RunInsertMenu(103);  // a delay row of 10 ms
    int spelled_out = 0;
    int short_form = 0;
    for (const QString& text : EveryShownText(f)) {
        spelled_out += text.contains(QStringLiteral("毫秒")) ? 1 : 0;
        // \b on both sides matches ms only as a whole word: "10 ms" counts, "items" and "10ms" do
        // not.
        short_form += text.contains(QRegularExpression(QStringLiteral("\\bms\\b"))) ? 1 : 0;
    }
    // The macro rows' descriptions are counted too, read straight from the record list.
    for (const auto& row : f.window->Macros().Records()->GetRecordItems()) {
        spelled_out += row.desc.contains(QStringLiteral("毫秒")) ? 1 : 0;
        short_form += row.desc.contains(QRegularExpression(QStringLiteral("\\bms\\b"))) ? 1 : 0;
    }
    EXPECT_GT(spelled_out + short_form, 2) << "the pages show times";
    // One of the counts must be zero: a page saying 毫秒 while another says ms fails.
    EXPECT_TRUE(spelled_out == 0 || short_form == 0)
        << spelled_out << " texts say 毫秒 and " << short_form << " say ms";
}

TEST(MainWindowLanguage, ReloadingAllTextsShowsTheProfileNameAsItIsStored) {
    MainWindowFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.WaitForDevicePages());
    const int profile = f.window->CurrentProfile();
    ASSERT_GT(profile, 0);
    // The rename goes straight to the store, not through the window, so only a reload can bring it
    // to the panel.
    ASSERT_TRUE(f.store.RenameProfile(profile, "Renamed by vantrelctl"));
    // The test reads the name right after this call, so the reload must have run by the time it
    // returns.
    f.window->SendWindowMessage(message::kReloadTexts);
    EXPECT_EQ(f.window->Panel().ProfileName(), QStringLiteral("Renamed by vantrelctl"))
        << "the profile name is one of the texts that depend on the current profile";
}

}  // namespace
}  // namespace vantrel::test
