#pragma once

// The performance cards of the DPI page: report rate (with its restore
// control), lift-off distance, sensor options, debounce time and power
// saving. Each control saves its setting for the current profile, queues
// the task that sends it and shows the saved hint.

#include <QRect>
#include <QWidget>

#include "catalogue/descriptor.h"
#include "ui/dui/controls.h"
#include "ui/main/dpi_page_support.h"

namespace vantrel {

class PerformanceControls {
public:
    // Debounce times the mouse takes, in ms.
    static constexpr int kDebounceMin = 0;
    static constexpr int kDebounceMax = 20;
    // Sleep-time choices in minutes, the item data of the sleep list.
    static constexpr int kSleepMinutes[] = {1, 2, 5, 10, 20, 30};

    explicit PerformanceControls(PageHost& host);

    // Makes the cards inside `area`.
    void InitUI(QWidget* area);
    // Lays the cards out in `rect` (area coordinates).
    void Layout(const QRect& rect);
    // The height the cards take, whatever the width.
    static int Height();
    void ApplyDescriptor(const Descriptor& descriptor);
    void Reload(const DeviceFacts& facts);
    void ReloadTexts();
    // True when the control is one of these cards'.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);

private:
    void OnReportRate(DUI::WParam key);
    void OnReportRateRestore();
    void OnLiftoff();
    void OnSensorOption();
    void OnPowerCheck(int control_id);
    void OnSleepTime(DUI::WParam index);
    void OnDebounceEdited();
    void OnDebounceCommitted();
    int ClampedDebounce();
    void FillReportRates(int choices);
    void FillSleepTimes();

    void LayoutReportRate(const QRect& card);
    void LayoutOptionRow(const QRect& row);
    void LayoutPower(const QRect& card);

    PageHost& host_;
    PageSettings settings_;
    bool built_ = false;
    bool debounce_edited_ = false;
    int rate_choices_ = 0;
    bool show_liftoff_ = true;
    bool show_sensor_ = true;
    QRect rect_;

    DUI::CArea* rate_card_ = nullptr;
    DUI::ReporteCtrl* rate_ = nullptr;
    DUI::MButton* rate_restore_ = nullptr;
    DUI::CArea* liftoff_card_ = nullptr;
    DUI::CRadioButton* liftoff_low_ = nullptr;
    DUI::CRadioButton* liftoff_high_ = nullptr;
    DUI::CArea* sensor_card_ = nullptr;
    DUI::CCheckButton* sensor_boxes_[3] = {};
    DUI::CArea* debounce_card_ = nullptr;
    DUI::NumberEdit* debounce_ = nullptr;
    DUI::MText* debounce_unit_ = nullptr;
    DUI::MText* debounce_hint_ = nullptr;
    DUI::CArea* power_card_ = nullptr;
    DUI::CCheckButton* light_off_moving_ = nullptr;
    DUI::CCheckButton* wake_on_move_ = nullptr;
    DUI::MText* sleep_label_ = nullptr;
    DUI::MComboBox* sleep_time_ = nullptr;
};

}  // namespace vantrel
