/*
 * Builds the pointer page's four cards and the not-applied note, lays them out in two columns,
 * fills them from the current profile's stored settings and writes user changes back. InitUI must
 * run first: it sets built_ only when every control exists, and the layout, text, reload and
 * message entry points all do nothing until then. Each handler saves through Save before asking
 * the session to queue a pointer change and showing the saved hint. With no current profile (id
 * not above zero) the controls still move and show values, but nothing is stored or queued. The
 * desktop settings card is shown only when the injected finder locates a program.
 */
#include "ui/main/pointer_page.h"

#include <QLineEdit>

#include <QtGlobal>
#include <algorithm>
#include <limits>

#include "app/pointer_settings.h"
#include "protocol/device_commands.h"
#include "tool/numbers.h"
#include "ui/main/control_maker.h"
#include "ui/main/pointer_page_ids.h"
#include "ui/session/device_session.h"

namespace vantrel {

namespace {

// Two columns of cards: pointer and double-click on the left, scrolling and
// the desktop's settings on the right; the cards of a row are equally tall.
constexpr int kPad = 16;
constexpr int kGap = 12;
constexpr int kTopRowHeight = 176;
constexpr int kBottomRowHeight = 140;
constexpr int kContentTop = 48;
constexpr int kRowHeight = 28;
constexpr int kValueWidth = 110;
constexpr int kSliderHeight = 44;
constexpr int kFieldWidth = 56;
constexpr int kApplyWidth = 96;
constexpr int kButtonHeight = 32;
constexpr int kDesktopButtonWidth = 200;
constexpr int kNoteHeight = 44;

// Stored values and the slider ranges of the page.
constexpr int kDefaultSpeed = 10;
constexpr int kDefaultPrecision = 1;
constexpr int kDefaultLines = 3;
constexpr int kDefaultDoubleClickMs = 550;
// Reload sets slider position stored speed minus kMinPointerSpeed, so position 0 is the slowest
// speed.
constexpr int kSpeedPositions = kMaxPointerSpeed - kMinPointerSpeed;  // 0 to 19
constexpr int kDoubleClickPositions = 10;                             // 0 to 10
constexpr int kMinLines = 1;
constexpr int kMaxLines = 99;
// Two digits are enough for kMaxLines; SetLimitText caps typing at that length.
constexpr int kLinesDigits = 2;

// Values too large for an int are capped at its maximum before the cast, so a huge WParam cannot
// wrap to a negative position.
int Position(DUI::WParam wparam) { return static_cast<int>(std::min<DUI::WParam>(wparam, std::numeric_limits<int>::max())); }

}  // namespace

// The real finder and starter are the defaults; SetDesktopSettingsTools can swap them later.
PointerPage::PointerPage(PageHost& host)
    : host_(host), finder_(FindInstalledExecutable), starter_(StartDetached) {}

// ---------------------------------------------------------------------------
// Controls

void PointerPage::InitUI(QWidget* area) {
    BuildPointerCard(area);
    BuildDoubleClickCard(area);
    BuildWheelCard(area);
    BuildDesktopCard(area);
    not_applied_ = ControlMaker(host_.Window()).Text(pointer_static_id::kNotApplied, area, type_size::kBody, true, true);
    // If any control failed to be made, the page stays inert rather than touching null pointers.
    built_ = pointer_card_ && speed_label_ && speed_value_ && speed_ && precision_ && double_click_card_ &&
             double_click_value_ && double_click_ && wheel_card_ && screen_mode_ && lines_mode_ && lines_ &&
             apply_lines_ && desktop_card_ && desktop_text_ && desktop_button_ && not_applied_;
    if (!built_) return;
    speed_->SetRange(0, kSpeedPositions);
    double_click_->SetRange(0, kDoubleClickPositions);
    // Both wheel-mode radios are put in the same group.
    screen_mode_->SetGroup(1);
    lines_mode_->SetGroup(1);
    lines_->SetLimitText(kLinesDigits);
    for (DUI::MText* value : {speed_value_, double_click_value_}) {
        value->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->SetFontSize(type_size::kCaption);
        value->SetBold(true);
    }
    // The search needs desktop_card_, so it runs only after the built_ check.
    FindDesktopSettings();
    // ReloadTexts also writes the double-click value text, so it runs last.
    ReloadTexts();
}

void PointerPage::BuildPointerCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    pointer_card_ = make.Card(pointer_static_id::kPointerCard, area);
    speed_label_ = make.Text(pointer_static_id::kSpeedLabel, pointer_card_, type_size::kBody);
    speed_value_ = make.Text(pointer_static_id::kSpeedValue, pointer_card_, type_size::kCaption);
    speed_ = make.Make<DUI::ISlider>("ISlider", pointer_id::kSpeed, pointer_card_, {}, true);
    precision_ = make.Make<DUI::CCheckButton>("CCheckButton", pointer_id::kPrecision, pointer_card_);
}

