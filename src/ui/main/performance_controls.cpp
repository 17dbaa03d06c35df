/*
 * Builds the performance part of the DPI page as five cards (report rate, lift-off, sensor
 * options, debounce, power saving), lays them out, shows the stored values and turns each user
 * change into a store write and a device task. All store access goes through settings_: Number
 * reads a named value, Save writes one and Send queues a task for the mouse. InitUI must come
 * first; it sets built_ only when every control was made, and the later methods return early
 * without it. Reload fills the controls from the store and the device facts, ApplyDescriptor
 * decides which option cards show, and OnMessage routes notifications to the handlers.
 */
#include "ui/main/performance_controls.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "protocol/setting_commands.h"
#include "ui/session/device_session.h"

namespace vantrel {

namespace {

// "sensor_flag" value of each of the three sensor option boxes, in order.
constexpr std::array<int, 3> kSensorBits = {4, 8, 16};
// Stored values of liftoff_height: 1 for the low button, 2 for the high one.
constexpr int kLiftoffLow = 1;
constexpr int kLiftoffHigh = 2;

// Card geometry: 16 px padding, the card's caption in the top band.
constexpr int kGap = 12;
constexpr int kPad = 16;
// Child rectangles are relative to their card: content starts 44 px below the card's top, under
// the caption band, and 16 px in from its left.
constexpr int kContentTop = 44;
constexpr int kRowHeight = 28;
constexpr int kRateCardHeight = 92;
constexpr int kOptionCardHeight = 144;
constexpr int kPowerCardHeight = 92;
constexpr int kRestoreWidth = 120;
constexpr int kSleepListWidth = 112;

// A notification's item index, -1 when it names no item of `count`.
int ItemIndex(DUI::WParam value, int count) {
    // With count 5, value 3 gives 3 and value 7 gives -1; any value gives -1 when the list is
    // empty.
    return count > 0 && value < static_cast<DUI::WParam>(count) ? static_cast<int>(value) : -1;
}

}  // namespace

PerformanceControls::PerformanceControls(PageHost& host) : host_(host), settings_(host) {}

void PerformanceControls::InitUI(QWidget* area) {
    DUI::MDialog& w = host_.Window();
    // Each card is made with an empty rectangle; Layout places it and its controls later.
    rate_card_ = w.CreateArea(dpi_static_id::kReportRateCard, QRect(), area, true);
    rate_ = MakeControl<DUI::ReporteCtrl>(w, "ReporteCtrl", dpi_id::kReportRate, rate_card_);
    rate_restore_ = MakeControl<DUI::MButton>(w, "MButton2", dpi_id::kReportRateRestore, rate_card_);

    liftoff_card_ = w.CreateArea(dpi_static_id::kLiftoffCard, QRect(), area, true);
    liftoff_low_ = MakeControl<DUI::CRadioButton>(w, "CRadioButton", dpi_id::kLiftoffLow, liftoff_card_);
    liftoff_high_ = MakeControl<DUI::CRadioButton>(w, "CRadioButton", dpi_id::kLiftoffHigh, liftoff_card_);

    sensor_card_ = w.CreateArea(dpi_static_id::kSensorCard, QRect(), area, true);
    const int sensor_ids[] = {dpi_id::kSensorFirst, dpi_id::kSensorSecond, dpi_id::kSensorThird};
    for (int i = 0; i < 3; ++i) {
        sensor_boxes_[i] = MakeControl<DUI::CCheckButton>(w, "CCheckButton", sensor_ids[i], sensor_card_);
    }

    debounce_card_ = w.CreateArea(dpi_static_id::kDebounceCard, QRect(), area, true);
    debounce_ = MakeControl<DUI::NumberEdit>(w, "NumberEdit", dpi_id::kDebounce, debounce_card_);
    debounce_unit_ = MakeControl<DUI::MText>(w, "MText", dpi_static_id::kDebounceUnit, debounce_card_);
    debounce_hint_ = MakeControl<DUI::MText>(w, "MText", dpi_static_id::kDebounceHint, debounce_card_, {}, true, true);

    power_card_ = w.CreateArea(dpi_static_id::kPowerCard, QRect(), area, true);
    light_off_moving_ = MakeControl<DUI::CCheckButton>(w, "CCheckButton", dpi_id::kLightOffMoving, power_card_);
    wake_on_move_ = MakeControl<DUI::CCheckButton>(w, "CCheckButton", dpi_id::kWakeOnMove, power_card_);
    sleep_label_ = MakeControl<DUI::MText>(w, "MText", dpi_static_id::kSleepLabel, power_card_);
    sleep_time_ = MakeControl<DUI::MComboBox>(w, "MComboBox", dpi_id::kSleepTime, power_card_);

    // One missing control leaves the whole section unbuilt, so the methods after this need no null
    // checks of their own.
    built_ = rate_card_ && rate_ && rate_restore_ && liftoff_card_ && liftoff_low_ && liftoff_high_ && sensor_card_ &&
             sensor_boxes_[0] && sensor_boxes_[1] && sensor_boxes_[2] && debounce_card_ && debounce_ &&
             debounce_unit_ && debounce_hint_ && power_card_ && light_off_moving_ && wake_on_move_ &&
             sleep_label_ && sleep_time_;
    if (!built_) return;
    // Group 1 joins the two radio buttons, so checking one clears the other.
    liftoff_low_->SetGroup(1);
    liftoff_high_->SetGroup(1);
    // At most two characters can be typed into the debounce field.
    debounce_->SetLimitText(2);
    // The sleep items must exist before ReloadTexts, which rewrites each item's text from its
    // minute value.
    FillSleepTimes();
    ReloadTexts();
}

// ---------------------------------------------------------------------------
// Layout: the report rate across the page, then lift-off, sensor and
// debounce side by side, then power saving across the page.

int PerformanceControls::Height() {
    // 92 + 12 + 144 + 12 + 92 = 352 px.
    return kRateCardHeight + kGap + kOptionCardHeight + kGap + kPowerCardHeight;
}

void PerformanceControls::Layout(const QRect& rect) {
    // The rectangle is kept even when the controls were not built, and ApplyDescriptor lays out
    // again with it later.
    rect_ = rect;
    if (!built_) return;
    int y = rect.top();
    // Each band starts kGap below the one before it: with rect top 0 the option row starts at 104
    // and the power card at 260.
    LayoutReportRate(QRect(rect.left(), y, rect.width(), kRateCardHeight));
    y += kRateCardHeight + kGap;
    LayoutOptionRow(QRect(rect.left(), y, rect.width(), kOptionCardHeight));
    y += kOptionCardHeight + kGap;
    LayoutPower(QRect(rect.left(), y, rect.width(), kPowerCardHeight));
}

void PerformanceControls::LayoutReportRate(const QRect& card) {
    rate_card_->SetRect(card);
    const int inner = card.width() - 2 * kPad;
    // Card width 800 gives an inner width of 768: the list takes 768 - 120 - 12 = 636 px and the
    // restore button starts at 800 - 16 - 120 = 664.
    rate_->SetRect(QRect(kPad, kContentTop, inner - kRestoreWidth - kGap, 34));
    rate_restore_->SetRect(QRect(card.width() - kPad - kRestoreWidth, kContentTop, kRestoreWidth, 34));
}

void PerformanceControls::LayoutOptionRow(const QRect& row) {
    // Cards the model does not have give their room to the others.
    std::vector<DUI::CArea*> cards;
    if (show_liftoff_) cards.push_back(liftoff_card_);
    if (show_sensor_) cards.push_back(sensor_card_);
    // Debounce is always present, so n is 1 to 3 and the division below never divides by zero.
    cards.push_back(debounce_card_);
    liftoff_card_->SetVisible(show_liftoff_);
    sensor_card_->SetVisible(show_sensor_);

    const int n = static_cast<int>(cards.size());
    // Row width 900 with three cards: (900 - 24) / 3 = 292, with cards at 0, 304 and 608; debounce
    // alone takes the full 900.
    const int width = (row.width() - (n - 1) * kGap) / n;
    for (int i = 0; i < n; ++i) {
        cards[static_cast<std::size_t>(i)]->SetRect(QRect(row.left() + i * (width + kGap), row.top(), width, row.height()));
    }
    const int inner = width - 2 * kPad;
    // The controls of hidden cards are laid out too, with the same width; each is placed within
    // its own card.
    liftoff_low_->SetRect(QRect(kPad, kContentTop, inner, kRowHeight));
    liftoff_high_->SetRect(QRect(kPad, kContentTop + kRowHeight + 4, inner, kRowHeight));
    for (int i = 0; i < 3; ++i) sensor_boxes_[i]->SetRect(QRect(kPad, kContentTop + i * (kRowHeight + 2), inner, kRowHeight));
    debounce_->SetRect(QRect(kPad, kContentTop, 56, 32));
    debounce_unit_->SetRect(QRect(kPad + 56 + 8, kContentTop, inner - 64, 32));
    // Row height 144 leaves the hint 144 - 44 - 38 - 8 = 54 px.
    debounce_hint_->SetRect(QRect(kPad, kContentTop + 38, inner, row.height() - kContentTop - 38 - 8));
}

void PerformanceControls::LayoutPower(const QRect& card) {
    power_card_->SetRect(card);
    const int inner = card.width() - 2 * kPad;
    // Card width 900: the sleep list starts at 772, the label at 630, and the two checkboxes share
    // 868 - 112 - 130 - 24 = 602 px. The first takes min(301, 280) = 280, and the second starts at
    // 308 with 310 px.
    const int sleep_left = card.width() - kPad - kSleepListWidth;
    const int label_width = 130;
    const int checks_width = inner - kSleepListWidth - label_width - 2 * kGap;
    // The second box follows the first instead of drifting to the middle
    // of a wide card.
    const int first_width = std::min(checks_width / 2, 280);
    light_off_moving_->SetRect(QRect(kPad, kContentTop, first_width, 32));
    wake_on_move_->SetRect(QRect(kPad + first_width + kGap, kContentTop, checks_width - first_width - kGap, 32));
    sleep_label_->SetRect(QRect(sleep_left - kGap - label_width, kContentTop, label_width, 32));
    sleep_label_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sleep_time_->SetRect(QRect(sleep_left, kContentTop, kSleepListWidth, 32));
}

void PerformanceControls::ApplyDescriptor(const Descriptor& descriptor) {
    show_liftoff_ = descriptor.show_lod;
    show_sensor_ = descriptor.show_sensor;
    // A default QRect is invalid, so before the first Layout this only records the flags.
    if (rect_.isValid()) Layout(rect_);
}

// ---------------------------------------------------------------------------
// Showing the stored values

void PerformanceControls::Reload(const DeviceFacts& facts) {
    if (!built_) return;
    // The list is refilled first, so the stored code has an item to select.
    FillReportRates(facts.rate_choices);
    rate_->SetSelKey(settings_.Number("report_rate", -1));

    // Any stored value other than 2 shows the low button checked.
    const bool high = settings_.Number("liftoff_height", kLiftoffLow) == kLiftoffHigh;
    liftoff_low_->SetCheck(!high);
    liftoff_high_->SetCheck(high);

    const int sensor_flag = settings_.Number("sensor_flag");
    // Each box shows one bit: flag 20 (4 + 16) checks the first and third boxes.
    for (std::size_t i = 0; i < kSensorBits.size(); ++i) sensor_boxes_[i]->SetCheck((sensor_flag & kSensorBits[i]) != 0);

    // A stored time outside the range is shown clamped. The edited flag is cleared so a later
    // focus loss sends nothing.
    debounce_->SetNumber(std::clamp(settings_.Number("button_respondtime"), kDebounceMin, kDebounceMax));
    debounce_edited_ = false;

    light_off_moving_->SetCheck(settings_.Number("move_closelight") != 0);
    wake_on_move_->SetCheck(settings_.Number("move_wakeup") != 0);
    // The stored minutes are matched by item data, not by position.
    sleep_time_->SetCurSel(sleep_time_->FindData(settings_.Number("sleep_light")));
}

void PerformanceControls::FillReportRates(int choices) {
    // The count stays between 1 and the table size, so 0 from the facts still offers one rate; the
    // first entries of kReportRateChoices are the ones offered.
    const int count = std::clamp(choices, 1, static_cast<int>(kReportRateChoices.size()));
    // Nothing is rebuilt when the count has not changed and the list already holds that many
    // items.
    if (count == rate_choices_ && rate_->GetCount() == count) return;
    rate_choices_ = count;
    // The selection is taken by key before clearing and set by the same key after the rebuild.
    const int selected = rate_->GetSelKey();
    rate_->Clear();
    const QString unit = host_.Text(dpi_text::kHertz);
    for (int i = 0; i < count; ++i) {
        const ReportRateChoice& choice = kReportRateChoices[static_cast<std::size_t>(i)];
        rate_->AddItem(QString::number(choice.hertz) + QLatin1Char(' ') + unit, choice.code);
    }
    rate_->SetSelKey(selected);
}

void PerformanceControls::FillSleepTimes() {
    sleep_time_->Clear();
    const QString unit = host_.Text(dpi_text::kMinutes);
    for (int minutes : kSleepMinutes) sleep_time_->AddItem(QString::number(minutes) + QLatin1Char(' ') + unit, minutes);
}

void PerformanceControls::ReloadTexts() {
    if (!built_) return;
    rate_card_->SetCaption(host_.Text(dpi_text::kReportRate));
    rate_restore_->SetTitle(host_.Text(dpi_text::kReportRateDefault));
    liftoff_card_->SetCaption(host_.Text(dpi_text::kLiftoff));
    liftoff_low_->SetTitle(host_.Text(dpi_text::kLiftoffLow));
    liftoff_high_->SetTitle(host_.Text(dpi_text::kLiftoffHigh));
    sensor_card_->SetCaption(host_.Text(dpi_text::kSensor));
    const int sensor_texts[] = {dpi_text::kSensorFirst, dpi_text::kSensorSecond, dpi_text::kSensorThird};
    for (int i = 0; i < 3; ++i) sensor_boxes_[i]->SetTitle(host_.Text(sensor_texts[i]));
    debounce_card_->SetCaption(host_.Text(dpi_text::kDebounce));
    debounce_unit_->SetTitle(host_.Text(dpi_text::kMilliseconds));
    debounce_hint_->SetTitle(host_.Text(dpi_text::kDebounceHint));
    power_card_->SetCaption(host_.Text(dpi_text::kPowerSaving));
    light_off_moving_->SetTitle(host_.Text(dpi_text::kLightOffMoving));
    wake_on_move_->SetTitle(host_.Text(dpi_text::kWakeOnMove));
    sleep_label_->SetTitle(host_.Text(dpi_text::kSleepAfter));

    // Sleep items keep their minutes as data, so each text is rebuilt from that data in the new
    // language.
    const QString minutes = host_.Text(dpi_text::kMinutes);
    for (int i = 0; i < sleep_time_->GetCount(); ++i) {
        sleep_time_->SetItemText(i, QString::number(sleep_time_->GetItemData(i)) + QLatin1Char(' ') + minutes);
    }
    // The rates are filled by Reload, from the device facts; refill the
    // ones shown for their unit text.
    if (rate_->GetCount() > 0) {
        // Zero defeats the early return in FillReportRates and forces a rebuild with the same
        // number of rates.
        rate_choices_ = 0;
        FillReportRates(rate_->GetCount());
    }
}

// ---------------------------------------------------------------------------
// Handlers

bool PerformanceControls::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    (void)lparam;
    // Each id of this section returns true even for codes it ignores, so the message counts as
    // handled; other ids return false.
    switch (control_id) {
        case dpi_id::kReportRate:
            if (code == DUI::notify::kClick) OnReportRate(wparam);
            return true;
        case dpi_id::kReportRateRestore:
            if (code == DUI::notify::kClick) OnReportRateRestore();
            return true;
        case dpi_id::kLiftoffLow:
        case dpi_id::kLiftoffHigh:
            if (code == DUI::notify::kClick) OnLiftoff();
            return true;
        case dpi_id::kSensorFirst:
        case dpi_id::kSensorSecond:
        case dpi_id::kSensorThird:
            if (code == DUI::notify::kClick) OnSensorOption();
            return true;
        case dpi_id::kDebounce:
            if (code == DUI::notify::kChange) OnDebounceEdited();
            // Each typed change is saved at once; only focus loss or Enter sends the task.
            if (code == DUI::notify::kFocusLost || code == DUI::notify::kClick) OnDebounceCommitted();
            return true;
        case dpi_id::kLightOffMoving:
        case dpi_id::kWakeOnMove:
            if (code == DUI::notify::kClick) OnPowerCheck(control_id);
            return true;
        case dpi_id::kSleepTime:
            if (code == DUI::notify::kClick) OnSleepTime(wparam);
            return true;
        default: return false;
    }
}

