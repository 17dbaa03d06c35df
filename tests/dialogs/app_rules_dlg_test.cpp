/*
 * Checks the window that ties programs to profiles. The fixture gives the window an Actions set
 * whose callbacks keep rules in the rules vector, so each test can seed rules before Run and
 * inspect them after the window closes. Run builds the dialog with four profiles and English
 * texts, lets WhenShown act on the open window, and shows it. The cases cover how rows read, the
 * placeholder shown for no rules, adding from running programs, editing a selected rule, refusing
 * an empty name, and removing a rule.
 */
#include "ui/dialogs/app_rules_dlg.h"

#include <QTest>

#include "dialogs/dialog_test_support.h"

namespace vantrel::test {
namespace {

const QString kTitle = QStringLiteral("AppRulesDlg");

// Only profile 2 has a name; the others are expected to read 'Profile n' in the list, as 'Profile
// 3' does below.
std::vector<ProfileChoice> FourProfiles() { return {{1, {}}, {2, QStringLiteral("Work")}, {3, {}}, {4, {}}}; }

// A store of rules in memory, as the window's actions keep them in the
// model's database.
class AppRulesDlgTest : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltSkin(); }

    AppRulesDlg::Actions Actions() {
        AppRulesDlg::Actions actions;
        actions.rules = [this] { return rules; };
        // Names match without regard to case, so putting an existing program replaces its trigger
        // and profile but keeps the stored spelling. A blank or all-space name is refused.
        actions.put = [this](const QString& application, bool running, int profile) {
            if (application.trimmed().isEmpty()) return false;
            for (AppRuleRow& row : rules) {
                if (row.application.compare(application, Qt::CaseInsensitive) == 0) {
                    row = AppRuleRow{row.application, running, profile};
                    return true;
                }
            }
            rules.push_back(AppRuleRow{application, running, profile});
            return true;
        };
        actions.remove = [this](const QString& application) {
            // Unlike put, removal matches the name exactly, case included.
            std::erase_if(rules, [&](const AppRuleRow& row) { return row.application == application; });
        };
        // Gives the running-program picker two fixed names; the add test finds steam at item 2 of
        // that picker.
        actions.running_programs = [] { return QStringList{QStringLiteral("blender"), QStringLiteral("steam")}; };
        return actions;
    }

    void Run(const std::function<void(DUI::MDialog&)>& action) {
        AppRulesDlg dialog(ShippedTexts(kEnglish), FourProfiles(), Actions());
        WhenShown when(kTitle, action);
        // Show returns only once the action has closed the window, so rules can be checked as soon
        // as Run returns.
        dialog.Show(&owner);
        EXPECT_TRUE(when.Ran()) << "the dialog was never shown";
    }

    std::vector<AppRuleRow> rules;
    RecordingOwner owner;
};

// Sends the click notification straight to the dialog, with wparam carrying the chosen row or item
// for lists, instead of a mouse click.
void Click(DUI::MDialog& dialog, int id, DUI::WParam wparam = 0) {
    DUI::MControl* control = dialog.GetControl(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    dialog.Notify(*control, DUI::notify::kClick, wparam, 0);
}

DUI::DListBox& RuleList(DUI::MDialog& dialog) {
    auto* list = dialog.Get<DUI::DListBox>(AppRulesDlg::kRuleList);
    EXPECT_NE(list, nullptr);
    return *list;
}

TEST_F(AppRulesDlgTest, EachRuleIsListedWithItsTriggerAndProfile) {
    rules = {{QStringLiteral("steam"), true, 2}, {QStringLiteral("Blender"), false, 3}};
    Run([](DUI::MDialog& dialog) {
        DUI::DListBox& list = RuleList(dialog);
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetItemText(0), QStringLiteral("steam  \u00b7  While running  \u2192  Work"));
        EXPECT_EQ(list.GetItemText(1), QStringLiteral("Blender  \u00b7  When focused  \u2192  Profile 3"));
        ExpectTextsFit(dialog);
        dialog.close();
    });
}

