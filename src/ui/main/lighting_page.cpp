/*
 * Shows and edits the current profile's lighting record for the session's current light mode.
 * InitUI builds two cards and sets built_ only when every control exists, and the methods that
 * touch controls return early without it. ApplyDescriptor fixes the offered modes, and Reload
 * pulls the record from the store into shown_, the sliders, the swatches, the description and the
 * preview. Handlers edit a fresh copy of the stored record and pass it to StoreAndSend, which
 * updates the store, refreshes shown_ and the preview, queues task::kLighting and shows the saved
 * hint. InitUI must come first.
 */
#include "ui/main/lighting_page.h"

#include <algorithm>
#include <limits>

#include "tool/numbers.h"
#include "ui/dialogs/mouse_palette_dlg.h"
#include "ui/main/control_maker.h"
#include "ui/main/lighting_effects.h"
#include "ui/main/lighting_preview.h"
#include "ui/session/device_session.h"

namespace vantrel {

namespace {

// Effect card (card coordinates): caption band with the reset on its right,
// the effect list, what the effect looks like (a line of text and a strip),
// then brightness and speed side by side.
constexpr int kPad = 16;
// Separates the two cards and also neighbouring swatches.
constexpr int kGap = 12;
constexpr int kSliderGap = 32;
constexpr int kHeaderTop = 10;
constexpr int kHeaderHeight = 32;
constexpr int kResetWidth = 150;
constexpr int kEffectsTop = 52;
constexpr int kEffectsHeight = 44;
constexpr int kDescriptionTop = 106;
constexpr int kDescriptionHeight = 22;
constexpr int kPreviewTop = 136;
constexpr int kPreviewHeight = 36;
constexpr int kSlidersTop = 190;
constexpr int kSliderHeight = 48;
// 190 + 48 + 16 = 254 pixels.
constexpr int kEffectCardHeight = kSlidersTop + kSliderHeight + kPad;

// Colour card: a hint under the caption, then the swatches in a row.
constexpr int kHintTop = 44;
constexpr int kHintHeight = 22;
constexpr int kSwatchesTop = 76;
constexpr int kSwatchWidth = 64;
constexpr int kSwatchHeight = 44;
// 76 + 44 + 20 = 140 pixels.
constexpr int kColourCardHeight = kSwatchesTop + kSwatchHeight + 20;

// Levels travel as 4 bits, so for example 20 becomes 15 and -3 becomes 0.
int ClampLevel(int value) { return std::clamp(value, 0, kLightLevelMax); }

}  // namespace

// ---------------------------------------------------------------------------
// Controls

void LightingPage::InitUI(QWidget* area) {
    BuildEffectCard(area);
    BuildColourCard(area);
    // With any control missing, built_ stays false and the page stays inert instead of
    // dereferencing a null control later.
    built_ = effect_card_ && reset_ && effects_ && description_ && preview_ && brightness_ && speed_ &&
             colour_card_ && colour_hint_ && std::all_of(colours_.begin(), colours_.end(), [](auto* c) { return c; });
    if (!built_) return;
    for (DUI::LightSlider* slider : {brightness_, speed_}) slider->SetRange(0, kLightLevelMax);
    // Until Reload runs, shown_ is a default LightRecord, so the texts, swatches and description
    // first reflect that default.
    ReloadTexts();
}

void LightingPage::BuildEffectCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    effect_card_ = make.Card(lighting_static_id::kEffectCard, area);
    reset_ = make.Make<DUI::MButton>("MButton2", lighting_id::kReset, effect_card_);
    effects_ = make.Make<DUI::ReporteCtrl>("ReporteCtrl", lighting_id::kEffects, effect_card_);
    description_ = make.Text(lighting_static_id::kDescription, effect_card_, type_size::kBody, false, true);
    preview_ = make.Make<DUI::MPicture>("MPicture", lighting_static_id::kPreview, effect_card_);
    brightness_ = make.Make<DUI::LightSlider>("LightSlider", lighting_id::kBrightness, effect_card_);
    speed_ = make.Make<DUI::LightSlider>("LightSlider", lighting_id::kSpeed, effect_card_);
}

