#include "ui/main/buttons_page.h"

#include <algorithm>

#include "keys/display_text.h"
#include "keys/key_function.h"
#include "store/datastore.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/main/control_maker.h"
#include "ui/main/key_page_ids.h"
#include "ui/session/device_session.h"

namespace vantrel {

namespace {

// Page geometry (page coordinates): the list card and the picture side by
// side on top, the editor card across the whole width below them.
constexpr int kGap = 12;
constexpr int kListCardWidth = 380;
constexpr int kCardPadding = 16;
constexpr int kListTop = 50;  // below the card's caption

// The button that keeps its function.
constexpr int kLockedKey = 0;

}  // namespace

void ButtonsPage::InitUI(QWidget* area) {
    const ControlMaker make(host_.Window());
    card_ = make.Card(key_static_id::kListCard, area);
    list_ = make.Make<DUI::MouseKeyCtrl>("MouseKeyCtrl", key_id::kList, card_);
    picture_ = make.Make<DUI::MouseCtrl>("MouseCtrl", key_id::kPicture, area);
    editor_.InitUI(area);
}

// ---------------------------------------------------------------------------
// Layout

void ButtonsPage::UISize(const QRect& area_rect) {
    const int editor_height = KeyEditor::Height();
    const int top_height = std::max(0, area_rect.height() - editor_height - kGap);
    Place(card_, QRect(0, 0, kListCardWidth, top_height));
    Place(list_, QRect(kCardPadding, kListTop, kListCardWidth - 2 * kCardPadding,
                       std::max(0, top_height - kListTop - kCardPadding)));
    const int picture_left = kListCardWidth + kGap;
    Place(picture_, QRect(picture_left, 0, area_rect.width() - picture_left, top_height));
    editor_.Layout(QRect(0, top_height + kGap, area_rect.width(), editor_height));
}

// ---------------------------------------------------------------------------
// Showing the buttons and their functions

void ButtonsPage::ReloadTexts() {
    if (card_) card_->SetCaption(host_.Text(key_text::kButtonAssignments));
    for (const DescriptorButton& button : descriptor_.buttons) {
        const QString name = host_.Text(button.name_id);
        if (picture_) picture_->SetItemText(button.key_value, name);
        if (list_) list_->SetItemName(button.key_value, name);
    }
    editor_.ReloadTexts();
    Reload();
}

void ButtonsPage::ApplyDescriptor(const Descriptor& descriptor) {
    descriptor_ = descriptor;
    if (!picture_ || !list_) return;
    picture_->SetImage(QStringLiteral("device/") + QString::fromStdString(descriptor.mouse_img));
    picture_->ClearItems();
    list_->ClearItems();
    for (const DescriptorButton& button : descriptor.buttons) {
        const QString name = host_.Text(button.name_id);
        picture_->AddItem(name, button.key_value, button.direction, QPoint(button.x1, button.y),
                          QPoint(button.x2, button.y));
        list_->AddItem(name, FunctionOf(button), button.key_value);
    }
    picture_->SetCurSel(0);
    list_->SetCurSel(0);
    RefreshEditor();
}

// Before a model is loaded there is nothing to show, and nothing is read
// from the store, which the worker may be setting up meanwhile.
void ButtonsPage::Reload() {
    if (!list_ || descriptor_.buttons.empty()) return;
    for (const DescriptorButton& button : descriptor_.buttons) {
        list_->SetItemKeyDesc(button.key_value, FunctionOf(button));
    }
    editor_.ReloadMacros();
    RefreshEditor();
}

void ButtonsPage::ReloadMacros() { editor_.ReloadMacros(); }

// What the current profile stores for the button, else its factory function.
QString ButtonsPage::FunctionOf(const DescriptorButton& button) const {
    const int profile = host_.CurrentProfile();
    KeyAssignment row;
    if (profile > 0 && host_.Store().GetKeyAssignment(profile, 0, button.key_value, row)) {
        return QString::fromStdString(DisplayText(row, host_.Session().GetLanguage()));
    }
    return host_.Text(button.func_desc_id);
}

QString ButtonsPage::FunctionText(int key_value) const { return list_ ? list_->GetItemKeyDesc(key_value) : QString(); }

int ButtonsPage::SelectedKey() const { return list_ ? list_->GetCurKeyValue() : -1; }

const DescriptorButton* ButtonsPage::SelectedButton() const {
    const int key = SelectedKey();
    const auto found = std::find_if(descriptor_.buttons.begin(), descriptor_.buttons.end(),
                                    [key](const DescriptorButton& button) { return button.key_value == key; });
    return found == descriptor_.buttons.end() ? nullptr : &*found;
}

// The picture and the list choose the same button.
void ButtonsPage::OnButtonChosen(DUI::WParam key_value) {
    const auto found = std::find_if(descriptor_.buttons.begin(), descriptor_.buttons.end(),
                                    [key_value](const DescriptorButton& button) {
                                        return static_cast<DUI::WParam>(button.key_value) == key_value;
                                    });
    if (found == descriptor_.buttons.end()) return;
    const int index = static_cast<int>(found - descriptor_.buttons.begin());
    if (picture_) picture_->SetCurSel(index);
    if (list_) list_->SetCurSel(index);
    RefreshEditor();
}

// The editor for the chosen button: every list back at its first choice,
// then the button's function checked with its list at its value: the stored
// row, else the factory function the descriptor gives the button, so that
// an Apply without a choice keeps what the button does. Keyboard and
// parametric rows choose nothing; a disabled button checks the disable
// choice.
void ButtonsPage::RefreshEditor() {
    FunctionLists& lists = editor_.Lists();
    lists.Reset();
    const DescriptorButton* button = SelectedButton();
    editor_.SetButtonName(button ? host_.Text(button->name_id) : QString());
    KeyFunctionKind shown = KeyFunctionKind::Mouse;
    if (const std::optional<KeyAssignment> function = FunctionRow(button)) {
        const auto kind = static_cast<KeyFunctionKind>(function->macro_type);
        if (FunctionLists::HasList(kind)) {
            lists.Select(kind, function->macro_value);
            shown = kind;
        } else if (kind == KeyFunctionKind::Disabled) {
            shown = kind;
        }
    }
    editor_.ShowKind(shown);
}

std::optional<KeyAssignment> ButtonsPage::FunctionRow(const DescriptorButton* button) const {
    if (!button) return std::nullopt;
    KeyAssignment row;
    if (Writable() && host_.Store().GetKeyAssignment(host_.CurrentProfile(), 0, button->key_value, row)) return row;
    row = KeyAssignment{};
    row.key_code = button->key_value;
    row.macro_type = button->func_type;
    row.macro_value = button->func_value;
    return row;
}

// ---------------------------------------------------------------------------
// Notifications

bool ButtonsPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    (void)lparam;
    const bool click = code == DUI::notify::kClick;
    switch (control_id) {
        case key_id::kPicture:
        case key_id::kList:
            if (click) OnButtonChosen(wparam);
            return true;
        case key_id::kKinds:
            if (click) OnKindChosen(wparam);
            return true;
        case key_id::kCapture:
            if (code == DUI::notify::kFocusGained) editor_.Capture().StartCapture();
            if (code == DUI::notify::kFocusLost) editor_.Capture().StopCapture();
            return true;
        case key_id::kListApply:
            if (click) ApplyList();
            return true;
        case key_id::kKeyboardApply:
            if (click) ApplyKeyboard();
            return true;
        case key_id::kParametricApply:
            if (click) ApplyParametric();
            return true;
        case key_id::kDisable:
            if (click) Disable();
            return true;
        case key_id::kRestore:
            if (click) RestoreDefault();
            return true;
        case key_id::kCtrlBox:
        case key_id::kShiftBox:
        case key_id::kAltBox:
        case key_id::kWindowsBox: return true;  // read when the keyboard function is applied
        default: break;
    }
    if (FunctionLists::IsList(control_id)) return true;  // read when the list is applied
    return editor_.Parameters().OnMessage(control_id, code);
}

