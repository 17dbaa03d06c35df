/*
 * Runs the macro page, which has three cards: the macro list with its file commands, the recorded
 * events, and the playback settings. Choosing a macro goes through SelectMacro, ShowMacro and
 * ShowSettings. shown_macro_ is the id on screen, or 0 for none. Every radio click or field edit
 * writes the settings back to the store through SaveSettings. StartRecording creates a
 * KeyboardListener whose events pass through repeats_ to OnRecordedKey, which feeds recorder_ and
 * appends rows. StopRecording adds the trailing delay and saves the rows. Any reload or change of
 * selection stops a running recording first.
 */
#include "ui/main/macro_page.h"

#include <QMetaObject>
#include <algorithm>
#include <memory>

#include "keys/display_text.h"
#include "ui/dialogs/raw_keyboard.h"
#include "ui/dui/manager.h"
#include "ui/main/control_maker.h"
#include "ui/main/macro_page_ids.h"

namespace vantrel {

namespace {

// Card widths; the events card takes what is left between them.
constexpr int kListCardWidth = 270;
// The settings card sits at the right edge. The events card's width is whatever is left after both
// fixed cards and the two gaps.
constexpr int kSettingsCardWidth = 320;
constexpr int kGap = 12;
constexpr int kPad = 16;
constexpr int kCardTop = 48;  // below a card's caption
constexpr int kButtonHeight = 32;
constexpr int kRowHeight = 28;
constexpr int kRecordWidth = 120;
constexpr int kBottomButtonWidth = 120;
constexpr int kFieldIndent = 44;  // a radio's field sits under its text

// The settings card, top to bottom (card coordinates).
constexpr int kPlayTimesTop = kCardTop;
// Each row's top is the previous one's plus a fixed step, so moving one row moves every row below
// it.
constexpr int kPlayCountTop = kPlayTimesTop + 32;
constexpr int kPlayHoldTop = kPlayCountTop + 40;
constexpr int kPlayToggleTop = kPlayHoldTop + 32;
constexpr int kDelayCaptionTop = kPlayToggleTop + 46;
constexpr int kDelayNoneTop = kDelayCaptionTop + 30;
constexpr int kDelayRecordedTop = kDelayNoneTop + 32;
constexpr int kDelayFixedTop = kDelayRecordedTop + 32;
constexpr int kDelayValueTop = kDelayFixedTop + 32;
constexpr int kClickCaptionTop = kDelayValueTop + 50;
constexpr int kClickListTop = kClickCaptionTop + 30;
constexpr int kClickHintTop = kClickListTop + 42;
constexpr int kFieldHeight = 30;

// SaveSettings cuts a larger typed count down to this.
constexpr int kHighestPlayCount = 255;   // the device counts plays in one byte
constexpr int kHighestFixedDelay = 65535;  // the device's longest gap
constexpr const char* kRecordIcon = "icon/icon_rec.png";
constexpr const char* kStopIcon = "icon/icon_stop_rec.png";

// Store names and new names go through UTF-8 std::string.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// repeats_ gets the page's key handler and TickCount as its clock. It calls OnRecordedKey with
// each event and the tick it was taken at.
MacroPage::MacroPage(PageHost& host)
    : host_(host),
      repeats_([this](const RawKeyboardEvent& event, std::uint64_t tick) { OnRecordedKey(event, tick); }, TickCount) {}

MacroPage::~MacroPage() {
    // A listener left running would call into this page.
    delete listener_.data();
}

// ---------------------------------------------------------------------------
// Controls

void MacroPage::InitUI(QWidget* area) {
    MakeListCard(area);
    MakeEventsCard(area);
    // The controls must exist before ReloadTexts gives them their titles. ShowNothing then leaves
    // every radio unchecked and the macro commands disabled until a macro is chosen.
    MakeSettingsCard(area);
    ReloadTexts();
    ShowNothing();
}

void MacroPage::MakeListCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    list_card_ = make.Card(macro_static_id::kListCard, area);
    // Any control the maker cannot create comes back null, and this page checks each pointer
    // before use.
    new_ = make.Make<DUI::MButton>("MButton2", macro_id::kNew, list_card_);
    copy_ = make.Make<DUI::MButton>("MButton2", macro_id::kCopy, list_card_);
    delete_ = make.Make<DUI::MButton>("MButton2", macro_id::kDelete, list_card_);
    macros_ = make.Make<DUI::MacroList>("MacroList", macro_id::kMacroList, list_card_);
    MarkDataText(macros_);  // the users' own macro names
    files_caption_ = make.Text(macro_static_id::kFilesCaption, list_card_, type_size::kSmall, false, true);
    import_ = make.Make<DUI::MButton>("MButton2", macro_id::kImport, list_card_);
    export_ = make.Make<DUI::MButton>("MButton2", macro_id::kExport, list_card_);
    import_all_ = make.Make<DUI::MButton>("MButton2", macro_id::kImportAll, list_card_);
    export_all_ = make.Make<DUI::MButton>("MButton2", macro_id::kExportAll, list_card_);
}

void MacroPage::MakeEventsCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    events_card_ = make.Card(macro_static_id::kEventsCard, area);
    // The kind of record button depends on whether the skin has the record icon. ShowRecordButton
    // swaps icons only when the button is a CIconButton.
    const bool skin_has_icons = !DUI::Manager::Instance().Image(QString::fromLatin1(kRecordIcon)).isNull();
    record_ = skin_has_icons ? make.Make<DUI::MButton>("CIconButton", macro_id::kRecord, events_card_)
                             : make.Make<DUI::MButton>("MButton", macro_id::kRecord, events_card_);
    events_status_ = make.Text(macro_static_id::kEventsStatus, events_card_, type_size::kBody, false, true);
    records_ = make.Make<DUI::CRecordList>("CRecordList", macro_id::kRecordList, events_card_);
    insert_ = make.Make<DUI::MButton>("MButton2", macro_id::kInsert, events_card_);
    arrange_ = make.Make<DUI::MButton>("MButton2", macro_id::kArrange, events_card_);
}