void LightingPage::BuildColourCard(QWidget* area) {
    const ControlMaker make(host_.Window());
    colour_card_ = make.Card(lighting_static_id::kColourCard, area);
    colour_hint_ = make.Text(lighting_static_id::kColourHint, colour_card_, type_size::kBody, false, true);
    for (int i = 0; i < lighting_id::kColourCount; ++i) {
        colours_[static_cast<std::size_t>(i)] =
            make.Make<DUI::CColorButton>("CColorButton", lighting_id::kFirstColour + i, colour_card_);
    }
}

void LightingPage::UISize(const QRect& area_rect) {
    if (!built_) return;
    const int width = area_rect.width();
    const int inner = width - 2 * kPad;
    // The card is placed in area coordinates; its children below are in card coordinates.
    effect_card_->SetRect(QRect(area_rect.left(), area_rect.top(), width, kEffectCardHeight));
    reset_->SetRect(QRect(width - kPad - kResetWidth, kHeaderTop, kResetWidth, kHeaderHeight));
    effects_->SetRect(QRect(kPad, kEffectsTop, inner, kEffectsHeight));
    description_->SetRect(QRect(kPad, kDescriptionTop, inner, kDescriptionHeight));
    preview_->SetRect(QRect(kPad, kPreviewTop, inner, kPreviewHeight));
    // For an area 800 wide: inner is 768, each slider is (768 - 32) / 2 = 368 wide, and speed
    // starts at 16 + 368 + 32 = 416.
    const int slider_width = (inner - kSliderGap) / 2;
    brightness_->SetRect(QRect(kPad, kSlidersTop, slider_width, kSliderHeight));
    speed_->SetRect(QRect(kPad + slider_width + kSliderGap, kSlidersTop, slider_width, kSliderHeight));

    // The colour card sits below the effect card: area top + 254 + 12.
    const int colour_top = area_rect.top() + kEffectCardHeight + kGap;
    colour_card_->SetRect(QRect(area_rect.left(), colour_top, width, kColourCardHeight));
    colour_hint_->SetRect(QRect(kPad, kHintTop, inner, kHintHeight));
    for (int i = 0; i < lighting_id::kColourCount; ++i) {
        // Swatch i starts at 16 + i * 76, so swatch 2 starts at 168.
        colours_[static_cast<std::size_t>(i)]->SetRect(
            QRect(kPad + i * (kSwatchWidth + kGap), kSwatchesTop, kSwatchWidth, kSwatchHeight));
    }
    // The preview is rendered at preview_->size(), so it is redrawn after every resize.
    ShowPreview();
}

void LightingPage::ApplyDescriptor(const Descriptor& descriptor) {
    // offered_ is filled even before the controls exist, because InitUI's ReloadTexts fills the
    // list from it.
    offered_.clear();
    if (descriptor.light_page) {
        for (int mode = 0; mode < kLightEffectModes; ++mode) {
            if (descriptor.light_effects[static_cast<std::size_t>(mode)]) offered_.push_back(mode);
        }
    }
    if (!built_) return;
    FillEffectList();
    effects_->SetSelKey(Mode());
}

void LightingPage::FillEffectList() {
    effects_->Clear();
    // Each item shows text kFirstEffectName + mode and carries the mode as its key.
    for (int mode : offered_) effects_->AddItem(host_.Text(lighting_text::kFirstEffectName + mode), mode);
    // A model offering no effects gets no list at all.
    effects_->SetVisible(!offered_.empty());
}