void PointerPage::BuildDoubleClickCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    double_click_card_ = make.Card(pointer_static_id::kDoubleClickCard, area);
    double_click_value_ = make.Text(pointer_static_id::kDoubleClickValue, double_click_card_, type_size::kCaption);
    double_click_ = make.Make<DUI::ISlider>("ISlider", pointer_id::kDoubleClick, double_click_card_, {}, true);
}

void PointerPage::BuildWheelCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    wheel_card_ = make.Card(pointer_static_id::kWheelCard, area);
    screen_mode_ = make.Make<DUI::CRadioButton>("CRadioButton", pointer_id::kScreenMode, wheel_card_);
    lines_mode_ = make.Make<DUI::CRadioButton>("CRadioButton", pointer_id::kLinesMode, wheel_card_);
    lines_ = make.Make<DUI::NumberEdit>("NumberEdit", pointer_id::kLines, wheel_card_);
    apply_lines_ = make.Make<DUI::MButton>("MButton2", pointer_id::kApplyLines, wheel_card_);
}

void PointerPage::BuildDesktopCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    desktop_card_ = make.Card(pointer_static_id::kDesktopCard, area);
    desktop_text_ = make.Text(pointer_static_id::kDesktopText, desktop_card_, type_size::kBody, true, true);
    desktop_button_ = make.Make<DUI::MButton>("MButton2", pointer_id::kDesktopSettings, desktop_card_);
}

void PointerPage::UISize(const QRect& area_rect) {
    if (!built_) return;
    // The right column takes any odd pixel: width 801 gives a left column of 394 and a right one
    // of 801 - 394 - 12 = 395.
    const int column = (area_rect.width() - kGap) / 2;
    LayoutLeftColumn(area_rect.left(), column);
    LayoutRightColumn(area_rect.left() + column + kGap, area_rect.width() - column - kGap);
    // The note sits under both rows at y = 176 + 12 + 140 + 12 = 340; that y does not add
    // area_rect.top().
    const int below = kTopRowHeight + kGap + kBottomRowHeight + kGap;
    not_applied_->SetRect(QRect(area_rect.left() + kPad, below, area_rect.width() - 2 * kPad, kNoteHeight));
}

void PointerPage::LayoutLeftColumn(int left, int width) {
    const int inner = width - 2 * kPad;
    pointer_card_->SetRect(QRect(left, 0, width, kTopRowHeight));
    // A card's children are placed in the card's own coordinates, starting kPad from its left
    // edge.
    speed_label_->SetRect(QRect(kPad, kContentTop, inner - kValueWidth, 24));
    speed_value_->SetRect(QRect(width - kPad - kValueWidth, kContentTop, kValueWidth, 24));
    speed_->SetRect(QRect(kPad, kContentTop + 30, inner, kSliderHeight));
    precision_->SetRect(QRect(kPad, kContentTop + 84, inner, kRowHeight));

    double_click_card_->SetRect(QRect(left, kTopRowHeight + kGap, width, kBottomRowHeight));
    double_click_value_->SetRect(QRect(width - kPad - kValueWidth, 10, kValueWidth, 30));
    double_click_->SetRect(QRect(kPad, kContentTop + 14, inner, kSliderHeight));
}

void PointerPage::LayoutRightColumn(int left, int width) {
    const int inner = width - 2 * kPad;
    wheel_card_->SetRect(QRect(left, 0, width, kTopRowHeight));
    screen_mode_->SetRect(QRect(kPad, kContentTop, inner, kRowHeight));
    // The Apply button and the lines field are anchored to the right end and the lines radio takes
    // what remains: a 394-wide card gives Apply at 282, the field at 214 and a radio 186 wide.
    const int apply_left = width - kPad - kApplyWidth;
    const int field_left = apply_left - kGap - kFieldWidth;
    lines_mode_->SetRect(QRect(kPad, kContentTop + 44, field_left - kGap - kPad, kRowHeight));
    lines_->SetRect(QRect(field_left, kContentTop + 42, kFieldWidth, kButtonHeight));
    apply_lines_->SetRect(QRect(apply_left, kContentTop + 42, kApplyWidth, kButtonHeight));

    desktop_card_->SetRect(QRect(left, kTopRowHeight + kGap, width, kBottomRowHeight));
    desktop_text_->SetRect(QRect(kPad, kContentTop - 4, inner, 40));
    desktop_button_->SetRect(QRect(kPad, kContentTop + 44, kDesktopButtonWidth, kButtonHeight));
}

// Nothing on this page depends on the descriptor.
void PointerPage::ApplyDescriptor(const Descriptor& descriptor) { (void)descriptor; }