void PerformanceControls::OnReportRate(DUI::WParam key) {
    if (!built_ || !settings_.Writable() || rate_->GetSelKey() < 0) return;
    if (key > 0xFF) return;  // no report-rate code
    const int code = static_cast<int>(key);
    // The same code goes to both the wired and the wireless value, and one report-rate task is
    // sent.
    settings_.Save("report_rate", code);
    settings_.Save("report_rate_wireless", code);
    settings_.Send(task::kReportRate);
}

void PerformanceControls::OnReportRateRestore() {
    if (!built_ || !settings_.Writable()) return;
    DeviceSession& session = host_.Session();
    // The model is looked up by the device type in the facts. Without a model no default is read,
    // but the task still goes out.
    const DeviceModelEntry* model = session.GetCatalogue().FindModel(session.Facts().device_type);
    if (model) {
        const auto file = DescriptorPath(session.Paths().program_dir, model->device_attr);
        // Only the list's selection is set here, and only when the descriptor file yields a
        // default.
        if (const auto code = ReadReportRateDefault(file, host_.Store(), settings_.Profile())) rate_->SetSelKey(*code);
    }
    // The rate is sent whether or not the descriptor had one: the mouse
    // then runs what the store holds.
    settings_.Send(task::kReportRate);
}

void PerformanceControls::OnLiftoff() {
    if (!built_ || !settings_.Writable()) return;
    // Only the high button decides: checked gives 2, anything else gives 1.
    settings_.Save("liftoff_height", liftoff_high_->GetCheck() ? kLiftoffHigh : kLiftoffLow);
    settings_.Send(task::kLiftoffSensor);
}