void LightingPage::ReloadTexts() {
    if (!built_) return;
    effect_card_->SetCaption(host_.Text(lighting_text::kEffect));
    reset_->SetTitle(host_.Text(lighting_text::kResetCaption));
    brightness_->SetTitle(host_.Text(lighting_text::kBrightness));
    speed_->SetTitle(host_.Text(lighting_text::kSpeed));
    colour_card_->SetCaption(host_.Text(lighting_text::kColours));
    FillEffectList();
    // The refilled list is selected again on the mode being shown.
    effects_->SetSelKey(shown_.mode);
    ShowColours(shown_.mode, shown_);
    ShowDescription(shown_.mode);
}

// ---------------------------------------------------------------------------
// Showing the stored record

void LightingPage::Reload() {
    if (!built_) return;
    // Makes the profile's light records when missing, so a new profile has a record to read.
    if (Profile() > 0) host_.Session().EnsureLightRecords(Profile());
    LightRecord record;
    const bool stored = ReadRecord(record);
    // Without a stored record the defaults are shown and the editing controls are disabled below.
    if (!stored) record = LightRecord{};
    // The session's light mode wins over the record's own mode, so the list, the swatches and the
    // preview all follow the session.
    record.mode = Mode();
    effects_->SetSelKey(record.mode);
    // The swatches stay enabled; OnColourClicked refuses instead, through ReadRecord.
    for (DUI::MControl* control : std::initializer_list<DUI::MControl*>{effects_, reset_, brightness_, speed_}) {
        control->SetEnabled(stored);
    }
    ShowRecord(record);
}

void LightingPage::ShowRecord(const LightRecord& record) {
    // Set first, since ShowPreview draws from shown_.
    shown_ = record;
    brightness_->SetPos(ClampLevel(record.brightness));
    speed_->SetPos(ClampLevel(record.speed));
    ShowColours(record.mode, record);
    ShowDescription(record.mode);
    ShowPreview();
}

// Only the colours the effect sends are offered; an effect with colours of
// its own says so instead.
void LightingPage::ShowColours(int mode, const LightRecord& record) {
    // Mode 2 uses 7 colours and mode 3 uses one; the other modes use none, which hides every
    // swatch and shows the kOwnColours hint.
    const int used = LightColoursUsed(mode);
    for (int i = 0; i < lighting_id::kColourCount; ++i) {
        DUI::CColorButton* swatch = colours_[static_cast<std::size_t>(i)];
        // Hidden swatches still get their colour, so a later effect that shows them starts with
        // the stored values.
        swatch->SetColor(record.color_value[i]);
        swatch->SetVisible(i < used);
    }
    colour_hint_->SetTitle(host_.Text(used > 0 ? lighting_text::kColourHint : lighting_text::kOwnColours));
}

void LightingPage::ShowDescription(int mode) {
    const bool known = FindLightEffect(mode) != nullptr;
    // A mode outside 0 to 5 gets an empty description.
    description_->SetTitle(known ? host_.Text(lighting_text::kFirstEffectDescription + mode) : QString());
}

void LightingPage::ShowPreview() {
    if (!built_) return;
    LightPreviewInput input;
    input.mode = shown_.mode;
    // Brightness and speed are read from the sliders, which ShowRecord and OnLevelMoved keep equal
    // to shown_.
    input.brightness = brightness_->GetPos();
    input.speed = speed_->GetPos();
    std::copy(std::begin(shown_.color_value), std::end(shown_.color_value), input.colours.begin());
    preview_->SetPixmap(RenderLightPreview(input, preview_->size(), preview_->devicePixelRatioF()));
}

// ---------------------------------------------------------------------------
// Handlers

bool LightingPage::OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) {
    (void)lparam;
    if (!built_) return false;
    // A wparam beyond int's range is capped rather than wrapping to a negative value.
    const int value = static_cast<int>(std::min<DUI::WParam>(wparam, std::numeric_limits<int>::max()));
    switch (control_id) {
        case lighting_id::kEffects:
            if (code == DUI::notify::kClick) OnEffectChosen(value);
            return true;
        case lighting_id::kBrightness:
        case lighting_id::kSpeed:
            // kChange while dragging only moves the preview; kClick, the release, also stores.
            if (code == DUI::notify::kChange || code == DUI::notify::kClick) {
                OnLevelMoved(control_id, value, code == DUI::notify::kClick);
            }
            return true;
        case lighting_id::kReset:
            if (code == DUI::notify::kClick) OnReset();
            return true;
        default: break;
    }
    // The swatches have consecutive ids from kFirstColour; any other id is not this page's, so
    // false lets the caller route it elsewhere.
    const int colour = control_id - lighting_id::kFirstColour;
    if (colour < 0 || colour >= lighting_id::kColourCount) return false;
    if (code == DUI::notify::kClick) OnColourClicked(colour);
    return true;
}

