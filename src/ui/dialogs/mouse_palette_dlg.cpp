/*
 * Runs the picker for colours packed as 0x00BBGGRR, with red in the low byte. Show masks the
 * colour to 24 bits, makes or reuses the popup and fills the controls. It then pushes the colour
 * into the palette, the fields and the preview, centres the window and waits in the modal loop.
 * colour_ is the one shared value: a palette pick, a preset click and a field edit each rewrite it
 * and refresh the other views. OK ends the run and leaves colour_ as chosen, while closing or
 * cancelling sets it to 0.
 */
#include "ui/dialogs/mouse_palette_dlg.h"

#include <QPainter>
#include <algorithm>

#include "ui/dui/manager.h"

namespace vantrel {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 350;
constexpr int kBandHeight = 44;
constexpr int kMargin = 20;
constexpr int kCaptionText = 33;
constexpr int kFirstFieldLabel = 34;  // 34 to 36: "R:", "G:", "B:"
constexpr int kPresetCaption = 49;
constexpr int kPreviewCaption = 51;
constexpr int kPaletteSize = 200;
constexpr int kFieldHeight = 30;
constexpr int kFieldPitch = 40;
constexpr int kSwatch = 28;
constexpr int kSwatchPitch = 34;
constexpr int kMaxComponent = 255;

// The index order matches Component and the shifts in OnFieldChanged: index 0 is red at bit 0, 1
// is green at bit 8 and 2 is blue at bit 16.
constexpr int kFields[] = {MousePaletteDlg::kRedField, MousePaletteDlg::kGreenField, MousePaletteDlg::kBlueField};

// Rgb(255, 0, 0) gives 0x0000FF and Rgb(0, 0, 255) gives 0xFF0000.
int Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
// Component(0x00FF8040, 1) shifts right by 8 to 0xFF80 and masks it to 0x80, that is green 128.
int Component(int colour, int index) { return (colour >> (8 * index)) & 0xFF; }

// Fills the whole pixmap with a rounded rectangle and leaves the corners transparent. The
// half-pixel inset puts the antialiased border on pixel centres, so the edges are not cut off.
QPixmap Swatch(const QSize& size, int colour) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(DUI::palette::kBorder);
    painter.setBrush(DUI::FromColorRef(colour));
    painter.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    return pixmap;
}

}  // namespace

const std::array<int, MousePaletteDlg::kPresetCount>& MousePaletteDlg::PresetColours() {
    // Built once on the first call; index i belongs to preset control kFirstPreset + i.
    static const std::array<int, kPresetCount> presets = {
        Rgb(255, 0, 0),   Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
        Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 255, 255),
    };
    return presets;
}

MousePaletteDlg::MousePaletteDlg(DialogTexts texts) : PopupDialog(std::move(texts)) {}

int MousePaletteDlg::Show(DUI::MWindow* owner, int colour) {
    // Drops any high byte, e.g. 0xFF123456 becomes 0x123456.
    colour_ = colour & 0xFFFFFF;
    // When the window cannot be made, the result is kIdCancel, while colour_ still holds the
    // masked input.
    if (!CreatePopup(owner, QStringLiteral("PaletteDlg"), Text(dialog_text::kColourTitle), QSize(kWidth, kHeight)))
        return DUI::kIdCancel;
    SetCaptionBand(kBandHeight);
    // ShowColour must come after the controls exist, because it looks each one up by id and skips
    // any that is missing.
    EnsureInitialised();
    ShowColour(colour_);
    CentreOnOwner();
    // The modal result is kIdOk or kIdCancel; the caller reads the colour with GetColor
    // afterwards.
    return ShowModal();
}

// Controls are made with empty rectangles; UISize gives them their places.
void MousePaletteDlg::InitUI() {
    AddText(kCaptionText, {}, Text(dialog_text::kChooseColour), 15, true);
    AddCloseButton(kCloseButton, 10);
    CreateControl("MPalette", kPalette, {});
    AddText(kPreviewCaption, {}, Text(dialog_text::kPreview), 13, false, false, true);
    CreateControl("MPicture", kPreview, {});
    AddFields();
    AddText(kPresetCaption, {}, Text(dialog_text::kPresetColours), 13, false, false, true);
    AddPresets();
    CreateControl("MButton", kOkButton, {}, Text(dialog_text::kOk));
}

void MousePaletteDlg::AddFields() {
    const QString labels[] = {QStringLiteral("R:"), QStringLiteral("G:"), QStringLiteral("B:")};
    for (int i = 0; i < 3; ++i) {
        AddText(kFirstFieldLabel + i, {}, labels[i], 13, true);
        // Three characters allow up to 999; OnFieldChanged cuts any value back to 255.
        if (auto* field = dynamic_cast<DUI::NumberEdit*>(CreateControl("NumberEdit", kFields[i], {})))
            field->SetLimitText(3);
    }
}

void MousePaletteDlg::AddPresets() {
    for (int i = 0; i < kPresetCount; ++i) {
        if (auto* button = dynamic_cast<DUI::CColorButton*>(CreateControl("CColorButton", kFirstPreset + i, {})))
            button->SetColor(PresetColours()[static_cast<std::size_t>(i)]);
    }
}

