#pragma once

#include <QRect>
#include <array>

#include "catalogue/descriptor.h"
#include "store/records.h"
#include "ui/dui/controls.h"
#include "ui/main/lighting_page_ids.h"
#include "ui/main/page_host.h"

namespace vantrel {

// The lighting page: the effects the model offers, brightness, speed and
// colours of the chosen effect with a preview of it, and the step to the
// mouse's next effect of its own. Every edit is stored in the current
// profile's record of the current light mode, sent with task 8 and
// confirmed by the saved hint; with no current profile the page refuses to
// act.
class LightingPage {
public:
    explicit LightingPage(PageHost& host) : host_(host) {}
    LightingPage(const LightingPage&) = delete;
    LightingPage& operator=(const LightingPage&) = delete;

    // Creates the page's controls inside the page area.
    void InitUI(QWidget* area);
    // Lays the page out in `area_rect` (area coordinates).
    void UISize(const QRect& area_rect);
    // True when `control_id` is one of the page's controls.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);
    // The effects offered: those the descriptor enables, none for a model
    // without a lighting page.
    void ApplyDescriptor(const Descriptor& descriptor);
    // Every control again from the store: the current profile's record of
    // the current light mode (the profile's records are made when missing).
    void Reload();
    void ReloadTexts();

    // Light modes offered, in list order.
    const std::vector<int>& OfferedModes() const { return offered_; }

private:
    void BuildEffectCard(QWidget* area);
    void BuildColourCard(QWidget* area);
    void FillEffectList();
    void ShowRecord(const LightRecord& record);
    void ShowColours(int mode, const LightRecord& record);
    void ShowDescription(int mode);
    void ShowPreview();

    void OnEffectChosen(int mode);
    void OnLevelMoved(int control_id, int position, bool released);
    void OnColourClicked(int index);
    void OnReset();
    // The current profile's record of the current mode; false when there is
    // no profile or no record (nothing is stored then).
    bool ReadRecord(LightRecord& record) const;
    void StoreAndSend(const LightRecord& record);
    int Profile() const { return host_.CurrentProfile(); }
    int Mode() const;

    PageHost& host_;
    bool built_ = false;
    std::vector<int> offered_;
    LightRecord shown_;  // what the page shows (the preview draws from it)

    DUI::CArea* effect_card_ = nullptr;
    DUI::MButton* reset_ = nullptr;
    DUI::ReporteCtrl* effects_ = nullptr;
    DUI::MText* description_ = nullptr;
    DUI::MPicture* preview_ = nullptr;
    DUI::LightSlider* brightness_ = nullptr;
    DUI::LightSlider* speed_ = nullptr;
    DUI::CArea* colour_card_ = nullptr;
    DUI::MText* colour_hint_ = nullptr;
    std::array<DUI::CColorButton*, lighting_id::kColourCount> colours_{};
};

}  // namespace vantrel
