#pragma once

#include <QRect>
#include <QString>
#include <map>
#include <vector>

#include "catalogue/catalogue.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"
#include "ui/session/session_view.h"

namespace vantrel {

// The home page: the supported mice as device cards with their state,
// battery and version, the connection status, the shown model's picture,
// and the full-page states for "no mouse" and "receiver without its mouse".
class HomePage {
public:
    explicit HomePage(PageHost& host) : host_(host) {}

    // `area` covers the client below the caption band; the model picture
    // is a child of the window itself, placed in client coordinates.
    void InitUI(QWidget* area);
    void UISize(const QRect& area_rect, const QRect& client);
    void ReloadTexts();

    // One card per catalogue model, in catalogue order; `modes` tells which
    // models also come with a receiver (they show a battery).
    void SetModels(const std::vector<DeviceModelEntry>& models, const std::vector<DeviceModelEntry>& modes);

    // What device discovery reported since its last refresh.
    void ClearStates();
    void SetState(int device_type, int mode, int link_state);
    void SetVersion(int device_type, unsigned release);
    void SetBattery(int device_type, int level);
    void SetSelected(int device_type);
    // An entry of that type is attached (by cable or through its receiver).
    bool Attached(int device_type) const;
    // Attached through its receiver only (no cable entry).
    bool ThroughReceiver(int device_type) const;
    // The mouse answers: by cable, or its receiver has the radio link.
    bool Reachable(int device_type) const;
    // A model sold with a receiver runs on its battery.
    bool HasBattery(int device_type) const;

    // Status line: 50 receiver without mouse, 51 wired, 52 wireless.
    void SetStatus(int text_id);
    int Status() const { return status_id_; }
    void ShowScreen(view::Screen screen);
    view::Screen Screen() const { return screen_; }
    void SetDeviceGroupVisible(bool visible);
    // Until the next screen change: a supported mouse is attached but
    // cannot be opened (the udev rule is missing).
    void SetAccessDenied(bool denied);
    // Until the next screen change: a supported mouse is attached but did
    // not answer when it was asked who it is.
    void SetNotAnswering(bool not_answering);
    QString StateText() const;

    // Below the picture: the state card of a receiver without its mouse,
    // else the restore control.
    QRect UnderPicture() const;
    // The descriptor's picture, as the relative skin name "device/<file>",
    // placed right of the cards (left = client right - 150 - width, top 120).
    void SetModelPicture(const QString& relative_name, const QRect& client);
    void SetVisible(bool visible);

    DUI::CDeviceList* List() const { return list_; }
    DUI::MPicture* ModelPicture() const { return picture_; }
    QString StatusText() const;
    QString StateTitle() const;

private:
    struct Entry {
        int mode = 0;
        int link_state = 0;
    };
    struct Card {
        QString name;
        QString picture;
        bool has_receiver = false;
        std::map<int, Entry> entries;  // by mode, from the last refresh
        unsigned release = 0;
        int battery = -1;
    };

    void UpdateCard(int device_type);
    void UpdateVisibility();
    int CardState(const Card& card) const;
    QString CardVersion(const Card& card) const;

    PageHost& host_;
    QWidget* area_ = nullptr;
    DUI::MText* title_ = nullptr;
    DUI::MText* status_ = nullptr;
    DUI::MText* hint_ = nullptr;
    DUI::CDeviceList* list_ = nullptr;
    DUI::CArea* state_card_ = nullptr;
    DUI::CGifPicture* state_animation_ = nullptr;
    DUI::MText* state_title_ = nullptr;
    DUI::MText* state_text_ = nullptr;
    DUI::MPicture* picture_ = nullptr;
    DUI::MButton* restore_ = nullptr;
    QRect area_rect_;
    QRect client_;

    std::vector<int> order_;
    std::map<int, Card> cards_;
    int status_id_ = 0;
    view::Screen screen_ = view::Screen::NoDevice;
    bool group_visible_ = true;
    bool access_denied_ = false;
    bool not_answering_ = false;
    bool visible_ = true;
    bool has_picture_ = false;
    bool known_ = false;  // a first device-list refresh has told what there is
};

}  // namespace vantrel