// The keyboard and parametric panels open only where a function may be
// assigned; otherwise the choice goes back to the kind shown before.
void ButtonsPage::OnKindChosen(DUI::WParam key) {
    const std::optional<KeyFunctionKind> kind = KeyEditor::KindOfKey(key);
    const KeyFunctionKind before = editor_.ShownKind();
    if (!kind) {
        editor_.ShowKind(before);
        return;
    }
    const bool assigns = *kind == KeyFunctionKind::Keyboard || *kind == KeyFunctionKind::Parametric;
    editor_.ShowKind(assigns && !MayAssign() ? before : *kind);
}

// ---------------------------------------------------------------------------
// Assigning

// Refuses without a current profile (silently, as nothing could be stored)
// and on the locked button (with the message box).
bool ButtonsPage::MayAssign() {
    if (!Writable() || SelectedKey() < 0) return false;
    if (SelectedKey() != kLockedKey) return true;
    host_.MessageBox(key_text::kLockedButton, key_text::kLockedCaption, CUIMessageBox::kTypeOneButton);
    return false;
}

void ButtonsPage::ApplyList() {
    const KeyFunctionKind kind = editor_.ShownKind();
    if (!FunctionLists::HasList(kind) || !MayAssign()) return;
    const std::optional<ListChoice> choice = editor_.Lists().Chosen(kind);
    if (!choice) return;
    KeyAssignment row;
    row.macro_type = static_cast<int>(kind);
    row.macro_value = choice->value;
    row.macro_desc = choice->text.toStdString();
    // The macro's events travel with the next key table.
    if (kind == KeyFunctionKind::Macro) host_.Session().SetPendingMacro(SelectedKey());
    SaveAssignment(row);
    SendKeyTable();
}

