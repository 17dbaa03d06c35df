#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <functional>

#include "ui/dui/controls.h"
#include "ui/dui/mdialog.h"

namespace vantrel {

// The main window's frame: the caption band with the logo and the window
// buttons (settings, minimise, maximise, close), and the tab strip of the
// device pages with its six items.
class MainFrame {
public:
    struct TabItem {
        int item_id;
        int text_id;
        const char* icon;
    };
    // Position order; the lighting item stays in place when it is hidden.
    static constexpr std::array<TabItem, 6> kTabItems = {{
        {1, 71, "icon/tab_home.png"},
        {2, 72, "icon/tab_key.png"},
        {3, 73, "icon/tab_dpi.png"},
        {4, 74, "icon/tab_macro.png"},
        {5, 75, "icon/tab_light.png"},
        {7, 76, "icon/tab_set.png"},
    }};
    static constexpr int kHomeItem = 1;
    static constexpr int kButtonsItem = 2;
    static constexpr int kDpiItem = 3;
    static constexpr int kMacroItem = 4;
    static constexpr int kLightingItem = 5;
    static constexpr int kSettingsItem = 7;
    static constexpr int kHomePosition = 0;
    static constexpr int kButtonsPosition = 1;
    static constexpr int kLightingPosition = 4;

    explicit MainFrame(DUI::MDialog& window) : window_(window) {}

    void InitUI();
    void UISize(const QRect& client);
    void ReloadTexts(const std::function<QString(int)>& text);

    DUI::MTabCtrl* Tabs() const { return tabs_; }
    // Item id at a position; 0 when there is none.
    int ItemAt(int position) const;
    int PositionOf(int item_id) const;
    // The text an item shows (the strip draws it; this keeps it readable).
    QString TabText(int position) const;
    void SetTabStripVisible(bool visible);
    bool TabStripVisible() const;
    void SetLightingTab(bool visible);
    // The maximise button shows "restore" while the window is zoomed.
    void ShowZoomed(bool zoomed);

private:
    DUI::CImageButton* MakeWindowButton(int id, const char* picture);

    DUI::MDialog& window_;
    DUI::MPicture* logo_ = nullptr;
    DUI::CImageButton* settings_ = nullptr;
    DUI::CImageButton* minimise_ = nullptr;
    DUI::CImageButton* maximise_ = nullptr;
    DUI::CImageButton* close_ = nullptr;
    DUI::MTabCtrl* tabs_ = nullptr;
    std::array<QString, kTabItems.size()> tab_texts_;
};

}  // namespace vantrel
