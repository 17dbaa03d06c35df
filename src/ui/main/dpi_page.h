#pragma once

// The DPI and performance page of the main window: the DPI stages as chips
// with their colours, the stage count, a slider for the selected stage's DPI
// and a reset to the model's factory stages, above the performance cards
// (PerformanceControls). Every edit is saved for the current profile, sent
// with its task and confirmed by the saved hint; with no current profile
// the page refuses to act.

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

#include "catalogue/descriptor.h"
#include "ui/dui/controls.h"
#include "ui/main/dpi_page_support.h"
#include "ui/main/dpi_values.h"
#include "ui/main/page_host.h"
#include "ui/main/performance_controls.h"

namespace vantrel {

class DpiPage {
public:
    explicit DpiPage(PageHost& host);
    ~DpiPage();
    DpiPage(const DpiPage&) = delete;
    DpiPage& operator=(const DpiPage&) = delete;

    // Creates the page's controls inside the page area.
    void InitUI(QWidget* area);
    // Lays the page out in `area_rect` (area coordinates, about 700 x 600).
    void UISize(const QRect& area_rect);
    // True when `control_id` is one of the page's controls.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);
    // show_lod shows the lift-off card, show_sensor the sensor card.
    void ApplyDescriptor(const Descriptor& descriptor);
    // Every control again from the current profile's settings and the
    // device facts (sensor, DPI range, report-rate choices).
    void Reload();
    void ReloadTexts();
    // The mouse's DPI button moved to stage `index` (view::DpiStage).
    void ShowStage(int index, int dpi, int slider);
    // The mouse reported a new stage count (view::DpiCount).
    void ShowCount(int count);

    // The stage last shown or sent, -1 before the first reload.
    int LastShownStage() const;

private:
    void BuildDpiCard(QWidget* area);
    void LayoutDpiCard(const QRect& card);
    void ApplySensor(const DeviceFacts& facts);
    void RebuildStages(int count);
    void ShowSlider(int stage);
    void ShowSliderValue(int dpi);
    std::optional<int> ChooseColour(int colour);

    void OnStageCount(DUI::WParam index);
    void OnStageChosen(DUI::WParam stage);
    void OnStageColour(DUI::WParam stage, DUI::LParam colour);
    void OnStageTyped(DUI::WParam stage, DUI::LParam value);
    void OnSliderMoved(DUI::WParam position, bool released);
    void OnReset();
    int StageIndex(DUI::WParam stage) const;

    PageHost& host_;
    PageSettings settings_;
    PerformanceControls performance_;
    bool built_ = false;
    int sensor_code_ = 0;
    DpiLimits limits_;

    DUI::CArea* card_ = nullptr;
    DUI::MText* count_label_ = nullptr;
    DUI::MComboBox* count_list_ = nullptr;
    DUI::MButton* reset_ = nullptr;
    DUI::DPIControl* stages_ = nullptr;
    DUI::ISlider* slider_ = nullptr;
    DUI::MText* slider_value_ = nullptr;
    DUI::MText* hint_ = nullptr;
    QPointer<DUI::DPIControl> stages_guard_;  // tells the destructor whether the control is still there
};

}  // namespace vantrel
