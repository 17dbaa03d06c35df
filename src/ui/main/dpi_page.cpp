/*
 * Runs the DPI page: a card with the stage-count list, a reset button, the stage chips, a slider
 * with its value and a hint, and the performance controls laid out below it. Values come from
 * settings_ under "dpi_count", "dpi_index" and per-stage keys, and every edit is saved there
 * before a task is sent to the device session. The session's Shown() record of the stage count and
 * selected index is kept in step with the chips. InitUI must run first: until every card control
 * exists, built_ stays false and layout, reloads and handlers do nothing.
 */
#include "ui/main/dpi_page.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "protocol/sensor_table.h"
#include "protocol/setting_commands.h"
#include "ui/dialogs/mouse_palette_dlg.h"
#include "ui/session/device_session.h"

namespace vantrel {

namespace {

// DPI card geometry (card coordinates): the caption band on top, the
// stage count and reset on its right, the chips, the slider, a hint.
constexpr int kGap = 12;
constexpr int kPad = 16;
// Tall enough for the hint (188 + 24) plus a 12-pixel margin; the performance controls start kGap
// below it.
constexpr int kCardHeight = 224;
constexpr int kHeaderTop = 10;
constexpr int kHeaderHeight = 30;
constexpr int kResetWidth = 104;
constexpr int kCountListWidth = 64;
constexpr int kCountLabelWidth = 150;
constexpr int kChipsTop = 50;
constexpr int kChipsHeight = 76;
constexpr int kSliderTop = 138;
constexpr int kSliderHeight = 44;
constexpr int kSliderValueWidth = 120;
constexpr int kHintTop = 188;
constexpr int kHintHeight = 24;

}  // namespace

DpiPage::DpiPage(PageHost& host) : host_(host), settings_(host), performance_(host) {}

DpiPage::~DpiPage() {
    // The chooser reaches back into this page; the control may outlive it.
    if (stages_guard_) stages_guard_->SetColorChooser({});
}

void DpiPage::InitUI(QWidget* area) {
    BuildDpiCard(area);
    performance_.InitUI(area);
    // Texts, the performance controls' texts included, are loaded only when the whole card was
    // built.
    if (!built_) return;
    ReloadTexts();
}

void DpiPage::BuildDpiCard(QWidget* area) {
    DUI::MDialog& w = host_.Window();
    // Created with an empty rect; UISize gives it its place.
    card_ = w.CreateArea(dpi_static_id::kDpiCard, QRect(), area, true);
    count_label_ = MakeControl<DUI::MText>(w, "MText", dpi_static_id::kStageCountLabel, card_, {}, false, true);
    count_list_ = MakeControl<DUI::MComboBox>(w, "MComboBox", dpi_id::kStageCount, card_);
    reset_ = MakeControl<DUI::MButton>(w, "MButton2", dpi_id::kReset, card_);
    stages_ = MakeControl<DUI::DPIControl>(w, "DPIControl", dpi_id::kStages, card_);
    slider_ = MakeControl<DUI::ISlider>(w, "ISlider", dpi_id::kSlider, card_, {}, true);
    slider_value_ = MakeControl<DUI::MText>(w, "MText", dpi_id::kSliderValue, card_);
    hint_ = MakeControl<DUI::MText>(w, "MText", dpi_static_id::kStageHint, card_, {}, false, true);
    // Any control that fails to be made leaves the page inert, since every later entry point
    // checks built_.
    built_ = card_ && count_label_ && count_list_ && reset_ && stages_ && slider_ && slider_value_ && hint_;
    if (!built_) return;

    count_label_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_value_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slider_value_->SetFontSize(15);
    slider_value_->SetBold(true);
    for (int count = kMinDpiStagesInUse; count <= kMaxDpiStagesInUse; ++count) {
        // Each item's data equals its count, so FindData and GetItemData map between list rows and
        // counts.
        count_list_->AddItem(QString::number(count), count);
    }
    stages_guard_ = stages_;
    // The chips call back into this page for a colour; the destructor clears this callback.
    stages_->SetColorChooser([this](int colour) { return ChooseColour(colour); });
}

std::optional<int> DpiPage::ChooseColour(int colour) {
    MousePaletteDlg palette([this](int text_id) { return host_.Text(text_id); });
    // Any answer but OK leaves the colour unchanged (nullopt).
    if (palette.Show(&host_.Window(), colour) != DUI::kIdOk) return std::nullopt;
    return palette.GetColor();
}

// ---------------------------------------------------------------------------
// Layout

void DpiPage::UISize(const QRect& area_rect) {
    if (!built_) return;
    // With an area top of 0 the card spans 0 to 224 and the performance controls start at 236.
    LayoutDpiCard(QRect(area_rect.left(), area_rect.top(), area_rect.width(), kCardHeight));
    performance_.Layout(QRect(area_rect.left(), area_rect.top() + kCardHeight + kGap, area_rect.width(),
                              PerformanceControls::Height()));
}

void DpiPage::LayoutDpiCard(const QRect& card) {
    card_->SetRect(card);
    const int right = card.width() - kPad;
    const int inner = card.width() - 2 * kPad;
    // Card coordinates: at a width of 800, right is 784 and reset sits at 680.
    reset_->SetRect(QRect(right - kResetWidth, kHeaderTop, kResetWidth, kHeaderHeight));
    const int list_left = right - kResetWidth - kGap - kCountListWidth;
    count_list_->SetRect(QRect(list_left, kHeaderTop, kCountListWidth, kHeaderHeight));
    // For that width the list starts at 784 - 104 - 12 - 64 = 604 and the label at 604 - 8 - 150 =
    // 446.
    count_label_->SetRect(QRect(list_left - 8 - kCountLabelWidth, kHeaderTop, kCountLabelWidth, kHeaderHeight));
    stages_->SetRect(QRect(kPad, kChipsTop, inner, kChipsHeight));
    // The slider ends 12 pixels before the value text: at an inner width of 768 it is 636 wide and
    // ends at 652, with the value at 664.
    slider_->SetRect(QRect(kPad, kSliderTop, inner - kSliderValueWidth - kGap, kSliderHeight));
    slider_value_->SetRect(QRect(right - kSliderValueWidth, kSliderTop, kSliderValueWidth, kHeaderHeight));
    hint_->SetRect(QRect(kPad, kHintTop, inner, kHintHeight));
}

void DpiPage::ApplyDescriptor(const Descriptor& descriptor) { performance_.ApplyDescriptor(descriptor); }

// ---------------------------------------------------------------------------
// Showing the stored values

void DpiPage::Reload() {
    if (!built_) return;
    const DeviceFacts facts = host_.Session().Facts();
    // Must precede RebuildStages, whose slider position depends on sensor_code_.
    ApplySensor(facts);
    // An out-of-range stored count is pulled into the allowed range.
    const int count = std::clamp(settings_.Number("dpi_count", kMaxDpiStagesInUse), kMinDpiStagesInUse,
                                 kMaxDpiStagesInUse);
    RebuildStages(count);
    // Tells the session which count and stage are on screen after the rebuild.
    host_.Session().Shown().Set(count, stages_->GetCurSel());
    performance_.Reload(facts);
}

// One record of what is shown, shared with the worker that compares the
// mouse's DPI-button reports with it.
int DpiPage::LastShownStage() const { return host_.Session().Shown().Get().second; }

// The slider's range and end labels are the sensor's.
void DpiPage::ApplySensor(const DeviceFacts& facts) {
    sensor_code_ = facts.sensor_code;
    // Kept for the typed and slider handlers, which convert values with them.
    limits_ = DpiLimits{facts.dpi_step, facts.dpi_highest};
    const SensorRow& row = SensorFor(sensor_code_);
    // A sensor row without a slider minimum keeps the slider's current one.
    slider_->SetRange(row.slider_minimum.value_or(slider_->GetMin()), row.slider_maximum);
    // The labels are built from the row's bytes with an explicit length, so no terminator is
    // needed.
    slider_->SetLabels({QString::fromLatin1(row.lowest_label.data(), static_cast<int>(row.lowest_label.size())),
                        QString::fromLatin1(row.highest_label.data(), static_cast<int>(row.highest_label.size()))});
}

// The chips of `count` stages from the store, the stored stage selected
// (the last one when the stored index is beyond the count).
void DpiPage::RebuildStages(int count) {
    std::vector<DUI::DPIControl::Stage> stages;
    for (int stage = 0; stage < count; ++stage) {
        stages.push_back({settings_.Number(StageSettingKey(stage, "_value")),
                          settings_.Number(StageSettingKey(stage, "_rgb"))});
    }
    stages_->SetStages(stages);
    count_list_->SetCurSel(count_list_->FindData(count));
    // A stored index of 5 with 3 stages selects stage 2.
    const int index = std::clamp(settings_.Number("dpi_index"), 0, count - 1);
    stages_->SetCurSel(index);
    ShowSlider(index);
}

void DpiPage::ShowSlider(int stage) {
    // Ignores an index outside the chips, such as -1 when nothing is selected.
    if (stage < 0 || stage >= stages_->GetCount()) return;
    const int dpi = stages_->GetStageValue(stage);
    slider_->SetPos(DpiToSlider(sensor_code_, dpi));
    ShowSliderValue(dpi);
}

void DpiPage::ShowSliderValue(int dpi) {
    // A stage of 1600 shows as "1600 " followed by the localised DPI text.
    slider_value_->SetTitle(QString::number(dpi) + QLatin1Char(' ') + host_.Text(dpi_text::kDpi));
}

void DpiPage::ReloadTexts() {
    if (!built_) return;
    card_->SetCaption(host_.Text(dpi_text::kDpi));
    count_label_->SetTitle(host_.Text(dpi_text::kStages));
    reset_->SetTitle(host_.Text(dpi_text::kReset));
    hint_->SetTitle(host_.Text(dpi_text::kStageHint));
    const int stage = stages_->GetCurSel();
    // Re-renders the value line so its unit follows the new language.
    if (stage >= 0 && stage < stages_->GetCount()) ShowSliderValue(stages_->GetStageValue(stage));
    performance_.ReloadTexts();
}

void DpiPage::ShowStage(int index, int dpi, int slider) {
    // Shows a stage whose DPI and slider position the caller already worked out; nothing is saved
    // or sent, and only the shared index is updated.
    if (!built_ || index < 0 || index >= stages_->GetCount()) return;
    stages_->SetCurSel(index);
    slider_->SetPos(slider);
    ShowSliderValue(dpi);
    host_.Session().Shown().ChangeIndex(index);
}

void DpiPage::ShowCount(int count) {
    if (!built_ || count < kMinDpiStagesInUse || count > kMaxDpiStagesInUse) return;
    // Unlike Reload, this leaves the shared record alone.
    RebuildStages(count);
}

// ---------------------------------------------------------------------------
// Handlers

bool DpiPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    if (!built_) return false;
    // The card's own ids always return true, even for codes they ignore, so only other ids reach
    // the performance controls.
    switch (control_id) {
        case dpi_id::kStageCount:
            if (code == DUI::notify::kClick) OnStageCount(wparam);
            return true;
        case dpi_id::kStages:
            // Focusing a chip selects it just as a click does.
            if (code == DUI::notify::kClick || code == DUI::notify::kFocusGained) OnStageChosen(wparam);
            if (code == DUI::notify::kColour) OnStageColour(wparam, lparam);
            if (code == DUI::notify::kFocusLost) OnStageTyped(wparam, lparam);
            return true;
        case dpi_id::kSlider:
            if (code == DUI::notify::kChange) OnSliderMoved(wparam, false);
            if (code == DUI::notify::kClick) OnSliderMoved(wparam, true);
            return true;
        case dpi_id::kReset:
            if (code == DUI::notify::kClick) OnReset();
            return true;
        case dpi_id::kSliderValue: return true;
        default: return performance_.OnMessage(control_id, code, wparam, lparam);
    }
}