void ButtonsPage::ApplyKeyboard() {
    if (!MayAssign()) return;
    const KeyAssignment row = editor_.Capture().Assignment();
    if (row.macro_value == 0 && row.macro_value2 == 0) return;  // neither a key nor a modifier
    SaveAssignment(row);
    SendKeyTable();
}

void ButtonsPage::ApplyParametric() {
    if (!MayAssign()) return;
    SaveAssignment(editor_.Parameters().Assignment());
    SendKeyTable();
}

void ButtonsPage::Disable() {
    if (!MayAssign()) return;
    KeyAssignment row;
    row.macro_type = static_cast<int>(KeyFunctionKind::Disabled);
    row.macro_value = 1;
    row.macro_desc = host_.Text(key_text::kDisabled).toStdString();
    SaveAssignment(row);
    SendKeyTable();
}

// A mouse function of value 0 is never stored: saving it removes the row,
// and the button is back at its factory function.
void ButtonsPage::RestoreDefault() {
    const DescriptorButton* button = SelectedButton();
    if (!Writable() || !button) return;
    if (host_.MessageBox(key_text::kRestoreQuestion, key_text::kRestoreCaption, CUIMessageBox::kTypeTwoButtons) !=
        DUI::kIdOk) {
        return;
    }
    KeyAssignment row;
    row.macro_type = static_cast<int>(KeyFunctionKind::Mouse);
    SaveAssignment(row);
    if (list_) list_->SetItemKeyDesc(button->key_value, host_.Text(button->func_desc_id));
    RefreshEditor();
    SendKeyTable();
}

// Stores `row` for the chosen button of the current profile; the button's
// text follows only when the store took the row.
bool ButtonsPage::SaveAssignment(KeyAssignment row) {
    row.profile = host_.CurrentProfile();
    row.fn_layer = 0;
    row.key_code = SelectedKey();
    row.layout_value = 0;
    row.layout_desc.clear();
    row.macro_value3 = 0;
    const bool stored = host_.Store().SetKeyAssignment(row) > 0;
    if (stored && list_) {
        list_->SetItemKeyDesc(row.key_code, QString::fromStdString(DisplayText(row, host_.Session().GetLanguage())));
    }
    return stored;
}

void ButtonsPage::SendKeyTable() {
    host_.Session().AddTask(task::kKeyTable);
    host_.ShowSavedHint();
}

}  // namespace vantrel
