/*
 * Runs the program-rules dialog, which keeps no rules of its own. FillRules copies the owner's
 * current list from actions_.rules into rows_. Add and RemoveSelected call put or remove and then
 * refill, so the list follows the owner's model. Rule list items carry their index into rows_ as
 * data, with kNoRow marking the placeholder, and each handler maps a selection back through rows_,
 * ignoring the placeholder and out-of-range entries. The running-programs combo only copies a
 * picked name into the name field.
 */
#include "ui/dialogs/app_rules_dlg.h"

#include <QKeyEvent>

#include "ui/dui/controls.h"

namespace vantrel {
namespace {

constexpr QSize kSize{560, 420};
constexpr int kMargin = 20;
constexpr int kBandHeight = 44;
constexpr int kRowHeight = 32;
constexpr int kListRows = 6;
constexpr int kFieldHeight = 32;
constexpr int kGap = 8;
constexpr int kTriggerWidth = 160;
constexpr int kProfileWidth = 140;
// The trigger list's data.
constexpr int kFocused = 0;
constexpr int kRunning = 1;
// The placeholder row of an empty rule list.
constexpr int kNoRow = -1;

}  // namespace

AppRulesDlg::AppRulesDlg(DialogTexts texts, std::vector<ProfileChoice> profiles, Actions actions)
    : PopupDialog(std::move(texts)), profiles_(std::move(profiles)), actions_(std::move(actions)) {}

int AppRulesDlg::Show(DUI::MWindow* owner) {
    if (!CreatePopup(owner, QStringLiteral("AppRulesDlg"), Text(dialog_text::kApplications), kSize))
        return DUI::kIdCancel;
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    // Both lists are filled after initialisation because they fill controls that must already
    // exist; each Fill step returns early if its control is missing.
    FillRules();
    FillRunning();
    CentreOnOwner();
    return ShowModal();
}

// An unknown profile number reads as the bare number. A known profile with an empty name reads as
// the kProfile text followed by its number.
QString AppRulesDlg::ProfileName(int profile) const {
    for (const ProfileChoice& choice : profiles_) {
        if (choice.profile == profile)
            return choice.name.isEmpty() ? Text(dialog_text::kProfile) + QStringLiteral(" %1").arg(profile)
                                         : choice.name;
    }
    return QString::number(profile);
}

QString AppRulesDlg::RowText(const AppRuleRow& row) const {
    const QString when = Text(row.running ? dialog_text::kWhileRunning : dialog_text::kWhenFocused);
    // For example, a row {"game.exe", running, profile 2} reads as the name, the "While running"
    // text and profile 2's name, joined by a middle dot and an arrow.
    return QStringLiteral("%1  \u00b7  %2  \u2192  %3").arg(row.application, when, ProfileName(row.profile));
}

void AppRulesDlg::InitUI() {
    AddText(kCaption, {}, Text(dialog_text::kApplications), 15, true);
    AddCloseButton(kCloseButton, 10);
    AddText(kHint, {}, Text(dialog_text::kApplicationsHint), 13, false, true, true);
    CreateControl("DListBox", kRuleList, {});
    if (auto* name = dynamic_cast<DUI::MEdit*>(CreateControl("MEdit", kNameEdit, {}))) {
        name->SetPlaceholder(Text(dialog_text::kProgramName));
        name->SetLimitText(255);
    }
    CreateControl("MComboBox", kRunningList, {});
    if (auto* trigger = dynamic_cast<DUI::MComboBox*>(CreateControl("MComboBox", kTriggerList, {}))) {
        trigger->AddItem(Text(dialog_text::kWhenFocused), kFocused);
        trigger->AddItem(Text(dialog_text::kWhileRunning), kRunning);
        trigger->SetCurSel(0);
    }
    if (auto* profile = dynamic_cast<DUI::MComboBox*>(CreateControl("MComboBox", kProfileList, {}))) {
        for (const ProfileChoice& choice : profiles_)
            profile->AddItem(ProfileName(choice.profile), choice.profile);
        // With no profiles the combo has no selection, and Add then does nothing.
        profile->SetCurSel(profiles_.empty() ? -1 : 0);
    }
    CreateControl("MButton", kAddButton, {}, Text(dialog_text::kAddRule));
    CreateControl("MButton2", kRemoveButton, {}, Text(dialog_text::kRemoveRule));
    AddText(kStatus, {}, QString(), 12, false, true, true);
}

void AppRulesDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    const auto place = [this](int id, const QRect& rect) {
        if (auto* control = GetControl(id))
            control->SetRect(rect);
    };
    place(kCaption, {kMargin, 8, inner - 40, kBandHeight - 16});
    place(kHint, {kMargin, kBandHeight + 8, inner, 36});
    const int list_top = kBandHeight + 52;
    place(kRuleList, {kMargin, list_top, inner, kListRows * kRowHeight});
    // For an inner width of 520, each half is (520 - 8) / 2 = 256, and each button gets (520 - 160
    // - 140 - 24) / 2 = 98.
    const int half = (inner - kGap) / 2;
    const int fields = list_top + kListRows * kRowHeight + 12;
    place(kNameEdit, {kMargin, fields, half, kFieldHeight});
    place(kRunningList, {kMargin + half + kGap, fields, half, kFieldHeight});
    const int actions = fields + kFieldHeight + kGap;
    // The trigger's words are the longest; the two buttons share what is left.
    const int trigger = kTriggerWidth;
    const int profile = kProfileWidth;
    const int button = (inner - trigger - profile - 3 * kGap) / 2;
    place(kTriggerList, {kMargin, actions, trigger, kFieldHeight});
    place(kProfileList, {kMargin + trigger + kGap, actions, profile, kFieldHeight});
    place(kAddButton, {kMargin + trigger + profile + 2 * kGap, actions, button, kFieldHeight});
    place(kRemoveButton, {kMargin + trigger + profile + button + 3 * kGap, actions, button, kFieldHeight});
    place(kStatus, {kMargin, actions + kFieldHeight + 6, inner, 20});
}