void PointerPage::ReloadTexts() {
    if (!built_) return;
    const auto title = [this](DUI::MControl* control, int text_id) { control->SetTitle(host_.Text(text_id)); };
    title(pointer_card_, pointer_text::kPointer);
    title(speed_label_, pointer_text::kSpeed);
    title(precision_, pointer_text::kPrecision);
    title(double_click_card_, pointer_text::kDoubleClick);
    title(wheel_card_, pointer_text::kScrolling);
    title(screen_mode_, pointer_text::kScreenMode);
    title(lines_mode_, pointer_text::kLinesMode);
    title(apply_lines_, pointer_text::kApply);
    title(desktop_card_, pointer_text::kDesktopCard);
    title(desktop_text_, pointer_text::kDesktopText);
    title(desktop_button_, pointer_text::kDesktopButton);
    title(not_applied_, pointer_text::kNotApplied);
    // Both sliders share the same slow and fast end labels.
    const std::vector<QString> ends = {host_.Text(pointer_text::kSlow), host_.Text(pointer_text::kFast)};
    speed_->SetLabels(ends);
    double_click_->SetLabels(ends);
    // The double-click text includes the translated milliseconds unit, so it is rebuilt from the
    // slider's current position.
    ShowDoubleClick(double_click_->GetPos());
}

// ---------------------------------------------------------------------------
// The desktop's mouse settings

void PointerPage::SetDesktopSettingsTools(ExecutableFinder finder, ProgramStarter starter) {
    finder_ = std::move(finder);
    starter_ = std::move(starter);
    // Before InitUI the search waits, since InitUI runs it.
    if (built_) FindDesktopSettings();
}

void PointerPage::FindDesktopSettings() {
    desktop_program_ = FindDesktopMouseSettings(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), finder_);
    // Hiding the card when nothing is found keeps the button from being pressed with nothing to
    // start.
    desktop_card_->SetVisible(desktop_program_.has_value());
}

void PointerPage::OnDesktopSettings() {
    // The check also covers a starter that was set empty.
    if (desktop_program_ && starter_) starter_(*desktop_program_);
}

// ---------------------------------------------------------------------------
// Showing the stored values

void PointerPage::Reload() {
    if (!built_) return;
    // On a desktop whose settings cannot be changed from here, the values
    // are the profile's own, and the page says so.
    not_applied_->SetVisible(!host_.Session().DesktopPointerWritable());
    // The clamp keeps a bad stored value from putting the slider out of its range.
    const int speed = std::clamp(Number("mouse_speed", kDefaultSpeed), kMinPointerSpeed, kMaxPointerSpeed);
    speed_->SetPos(speed - kMinPointerSpeed);
    // The label is shown from the slider's position, so label and slider agree.
    ShowSpeed(speed_->GetPos());
    // Any nonzero stored value counts as enhanced precision.
    precision_->SetCheck(Number("mouse_sensitivity", kDefaultPrecision) != 0);
    // The page stores 0 lines exactly in screen mode; the factory rows of a
    // profile ("0" and "3") read as three lines.
    // Lines being typed stay as typed: Apply or leaving the field stores them.
    const int lines = Number("wheel_scrolllines", kDefaultLines);
    // A stored count of zero or less means screen mode; positive counts are clamped into 1 to 99
    // when shown.
    if (!LinesBeingTyped()) ShowWheelMode(lines <= 0, lines);
    // The stored time becomes a slider position, and the label is then shown from that position
    // rather than from the raw stored number.
    double_click_->SetPos(SliderPositionForDoubleClickTime(Number("doubleclick_time", kDefaultDoubleClickMs)));
    ShowDoubleClick(double_click_->GetPos());
}

// Typing counts only while the field has focus and its text was edited.
bool PointerPage::LinesBeingTyped() const { return lines_->Field()->hasFocus() && lines_->Field()->isModified(); }

void PointerPage::ShowSpeed(int position) { speed_value_->SetTitle(QString::number(SpeedForSliderPosition(position))); }

void PointerPage::ShowDoubleClick(int position) {
    double_click_value_->SetTitle(QString::number(DoubleClickTimeForSliderPosition(position)) + QLatin1Char(' ') +
                                  host_.Text(pointer_text::kMilliseconds));
}

void PointerPage::ShowWheelMode(bool screen_mode, int lines) {
    screen_mode_->SetCheck(screen_mode);
    lines_mode_->SetCheck(!screen_mode);
    // Screen mode shows 0 and disables both the field and Apply, so lines can be entered only in
    // lines mode.
    lines_->SetNumber(screen_mode ? 0 : std::clamp(lines, kMinLines, kMaxLines));
    lines_->SetEnabled(!screen_mode);
    apply_lines_->SetEnabled(!screen_mode);
}