// The chosen effect becomes the current light mode; task 8 marks it as the
// profile's active effect and sends it.
void LightingPage::OnEffectChosen(int mode) {
    // A mode the model does not offer, or having no profile, changes nothing.
    if (Profile() <= 0 || std::find(offered_.begin(), offered_.end(), mode) == offered_.end()) return;
    // The session's mode is set before Reload, because Reload reads Mode() from the session.
    host_.Session().SetLightMode(mode);
    host_.Store().SetSetting(Profile(), "lightmode", FormatDecimal(mode));
    Reload();
    host_.Session().AddTask(task::kLighting);
    host_.ShowSavedHint();
}

// While a slider moves the preview follows; the release stores and sends.
void LightingPage::OnLevelMoved(int control_id, int position, bool released) {
    const int level = ClampLevel(position);
    if (control_id == lighting_id::kBrightness) {
        // shown_ follows the slider at once, so the preview moves even though nothing is stored
        // until the release.
        shown_.brightness = level;
    } else {
        shown_.speed = level;
    }
    ShowPreview();
    LightRecord record;
    // The stored record is re-read, so only this one level differs from what the store holds.
    if (!released || !ReadRecord(record)) return;
    (control_id == lighting_id::kBrightness ? record.brightness : record.speed) = level;
    StoreAndSend(record);
}

void LightingPage::OnColourClicked(int index) {
    LightRecord record;
    // Swatches beyond the ones the effect uses are hidden; a click on one is ignored.
    if (index >= LightColoursUsed(Mode()) || !ReadRecord(record)) return;
    MousePaletteDlg palette([this](int text_id) { return host_.Text(text_id); });
    // Anything but OK leaves the record untouched.
    if (palette.Show(&host_.Window(), record.color_value[index]) != DUI::kIdOk) return;
    // The record may have changed while the picker was open (a read-back).
    if (!ReadRecord(record)) return;
    // Only the low 24 bits are kept: 0xFF123456 becomes 0x123456.
    record.color_value[index] = palette.GetColor() & 0xFFFFFF;
    colours_[static_cast<std::size_t>(index)]->SetColor(record.color_value[index]);
    StoreAndSend(record);
}

// The mouse moves on to its next effect; task 17 reads it back and has the
// page reloaded with it.
void LightingPage::OnReset() {
    if (Profile() <= 0) return;
    // Only a Cancel answer stops the step; it is queued as task kLightingStep.
    if (host_.MessageBox(lighting_text::kResetQuestion, lighting_text::kResetCaption, 4) == DUI::kIdCancel) return;
    host_.Session().AddTask(task::kLightingStep);
    host_.ShowSavedHint();
}

bool LightingPage::ReadRecord(LightRecord& record) const {
    // A profile id of 0 or below means there is no current profile.
    return Profile() > 0 && host_.Store().GetLight(Profile(), Mode(), record);
}

void LightingPage::StoreAndSend(const LightRecord& record) {
    // When the store refuses the update, nothing is shown as saved and nothing is sent.
    if (!host_.Store().UpdateLight(Profile(), record.mode, record)) return;
    shown_ = record;
    ShowPreview();
    host_.Session().AddTask(task::kLighting);
    host_.ShowSavedHint();
}

// The current mode comes from the session's facts, not from any record.
int LightingPage::Mode() const { return host_.Session().Facts().light_mode; }

}  // namespace vantrel