int DpiPage::StageIndex(DUI::WParam stage) const {
    // Any stage index at or beyond the chip count maps to -1.
    return stage < static_cast<DUI::WParam>(stages_->GetCount()) ? static_cast<int>(stage) : -1;
}

void DpiPage::OnStageCount(DUI::WParam index) {
    // Every handler stops here while the settings are not writable.
    if (!settings_.Writable()) return;
    if (index >= static_cast<DUI::WParam>(count_list_->GetCount())) return;
    const int count = count_list_->GetItemData(static_cast<int>(index));
    if (count < kMinDpiStagesInUse || count > kMaxDpiStagesInUse) return;
    settings_.Save("dpi_count", count);
    // Shrinking keeps the stored index valid: index 4 with a new count of 3 is saved as 2 before
    // the rebuild reads it.
    if (settings_.Number("dpi_index") > count - 1) settings_.Save("dpi_index", count - 1);
    RebuildStages(count);
    host_.Session().Shown().Set(count, stages_->GetCurSel());
    settings_.Send(task::kDpiStages);
}

void DpiPage::OnStageChosen(DUI::WParam wparam) {
    const int stage = StageIndex(wparam);
    if (!settings_.Writable() || stage < 0) return;
    settings_.Save("dpi_index", stage);
    stages_->SetCurSel(stage);
    ShowSlider(stage);
    // The stages task is sent only when ChangeIndex returns true.
    if (!host_.Session().Shown().ChangeIndex(stage)) return;
    settings_.Send(task::kDpiStages);
}

