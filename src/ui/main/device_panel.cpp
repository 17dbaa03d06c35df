/*
 * Builds and lays out the device card beside the device pages: the model name, the link state and
 * status line, the battery gauge, the active-profile button with the rule note under it, restore
 * defaults and the website link. InitUI must run first, and every setter checks its control for
 * null. Each setter records what it shows (status id, battery level, profile name, note), so
 * ReloadTexts can re-render the language-dependent text and UISize can place the profile block by
 * the current battery level.
 */
#include "ui/main/device_panel.h"

#include "ui/main/control_maker.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

constexpr int kPadding = 16;
constexpr int kBatteryLabelWidth = 72;
constexpr int kBatteryHeight = 20;

}  // namespace

void DevicePanel::InitUI(QWidget* parent) {
    const ControlMaker make(host_.Window());
    card_ = make.Card(static_id::kPanel, parent);
    model_ = make.Text(static_id::kPanelModel, card_, type_size::kCaption, true);
    if (model_) model_->SetBold(true);
    MarkDataText(model_);
    state_ = make.Make<DUI::CDeviceState>("CDeviceState", static_id::kPanelState, card_);
    status_ = make.Text(static_id::kPanelStatus, card_, type_size::kSmall, true, true);
    battery_ = make.Make<DUI::BatteryCtrl>("BatteryCtrl", static_id::kPanelBattery, card_);
    battery_text_ = make.Text(static_id::kPanelBatteryText, card_, type_size::kSmall, false, true);
    profile_caption_ = make.Text(static_id::kPanelProfileCaption, card_, type_size::kSmall, false, true);
    profile_ = make.Make<DUI::MButton>("MButton2", main_id::kProfileButton, card_);
    MarkDataText(profile_);
    rule_note_ = make.Text(static_id::kPanelRuleNote, card_, type_size::kSmall, false, true);
    // An empty note hides the line until a rule has chosen the profile.
    SetRuleNote(QString());
    restore_ = make.Make<DUI::MButton>("MButton3", main_id::kPanelRestore, card_);
    website_ = make.Make<DUI::CTextButton>("CTextButton", main_id::kWebsiteLink, card_);
    // Starts with the gauge and its label hidden; rect_ is still invalid here, so no layout runs
    // yet.
    SetBattery(-1);
}

void DevicePanel::UISize(const QRect& rect) {
    // Kept so SetBattery can lay the card out again when the gauge appears or vanishes.
    rect_ = rect;
    Place(card_, rect);
    const int width = rect.width() - 2 * kPadding;
    Place(model_, QRect(kPadding, kPadding, width, 44));
    Place(state_, QRect(kPadding, 68, 16, 20));
    Place(status_, QRect(kPadding + 22, 68, width - 22, 40));
    // "Battery" and the gauge with its percentage.
    Place(battery_text_, QRect(kPadding, 116, kBatteryLabelWidth, kBatteryHeight));
    Place(battery_, QRect(kPadding + kBatteryLabelWidth + 8, 116, width - kBatteryLabelWidth - 8, kBatteryHeight));
    // The profile moves up where there is no battery to show.
    const int profile_top = battery_level_ >= 0 ? 160 : 124;
    // With a battery the caption, button and note start at 160, 182 and 222; without one they
    // start at 124, 146 and 186.
    Place(profile_caption_, QRect(kPadding, profile_top, width, 18));
    Place(profile_, QRect(kPadding, profile_top + 22, width, 36));
    Place(rule_note_, QRect(kPadding, profile_top + 62, width, 18));
    // Restore and the website link hang from the card's bottom: with a height of 600 they sit at
    // 508 and 552.
    Place(restore_, QRect(kPadding, rect.height() - 92, width, 32));
    Place(website_, QRect(kPadding, rect.height() - 48, width, 24));
}

void DevicePanel::ReloadTexts() {
    // Status and battery label are re-read through their stored ids; the model and profile names
    // are data, so they stay as set.
    SetStatus(status_id_);
    SetBattery(battery_level_);
    if (profile_caption_) profile_caption_->SetTitle(host_.Text(main_text::kActiveProfile));
    if (restore_) restore_->SetTitle(host_.Text(main_text::kRestoreCaption));
    if (website_) website_->SetTitle(host_.Text(main_text::kWebsite));
}

void DevicePanel::SetVisible(bool visible) {
    if (card_) card_->SetVisible(visible);
}

void DevicePanel::SetModelName(const QString& name) {
    if (model_) model_->SetTitle(name);
}

void DevicePanel::SetStatus(int text_id) {
    status_id_ = text_id;
    // A zero or negative id clears the line.
    if (status_) status_->SetTitle(text_id > 0 ? host_.Text(text_id) : QString());
}

void DevicePanel::SetState(int state) {
    if (state_) state_->SetState(state);
}

void DevicePanel::SetBattery(int level) {
    battery_level_ = level;
    // Layout runs before the visibility change so the profile block moves with the gauge.
    if (rect_.isValid()) UISize(rect_);
    const bool shown = level >= 0;
    if (battery_) {
        battery_->SetLevel(level);
        battery_->SetVisible(shown);
    }
    if (battery_text_) {
        battery_text_->SetVisible(shown);
        // The label is retitled on every call, which is how ReloadTexts brings it into a new
        // language.
        battery_text_->SetTitle(host_.Text(main_text::kBattery));
    }
}

void DevicePanel::SetProfileName(const QString& name) {
    profile_name_ = name;
    if (profile_) profile_->SetTitle(name);
}

void DevicePanel::SetRuleNote(const QString& note) {
    rule_note_text_ = note;
    if (!rule_note_) return;
    rule_note_->SetTitle(note);
    rule_note_->SetVisible(!note.isEmpty());
}

}  // namespace vantrel