void MacroPage::MakeSettingsCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    settings_card_ = make.Card(macro_static_id::kSettingsCard, area);
    // Group 1 holds the three play modes and group 2 the three delay modes, so checking one radio
    // clears only the others in its group.
    const auto radio = [&](int id, int group) {
        auto* button = make.Make<DUI::CRadioButton>("CRadioButton", id, settings_card_);
        if (button) button->SetGroup(group);
        return button;
    };
    const auto number = [&](int id, int digits) {
        auto* field = make.Make<DUI::NumberEdit>("NumberEdit", id, settings_card_);
        // The limits are 3 digits for the play count and 5 for the delay. FieldNumber still caps
        // the values at 255 and 65535.
        if (field) field->SetLimitText(digits);
        return field;
    };
    play_times_ = radio(macro_id::kPlayTimes, 1);
    play_count_ = number(macro_id::kPlayCount, 3);
    times_label_ = make.Text(macro_static_id::kTimesLabel, settings_card_, type_size::kBody, false, true);
    play_hold_ = radio(macro_id::kPlayHold, 1);
    play_toggle_ = radio(macro_id::kPlayToggle, 1);
    delay_caption_ = make.Text(macro_static_id::kDelayCaption, settings_card_, type_size::kCaption);
    delay_none_ = radio(macro_id::kDelayNone, 2);
    delay_recorded_ = radio(macro_id::kDelayRecorded, 2);
    delay_fixed_ = radio(macro_id::kDelayFixed, 2);
    delay_value_ = number(macro_id::kDelayValue, 5);
    ms_label_ = make.Text(macro_static_id::kMsLabel, settings_card_, type_size::kBody, false, true);
    click_caption_ = make.Text(macro_static_id::kClickCaption, settings_card_, type_size::kCaption);
    click_button_ = make.Make<DUI::MComboBox>("MComboBox", macro_id::kClickButton, settings_card_);
    click_hint_ = make.Text(macro_static_id::kClickHint, settings_card_, type_size::kSmall, true, true);
    // The unit is set once here and is not in ReloadTexts, so it stays the same in every language.
    if (ms_label_) ms_label_->SetTitle(QStringLiteral("ms"));
    MarkDataText(ms_label_);
    if (click_button_) {
        for (const ButtonChoice& choice : ButtonChoices()) {
            // Each item carries its button number as item data. OnMessage hands that number to
            // ChangeButton.
            click_button_->AddItem(QString::fromLatin1(choice.name), choice.number);
        }
    }
}

