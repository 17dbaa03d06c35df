/*
 * Builds and places the main window's caption band and tab strip, and answers tab questions for
 * the pages. InitUI must run before UISize and ReloadTexts: it makes the logo, the four window
 * buttons and the strip. The strip's items start without text until ReloadTexts fills them and
 * keeps a copy in tab_texts_. A control may be null when it could not be made, so each method
 * checks it before use, and ItemAt and PositionOf fall back to kTabItems when there is no strip.
 */
#include "ui/main/main_frame.h"

#include "ui/main/control_maker.h"
#include "ui/main/main_ids.h"
#include "ui/main/main_layout.h"

namespace vantrel {

namespace {

// One frame of a window button's four-state picture.
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 32;
// Centres the buttons in the caption band: (48 - 32) / 2 = 8 px from the top.
constexpr int kButtonTop = (layout::kCaptionHeight - kButtonHeight) / 2;
constexpr int kLogoLeft = 20;
constexpr int kLogoWidth = 140;
constexpr int kLogoHeight = 28;

}  // namespace

void MainFrame::InitUI() {
    const ControlMaker make(window_);
    logo_ = make.Make<DUI::MPicture>("MPicture", static_id::kLogo, nullptr, QStringLiteral("logo.png"));
    if (logo_) logo_->SetImage(QStringLiteral("logo.png"), 1);
    settings_ = MakeWindowButton(main_id::kSettings, "sysbtn_setting.png");
    minimise_ = MakeWindowButton(main_id::kMinimise, "sysbtn_min.png");
    maximise_ = MakeWindowButton(main_id::kMaximise, "sysbtn_maximize.png");
    close_ = MakeWindowButton(main_id::kClose, "sysbtn_close.png");

    tabs_ = make.Make<DUI::MTabCtrl>("MTabCtrl", main_id::kTabs, nullptr);
    if (tabs_) {
        for (const TabItem& item : kTabItems) tabs_->AddItem(item.item_id, QString(), QString::fromLatin1(item.icon));
        tabs_->SetCurSel(kHomePosition);
    }
}

DUI::CImageButton* MainFrame::MakeWindowButton(int id, const char* picture) {
    auto* button = ControlMaker(window_).Make<DUI::CImageButton>("CImageButton", id, nullptr,
                                                                 QString::fromLatin1(picture));
    if (button) button->SetImage(QString::fromLatin1(picture));
    return button;
}

void MainFrame::UISize(const QRect& client) {
    // The logo keeps its picture's size, or 140 x 28 when there is none, and is centred
    // vertically: a 28 px logo sits (48 - 28) / 2 = 10 px below the client top.
    const QSize logo = logo_ && !logo_->ImageSize().isEmpty() ? logo_->ImageSize() : QSize(kLogoWidth, kLogoHeight);
    Place(logo_, QRect(QPoint(client.left() + kLogoLeft, client.top() + (layout::kCaptionHeight - logo.height()) / 2),
                       logo));
    // Right to left: close, maximise, minimise, settings.
    int right = client.right() + 1 - 4;
    // With client left 0 and width 1300 the first right edge is 1296, so close starts at 1256,
    // maximise at 1216, minimise at 1176 and settings at 1136.
    for (DUI::CImageButton* button : {close_, maximise_, minimise_, settings_}) {
        right -= kButtonWidth;
        Place(button, QRect(right, client.top() + kButtonTop, kButtonWidth, kButtonHeight));
    }
    Place(tabs_, layout::TabStrip(client));
}

void MainFrame::ReloadTexts(const std::function<QString(int)>& text) {
    if (settings_) settings_->SetTooltip(text(main_text::kSettings));
    if (minimise_) minimise_->SetTooltip(text(main_text::kMinimise));
    if (maximise_) maximise_->SetTooltip(text(main_text::kMaximise));
    if (close_) close_->SetTooltip(text(main_text::kClose));
    for (std::size_t i = 0; i < kTabItems.size(); ++i) {
        // The text is kept even without a strip so that TabText can still return it.
        tab_texts_[i] = text(kTabItems[i].text_id);
        if (tabs_) tabs_->SetItemText(static_cast<int>(i), tab_texts_[i]);
    }
}

int MainFrame::ItemAt(int position) const {
    if (tabs_) return tabs_->GetItemId(position);
    // Without a strip the static order decides: position 5 gives item 7, and any position outside
    // 0 to 5 gives 0.
    return position >= 0 && position < static_cast<int>(kTabItems.size()) ? kTabItems[position].item_id : 0;
}

int MainFrame::PositionOf(int item_id) const {
    if (tabs_) return tabs_->FindItem(item_id);
    for (std::size_t i = 0; i < kTabItems.size(); ++i) {
        if (kTabItems[i].item_id == item_id) return static_cast<int>(i);
    }
    return -1;
}

QString MainFrame::TabText(int position) const {
    return position >= 0 && position < static_cast<int>(tab_texts_.size()) ? tab_texts_[position] : QString();
}

void MainFrame::SetTabStripVisible(bool visible) {
    if (tabs_) tabs_->SetVisible(visible);
}

bool MainFrame::TabStripVisible() const { return tabs_ && tabs_->IsShown(); }

void MainFrame::SetLightingTab(bool visible) {
    // Hides the item at its fixed position; the other items keep their positions.
    if (tabs_) tabs_->SetItemVisible(kLightingPosition, visible);
}

void MainFrame::ShowZoomed(bool zoomed) {
    if (maximise_) maximise_->SetImage(zoomed ? QStringLiteral("sysbtn_restore.png") : QStringLiteral("sysbtn_maximize.png"));
}

}  // namespace vantrel
