#pragma once

#include <array>

#include "ui/dialogs/popup_dialog.h"

namespace vantrel {

// The colour picker of the DPI stage colours: a palette, three number fields
// for red, green and blue, eight preset colours and a preview. Colours are
// 0x00BBGGRR (red in the low byte).
class MousePaletteDlg : public PopupDialog {
public:
    static constexpr int kCloseButton = 31;
    static constexpr int kPalette = 32;
    static constexpr int kRedField = 37;
    static constexpr int kGreenField = 38;
    static constexpr int kBlueField = 39;
    static constexpr int kFirstPreset = 40;  // 40 to 47, the group "DEFAULTCOLOR"
    static constexpr int kPresetCount = 8;
    static constexpr int kOkButton = 48;
    static constexpr int kPreview = 50;

    // The presets in control order (the seventh repeats the fifth).
    static const std::array<int, kPresetCount>& PresetColours();

    explicit MousePaletteDlg(DialogTexts texts);

    // Opens the picker on `colour` and waits: 1 when OK takes the colour
    // (GetColor), 2 when the picker was closed, which sets the colour to 0.
    int Show(DUI::MWindow* owner, int colour);
    int GetColor() const { return colour_; }

protected:
    void InitUI() override;
    void UISize(const QRect& client) override;
    void OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam) override;
    void OnClose() override;

private:
    void AddFields();
    void AddPresets();
    // The palette, the fields and the preview all show `colour`.
    void ShowColour(int colour);
    void ShowPreview();
    void OnFieldChanged(int field_id);
    void Cancel();

    int colour_ = 0;
};

}  // namespace vantrel