void DpiPage::OnStageColour(DUI::WParam wparam, DUI::LParam colour) {
    const int stage = StageIndex(wparam);
    if (!settings_.Writable() || stage < 0) return;
    // Only the low 24 bits are kept: 0x12345678 becomes 0x345678.
    const int rgb = static_cast<int>(colour & 0xFFFFFF);
    stages_->SetStageColor(stage, rgb);
    settings_.Save(StageSettingKey(stage, "_rgb"), rgb);
    // Refreshes the slider for the selected stage, which need not be the recoloured one.
    ShowSlider(stages_->GetCurSel());
    settings_.Send(task::kDpiColours);
}

// A typed value is kept on the DPI grid the sensor can run; the edited
// stage becomes the selected one.
void DpiPage::OnStageTyped(DUI::WParam wparam, DUI::LParam value) {
    const int stage = StageIndex(wparam);
    if (!settings_.Writable() || stage < 0) return;
    // Out-of-range input is clamped to the int limits rather than wrapped when narrowed.
    const auto typed = static_cast<int>(
        std::clamp<DUI::LParam>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const int dpi = RoundStageDpi(sensor_code_, limits_, typed);
    stages_->SetStageValue(stage, dpi);
    settings_.Save(StageSettingKey(stage, "_value"), dpi);
    // The stored index is written only when the edited stage was not already selected.
    if (stage != stages_->GetCurSel()) {
        stages_->SetCurSel(stage);
        settings_.Save("dpi_index", stage);
    }
    ShowSlider(stage);
    // The stages are always sent after an edit; when ChangeIndex returns true they are queued as
    // well.
    settings_.Send(task::kDpiStages);
    if (!host_.Session().Shown().ChangeIndex(stage)) return;
    settings_.Queue(task::kDpiStages);
}

// While the slider moves the selected chip shows the DPI; the release
// saves and sends it.
void DpiPage::OnSliderMoved(DUI::WParam wparam, bool released) {
    const int stage = stages_->GetCurSel();
    if (!settings_.Writable() || stage < 0 || stage >= stages_->GetCount()) return;
    // Slider positions above the int maximum are capped before conversion.
    const int position = static_cast<int>(std::min<DUI::WParam>(wparam, std::numeric_limits<int>::max()));
    const int dpi = SliderDpi(sensor_code_, limits_, position);
    stages_->SetStageValue(stage, dpi);
    ShowSliderValue(dpi);
    // While dragging, only the chip and the value text change; the store and the device wait for
    // the release.
    if (!released) return;
    settings_.Save(StageSettingKey(stage, "_value"), dpi);
    settings_.Send(task::kDpiStages);
}

void DpiPage::OnReset() {
    if (!settings_.Writable()) return;
    // Only a cancel answer stops the reset.
    if (host_.MessageBox(dpi_text::kResetQuestion, dpi_text::kResetCaption, 4) == DUI::kIdCancel) return;
    // Task 18 reads the factory stages into the store and has the page
    // reloaded before it sends them.
    settings_.Send(task::kDpiReset);
}

}  // namespace vantrel