// ---------------------------------------------------------------------------
// Layout

void MacroPage::UISize(const QRect& area_rect) {
    // Example: a 1200-wide area leaves 1200 − 270 − 320 − 24 = 586 for the events card.
    const int events_width = area_rect.width() - kListCardWidth - kSettingsCardWidth - 2 * kGap;
    const int left = area_rect.left();
    LayoutListCard(QRect(left, area_rect.top(), kListCardWidth, area_rect.height()));
    LayoutEventsCard(QRect(left + kListCardWidth + kGap, area_rect.top(), events_width, area_rect.height()));
    // QRect::right() is left + width − 1, so the + 1 puts the settings card flush with the area's
    // right edge.
    LayoutSettingsCard(QRect(area_rect.right() + 1 - kSettingsCardWidth, area_rect.top(), kSettingsCardWidth,
                             area_rect.height()));
}

void MacroPage::LayoutListCard(const QRect& card) {
    Place(list_card_, card);
    const int inner = card.width() - 2 * kPad;
    // Example: a 270-wide card has inner = 238 and third = (238 − 16) / 3 = 74. The delete button
    // takes what remains, so rounding never leaves a gap at the right.
    const int third = (inner - 2 * 8) / 3;
    Place(new_, QRect(kPad, kCardTop, third, kButtonHeight));
    Place(copy_, QRect(kPad + third + 8, kCardTop, third, kButtonHeight));
    Place(delete_, QRect(kPad + 2 * (third + 8), kCardTop, inner - 2 * (third + 8), kButtonHeight));
    const int half = (inner - 8) / 2;
    // The rows are laid out upward from the card's bottom. Example: a 600-high card has its second
    // row at 552, its first row at 512 and the caption at 484.
    const int second_row = card.height() - kPad - kButtonHeight;
    const int first_row = second_row - 8 - kButtonHeight;
    const int files_top = first_row - 8 - 20;
    Place(files_caption_, QRect(kPad, files_top, inner, 20));
    Place(import_, QRect(kPad, first_row, half, kButtonHeight));
    Place(export_, QRect(kPad + half + 8, first_row, inner - half - 8, kButtonHeight));
    Place(import_all_, QRect(kPad, second_row, half, kButtonHeight));
    Place(export_all_, QRect(kPad + half + 8, second_row, inner - half - 8, kButtonHeight));
    const int list_top = kCardTop + kButtonHeight + 12;
    // The list fills the space from below the top buttons down to 12 above the files caption. It
    // is widened 4 px on each side beyond the padding. With the example above, its height is 484 −
    // 12 − 92 = 380.
    Place(macros_, QRect(kPad - 4, list_top, inner + 8, files_top - 12 - list_top));
}

void MacroPage::LayoutEventsCard(const QRect& card) {
    Place(events_card_, card);
    const int inner = card.width() - 2 * kPad;
    // The record button sits at the top right, in the caption band, above where the card's
    // controls start.
    Place(record_, QRect(card.width() - kPad - kRecordWidth, 10, kRecordWidth, 34));
    Place(events_status_, QRect(kPad, kCardTop + 2, inner, 20));
    // The bottom buttons are 34 high and sit on the bottom padding. The record list fills the
    // space down to 12 above them.
    const int buttons_top = card.height() - kPad - 34;
    const int list_top = kCardTop + 30;
    Place(records_, QRect(kPad - 4, list_top, inner + 8, buttons_top - 12 - list_top));
    Place(insert_, QRect(kPad, buttons_top, kBottomButtonWidth, 34));
    Place(arrange_, QRect(kPad + kBottomButtonWidth + 8, buttons_top, kBottomButtonWidth, 34));
}

