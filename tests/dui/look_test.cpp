/*
 * Renders a page holding many kinds of control on the dark theme and checks chosen pixels against
 * the DUI palette. The Look fixture writes three small icon pictures into a scratch skin folder,
 * then creates, builds and shows a Gallery. Each test reads pixels through PixelAt, which renders
 * one widget into a transparent pixmap at a given device ratio. Near compares colours with a
 * tolerance, because antialiasing and gradients shift them a few steps. MaybeSave writes the
 * renders to a folder when VANTREL_DUI_SHOTS names one.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <cstdlib>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

// A page of every kind of control, as the program lays them out: the look
// is checked at a few telling pixels, and with VANTREL_DUI_SHOTS set to a
// folder the renders are written there to be looked at.
class Gallery : public RecordingDialog {
public:
    // Lays out the page in the Gallery's own coordinates. The tab strip has position 2 ("DPI")
    // selected, window buttons and a title run across the top, and two cards follow whose children
    // use card coordinates. The tests look controls up by the ids given here (48, 115, 116, 124,
    // 134, 135, 46, 143, 10), so a changed id must change in both places.
    void Build() {
        auto* tabs = dynamic_cast<DUI::MTabCtrl*>(CreateControl("MTabCtrl", 48, QRect(16, 48, 860, 48)));
        tabs->AddItem(1, "Home", "icon/tab_home.png");
        tabs->AddItem(2, "Buttons", "icon/tab_key.png");
        tabs->AddItem(3, "DPI", "icon/tab_dpi.png");
        tabs->AddItem(5, "Lighting", "icon/tab_light.png");
        tabs->AddItem(7, "Settings", "icon/tab_set.png");
        tabs->SetCurSel(2);
        CreateControl("CImageButton", 38, QRect(852, 8, 32, 32), "sysbtn_close.png");
        CreateControl("CImageButton", 39, QRect(816, 8, 32, 32), "sysbtn_min.png");
        CreateControl("CImageButton", 40, QRect(780, 8, 32, 32), "sysbtn_setting.png");
        auto* title = CreateControl("MText", 2, QRect(16, 8, 300, 32), "Vantrel");
        title->SetFontSize(22);

        DUI::CArea* card = CreateArea(10, QRect(16, 112, 520, 500), nullptr, true);
        card->SetCaption("DPI stages");
        auto* dpi = dynamic_cast<DUI::DPIControl*>(CreateControl("DPIControl", 115, QRect(16, 48, 488, 72), {}, false, false, card));
        dpi->SetStages({{400, 0x0000FF}, {800, 0x00FF00}, {1600, 0xFFB400}, {3200, 0xFF00FF}, {6400, 0x00FFFF}});
        dpi->SetCurSel(2);
        auto* slider = dynamic_cast<DUI::ISlider*>(CreateControl("ISlider", 116, QRect(16, 136, 488, 40), {}, true, false, card));
        slider->SetRange(0, 100);
        slider->SetPos(40);
        slider->SetLabels({"100", "6400", "12800", "26000"});
        auto* rate = dynamic_cast<DUI::ReporteCtrl*>(CreateControl("ReporteCtrl", 124, QRect(16, 196, 488, 36), {}, false, false, card));
        rate->AddItem("125 Hz", 8);
        rate->AddItem("250 Hz", 4);
        rate->AddItem("500 Hz", 2);
        rate->AddItem("1000 Hz", 1);
        // SetSelKey(1) selects the item whose key is 1, the fourth item ("1000 Hz"), which the
        // segment check reads through ItemRect(3).
        rate->SetSelKey(1);
        // Check 134 is created checked and 135 unchecked, and the check box test compares the two.
        auto* check = dynamic_cast<DUI::CCheckButton*>(CreateControl("CCheckButton", 134, QRect(16, 248, 220, 24), "Motion sync", true, false, card));
        CreateControl("CCheckButton", 135, QRect(250, 248, 220, 24), "Angle snapping", false, false, card);
        CreateControl("CRadioButton", 129, QRect(16, 284, 220, 24), "Low lift-off", true, false, card);
        CreateControl("CRadioButton", 130, QRect(250, 284, 220, 24), "High lift-off", false, false, card);
        auto* light = dynamic_cast<DUI::LightSlider*>(CreateControl("LightSlider", 201, QRect(16, 320, 488, 44), "Brightness", false, false, card));
        light->SetRange(0, 10);
        light->SetPos(7);
        auto* combo = dynamic_cast<DUI::MComboBox*>(CreateControl("MComboBox", 143, QRect(16, 380, 230, 34), {}, false, false, card));
        combo->AddItem("10 minutes", 10);
        combo->SetCurSel(0);
        auto* edit = dynamic_cast<DUI::NumberEdit*>(CreateControl("NumberEdit", 139, QRect(262, 380, 100, 34), "8", false, false, card));
        edit->SetNumber(8);
        CreateControl("MButton", 46, QRect(16, 440, 150, 36), "Restore defaults", false, false, card);
        CreateControl("MButton2", 45, QRect(182, 440, 120, 36), "Profile 1", false, false, card);
        CreateControl("MButton3", 47, QRect(318, 440, 90, 36), "Cancel", false, false, card);
        CreateControl("CHelpButton", 49, QRect(420, 446, 22, 22), "Help", false, false, card);
        CreateControl("CColorButton", 50, QRect(456, 442, 32, 32), {}, false, false, card);
        // GetControl returns the base class, so the colour button is cast again before SetColor.
        dynamic_cast<DUI::CColorButton*>(GetControl(50))->SetColor(0x3366FF);
        (void)check;

        DUI::CArea* side = CreateArea(11, QRect(552, 112, 332, 500), nullptr, true);
        side->SetCaption("Buttons");
        auto* mouse = dynamic_cast<DUI::MouseCtrl*>(CreateControl("MouseCtrl", 66, QRect(16, 40, 300, 250), "device/none.png", false, false, side));
        mouse->AddItem("Left", 1, 0, QPoint(80, 60), QPoint(20, 40));
        mouse->AddItem("Right", 2, 1, QPoint(140, 60), QPoint(200, 40));
        mouse->SetCurSel(1);
        auto* keys = dynamic_cast<DUI::MouseKeyCtrl*>(CreateControl("MouseKeyCtrl", 67, QRect(16, 300, 300, 130), {}, false, false, side));
        keys->AddItem("Left button", "Left click", 1);
        keys->AddItem("Side button", "Macro 1", 5);
        keys->SetCurSel(1);
        auto* battery = dynamic_cast<DUI::BatteryCtrl*>(CreateControl("BatteryCtrl", 70, QRect(16, 444, 90, 24), {}, false, false, side));
        battery->SetLevel(64, true);
        auto* state = dynamic_cast<DUI::CDeviceState*>(CreateControl("CDeviceState", 71, QRect(120, 444, 190, 24), "Connected", false, false, side));
        state->SetState(1);
    }
};

// Returns an empty string unless VANTREL_DUI_SHOTS is set, and MaybeSave writes nothing in that
// case.
QString ShotsFolder() {
    const char* folder = std::getenv("VANTREL_DUI_SHOTS");
    return folder != nullptr ? QString::fromLocal8Bit(folder) : QString();
}

void MaybeSave(const QPixmap& shot, const QString& name) {
    const QString folder = ShotsFolder();
    if (!folder.isEmpty()) {
        // Creates the folder on demand. The save result is ignored because the files are only
        // there to be looked at.
        QDir().mkpath(folder);
        shot.save(folder + QLatin1Char('/') + name);
    }
}

// `colour` within a small distance (antialiasing and gradients shift a few steps).
bool Near(const QColor& actual, const QColor& colour, int tolerance = 24) {
    // Each colour channel is compared on its own and alpha is ignored. With a tolerance of 24,
    // (200,100,50) is near (220,90,60) but not near (230,100,50).
    return std::abs(actual.red() - colour.red()) <= tolerance && std::abs(actual.green() - colour.green()) <= tolerance &&
           std::abs(actual.blue() - colour.blue()) <= tolerance;
}

class Look : public ::testing::Test {
protected:
    // The icons are written before the gallery is built. tab_key has a red _active picture and
    // tab_dpi has none, and the tab icon test depends on both facts.
    void SetUp() override {
        // Icons of the skin: white squares, and one red active picture.
        const std::pair<const char*, QColor> icons[] = {
            {"icon/tab_key.png", Qt::white}, {"icon/tab_key_active.png", Qt::red}, {"icon/tab_dpi.png", Qt::white}};
        for (const auto& [name, colour] : icons) {
            const std::filesystem::path path = skin.path() / name;
            std::filesystem::create_directories(path.parent_path());
            // 24 x 24, so the +12 in icon_centre reaches the middle of an icon.
            QImage icon(24, 24, QImage::Format_ARGB32);
            icon.fill(colour);
            ASSERT_TRUE(icon.save(QString::fromStdString(path.string())));
        }
        // 900 x 628 is the size the render test expects to get back.
        gallery.Create(nullptr, "Gallery", 0, 0, QRect(0, 0, 900, 628));
        gallery.Build();
        gallery.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    }
    // A control's pixel at `point` (its own coordinates) in a render at `ratio`.
    static QColor PixelAt(QWidget& widget, const QPoint& point, qreal ratio = 1.0) {
        // A pixmap scaled by the ratio, with that device ratio set, lets render draw in logical
        // coordinates. The point is scaled the same way, so (60, 11) at ratio 2 reads the physical
        // pixel (120, 22). Anything left unpainted reads as transparent.
        QPixmap shot(widget.size() * ratio);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::transparent);
        widget.render(&shot);
        return shot.toImage().pixelColor(point * ratio);
    }
    ScopedSkin skin;
    Gallery gallery;
};

TEST_F(Look, RendersAtRatioOneAndTwo) {
    const QPixmap plain = gallery.grab();
    // grab reports the widget's logical size. The manual render at ratio 2 must come out at 1800 x
    // 1256 physical pixels.
    EXPECT_EQ(plain.deviceIndependentSize(), QSizeF(900, 628));
    MaybeSave(plain, QStringLiteral("gallery.png"));
    QPixmap sharp(gallery.size() * 2);
    sharp.setDevicePixelRatio(2.0);
    gallery.render(&sharp);
    EXPECT_EQ(sharp.size(), QSize(1800, 1256));
    MaybeSave(sharp, QStringLiteral("gallery@2x.png"));
}

TEST_F(Look, TheWindowIsDarkAndCardsAreLighterPanels) {
    // (5, 620) lies below both cards, which end at y 612, so it shows the window colour. Card
    // pixel (0, 0) lies outside the rounded corner, so it must not be border coloured.
    EXPECT_EQ(PixelAt(gallery, QPoint(5, 620)), DUI::palette::kWindow);
    auto* card = gallery.Get<DUI::CArea>(10);
    EXPECT_EQ(PixelAt(*card, QPoint(260, 490)), DUI::palette::kPanel);
    EXPECT_TRUE(Near(PixelAt(*card, QPoint(0, 250)), DUI::palette::kBorder, 8)) << "cards carry a border";
    EXPECT_NE(PixelAt(*card, QPoint(0, 0)), DUI::palette::kBorder) << "card corners are rounded";
}

TEST_F(Look, TheSliderFillsUpToItsPositionInTheAccent) {
    auto* slider = gallery.Get<DUI::ISlider>(116);
    const int y = 11;  // the middle of the track band above the labels
    // At position 40 of 0..100, the fill on the 488-wide slider ends near x 195. So x 60 lies in
    // the filled part and x 400 in the unfilled border colour, and both must hold at either ratio.
    for (qreal ratio : {1.0, 2.0}) {
        EXPECT_TRUE(Near(PixelAt(*slider, QPoint(60, y), ratio), DUI::palette::kAccent)) << "ratio " << ratio;
        EXPECT_TRUE(Near(PixelAt(*slider, QPoint(400, y), ratio), DUI::palette::kBorder)) << "ratio " << ratio;
    }
}

TEST_F(Look, ACheckedBoxIsAnAccentSquare) {
    auto* check = gallery.Get<DUI::CCheckButton>(134);
    // (8, 6) is inside the box. (7, 15) falls on the check mark, which must come out close to the
    // window colour.
    EXPECT_TRUE(Near(PixelAt(*check, QPoint(8, 6)), DUI::palette::kAccent));
    EXPECT_TRUE(Near(PixelAt(*check, QPoint(7, 15)), DUI::palette::kWindow, 40)) << "with a dark check mark";
    auto* unchecked = gallery.Get<DUI::CCheckButton>(135);
    EXPECT_FALSE(Near(PixelAt(*unchecked, QPoint(8, 6)), DUI::palette::kAccent));
}

TEST_F(Look, TheActiveTabIsMarkedInTheAccent) {
    auto* tabs = gallery.Get<DUI::MTabCtrl>(48);
    const QRect active = tabs->ItemRect(2);
    const QRect other = tabs->ItemRect(1);
    // The underline is read two pixels above the strip's bottom edge, under the centre of each
    // tab.
    EXPECT_TRUE(Near(PixelAt(*tabs, QPoint(active.center().x(), tabs->height() - 2)), DUI::palette::kAccent));
    EXPECT_FALSE(Near(PixelAt(*tabs, QPoint(other.center().x(), tabs->height() - 2)), DUI::palette::kAccent));
}

TEST_F(Look, TabIconsShowTheSkinsActivePictureOrTheAccent) {
    auto* tabs = gallery.Get<DUI::MTabCtrl>(48);
    const auto icon_centre = [&](int position) {
        // Assumes the icon starts 14 pixels into its tab, so adding 12 reaches its middle, centred
        // vertically in the strip.
        return tabs->ItemRect(position).topLeft() + QPoint(14 + 12, tabs->height() / 2);
    };
    // The active tab, position 2, uses tab_dpi, which has no active picture, so its icon must come
    // out in the accent.
    EXPECT_TRUE(Near(PixelAt(*tabs, icon_centre(2)), DUI::palette::kAccent, 4))
        << "no active picture for this icon: it is drawn in the accent";
    EXPECT_EQ(PixelAt(*tabs, icon_centre(1)), QColor(Qt::white)) << "an inactive icon is drawn as the skin has it";
    MaybeSave(tabs->grab(), QStringLiteral("tabs.png"));
    tabs->SetCurSel(1);
    // Once position 1 is active, its red tab_key_active.png replaces the white picture.
    EXPECT_EQ(PixelAt(*tabs, icon_centre(1)), QColor(Qt::red)) << "the skin's active picture is used";
}

TEST_F(Look, TheSelectedChipAndSegmentCarryTheAccent) {
    auto* dpi = gallery.Get<DUI::DPIControl>(115);
    const QRect chip = dpi->ChipRect(2);
    // Reads the top edge at each chip's horizontal centre: accent on the selected chip 2, no
    // accent on chip 0.
    EXPECT_TRUE(Near(PixelAt(*dpi, QPoint(chip.center().x(), chip.top())), DUI::palette::kAccent));
    EXPECT_FALSE(Near(PixelAt(*dpi, QPoint(dpi->ChipRect(0).center().x(), chip.top())), DUI::palette::kAccent));
    auto* rate = gallery.Get<DUI::ReporteCtrl>(124);
    EXPECT_TRUE(Near(PixelAt(*rate, rate->ItemRect(3).topLeft() + QPoint(6, 4)), DUI::palette::kAccent));
}

TEST_F(Look, HoveringAButtonLightsItUp) {
    auto* button = gallery.Get<DUI::MButton>(46);
    const QColor before = PixelAt(*button, QPoint(4, 18));
    // An enter event sent straight to the button puts it into hover without moving the real
    // pointer, and the pixel at (4, 18) changes from the accent to the hover accent.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(button, &enter);
    const QColor after = PixelAt(*button, QPoint(4, 18));
    EXPECT_TRUE(Near(before, DUI::palette::kAccent, 4));
    EXPECT_TRUE(Near(after, DUI::palette::kAccentHover, 4));
    MaybeSave(button->grab(), QStringLiteral("button_hover.png"));
}

TEST_F(Look, TheComboBoxListIsDarkWithTheSkinsColours) {
    auto* combo = gallery.Get<DUI::MComboBox>(143);
    combo->AddItem("1 minute", 1);
    combo->AddItem("5 minutes", 5);
    combo->Box()->showPopup();
    // The popup list lives in its own top-level window, so that window is grabbed rather than the
    // combo.
    QWidget* popup = combo->Box()->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    const QPixmap shot = popup->grab();
    MaybeSave(shot, QStringLiteral("combo_popup.png"));
    const QImage image = shot.toImage();
    // The pixel sits near the right edge, halfway down, on the list's background.
    EXPECT_TRUE(Near(image.pixelColor(image.width() - 12, image.height() / 2), DUI::palette::kRaised, 12))
        << "the list takes the raised surface, not the desktop's colours";
    combo->Box()->hidePopup();
}

TEST_F(Look, TextIsDrawnInTheSkinsFont) {
    // The family list must start with Open Sans Semibold and include Noto Sans CJK SC. QFontInfo
    // reports the family actually matched, so the last check passes only where an Open Sans family
    // is installed.
    const QFont font = DUI::Manager::Instance().Font(13);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.families().contains("Noto Sans CJK SC")) << "Chinese falls back to a CJK family";
    EXPECT_EQ(font.families().front(), "Open Sans Semibold");
    const QFontInfo info(font);
    EXPECT_TRUE(info.family().startsWith("Open Sans")) << "installed font: " << info.family().toStdString();
}

TEST_F(Look, DeviceCardsAndLoadingShots) {
    RecordingDialog home;
    home.Create(nullptr, "Home", 0, 0, QRect(0, 0, 820, 340));
    auto* list = dynamic_cast<DUI::CDeviceList*>(home.CreateControl("CDeviceList", 57, QRect(10, 10, 800, 320)));
    // Aggregate initialisation takes the fields in declaration order. The three devices differ in
    // the state value (1, 2, 0), and the third name holds Chinese characters, which need the CJK
    // fallback family.
    DUI::CDeviceList::Device wired{101, "V7 Wired", "device/v7.png", "Wired mode", "Connected", 1, -1, "Version: v1.2"};
    DUI::CDeviceList::Device wireless{102, "V7 Pro", "device/v7pw.png", "Wireless mode", "Receiver only", 2, 18,
                                      "Version: v2.0"};
    DUI::CDeviceList::Device absent{103, "V9 超轻", "device/v9.png", "Wireless mode", "Not connected", 0, -1, ""};
    list->SetDevice(wired);
    list->SetDevice(wireless);
    list->SetDevice(absent);
    list->SetCurSel(0);
    // SetCurSel(0) selects the first device set. The accent outline is read at the horizontal
    // centre of that card's top edge.
    const QRect card = list->CardRect(0);
    EXPECT_TRUE(Near(PixelAt(*list, QPoint(card.center().x(), card.top())), DUI::palette::kAccent))
        << "the selected card is outlined in the accent";
    MaybeSave(home.grab(), QStringLiteral("devices.png"));
}

}  // namespace
}  // namespace vantrel::test