void AppRulesDlg::FillRules() {
    // An unset rules action gives an empty list rather than failing.
    rows_ = actions_.rules ? actions_.rules() : std::vector<AppRuleRow>{};
    auto* list = Get<DUI::DListBox>(kRuleList);
    if (!list)
        return;
    list->Clear();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        list->AddItem(RowText(rows_[i]), static_cast<int>(i));
    // The placeholder carries kNoRow, so clicking or removing it is rejected by the range checks.
    if (rows_.empty())
        list->AddItem(Text(dialog_text::kNoRules), kNoRow);
}

// The user's running programs, to pick one rather than type its name.
void AppRulesDlg::FillRunning() {
    auto* running = Get<DUI::MComboBox>(kRunningList);
    if (!running)
        return;
    running->Clear();
    // The first entry is a heading marked with kNoRow. Program entries carry their position in
    // names, which is only compared against kNoRow.
    running->AddItem(Text(dialog_text::kRunningPrograms), kNoRow);
    const QStringList names = actions_.running_programs ? actions_.running_programs() : QStringList{};
    for (int i = 0; i < names.size(); ++i)
        running->AddItem(names[i], i);
    running->SetCurSel(0);
}

void AppRulesDlg::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam) {
    if (code != DUI::notify::kClick)
        return;
    switch (control_id) {
        case kCloseButton: EndModal(DUI::kIdOk); break;
        // For both the rule list and the running combo, wparam is taken as the index of the
        // clicked item.
        case kRuleList: ShowRule(static_cast<int>(wparam)); break;
        case kRunningList: {
            auto* running = Get<DUI::MComboBox>(kRunningList);
            auto* name = Get<DUI::MEdit>(kNameEdit);
            const int index = static_cast<int>(wparam);
            // Picking the heading entry leaves the typed name unchanged.
            if (running && name && running->GetItemData(index) != kNoRow)
                name->SetText(running->GetItemText(index));
            break;
        }
        case kAddButton: Add(); break;
        case kRemoveButton: RemoveSelected(); break;
        default: break;
    }
}

// A selected rule fills the fields, so that its trigger or profile can be
// changed and added again.
void AppRulesDlg::ShowRule(int row) {
    auto* list = Get<DUI::DListBox>(kRuleList);
    // Maps the row to its item data, so the placeholder (-1) and indexes that fall outside rows_
    // stop here.
    const int index = list ? list->GetItemData(row) : kNoRow;
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return;
    const AppRuleRow& rule = rows_[static_cast<std::size_t>(index)];
    if (auto* name = Get<DUI::MEdit>(kNameEdit))
        name->SetText(rule.application);
    if (auto* trigger = Get<DUI::MComboBox>(kTriggerList))
        trigger->SetCurSel(trigger->FindData(rule.running ? kRunning : kFocused));
    if (auto* profile = Get<DUI::MComboBox>(kProfileList))
        profile->SetCurSel(profile->FindData(rule.profile));
}

void AppRulesDlg::Add() {
    const auto* name = Get<DUI::MEdit>(kNameEdit);
    const auto* trigger = Get<DUI::MComboBox>(kTriggerList);
    const auto* profile = Get<DUI::MComboBox>(kProfileList);
    // Nothing happens without all three controls, a selected profile and a put action. The name is
    // passed on as typed, and put alone decides whether it is refused.
    if (!name || !trigger || !profile || profile->GetCurSel() < 0 || !actions_.put)
        return;
    const bool running = trigger->GetItemData(trigger->GetCurSel()) == kRunning;
    const bool stored = actions_.put(name->GetText(), running, profile->GetItemData(profile->GetCurSel()));
    if (auto* status = GetControl(kStatus))
        status->SetTitle(stored ? QString() : Text(dialog_text::kProgramNameRefused));
    FillRules();
}

void AppRulesDlg::RemoveSelected() {
    const auto* list = Get<DUI::DListBox>(kRuleList);
    // A negative current selection means nothing is selected and falls through to kNoRow.
    const int index = list && list->GetCurSel() >= 0 ? list->GetItemData(list->GetCurSel()) : kNoRow;
    if (index < 0 || index >= static_cast<int>(rows_.size()) || !actions_.remove)
        return;
    // The rule is removed by its application name, not by its position in the list.
    actions_.remove(rows_[static_cast<std::size_t>(index)].application);
    FillRules();
}

// Escape gives cancel and the close button gives OK. Either way, the changes were already passed
// through put and remove.
void AppRulesDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        EndModal(DUI::kIdCancel);
        return;
    }
    PopupDialog::keyPressEvent(event);
}

}  // namespace vantrel