TEST_F(AppRulesDlgTest, WithoutRulesTheListSaysSo) {
    Run([](DUI::MDialog& dialog) {
        DUI::DListBox& list = RuleList(dialog);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetItemText(0), QStringLiteral("No program has a profile of its own yet."));
        // With only the placeholder row present, remove must leave rules untouched.
        Click(dialog, AppRulesDlg::kRemoveButton);  // nothing to remove
        dialog.close();
    });
    EXPECT_TRUE(rules.empty());
}

TEST_F(AppRulesDlgTest, APickedRunningProgramWithATriggerAndProfileIsAdded) {
    Run([](DUI::MDialog& dialog) {
        auto* running = dialog.Get<DUI::MComboBox>(AppRulesDlg::kRunningList);
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(running->GetItemText(2), QStringLiteral("steam"));
        // Picking item 2 copies its name into the name edit. Trigger index 1 then selects the
        // while-running trigger, as rules[0].running confirms afterwards.
        Click(dialog, AppRulesDlg::kRunningList, 2);
        EXPECT_EQ(dialog.Get<DUI::MEdit>(AppRulesDlg::kNameEdit)->GetText(), QStringLiteral("steam"));
        dialog.Get<DUI::MComboBox>(AppRulesDlg::kTriggerList)->SetCurSel(1);
        auto* profile = dialog.Get<DUI::MComboBox>(AppRulesDlg::kProfileList);
        profile->SetCurSel(profile->FindData(4));
        Click(dialog, AppRulesDlg::kAddButton);
        EXPECT_EQ(RuleList(dialog).GetCount(), 1);
        dialog.close();
    });
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].application, QStringLiteral("steam"));
    EXPECT_TRUE(rules[0].running);
    EXPECT_EQ(rules[0].profile, 4);
}

TEST_F(AppRulesDlgTest, SelectingARuleLetsItsProfileBeChanged) {
    rules = {{QStringLiteral("steam"), true, 2}};
    Run([](DUI::MDialog& dialog) {
        // Selecting row 0 loads its trigger and profile into the combo boxes. Add then stores the
        // changed profile over the same rule instead of adding a second one.
        Click(dialog, AppRulesDlg::kRuleList, 0);
        auto* trigger = dialog.Get<DUI::MComboBox>(AppRulesDlg::kTriggerList);
        auto* profile = dialog.Get<DUI::MComboBox>(AppRulesDlg::kProfileList);
        EXPECT_EQ(trigger->GetItemData(trigger->GetCurSel()), 1) << "the rule's trigger is shown";
        EXPECT_EQ(profile->GetItemData(profile->GetCurSel()), 2) << "the rule's profile is shown";
        profile->SetCurSel(profile->FindData(3));
        Click(dialog, AppRulesDlg::kAddButton);
        dialog.close();
    });
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].profile, 3);
    EXPECT_TRUE(rules[0].running);
}

TEST_F(AppRulesDlgTest, ARefusedNameIsExplainedAndNothingIsAdded) {
    Run([](DUI::MDialog& dialog) {
        // The name edit starts empty, so the window must explain the naming rule in its status
        // line and leave rules empty.
        Click(dialog, AppRulesDlg::kAddButton);
        EXPECT_EQ(TitleOf(dialog, AppRulesDlg::kStatus),
                  QStringLiteral("A program name needs 1 to 255 characters and no control characters."));
        dialog.close();
    });
    EXPECT_TRUE(rules.empty());
}

TEST_F(AppRulesDlgTest, RemoveTakesTheSelectedRule) {
    rules = {{QStringLiteral("steam"), true, 2}, {QStringLiteral("gimp"), false, 3}};
    Run([](DUI::MDialog& dialog) {
        // SetCurSel alone selects gimp, the second row, with no click notification.
        RuleList(dialog).SetCurSel(1);
        Click(dialog, AppRulesDlg::kRemoveButton);
        EXPECT_EQ(RuleList(dialog).GetCount(), 1);
        dialog.close();
    });
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].application, QStringLiteral("steam"));
}

}  // namespace
}  // namespace vantrel::test