// ---------------------------------------------------------------------------
// Handlers

bool PointerPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    (void)lparam;
    if (!built_) return false;
    // For the sliders a click marks the release, which the move handlers take as their released
    // flag.
    const bool click = code == DUI::notify::kClick;
    switch (control_id) {
        case pointer_id::kSpeed:
            // The slider's position arrives in wparam.
            if (click || code == DUI::notify::kChange) OnSpeedMoved(Position(wparam), click);
            return true;
        case pointer_id::kPrecision:
            if (click) OnPrecision();
            return true;
        case pointer_id::kScreenMode:
        case pointer_id::kLinesMode:
            if (click) OnWheelMode();
            return true;
        case pointer_id::kLines:
            // Leaving the lines field only stores the count; it queues nothing and shows no hint.
            if (code == DUI::notify::kFocusLost) OnLinesTyped();
            return true;
        case pointer_id::kApplyLines:
            if (click) OnApplyLines();
            return true;
        case pointer_id::kDoubleClick:
            if (click || code == DUI::notify::kChange) OnDoubleClickMoved(Position(wparam), click);
            return true;
        case pointer_id::kDesktopSettings:
            if (click) OnDesktopSettings();
            return true;
        // Unknown ids return false so the caller can offer the message elsewhere.
        default: return false;
    }
}

// Every move shows and stores the speed; the release also hands it to the
// desktop. The value is stored before the task is queued, as the worker
// reads it from the store.
void PointerPage::OnSpeedMoved(int position, bool released) {
    ShowSpeed(position);
    // The value is shown even when no profile can store it.
    if (!Writable()) return;
    Save("mouse_speed", SpeedForSliderPosition(position));
    if (!released) return;
    host_.Session().QueuePointerChange(kPointerSpeed);
    host_.ShowSavedHint();
}

void PointerPage::OnPrecision() {
    if (!Writable()) return;
    const bool enhanced = precision_->GetCheck();
    // Precision is stored as 1 or 0.
    Save("mouse_sensitivity", enhanced ? 1 : 0);
    host_.Session().QueuePointerChange(kPointerPrecision);
    host_.ShowSavedHint();
}

// The desktop has no wheel-lines setting: the mode is stored for the
// profile, and the confirmation hands the lines to the session.
void PointerPage::OnWheelMode() {
    if (!Writable()) return;
    const bool screen_mode = screen_mode_->GetCheck();
    // Switching modes resets the count to the default of three; screen mode stores flag 0 and 0
    // lines, lines mode flag 1 and 3 lines, and nothing is queued until Apply.
    ShowWheelMode(screen_mode, kDefaultLines);
    Save("wheel_scrollflag", screen_mode ? 0 : 1);
    Save("wheel_scrolllines", screen_mode ? 0 : kDefaultLines);
    host_.ShowSavedHint();
}

void PointerPage::OnLinesTyped() {
    // In screen mode a typed count is ignored.
    if (!Writable() || screen_mode_->GetCheck()) return;
    Save("wheel_scrolllines", TypedLines());
}

void PointerPage::OnApplyLines() {
    if (!Writable() || screen_mode_->GetCheck()) return;
    Save("wheel_scrolllines", TypedLines());
    host_.Session().QueuePointerChange(kPointerWheelLines);
    host_.ShowSavedHint();
}

int PointerPage::TypedLines() {
    const int lines = std::clamp(lines_->GetNumber(), kMinLines, kMaxLines);
    // The field is rewritten when clamping changed the number or the text is not its plain form:
    // typing 0 shows 1, typing 05 shows 5.
    if (lines != lines_->GetNumber() || lines_->GetText() != QString::number(lines)) lines_->SetNumber(lines);
    return lines;
}

// Only the release counts: the desktop gets the time the slider stops at.
void PointerPage::OnDoubleClickMoved(int position, bool released) {
    ShowDoubleClick(position);
    // Unlike the speed, nothing is stored during the drag; only the released position is saved and
    // queued.
    if (!released || !Writable()) return;
    Save("doubleclick_time", DoubleClickTimeForSliderPosition(position));
    host_.Session().QueuePointerChange(kPointerDoubleClick);
    host_.ShowSavedHint();
}

int PointerPage::Number(const char* key, int fallback) const {
    const int profile = host_.CurrentProfile();
    // Without a current profile every value is its fallback, the page's default.
    return profile > 0 ? SettingNumber(host_.Store(), profile, key, fallback) : fallback;
}

void PointerPage::Save(const char* key, int value) {
    // Save does not check the profile itself, so its callers test Writable first; values are
    // stored as decimal text.
    host_.Store().SetSetting(host_.CurrentProfile(), key, FormatDecimal(value));
}

}  // namespace vantrel
