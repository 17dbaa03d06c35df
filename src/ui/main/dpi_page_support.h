#pragma once

// What the parts of the DPI and performance page share: their control ids,
// their text ids, the settings of the current profile, and control creation.

#include <QRect>
#include <QString>
#include <string>

#include "protocol/device_commands.h"
#include "tool/numbers.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// Control ids of the page, in the ranges the main window routes to it.
namespace dpi_id {
constexpr int kStageCount = 115;   // MComboBox: 1 to 6 stages, item data the count
constexpr int kStages = 116;       // DPIControl
constexpr int kSlider = 117;       // ISlider: the selected stage's DPI
constexpr int kReset = 118;        // the stages back to the model's factory values (task 18)
constexpr int kSliderValue = 119;  // MText: the DPI the slider stands at
constexpr int kReportRate = 124;   // ReporteCtrl, keys the report-rate codes
constexpr int kReportRateRestore = 125;
constexpr int kLiftoffLow = 129;   // CRadioButton: "liftoff_height" 1
constexpr int kLiftoffHigh = 130;  // CRadioButton: "liftoff_height" 2
constexpr int kSensorFirst = 134;  // CCheckButton: "sensor_flag" 4
constexpr int kSensorSecond = 135; // 8
constexpr int kSensorThird = 136;  // 16
constexpr int kDebounce = 139;     // NumberEdit: "button_respondtime", ms
constexpr int kLightOffMoving = 143;  // CCheckButton: "move_closelight"
constexpr int kWakeOnMove = 144;      // CCheckButton: "move_wakeup"
constexpr int kSleepTime = 145;       // MComboBox: "sleep_light", item data the minutes
}  // namespace dpi_id

// Static controls (captions, units, hints) take ids of their own below zero
// so that they never meet a control the page has to find again.
namespace dpi_static_id {
constexpr int kDpiCard = -1;
constexpr int kStageCountLabel = -2;
constexpr int kStageHint = -3;
constexpr int kReportRateCard = -10;
constexpr int kLiftoffCard = -11;
constexpr int kSensorCard = -12;
constexpr int kDebounceCard = -13;
constexpr int kDebounceUnit = -14;
constexpr int kDebounceHint = -15;
constexpr int kPowerCard = -16;
constexpr int kSleepLabel = -17;
}  // namespace dpi_static_id

namespace dpi_text {
constexpr int kDpi = 940;
constexpr int kStages = 941;
constexpr int kReset = 942;
constexpr int kReportRate = 943;
constexpr int kHertz = 944;
constexpr int kReportRateDefault = 945;
constexpr int kLiftoff = 946;
constexpr int kLiftoffLow = 947;
constexpr int kLiftoffHigh = 948;
constexpr int kSensor = 949;
constexpr int kSensorFirst = 950;
constexpr int kSensorSecond = 951;
constexpr int kSensorThird = 952;
constexpr int kDebounce = 953;
constexpr int kMilliseconds = 954;
constexpr int kDebounceHint = 955;
constexpr int kPowerSaving = 956;
constexpr int kLightOffMoving = 957;
constexpr int kWakeOnMove = 958;
constexpr int kSleepAfter = 959;
constexpr int kMinutes = 960;
constexpr int kResetQuestion = 961;
constexpr int kResetCaption = 962;
constexpr int kStageHint = 963;
}  // namespace dpi_text

// The current profile's settings as the page reads and writes them. While
// no profile is current (0) nothing is written and nothing is queued: the
// page refuses to act rather than write into a profile that is not there.
class PageSettings {
public:
    explicit PageSettings(PageHost& host) : host_(host) {}

    int Profile() const { return host_.CurrentProfile(); }
    bool Writable() const { return Profile() > 0; }

    int Number(const std::string& key, int fallback = 0) const {
        return SettingNumber(host_.Store(), Profile(), key, fallback);
    }
    void Save(const std::string& key, int value) const {
        if (Writable()) host_.Store().SetSetting(Profile(), key, FormatDecimal(value));
    }
    // The task that sends what was saved, then the saved hint.
    void Send(int task_code) const {
        if (!Writable()) return;
        host_.Session().AddTask(task_code);
        host_.ShowSavedHint();
    }
    // Queues a task without the hint (a second write of the same edit).
    void Queue(int task_code) const {
        if (Writable()) host_.Session().AddTask(task_code);
    }

private:
    PageHost& host_;
};

// "dpi_group<stage><suffix>", suffix "_value" or "_rgb".
inline std::string StageSettingKey(int stage, const char* suffix) {
    return "dpi_group" + std::to_string(stage) + suffix;
}

// A control of `type` inside `parent`, placed later by the page's layout;
// null when the library cannot make that type as T.
template <typename T>
T* MakeControl(DUI::MDialog& window, const char* type, int id, QWidget* parent, const QString& text = {},
               bool flag1 = false, bool flag2 = false) {
    return dynamic_cast<T*>(window.CreateControl(QString::fromLatin1(type), id, QRect(), text, flag1, flag2, parent));
}

}  // namespace vantrel