void MacroPage::LayoutSettingsCard(const QRect& card) {
    Place(settings_card_, card);
    const int inner = card.width() - 2 * kPad;
    // Labels start 8 px after the 72-wide field, at 44 + 72 + 8 = 124.
    const int field_right = kFieldIndent + 72 + 8;
    Place(play_times_, QRect(kPad, kPlayTimesTop, inner, kRowHeight));
    Place(play_count_, QRect(kFieldIndent, kPlayCountTop, 72, kFieldHeight));
    Place(times_label_, QRect(field_right, kPlayCountTop, card.width() - kPad - field_right, kFieldHeight));
    Place(play_hold_, QRect(kPad, kPlayHoldTop, inner, kRowHeight));
    Place(play_toggle_, QRect(kPad, kPlayToggleTop, inner, kRowHeight));
    Place(delay_caption_, QRect(kPad, kDelayCaptionTop, inner, 22));
    Place(delay_none_, QRect(kPad, kDelayNoneTop, inner, kRowHeight));
    Place(delay_recorded_, QRect(kPad, kDelayRecordedTop, inner, kRowHeight));
    Place(delay_fixed_, QRect(kPad, kDelayFixedTop, inner, kRowHeight));
    Place(delay_value_, QRect(kFieldIndent, kDelayValueTop, 72, kFieldHeight));
    Place(ms_label_, QRect(field_right, kDelayValueTop, 40, kFieldHeight));
    Place(click_caption_, QRect(kPad, kClickCaptionTop, inner, 22));
    Place(click_button_, QRect(kPad, kClickListTop, inner, kButtonHeight));
    Place(click_hint_, QRect(kPad, kClickHintTop, inner, 54));
}

void MacroPage::ApplyDescriptor(const Descriptor& descriptor) { buttons_ = descriptor.buttons; }

// ---------------------------------------------------------------------------
// Texts

void MacroPage::ReloadTexts() {
    const auto title = [this](DUI::MControl* control, int text_id) {
        if (control) control->SetTitle(host_.Text(text_id));
    };
    title(list_card_, macro_text::kMacros);
    title(new_, macro_text::kNew);
    title(copy_, macro_text::kCopyWord);
    title(delete_, macro_text::kDelete);
    title(files_caption_, macro_text::kFiles);
    title(import_, macro_text::kImport);
    title(export_, macro_text::kExport);
    title(import_all_, macro_text::kImportAll);
    title(export_all_, macro_text::kExportAll);
    title(events_card_, macro_text::kEvents);
    title(insert_, macro_text::kInsert);
    title(arrange_, macro_text::kArrange);
    title(settings_card_, macro_text::kPlayback);
    title(play_times_, macro_text::kPlayTimes);
    title(times_label_, macro_text::kTimes);
    title(play_hold_, macro_text::kPlayHold);
    title(play_toggle_, macro_text::kPlayToggle);
    title(delay_caption_, macro_text::kRecordingDelays);
    title(delay_none_, macro_text::kNoDelays);
    title(delay_recorded_, macro_text::kRecordedDelays);
    title(delay_fixed_, macro_text::kFixedDelay);
    title(click_caption_, macro_text::kSelectedClick);
    title(click_hint_, macro_text::kClickHint);
    // List names depend on the session language, so each row is renamed from its stored name. A
    // row whose macro the store no longer has keeps its old text.
    if (macros_) {
        for (int row = 0; row < macros_->GetCount(); ++row) {
            MacroInfo macro;
            if (host_.Store().GetMacro(macros_->GetItemData(row), macro)) {
                macros_->SetItemText(row, ListName(macro.name));
            }
        }
    }
    // The record button and status carry text too, so they are refreshed with the language.
    ShowRecordButton();
    ShowEventsStatus();
}

void MacroPage::ShowRecordButton() {
    if (!record_) return;
    const bool recording = Recording();
    record_->SetTitle(host_.Text(recording ? macro_text::kStop : macro_text::kRecord));
    if (auto* icon_button = dynamic_cast<DUI::CIconButton*>(record_)) {
        icon_button->SetIcon(QString::fromLatin1(recording ? kStopIcon : kRecordIcon));
    }
}