void PerformanceControls::OnSensorOption() {
    if (!built_ || !settings_.Writable()) return;
    // The flag is rebuilt from the three boxes, not toggled, so it holds only bits 4, 8 and 16:
    // the first and third boxes checked give 20.
    int flag = 0;
    for (std::size_t i = 0; i < kSensorBits.size(); ++i) {
        if (sensor_boxes_[i]->GetCheck()) flag += kSensorBits[i];
    }
    settings_.Save("sensor_flag", flag);
    // Lift-off height and sensor options are sent with the same task.
    settings_.Send(task::kLiftoffSensor);
}

void PerformanceControls::OnPowerCheck(int control_id) {
    if (!built_ || !settings_.Writable()) return;
    if (control_id == dpi_id::kLightOffMoving) {
        settings_.Save("move_closelight", light_off_moving_->GetCheck() ? 1 : 0);
    } else {
        settings_.Save("move_wakeup", wake_on_move_->GetCheck() ? 1 : 0);
    }
    // Both checkboxes are sent with the power options task, the same task OnSleepTime sends.
    settings_.Send(task::kPowerOptions);
}

void PerformanceControls::OnSleepTime(DUI::WParam index) {
    if (!built_ || !settings_.Writable()) return;
    // The index is checked against the list, so an index outside it saves nothing.
    const int row = ItemIndex(index, sleep_time_->GetCount());
    if (row < 0) return;
    // The item's data is its minutes, which is what sleep_light stores.
    settings_.Save("sleep_light", sleep_time_->GetItemData(row));
    settings_.Send(task::kPowerOptions);
}

// The field takes digits only; a number above the mouse's longest debounce
// time is brought back into range as it is typed.
int PerformanceControls::ClampedDebounce() {
    const int typed = debounce_->GetNumber();
    const int value = std::clamp(typed, kDebounceMin, kDebounceMax);
    // The field is written back only when clamping changed the number; a value above kDebounceMax,
    // for example, is replaced by kDebounceMax.
    if (value != typed) debounce_->SetNumber(value);
    return value;
}

void PerformanceControls::OnDebounceEdited() {
    if (!built_ || !settings_.Writable()) return;
    settings_.Save("button_respondtime", ClampedDebounce());
    // Marks a pending send for OnDebounceCommitted.
    debounce_edited_ = true;
}

// Leaving the field (or Enter) commits; focus passing through the field
// without an edit sends nothing.
void PerformanceControls::OnDebounceCommitted() {
    if (!built_ || !settings_.Writable() || !debounce_edited_) return;
    // Cleared before sending, so a second focus loss without an edit sends nothing.
    debounce_edited_ = false;
    // Saved again from the field, so the stored value matches the number the field shows.
    settings_.Save("button_respondtime", ClampedDebounce());
    settings_.Send(task::kDebounce);
}

}  // namespace vantrel
