/*
 * Builds library controls from a type name. MakeControl scans kTable in order for an exact name
 * match and calls that row's maker with a Request holding the owner, id, parent, text and two
 * flags. Each maker builds its control and reads the text and flags in its own way: as a title, a
 * picture name, a tooltip or field text. ControlTypeNames walks the same table, so adding a row
 * makes a type both creatable and listed. Unknown names return null.
 */
#include "ui/dui/control_factory.h"

#include <array>
#include <functional>

#include "ui/dui/controls.h"
#include "ui/dui/mdialog.h"

namespace DUI {
namespace {

// What CreateControl hands to each maker.
struct Request {
    MDialog& owner;
    int id;
    QWidget* parent;
    const QString& text;
    bool flag1;
    bool flag2;
};

using Maker = MControl* (*)(const Request&);

// Sets the title and returns the same typed pointer, so the caller can go on configuring the
// derived class.
template <typename T>
T* Titled(T* control, const Request& request) {
    control->SetTitle(request.text);
    return control;
}

bool NamesPicture(const QString& text) {
    static const std::array<QString, 5> kSuffixes{QStringLiteral(".png"), QStringLiteral(".jpg"),
                                                  QStringLiteral(".gif"), QStringLiteral(".bmp"),
                                                  QStringLiteral(".svg")};
    for (const QString& suffix : kSuffixes) {
        // The suffix test ignores case, so "Logo.PNG" counts as a picture.
        if (text.endsWith(suffix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

MControl* MakePicture(const Request& s) {
    auto* picture = new MPicture(s.owner, s.id, s.parent);
    picture->SetScaled(s.flag1);
    // An empty name leaves the picture with no image instead of trying to load one.
    if (!s.text.isEmpty()) {
        picture->SetImage(s.text);
    }
    return picture;
}

MControl* MakeText(const Request& s) {
    auto* text = Titled(new MText(s.owner, s.id, s.parent), s);
    // flag1 turns on word wrapping, and flag2 switches to the secondary colour.
    text->SetMultiLine(s.flag1);
    text->SetSecondary(s.flag2);
    return text;
}

MControl* MakeButton(const Request& s, MButton::Look look) {
    return Titled(new MButton(s.owner, s.id, s.parent, look), s);
}

MControl* MakeImageButton(const Request& s) {
    auto* button = new CImageButton(s.owner, s.id, s.parent);
    button->SetImage(s.text);
    return button;
}

MControl* MakeIconButton(const Request& s) {
    auto* button = new CIconButton(s.owner, s.id, s.parent);
    // Text that names a picture file becomes the icon, and anything else becomes the title; e.g.
    // "mouse.svg" is an icon, while "Apply" is shown as text.
    if (NamesPicture(s.text)) {
        button->SetIcon(s.text);
    } else {
        button->SetTitle(s.text);
    }
    return button;
}

MControl* MakeHelpButton(const Request& s) {
    auto* button = new CHelpButton(s.owner, s.id, s.parent);
    button->SetTooltip(s.text);
    return button;
}

MControl* MakeCheckButton(const Request& s) {
    auto* button = Titled(new CCheckButton(s.owner, s.id, s.parent), s);
    button->SetCheck(s.flag1);
    return button;
}

MControl* MakeRadioButton(const Request& s) {
    auto* button = Titled(new CRadioButton(s.owner, s.id, s.parent), s);
    // flag1 sets the initial state. For a radio button, SetCheck(true) already clears any checked
    // sibling in group 0, because the group has not been set yet at this point.
    button->SetCheck(s.flag1);
    return button;
}

MControl* MakeEdit(const Request& s) {
    auto* edit = new MEdit(s.owner, s.id, s.parent);
    edit->SetText(s.text);
    edit->SetReadOnly(s.flag1);
    return edit;
}

MControl* MakeNumberEdit(const Request& s) {
    auto* edit = new NumberEdit(s.owner, s.id, s.parent);
    edit->SetText(s.text);
    edit->SetReadOnly(s.flag1);
    return edit;
}

template <typename Slider>
MControl* MakeSlider(const Request& s) {
    auto* slider = Titled(new Slider(s.owner, s.id, s.parent), s);
    // flag1 only turns the tick labels on; the label texts are supplied later through SetLabels.
    slider->SetShowLabels(s.flag1);
    return slider;
}

MControl* MakeProgress2(const Request& s) {
    auto* progress = Titled(new MProgress2(s.owner, s.id, s.parent), s);
    // flag1 starts the running bar straight away.
    progress->SetRun(s.flag1);
    return progress;
}

MControl* MakeMouseCtrl(const Request& s) {
    auto* mouse = new MouseCtrl(s.owner, s.id, s.parent);
    if (!s.text.isEmpty()) {
        mouse->SetImage(s.text);
    }
    return mouse;
}

MControl* MakeGif(const Request& s) {
    auto* gif = new CGifPicture(s.owner, s.id, s.parent);
    if (!s.text.isEmpty()) {
        gif->SetGif(s.text);
    }
    return gif;
}

template <typename T>
MControl* MakeTitled(const Request& s) {
    return Titled(new T(s.owner, s.id, s.parent), s);
}

// Pairs a type name with the maker that builds it; the captureless lambdas in the table convert to
// this plain function pointer.
struct Entry {
    const char* name;
    Maker make;
};

// One row per type name the program uses.
const std::array<Entry, 35> kTable{{
    {"MPicture", &MakePicture},
    {"MText", &MakeText},
    {"MButton", [](const Request& s) { return MakeButton(s, MButton::Look::Primary); }},
    {"MButton2", [](const Request& s) { return MakeButton(s, MButton::Look::Secondary); }},
    {"MButton3", [](const Request& s) { return MakeButton(s, MButton::Look::Quiet); }},
    {"CImageButton", &MakeImageButton},
    {"CTextButton", &MakeTitled<CTextButton>},
    {"CIconButton", &MakeIconButton},
    {"CHelpButton", &MakeHelpButton},
    {"CCheckButton", &MakeCheckButton},
    {"CRadioButton", &MakeRadioButton},
    {"CColorButton", &MakeTitled<CColorButton>},
    {"MTabLayout", &MakeTitled<MTabLayout>},
    {"MTabCtrl", &MakeTitled<MTabCtrl>},
    {"MComboBox", &MakeTitled<MComboBox>},
    {"MEdit", &MakeEdit},
    {"NumberEdit", &MakeNumberEdit},
    {"ISlider", &MakeSlider<ISlider>},
    {"LightSlider", &MakeSlider<LightSlider>},
    {"DPIControl", &MakeTitled<DPIControl>},
    {"ReporteCtrl", &MakeTitled<ReporteCtrl>},
    {"MouseKeyCtrl", &MakeTitled<MouseKeyCtrl>},
    {"MouseCtrl", &MakeMouseCtrl},
    {"CDeviceList", &MakeTitled<CDeviceList>},
    {"CDeviceState", &MakeTitled<CDeviceState>},
    {"BatteryCtrl", &MakeTitled<BatteryCtrl>},
    {"MacroList", &MakeTitled<MacroList>},
    {"CRecordList", &MakeTitled<CRecordList>},
    {"DListBox", &MakeTitled<DListBox>},
    {"CArea", [](const Request& s) -> MControl* { return Titled(new CArea(s.owner, s.id, s.parent, false), s); }},
    {"CRoundArea", [](const Request& s) -> MControl* { return Titled(new CArea(s.owner, s.id, s.parent, true), s); }},
    {"MPalette", &MakeTitled<MPalette>},
    {"MProgress", &MakeTitled<MProgress>},
    {"MProgress2", &MakeProgress2},
    {"CGifPicture", &MakeGif},
}};

}  // namespace

MControl* MakeControl(const QString& type, MDialog& owner, int id, QWidget* parent, const QString& image_or_text,
                      bool flag1, bool flag2) {
    for (const Entry& entry : kTable) {
        // Names are compared exactly and case-sensitively, and the first match wins; e.g.
        // "mbutton" gives null.
        if (type == QLatin1String(entry.name)) {
            // The Request is a temporary that holds references to this call's arguments, so a
            // maker must copy the text rather than keep the reference.
            return entry.make(Request{owner, id, parent, image_or_text, flag1, flag2});
        }
    }
    return nullptr;
}

QStringList ControlTypeNames() {
    QStringList names;
    for (const Entry& entry : kTable) {
        // Names are listed in table order, the same order MakeControl searches.
        names << QString::fromLatin1(entry.name);
    }
    return names;
}

}  // namespace DUI
