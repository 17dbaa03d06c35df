#pragma once

#include <QRect>
#include <optional>

#include "catalogue/descriptor.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"
#include "ui/main/pointer_desktop_settings.h"

namespace vantrel {

// The pointer page: the desktop's pointer speed, precision, wheel lines and
// double-click time, kept per profile ("mouse_speed", "mouse_sensitivity",
// "wheel_scrollflag", "wheel_scrolllines", "doubleclick_time") and applied
// through the session (task 22, precision at once); and the way to the
// desktop's own mouse settings. With no current profile the page refuses
// to act.
class PointerPage {
public:
    explicit PointerPage(PageHost& host);
    PointerPage(const PointerPage&) = delete;
    PointerPage& operator=(const PointerPage&) = delete;

    // Creates the page's controls inside the page area.
    void InitUI(QWidget* area);
    // Lays the page out in `area_rect` (area coordinates).
    void UISize(const QRect& area_rect);
    // True when `control_id` is one of the page's controls.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);
    void ApplyDescriptor(const Descriptor& descriptor);
    // Every control again from the store for the current profile; a
    // profile without a value shows speed 10, precision on, 3 lines and
    // 550 ms.
    void Reload();
    void ReloadTexts();

    // Replaces how the desktop's mouse settings are found and started
    // (tests start nothing); the settings card shows only when one is found.
    void SetDesktopSettingsTools(ExecutableFinder finder, ProgramStarter starter);
    // What the settings button starts (nothing when none is installed).
    const std::optional<DesktopProgram>& DesktopSettings() const { return desktop_program_; }

private:
    void BuildPointerCard(QWidget* area);
    void BuildDoubleClickCard(QWidget* area);
    void BuildWheelCard(QWidget* area);
    void BuildDesktopCard(QWidget* area);
    void LayoutLeftColumn(int left, int width);
    void LayoutRightColumn(int left, int width);
    void FindDesktopSettings();

    void ShowSpeed(int position);
    void ShowDoubleClick(int position);
    void ShowWheelMode(bool screen_mode, int lines);
    bool LinesBeingTyped() const;

    void OnSpeedMoved(int position, bool released);
    void OnPrecision();
    void OnWheelMode();
    void OnLinesTyped();
    void OnApplyLines();
    void OnDoubleClickMoved(int position, bool released);
    void OnDesktopSettings();

    bool Writable() const { return host_.CurrentProfile() > 0; }
    int Number(const char* key, int fallback) const;
    void Save(const char* key, int value);
    // The typed lines, kept to what a wheel notch can scroll.
    int TypedLines();

    PageHost& host_;
    bool built_ = false;
    ExecutableFinder finder_;
    ProgramStarter starter_;
    std::optional<DesktopProgram> desktop_program_;

    DUI::CArea* pointer_card_ = nullptr;
    DUI::MText* speed_label_ = nullptr;
    DUI::MText* speed_value_ = nullptr;
    DUI::ISlider* speed_ = nullptr;
    DUI::CCheckButton* precision_ = nullptr;
    DUI::CArea* double_click_card_ = nullptr;
    DUI::MText* double_click_value_ = nullptr;
    DUI::ISlider* double_click_ = nullptr;
    DUI::CArea* wheel_card_ = nullptr;
    DUI::CRadioButton* screen_mode_ = nullptr;
    DUI::CRadioButton* lines_mode_ = nullptr;
    DUI::NumberEdit* lines_ = nullptr;
    DUI::MButton* apply_lines_ = nullptr;
    DUI::CArea* desktop_card_ = nullptr;
    DUI::MText* desktop_text_ = nullptr;
    DUI::MButton* desktop_button_ = nullptr;
    DUI::MText* not_applied_ = nullptr;
};

}  // namespace vantrel