// Worked layout: the palette is 200 square at (20, 60). The right column starts at 20 + 200 + 24 =
// 244, and with a client 420 wide it is 420 - 244 - 20 = 156 wide.
void MousePaletteDlg::UISize(const QRect& client) {
    if (auto* caption = GetControl(kCaptionText))
        caption->SetRect({kMargin, 8, client.width() - 2 * kMargin - 40, kBandHeight - 16});
    const int top = kBandHeight + 16;
    if (auto* palette = GetControl(kPalette))
        palette->SetRect({kMargin, top, kPaletteSize, kPaletteSize});
    const int column = kMargin + kPaletteSize + 24;
    const int column_width = client.width() - column - kMargin;
    if (auto* caption = GetControl(kPreviewCaption))
        caption->SetRect({column, top, column_width, 20});
    if (auto* preview = GetControl(kPreview))
        preview->SetRect({column, top + 24, column_width, 40});
    for (int i = 0; i < 3; ++i) {
        // The three field rows sit at y = 140, 180 and 220.
        const int y = top + 80 + i * kFieldPitch;
        if (auto* label = GetControl(kFirstFieldLabel + i))
            label->SetRect({column, y, 28, kFieldHeight});
        if (auto* field = GetControl(kFields[i]))
            field->SetRect({column + 32, y, column_width - 32, kFieldHeight});
    }
    // presets_top is 60 + 200 + 16 = 276. The eight swatches sit at y 302, from x 20 in steps of
    // 34, so the last spans 258 to 286.
    const int presets_top = top + kPaletteSize + 16;
    if (auto* caption = GetControl(kPresetCaption))
        caption->SetRect({kMargin, presets_top, 240, 20});
    for (int i = 0; i < kPresetCount; ++i) {
        if (auto* button = GetControl(kFirstPreset + i))
            button->SetRect({kMargin + i * kSwatchPitch, presets_top + 26, kSwatch, kSwatch});
    }
    if (auto* ok = GetControl(kOkButton))
        ok->SetRect({client.width() - kMargin - 100, presets_top + 22, 100, 36});
    // The swatch is drawn at the preview's current size, so it is redrawn after every resize.
    ShowPreview();
}

void MousePaletteDlg::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam lparam) {
    // The palette pick and the field edits have their own codes; every later branch needs a click.
    if (control_id == kPalette && code == DUI::notify::kPaletteSelect) {
        // lparam carries the picked colour, which ShowColour masks.
        ShowColour(static_cast<int>(lparam));
    } else if (control_id >= kRedField && control_id <= kBlueField && code == DUI::notify::kChange) {
        OnFieldChanged(control_id);
    } else if (code != DUI::notify::kClick) {
        return;
    } else if (control_id >= kFirstPreset && control_id < kFirstPreset + kPresetCount) {
        ShowColour(PresetColours()[static_cast<std::size_t>(control_id - kFirstPreset)]);
    } else if (control_id == kOkButton) {
        EndModal(DUI::kIdOk);
    } else if (control_id == kCloseButton) {
        Cancel();
    }
}

void MousePaletteDlg::OnClose() {
    // A close reads 0 from GetColor, as Cancel does.
    colour_ = 0;
    PopupDialog::OnClose();
}

void MousePaletteDlg::Cancel() {
    colour_ = 0;
    EndModal(DUI::kIdCancel);
}

void MousePaletteDlg::ShowColour(int colour) {
    colour_ = colour & 0xFFFFFF;
    if (auto* palette = Get<DUI::MPalette>(kPalette))
        palette->SetColor(colour_);
    for (int i = 0; i < 3; ++i) {
        if (auto* field = Get<DUI::NumberEdit>(kFields[i]))
            field->SetText(QString::asprintf("%d", Component(colour_, i)));
    }
    ShowPreview();
}

void MousePaletteDlg::ShowPreview() {
    auto* preview = Get<DUI::MPicture>(kPreview);
    // The preview is empty before the first layout, and then no swatch is drawn.
    if (preview && !preview->size().isEmpty())
        preview->SetPixmap(Swatch(preview->size(), colour_));
}

// A typed value above 255 is cut back and the field rewritten, so the field
// never shows a number the colour does not have; an empty field reads 0.
void MousePaletteDlg::OnFieldChanged(int field_id) {
    auto* field = Get<DUI::NumberEdit>(field_id);
    if (!field)
        return;
    const int typed = field->GetNumber();
    const int value = std::clamp(typed, 0, kMaxComponent);
    if (value != typed)
        field->SetText(QString::asprintf("%d", value));
    // The colour is rebuilt from all three fields, each clamped again, and a missing field counts
    // as 0. Fields 300, 128 and 0 give red rewritten to 255 and colour 0x0080FF.
    int colour = 0;
    for (int i = 0; i < 3; ++i) {
        const auto* each = Get<DUI::NumberEdit>(kFields[i]);
        colour |= std::clamp(each ? each->GetNumber() : 0, 0, kMaxComponent) << (8 * i);
    }
    colour_ = colour;
    if (auto* palette = Get<DUI::MPalette>(kPalette))
        palette->SetColor(colour_);
    ShowPreview();
}

}  // namespace vantrel
