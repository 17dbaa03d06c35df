#pragma once

#include <QRect>
#include <QString>

#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// The card left of the device pages: the shown model, how it is attached,
// its battery, the profile button (45), restore defaults (46) and the
// website link (37).
class DevicePanel {
public:
    explicit DevicePanel(PageHost& host) : host_(host) {}

    void InitUI(QWidget* parent);
    void UISize(const QRect& rect);
    void ReloadTexts();
    void SetVisible(bool visible);

    void SetModelName(const QString& name);
    // 50 receiver without mouse, 51 wired, 52 wireless.
    void SetStatus(int text_id);
    // As CDeviceState: 0 absent, 1 connected, 2 receiver without mouse.
    void SetState(int state);
    // -1 hides the gauge (a model without a battery).
    void SetBattery(int level);
    void SetProfileName(const QString& name);
    // The line under the profile button that names the rule which chose the
    // profile; empty hides it.
    void SetRuleNote(const QString& note);
    QString RuleNote() const { return rule_note_text_; }

    DUI::MButton* ProfileButton() const { return profile_; }
    QString ProfileName() const { return profile_name_; }

private:
    PageHost& host_;
    DUI::CArea* card_ = nullptr;
    DUI::MText* model_ = nullptr;
    DUI::CDeviceState* state_ = nullptr;
    DUI::MText* status_ = nullptr;
    DUI::BatteryCtrl* battery_ = nullptr;
    DUI::MText* battery_text_ = nullptr;
    DUI::MText* profile_caption_ = nullptr;
    DUI::MButton* profile_ = nullptr;
    DUI::MText* rule_note_ = nullptr;
    DUI::MButton* restore_ = nullptr;
    DUI::CTextButton* website_ = nullptr;
    QRect rect_;
    QString profile_name_;
    QString rule_note_text_;
    int status_id_ = 0;
    int battery_level_ = -1;
};

}  // namespace vantrel