// "12 events", or what to do while the list is empty, or the recording note.
void MacroPage::ShowEventsStatus() {
    if (!events_status_ || !records_) return;
    if (Recording()) {
        events_status_->SetTitle(host_.Text(macro_text::kRecordingHint));
        events_status_->SetTextColor(DUI::palette::kError);
        return;
    }
    events_status_->SetTextColor(DUI::palette::kTextSecondary);
    if (records_->GetItemCount() == 0) {
        // With no macro shown the status is blank, because there is nothing to record into.
        events_status_->SetTitle(shown_macro_ > 0 ? host_.Text(macro_text::kEmptyHint) : QString());
        return;
    }
    events_status_->SetTitle(
        host_.Text(macro_text::kEventCount).replace(QStringLiteral("%d"), QString::number(records_->GetEventCount())));
}

// ---------------------------------------------------------------------------
// Messages

bool MacroPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    const bool click = code == DUI::notify::kClick;
    switch (control_id) {
        // The macro list gets every notification, not only clicks.
        case macro_id::kMacroList: OnMacroListMessage(code, wparam, lparam); return true;
        // Every id this page owns returns true, even for codes it ignores, so the host does not
        // route them on. Unknown ids return false.
        case macro_id::kNew: if (click) NewMacro(); return true;
        case macro_id::kCopy: if (click) CopyMacro(); return true;
        case macro_id::kDelete: if (click) DeleteMacro(); return true;
        case macro_id::kRecord: if (click) ToggleRecording(); return true;
        case macro_id::kRecordList:
            if (click) OnRecordListClick(wparam, lparam);
            return true;
        case macro_id::kInsert:
            // The menu opens 4 px below the button's bottom-left corner.
            if (click && insert_) OpenInsertMenu(insert_->mapToGlobal(QPoint(0, insert_->height() + 4)));
            return true;
        case macro_id::kArrange:
            if (click && arrange_) OpenRecordMenu(arrange_->mapToGlobal(QPoint(0, arrange_->height() + 4)));
            return true;
        case macro_id::kClickButton:
            // The click's wparam is the chosen row, and that row's data is the button number.
            if (click && click_button_) ChangeButton(click_button_->GetItemData(static_cast<int>(wparam)));
            return true;
        case macro_id::kPlayTimes:
        case macro_id::kPlayHold:
        case macro_id::kPlayToggle:
        case macro_id::kDelayNone:
        case macro_id::kDelayRecorded:
        case macro_id::kDelayFixed:
            if (click) SaveSettings();
            return true;
        case macro_id::kPlayCount:
        case macro_id::kDelayValue:
            // The number fields pass change and focus codes, not clicks.
            OnFieldMessage(control_id, code);
            return true;
        case macro_id::kImport: if (click) RunFileCommand(macro_file_command::kImport); return true;
        case macro_id::kExport: if (click) RunFileCommand(macro_file_command::kExport); return true;
        case macro_id::kImportAll: if (click) RunFileCommand(macro_file_command::kImportAll); return true;
        case macro_id::kExportAll: if (click) RunFileCommand(macro_file_command::kExportAll); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// The macro list

QString MacroPage::ListName(const std::string& stored_name) const {
    // The stored name is shown through MacroListName for the session's language.
    return QString::fromStdString(MacroListName(stored_name, host_.Session().GetLanguage()));
}

void MacroPage::Reload() {
    if (!macros_) return;
    // Stopping first saves a running recording before the rows it belongs to are cleared.
    StopRecording();
    const int keep = shown_macro_;
    macros_->Clear();
    std::vector<MacroInfo> list;
    host_.Store().ListMacros(list);
    for (const MacroInfo& macro : list) AddToList(macro, false);
    const int row = macros_->FindData(keep);
    // Reselects the macro that was shown if it is still listed. Otherwise the first row is chosen,
    // or −1 (nothing) when the list is empty.
    SelectMacro(row >= 0 ? row : (macros_->GetCount() > 0 ? 0 : -1));
}

void MacroPage::AddToList(const MacroInfo& macro, bool select) {
    if (!macros_) return;
    // The macro id is stored as the row's data, and SelectedMacro reads it back.
    const int row = macros_->AddItem(ListName(macro.name), macro.macro_id);
    if (select) SelectMacro(row);
    UpdateCommands();
}

int MacroPage::SelectedMacro() const {
    // 0 means no macro. Real ids are above 0, since NewMacro and CopyMacro drop any id of 0 or
    // less from the store.
    if (!macros_ || macros_->GetCurSel() < 0) return 0;
    return macros_->GetItemData(macros_->GetCurSel());
}

// A recording belongs to the macro it started on: it ends before another
// macro is shown.
void MacroPage::SelectMacro(int row) {
    if (!macros_) return;
    StopRecording();
    macros_->SetCurSel(row);
    const int macro_id = SelectedMacro();
    if (macro_id > 0) {
        ShowMacro(macro_id);
    } else {
        ShowNothing();
    }
    UpdateCommands();
}

void MacroPage::ShowMacro(int macro_id) {
    MacroInfo macro;
    // A macro the store no longer has clears the page instead of showing stale values.
    if (!host_.Store().GetMacro(macro_id, macro)) {
        ShowNothing();
        return;
    }
    shown_macro_ = macro_id;
    ShowSettings(macro);
    std::vector<MacroRecord> records;
    host_.Store().ListMacroRecords(macro_id, records);
    ShowRows(RowsOf(records));
}

void MacroPage::ShowNothing() {
    shown_macro_ = 0;
    ShowRows({});
    MacroInfo none;
    // −1 matches no radio, so every radio is unchecked and both fields are emptied.
    none.play_type = -1;
    none.delay_type = -1;
    ShowSettings(none);
    UpdateCommands();
}

void MacroPage::ShowSettings(const MacroInfo& macro) {
    const auto check = [](DUI::CRadioButton* radio, bool on) {
        if (radio) radio->SetCheck(on);
    };
    check(play_times_, macro.play_type == 0);
    // Play type 3 is shown as hold. PlayType never returns 3, so the next SaveSettings stores 1.
    check(play_hold_, macro.play_type == 1 || macro.play_type == 3);
    check(play_toggle_, macro.play_type == 2);
    check(delay_none_, macro.delay_type == 0);
    check(delay_recorded_, macro.delay_type == 1);
    check(delay_fixed_, macro.delay_type == 2);
    // A field shows its number only while its radio is the chosen mode.
    if (play_count_) play_count_->SetText(macro.play_type == 0 ? QString::asprintf("%d", macro.play_times) : QString());
    if (delay_value_) {
        delay_value_->SetText(macro.delay_type == 2 ? QString::asprintf("%d", macro.delay_time) : QString());
    }
    EnableFields();
}

void MacroPage::EnableFields() {
    const bool shown = shown_macro_ > 0;
    for (DUI::CRadioButton* radio :
         {play_times_, play_hold_, play_toggle_, delay_none_, delay_recorded_, delay_fixed_}) {
        if (radio) radio->SetEnabled(shown);
    }
    // The play count can be edited only while a macro is shown and "times" is checked. The delay
    // field likewise needs "fixed".
    if (play_count_) play_count_->SetEnabled(shown && play_times_ && play_times_->GetCheck());
    if (delay_value_) delay_value_->SetEnabled(shown && delay_fixed_ && delay_fixed_->GetCheck());
}

// The commands that need a macro say so by being disabled without one.
void MacroPage::UpdateCommands() {
    const bool selected = SelectedMacro() > 0;
    // New, import, import all and record stay enabled without a selection.
    for (DUI::MButton* button : {copy_, delete_, export_, export_all_, insert_, arrange_}) {
        if (button) button->SetEnabled(selected);
    }
    if (click_button_) click_button_->SetEnabled(selected);
}

void MacroPage::NewMacro() {
    if (!macros_) return;
    // Example: with three macros listed, the new one is named with the custom text followed by "
    // 4".
    const QString name = QStringLiteral("%1 %2").arg(host_.Text(macro_text::kCustom)).arg(macros_->GetCount() + 1);
    MacroInfo macro;
    macro.name = Utf8(name);
    macro.play_type = 0;
    macro.play_times = 1;
    // A new macro plays once and replays the recorded delays.
    macro.delay_type = 1;
    macro.delay_time = 0;
    macro.macro_id = host_.Store().AddMacro(macro.name, macro.play_type, macro.play_times, macro.delay_type,
                                            macro.delay_time);
    // If the store refuses the macro, nothing is listed and the host is not told.
    if (macro.macro_id <= 0) return;
    AddToList(macro, true);
    host_.MacrosChanged();
}

void MacroPage::CopyMacro() {
    const int source = SelectedMacro();
    MacroInfo macro;
    if (source <= 0 || !host_.Store().GetMacro(source, macro)) return;
    macro.name += " " + Utf8(host_.Text(macro_text::kCopyWord));
    macro.macro_id = host_.Store().AddMacro(macro.name, macro.play_type, macro.play_times, macro.delay_type,
                                            macro.delay_time);
    if (macro.macro_id <= 0) return;
    std::vector<MacroRecord> records;
    host_.Store().ListMacroRecords(source, records);
    // The copied rows are re-pointed to the new macro's id before they are added. The source's
    // rows are left as they are.
    for (MacroRecord& record : records) record.macro_id = macro.macro_id;
    host_.Store().AddMacroRecords(records);
    // The copy is listed without being selected, so the source stays on screen.
    AddToList(macro, false);
    host_.MacrosChanged();
}

// ---------------------------------------------------------------------------
// Settings

int MacroPage::PlayType() const {
    if (play_hold_ && play_hold_->GetCheck()) return 1;
    if (play_toggle_ && play_toggle_->GetCheck()) return 2;
    // Times is the result whenever neither hold nor toggle is checked, including when no radio is
    // checked.
    return 0;
}

DelayMode MacroPage::RecordingDelayMode() const {
    if (delay_none_ && delay_none_->GetCheck()) return DelayMode::None;
    if (delay_fixed_ && delay_fixed_->GetCheck()) return DelayMode::Fixed;
    // Recorded is the result whenever neither none nor fixed is checked.
    return DelayMode::Recorded;
}

// The number in a settings field; an empty field is given `empty_text`
// first, a number above `highest` is cut back, and the field shows what
// counts.
int MacroPage::FieldNumber(DUI::NumberEdit* field, const char* empty_text, int highest) {
    if (!field) return 0;
    // An emptied field is filled with its default before it is read, so it never reads as 0 by
    // accident.
    if (field->GetText().isEmpty()) field->SetText(QString::fromLatin1(empty_text));
    const int typed = field->GetNumber();
    const int value = std::min(typed, highest);
    // Example: 300 typed in the play count is cut to 255, and the field then shows 255. Only the
    // upper bound is applied here.
    if (value != typed) field->SetNumber(value);
    return value;
}

// A typed number counts at once, so that choosing another macro straight
// away keeps it; an emptied field gets its default when it is left.
void MacroPage::OnFieldMessage(int control_id, int code) {
    auto* field = control_id == macro_id::kPlayCount ? play_count_ : delay_value_;
    // Leaving the field always saves, so an emptied field gets its default from FieldNumber.
    if (code == DUI::notify::kFocusLost) SaveSettings();
    // While the field is empty, edits are not saved. The user can clear it and type a new number
    // without the default appearing.
    if (code == DUI::notify::kChange && field && !field->GetText().isEmpty()) SaveSettings();
}

void MacroPage::SaveSettings() {
    MacroInfo macro;
    // Nothing is saved when no macro is shown or the store no longer has it.
    if (shown_macro_ <= 0 || !host_.Store().GetMacro(shown_macro_, macro)) return;
    macro.play_type = PlayType();
    // The count is read only in times mode. In the other modes the stored count is kept. The fixed
    // delay below follows the same rule.
    if (macro.play_type == 0) macro.play_times = FieldNumber(play_count_, "1", kHighestPlayCount);
    macro.delay_type = static_cast<int>(RecordingDelayMode());
    if (macro.delay_type == 2) macro.delay_time = FieldNumber(delay_value_, "10", kHighestFixedDelay);
    host_.Store().UpdateMacro(macro.macro_id, macro.name, macro.play_type, macro.play_times, macro.delay_type,
                              macro.delay_time);
    // A field whose radio is off shows nothing.
    if (macro.play_type != 0 && play_count_) play_count_->SetText(QString());
    if (macro.delay_type != 2 && delay_value_) delay_value_->SetText(QString());
    EnableFields();
}

// ---------------------------------------------------------------------------
// Recording

void MacroPage::ToggleRecording() {
    if (Recording()) {
        StopRecording();
        return;
    }
    // Recording needs both a selected macro and its settings on screen.
    if (SelectedMacro() <= 0 || shown_macro_ <= 0) {
        host_.MessageBox(macro_text::kSelectMacro, macro_text::kRecord);
        return;
    }
    StartRecording();
}

void MacroPage::StartRecording() {
    const DelayMode mode = RecordingDelayMode();
    // The fixed delay is read, defaulted and capped once, when recording starts, and the recorder
    // is given that value.
    const int fixed = mode == DelayMode::Fixed ? FieldNumber(delay_value_, "10", kHighestFixedDelay) : 0;
    recorder_.Start(mode, fixed, TickCount());
    // Clears anything repeats_ still held from an earlier recording.
    repeats_.Reset();
    // Each listener knows its generation: one that was stopped may still be
    // waiting to go, and must not record into the next recording.
    const int generation = ++listener_generation_;
    // Each listener's callback checks its own generation against the current one before passing an
    // event on.
    auto listener = std::make_unique<KeyboardListener>(host_.Window(), [this, generation](const RawKeyboardEvent& e) {
        if (generation == listener_generation_) repeats_.Take(e);
    });
    // The window becomes the listener's parent. Releasing the unique_ptr leaves the window as
    // owner, and listener_ only points at it.
    listener->setParent(&host_.Window());
    listener_ = listener.release();
    ShowRecordButton();
    ShowEventsStatus();
}

void MacroPage::OnRecordedKey(const RawKeyboardEvent& event, std::uint64_t tick) {
    // Mouse and other non-keyboard events are dropped, and so are events that arrive after
    // recording has ended.
    if (!Recording() || !records_ || event.kind != RawKeyboardEvent::kKeyboard) return;
    const bool has_event = records_->GetEventCount() > 0;
    // One key can yield several rows or none. has_event tells the recorder whether the list
    // already holds an event.
    for (const MacroRow& row : recorder_.OnKey(event.up != 0, event.vk, event.name, tick, has_event)) {
        AppendRow(row);
        // Selecting the last row after each append keeps the newest row in sight.
        records_->SetCurSel(records_->GetItemCount() - 1);  // the newest row stays in sight
        if (records_->GetEventCount() < recorder_.Limit()) continue;
        // Once the limit is reached, recording stops and any further rows from this key are not
        // appended.
        StopRecording();
        // The box waits for the user; the key event that reached the limit
        // finishes first.
        QMetaObject::invokeMethod(
            &host_.Window(),
            [this] { host_.MessageBox(macro_text::kEventLimit, macro_text::kRecordingStopped); },
            Qt::QueuedConnection);
        return;
    }
    // On the limit path StopRecording has already refreshed the status.
    ShowEventsStatus();
}

// The listener goes (it is inside its own callback when the limit stops the
// recording, so it is deleted once that returns); the delay after the last
// event is added and the list saved.
void MacroPage::StopRecording() {
    if (!Recording()) return;
    repeats_.Flush();  // a release still waiting for its pair is a stroke
    if (!Recording()) return;  // that release reached the event limit
    // Raising the generation makes any callback from the old listener that is still waiting do
    // nothing.
    ++listener_generation_;
    if (listener_) listener_->deleteLater();
    listener_ = nullptr;
    const bool has_event = records_ && records_->GetEventCount() > 0;
    // The recorder may give a trailing delay row, which is appended only when it does.
    if (const auto trailing = recorder_.Stop(TickCount(), has_event)) AppendRow(*trailing);
    // The rows are saved only after the trailing delay has been added, so the saved list includes
    // it.
    SaveRecords();
    ShowRecordButton();
    ShowEventsStatus();
}

}  // namespace vantrel
