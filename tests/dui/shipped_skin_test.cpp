/*
 * Checks the skin drawn into the build tree against real controls. An image button must draw
 * exactly the first quarter of its four-frame strip, pixel for pixel. A main window assembled from
 * a background, tabs, system buttons, a device list and an animation must show its background
 * unscaled wherever no control covers it. The fixture skips every test when the close-button
 * picture is absent. It points the Manager at the built skin in SetUp and resets it to an empty
 * path in TearDown, so later tests do not see this skin.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "dui/dui_test_support.h"

namespace vantrel::test {
namespace {

// The skin drawn into the build tree beside the executables.
std::filesystem::path BuiltSkin() { return std::filesystem::path(VANTREL_BUILD_BIN_DIR) / "skins" / "default"; }

class ShippedSkin : public ::testing::Test {
protected:
    void SetUp() override {
        // The close-button picture serves as the sign that the skin has been drawn at all.
        if (!std::filesystem::exists(BuiltSkin() / "sysbtn_close.png")) {
            GTEST_SKIP() << "the skin has not been drawn into " << BuiltSkin();
        }
        DUI::Manager::Instance().SetSkinDir(BuiltSkin());
    }
    void TearDown() override { DUI::Manager::Instance().SetSkinDir(std::filesystem::path()); }
};

TEST_F(ShippedSkin, AnImageButtonShowsTheFirstFrameOfItsStripAtItsOwnSize) {
    // Ratio 1.0 asks for the plain picture, whose pixel size equals its drawn size.
    const QPixmap strip = DUI::Manager::Instance().ImageAt("sysbtn_close.png", 1.0);
    ASSERT_FALSE(strip.isNull());
    ASSERT_EQ(strip.width() % 4, 0) << "a button picture holds four equal frames";
    // A frame is a quarter of the strip's width at full height; a 128 x 32 strip, for example,
    // would give 32 x 32 frames.
    const QSize frame(strip.width() / 4, strip.height());
    RecordingDialog dialog;
    auto* close = dynamic_cast<DUI::CImageButton*>(
        dialog.CreateControl("CImageButton", 38, QRect(QPoint(0, 0), frame), "sysbtn_close.png"));
    ASSERT_NE(close, nullptr);
    QPixmap shot(frame);
    // The shot starts fully transparent, so any pixel the button leaves untouched compares as
    // clear rather than as leftover memory.
    shot.fill(Qt::transparent);
    close->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // Both images are brought to ARGB32, so pixel() compares values from the same format.
    const QImage drawn = shot.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage first = strip.toImage().copy(QRect(QPoint(0, 0), frame)).convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            // Every mismatching pixel is counted, and a single one fails the test.
            differing += drawn.pixel(x, y) != first.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the button is the strip's normal frame, unscaled";
}

TEST_F(ShippedSkin, AWindowOnTheMainBackgroundTakesThePicture) {
    RecordingDialog window;
    window.Create(nullptr, "Main", 0, 0, QRect(0, 0, 1300, 788));
    window.LoadBKImage("main_bkg.png");
    const QPixmap background = DUI::Manager::Instance().ImageAt("main_bkg.png", 1.0);
    ASSERT_FALSE(background.isNull());
    window.CreateControl("MPicture", 1, QRect(16, 10, 140, 28), "logo.png");
    auto* tabs = dynamic_cast<DUI::MTabCtrl*>(window.CreateControl("MTabCtrl", 48, QRect(16, 48, 900, 48)));
    tabs->AddItem(1, "Home", "icon/tab_home.png");
    tabs->AddItem(2, "Buttons", "icon/tab_key.png");
    tabs->AddItem(3, "DPI", "icon/tab_dpi.png");
    tabs->AddItem(4, "Macros", "icon/tab_macro.png");
    tabs->AddItem(5, "Lighting", "icon/tab_light.png");
    tabs->AddItem(7, "Settings", "icon/tab_set.png");
    tabs->SetCurSel(0);
    // The system buttons are laid out right to left, starting 16 px in from the right edge, with 4
    // px between them.
    int x = 1300 - 16;
    for (const char* name : {"sysbtn_close.png", "sysbtn_maximize.png", "sysbtn_min.png", "sysbtn_setting.png"}) {
        const QPixmap strip = DUI::Manager::Instance().Image(name);
        const QSizeF whole = strip.deviceIndependentSize();
        // Image may return a higher-ratio pixmap, so deviceIndependentSize gives the logical size
        // before it is split into four frames. A missing strip falls back to 32 x 32.
        const QSize frame = strip.isNull() ? QSize(32, 32) : QSizeF(whole.width() / 4, whole.height()).toSize();
        x -= frame.width();
        window.CreateControl("CImageButton", 38, QRect(QPoint(x, 8), frame), name);
        x -= 4;
    }
    auto* devices = dynamic_cast<DUI::CDeviceList*>(window.CreateControl("CDeviceList", 57, QRect(40, 140, 1220, 320)));
    devices->SetDevice({101, "V7 Pro Wireless", "device/v7pw.png", "Wireless mode", "Connected", 1, 76, "Version: v1.4"});
    devices->SetDevice({102, "V5 Ergo", "device/v5ergo.png", "Wired mode", "Not connected", 0, -1, "Version: v1.0"});
    devices->SetDevice({103, "V3 Lite", "device/v3lite.png", "Wireless mode", "Receiver only", 2, -1, ""});
    devices->SetCurSel(0);
    window.CreateControl("CGifPicture", 60, QRect(626, 500, 48, 48), "loading.gif");
    const QImage shot = window.grab().toImage();
    // RGB32 drops alpha, so the comparison matches the opaque window shot.
    const QImage picture = background.toImage().convertToFormat(QImage::Format_RGB32);
    // Point (650, 700) lies below the device list, which ends at y 460, and below the animation,
    // which spans y 500 to 548, so only the background shows there.
    EXPECT_EQ(shot.pixelColor(650, 700).rgb(), picture.pixelColor(650, 700).rgb())
        << "where no control is, the background picture shows unscaled at 1300 x 788";
    // A picture of the whole window is saved only when VANTREL_DUI_SHOTS names a folder.
    if (const char* folder = std::getenv("VANTREL_DUI_SHOTS")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/shipped.png"));
    }
}

}  // namespace
}  // namespace vantrel::test
