/*
 * Builds and lays out the function editor card: a kind choice, four panels sharing one row (lists,
 * keyboard capture, parameters, disable), each with its action button, and a hint. ShowKind alone
 * decides which panel is visible, stops key capture when the keyboard panel hides, and refreshes
 * the hint. ReloadTexts and ReloadMacros push new texts or macros into the card and into the owned
 * FunctionLists, KeyCaptureBox and KeyParameterPanel. The choice stores each kind's enum value as
 * its item key, which KindOfKey maps back.
 */
#include "ui/main/key_editor.h"

#include <algorithm>
#include <iterator>

#include "ui/main/control_maker.h"
#include "ui/main/key_page_ids.h"

namespace vantrel {

namespace {

// The kinds in the order the choice offers them, each with its name.
struct KindChoice {
    KeyFunctionKind kind;
    int text_id;
};

// The items of the choice follow this order; each item's key is the kind's enum value.
constexpr KindChoice kKindChoices[] = {
    {KeyFunctionKind::Mouse, key_text::kMouse},       {KeyFunctionKind::Keyboard, key_text::kKeyboard},
    {KeyFunctionKind::Media, key_text::kMedia},       {KeyFunctionKind::Shortcut, key_text::kShortcut},
    {KeyFunctionKind::Macro, key_text::kMacro},       {KeyFunctionKind::Dpi, key_text::kDpi},
    {KeyFunctionKind::Special, key_text::kSpecial},   {KeyFunctionKind::Parametric, key_text::kParametric},
    {KeyFunctionKind::Disabled, key_text::kDisabled},
};

// Card geometry (card coordinates): the caption band with the restore
// button, the kinds, the panel row, the hint.
constexpr int kPad = 16;
constexpr int kHeaderTop = 10;
constexpr int kHeaderHeight = 30;
constexpr int kRestoreWidth = 168;
constexpr int kKindsTop = 48;
constexpr int kKindsHeight = 40;
constexpr int kRowTop = 102;
constexpr int kRowHeight = 36;
constexpr int kHintTop = 150;
constexpr int kHintHeight = 44;
// 16 below the hint: 150 + 44 + 16 = 210.
constexpr int kCardHeight = kHintTop + kHintHeight + kPad;
// Panel row (panel coordinates): the list on the left, every apply on the right.
constexpr int kListWidth = 360;
constexpr int kApplyWidth = 148;

}  // namespace

int KeyEditor::Height() { return kCardHeight; }

void KeyEditor::InitUI(QWidget* area) {
    const ControlMaker make(host_.Window());
    card_ = make.Card(key_static_id::kEditorCard, area);
    restore_ = make.Make<DUI::MButton>("MButton2", key_id::kRestore, card_);
    kinds_ = make.Make<DUI::ReporteCtrl>("ReporteCtrl", key_id::kKinds, card_);
    hint_ = make.Text(key_static_id::kHint, card_, type_size::kBody, true, true);
    if (hint_) hint_->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    MakePanels(card_);
    // Texts come before ShowKind, so the kinds exist when it selects one and the hint gets its
    // text.
    ReloadTexts();
    ShowKind(KeyFunctionKind::Mouse);
}

// Each panel is an area inside the card, and the owned helpers make their controls inside their
// panel, so hiding a panel hides them too.
void KeyEditor::MakePanels(DUI::CArea* card) {
    const ControlMaker make(host_.Window());
    list_panel_ = make.Area(key_static_id::kListPanel, card);
    lists_.InitUI(list_panel_);
    list_apply_ = make.Make<DUI::MButton>("MButton", key_id::kListApply, list_panel_);

    keyboard_panel_ = make.Area(key_static_id::kKeyboardPanel, card);
    capture_.InitUI(keyboard_panel_);
    keyboard_apply_ = make.Make<DUI::MButton>("MButton", key_id::kKeyboardApply, keyboard_panel_);

    parametric_panel_ = make.Area(key_static_id::kParametricPanel, card);
    parameters_.InitUI(parametric_panel_);
    parametric_apply_ = make.Make<DUI::MButton>("MButton", key_id::kParametricApply, parametric_panel_);

    disabled_panel_ = make.Area(key_static_id::kDisabledPanel, card);
    disable_ = make.Make<DUI::MButton>("MButton", key_id::kDisable, disabled_panel_);
}

void KeyEditor::Layout(const QRect& card) {
    Place(card_, card);
    // Everything here is in card coordinates: a card 800 wide gives an inner width of 768 and puts
    // the restore button at 800 − 16 − 168 = 616.
    const int inner = card.width() - 2 * kPad;
    Place(restore_, QRect(card.width() - kPad - kRestoreWidth, kHeaderTop, kRestoreWidth, kHeaderHeight));
    Place(kinds_, QRect(kPad, kKindsTop, inner, kKindsHeight));
    LayoutPanels(QRect(kPad, kRowTop, inner, kRowHeight));
    Place(hint_, QRect(kPad, kHintTop, inner, kHintHeight));
}

// Every panel covers the whole row; only the shown kind's is visible.
void KeyEditor::LayoutPanels(const QRect& row) {
    // The panels sit at `row` in the card, so their children use `local` and `apply`, both
    // relative to the panel.
    const QRect local(0, 0, row.width(), row.height());
    const QRect apply(row.width() - kApplyWidth, 0, kApplyWidth, row.height());
    for (DUI::CArea* panel : {list_panel_, keyboard_panel_, parametric_panel_, disabled_panel_}) Place(panel, row);
    // The list keeps 16 clear of the apply: a 768 row gives min(360, 604) = 360, and a 400 row
    // gives min(360, 236) = 236.
    lists_.Layout(QRect(0, 0, std::min(kListWidth, row.width() - kApplyWidth - kPad), row.height()));
    Place(list_apply_, apply);
    capture_.Layout(local);
    Place(keyboard_apply_, apply);
    parameters_.Layout(local);
    Place(parametric_apply_, apply);
    Place(disable_, apply);
}

void KeyEditor::ReloadTexts() {
    // Rebuilds the caption from the stored name so that it follows the new language.
    SetButtonName(button_name_);
    if (restore_) restore_->SetTitle(host_.Text(key_text::kRestore));
    for (DUI::MButton* apply : {list_apply_, keyboard_apply_, parametric_apply_}) {
        if (apply) apply->SetTitle(host_.Text(key_text::kApply));
    }
    if (disable_) disable_->SetTitle(host_.Text(key_text::kDisable));
    FillKinds();
    lists_.ReloadTexts();
    capture_.ReloadTexts();
    parameters_.ReloadTexts();
    ShowHint();
}

void KeyEditor::ReloadMacros() {
    lists_.ReloadMacros();
    ShowHint();
}

void KeyEditor::FillKinds() {
    if (!kinds_) return;
    // Clearing and re-adding keeps the items in kKindChoices order; the shown kind is selected
    // again afterwards.
    kinds_->Clear();
    for (const KindChoice& choice : kKindChoices) {
        kinds_->AddItem(host_.Text(choice.text_id), static_cast<int>(choice.kind));
    }
    kinds_->SetSelKey(static_cast<int>(shown_));
}

void KeyEditor::SetButtonName(const QString& name) {
    button_name_ = name;
    // Every %s in the caption text is replaced by the name.
    if (card_) card_->SetCaption(host_.Text(key_text::kEditorCaption).replace(QStringLiteral("%s"), name));
}

void KeyEditor::ShowKind(KeyFunctionKind kind) {
    shown_ = kind;
    if (kinds_) kinds_->SetSelKey(static_cast<int>(kind));
    // All kinds with a list share one panel; lists_.Show switches the list inside it.
    const bool listed = FunctionLists::HasList(kind);
    if (list_panel_) list_panel_->SetVisible(listed);
    if (keyboard_panel_) keyboard_panel_->SetVisible(kind == KeyFunctionKind::Keyboard);
    if (parametric_panel_) parametric_panel_->SetVisible(kind == KeyFunctionKind::Parametric);
    if (disabled_panel_) disabled_panel_->SetVisible(kind == KeyFunctionKind::Disabled);
    if (listed) lists_.Show(kind);
    // A hidden box hears no keys.
    if (kind != KeyFunctionKind::Keyboard) capture_.StopCapture();
    ShowHint();
}

void KeyEditor::ShowHint() {
    int text_id = key_text::kListHint;
    switch (shown_) {
        case KeyFunctionKind::Keyboard: text_id = key_text::kKeyboardHint; break;
        case KeyFunctionKind::Parametric: text_id = key_text::kParametricHint; break;
        case KeyFunctionKind::Disabled: text_id = key_text::kDisabledHint; break;
        case KeyFunctionKind::Macro:
            // Only the Macro list can be empty; in that case the hint says so and the list's apply
            // is disabled below.
            if (!lists_.HasMacros()) text_id = key_text::kNoMacros;
            break;
        // Kinds without a case, such as Mouse or Dpi, keep the list hint.
        default: break;
    }
    if (hint_) hint_->SetTitle(host_.Text(text_id));
    if (list_apply_) list_apply_->SetEnabled(shown_ != KeyFunctionKind::Macro || lists_.HasMacros());
}

std::optional<KeyFunctionKind> KeyEditor::KindOfKey(DUI::WParam key) {
    // A key matches when it equals a kind's enum value cast to the notification type; any other
    // key gives nullopt.
    const auto found = std::find_if(std::begin(kKindChoices), std::end(kKindChoices), [key](const KindChoice& choice) {
        return static_cast<DUI::WParam>(choice.kind) == key;
    });
    if (found == std::end(kKindChoices)) return std::nullopt;
    return found->kind;
}

}  // namespace vantrel
