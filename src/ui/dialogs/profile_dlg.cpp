/*
 * Runs the profile drop-down. ShowAt sizes the popup to the row count, makes or reuses it, places
 * it under the given screen rectangle, resets its flags and waits modally. InitUI fills the list
 * with one row per profile and stores the profile id as item data. OnMessage sends rename
 * notifications to BeginRename and FinishRename and clicks to Act. Act posts message 1705 to the
 * owner and ends the run. Escape and deactivation after the drop-down was active close it through
 * OnClose.
 */
#include "ui/dialogs/profile_dlg.h"

#include <QKeyEvent>
#include <algorithm>

#include "keys/item_names.h"

namespace vantrel {
namespace {

constexpr int kMinWidth = 280;
constexpr int kMargin = 8;
constexpr int kRowHeight = 32;  // the list's row height
constexpr int kMaxVisibleRows = 6;
constexpr int kButtonHeight = 34;
// One past the longest name: a name too long is typed, and refused with the
// reason, rather than cut without a word.
constexpr int kMaxNameLength = static_cast<int>(kMaxItemNameUnits) + 1;

}  // namespace

ProfileDlg::ProfileDlg(DialogTexts texts, std::vector<ProfileChoice> profiles, int current)
    : PopupDialog(std::move(texts)), profiles_(std::move(profiles)), current_(current) {}

// An unnamed profile 3 shows the kProfile text, a space and 3.
QString ProfileDlg::RowName(const ProfileChoice& choice) const {
    if (!choice.name.isEmpty())
        return choice.name;
    return QString::asprintf("%s %s", qUtf8Printable(Text(dialog_text::kProfile)),
                             qUtf8Printable(QString::number(choice.profile)));
}

// Zero profiles still get one row, and ten get six.
int ProfileDlg::Rows() const { return std::clamp(static_cast<int>(profiles_.size()), 1, kMaxVisibleRows); }

void ProfileDlg::ShowAt(DUI::MWindow* owner, const QRect& below_global) {
    const int width = std::max(kMinWidth, below_global.width());
    // With three rows: 32 + 96 + 68 = 196.
    const int height = kMargin * 4 + Rows() * kRowHeight + 2 * kButtonHeight;
    // When the window cannot be made, nothing waits and nothing is posted.
    if (!CreatePopup(owner, QStringLiteral("ProfileDlg"), Text(dialog_text::kProfilesTitle), QSize(width, height)))
        return;
    EnsureInitialised();
    // Starts one pixel under the rectangle's bottom edge, moved up or left only if the screen
    // requires it.
    MoveInside(QPoint(below_global.left(), below_global.bottom() + 1));
    // The object may open more than once, so both flags start clear each time.
    list_changed_ = false;
    was_active_ = false;
    ShowModal();
}

void ProfileDlg::InitUI() {
    if (auto* list = dynamic_cast<DUI::DListBox*>(CreateControl("DListBox", kList, {}))) {
        for (const ProfileChoice& choice : profiles_)
            list->AddItem(RowName(choice), choice.profile);
        // Selects the row whose data is current_.
        list->SetCurSel(list->FindData(current_));
    }
    CreateControl("MButton2", kImportButton, {}, Text(dialog_text::kImportProfile));
    CreateControl("MButton2", kExportButton, {}, Text(dialog_text::kExportProfile));
    CreateControl("MButton3", kApplicationsButton, {}, Text(dialog_text::kApplications));
}

void ProfileDlg::UISize(const QRect& client) {
    const int list_height = Rows() * kRowHeight;
    if (auto* list = GetControl(kList))
        list->SetRect({kMargin, kMargin, client.width() - 2 * kMargin, list_height});
    const int top = kMargin * 2 + list_height;
    // The two buttons split the width: (280 - 24) / 2 = 128 each.
    const int button_width = (client.width() - 3 * kMargin) / 2;
    if (auto* button = GetControl(kImportButton))
        button->SetRect({kMargin, top, button_width, kButtonHeight});
    if (auto* button = GetControl(kExportButton))
        button->SetRect({kMargin * 2 + button_width, top, button_width, kButtonHeight});
    if (auto* button = GetControl(kApplicationsButton))
        button->SetRect({kMargin, top + kButtonHeight + kMargin, client.width() - 2 * kMargin, kButtonHeight});
}

void ProfileDlg::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    // For edit notifications wparam is the row.
    const int row = static_cast<int>(wparam);
    if (control_id == kList && code == DUI::notify::kEditRequest) {
        BeginRename(row);
        return;
    }
    if (control_id == kList && code == DUI::notify::kEdited) {
        FinishRename(row);
        return;
    }
    if (code != DUI::notify::kClick)
        return;
    if (control_id == kList) {
        // A double click chooses a profile; on the one in force, where a
        // switch would change nothing, it opens the name instead.
        if (lparam == 1 && SelectedProfile() == current_ && renamer_)
            BeginRename(row);
        else if (lparam == 1)
            Act(kSwitch);
        else
            list_changed_ = list_changed_ || SelectedProfile() != current_;
    } else if (control_id == kImportButton) {
        Act(kImport);
    } else if (control_id == kExportButton) {
        Act(kExport);
    } else if (control_id == kApplicationsButton) {
        Act(kApplications);
    }
}

// Returns 0 without a list or a selection; Act then posts nothing.
int ProfileDlg::SelectedProfile() const {
    const auto* list = Get<DUI::DListBox>(kList);
    if (!list || list->GetCurSel() < 0)
        return 0;
    return list->GetItemData(list->GetCurSel());
}

void ProfileDlg::Act(int action) {
    const int profile = SelectedProfile();
    DUI::MWindow* owner = OwnerWindow();
    // With no profile or an owner already gone, the chooser still closes.
    if (profile > 0 && owner) {
        // An import or export goes to the profile the user picked, so that
        // profile becomes the current one first.
        if (list_changed_ && action != kSwitch && action != kApplications)
            owner->PostWindowMessage(kProfileChosenMessage, kSwitch, profile);
        // Importing after picking profile 4 while 2 is current posts (1705, 0, 4) and then (1705,
        // 1, 4).
        owner->PostWindowMessage(kProfileChosenMessage, static_cast<DUI::WParam>(action), profile);
    }
    EndModal(DUI::kIdOk);
}

void ProfileDlg::BeginRename(int row) {
    auto* list = Get<DUI::DListBox>(kList);
    // Editing needs a renamer; the limit lets one unit too many be typed, so the renamer can
    // refuse it.
    if (list && renamer_)
        list->EditItem(row, kMaxNameLength);
}

void ProfileDlg::FinishRename(int row) {
    auto* list = Get<DUI::DListBox>(kList);
    if (!list || !renamer_)
        return;
    const QString typed = list->EditedText();
    // On refusal the row keeps its old text; on success it shows the trimmed name.
    if (!renamer_(list->GetItemData(row), typed))
        return;
    list->SetItemText(row, typed.trimmed());
}

void ProfileDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the close path, the same as a click elsewhere.
        OnClose();
        return;
    }
    PopupDialog::keyPressEvent(event);
}

// A drop-down goes away when the user turns to another window.
void ProfileDlg::changeEvent(QEvent* event) {
    PopupDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // A deactivation before the drop-down was ever active does not close it.
    if (isActiveWindow())
        was_active_ = true;
    else if (was_active_ && IsModalRunning())
        OnClose();
}

}  // namespace vantrel
