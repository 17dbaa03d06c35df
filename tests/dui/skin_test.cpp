/*
 * Tests how the skin Manager finds pictures below the folder of a fresh ScopedSkin, which each
 * test fills through WritePicture. Missing, empty and climbing names give null pixmaps, and either
 * slash separator works. A failed lookup is not remembered, and an @2x file serves ratio 2 at the
 * same drawn size. Then every control type from the factory must paint at its own size with no
 * pictures. Image buttons show the frame of their state or draw a visible mark, and a missing
 * animation is reported.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "dui/dui_test_support.h"
#include "ui/dui/control_factory.h"

namespace vantrel::test {
namespace {

// A picture of `size` in one colour, written below the skin folder.
void WritePicture(const std::filesystem::path& skin, const QString& name, const QSize& size, const QColor& colour) {
    const std::filesystem::path path = skin / name.toStdString();
    std::filesystem::create_directories(path.parent_path());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // An ASSERT in a helper returns only from the helper, so the test goes on and its own checks
    // fail on the missing picture.
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
}

TEST(Skin, AMissingPictureIsANullPixmap) {
    ScopedSkin skin;
    EXPECT_TRUE(DUI::Manager::Instance().Image("sysbtn_close.png").isNull());
    EXPECT_TRUE(DUI::Manager::Instance().Image("").isNull());
    // A name that climbs out of the skin folder is expected to give a null pixmap.
    EXPECT_TRUE(DUI::Manager::Instance().Image("../../etc/passwd").isNull());
}

TEST(Skin, APictureIsFoundBelowTheSkinFolderWithEitherSlash) {
    ScopedSkin skin;
    WritePicture(skin.path(), "icon/tab_home.png", QSize(24, 24), Qt::white);
    const QPixmap forward = DUI::Manager::Instance().Image("icon/tab_home.png");
    const QPixmap backward = DUI::Manager::Instance().Image("icon\\tab_home.png");
    ASSERT_FALSE(forward.isNull());
    ASSERT_FALSE(backward.isNull());
    EXPECT_EQ(forward.size(), QSize(24, 24));
    // ImagePath maps the backslash name to the same path as the forward-slash name below the skin
    // folder.
    EXPECT_EQ(DUI::Manager::Instance().ImagePath("icon\\tab_home.png"),
              QString::fromStdString((skin.path() / "icon/tab_home.png").string()));
}

TEST(Skin, APictureDrawnAfterAFailedLookUpIsFoundLater) {
    ScopedSkin skin;
    EXPECT_TRUE(DUI::Manager::Instance().Image("logo.png").isNull());
    WritePicture(skin.path(), "logo.png", QSize(40, 20), Qt::red);
    // The picture written after the miss must be found, so a failed look-up is not kept as an
    // answer.
    EXPECT_FALSE(DUI::Manager::Instance().Image("logo.png").isNull());
}

TEST(Skin, ScaledScreensGetTheDoubleSizePictureAtRatioTwo) {
    ScopedSkin skin;
    WritePicture(skin.path(), "sysbtn_min.png", QSize(96, 24), Qt::red);
    // The @2x file is blue and twice the size, so its colour shows which file was loaded.
    WritePicture(skin.path(), "sysbtn_min@2x.png", QSize(192, 48), Qt::blue);
    const QPixmap plain = DUI::Manager::Instance().ImageAt("sysbtn_min.png", 1.0);
    const QPixmap sharp = DUI::Manager::Instance().ImageAt("sysbtn_min.png", 2.0);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(sharp.isNull());
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    // 192 x 48 at ratio 2 draws as 96 x 24, the same as the plain picture at ratio 1.
    EXPECT_EQ(sharp.deviceIndependentSize(), plain.deviceIndependentSize()) << "both draw at the same size";
    EXPECT_EQ(sharp.toImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST(Skin, WithoutADoubleSizePictureAScaledScreenGetsThePlainOne) {
    ScopedSkin skin;
    WritePicture(skin.path(), "logo.png", QSize(40, 20), Qt::red);
    const QPixmap picture = DUI::Manager::Instance().ImageAt("logo.png", 2.0);
    ASSERT_FALSE(picture.isNull());
    // The ratio stays 1, so the 40 x 20 picture draws at 40 x 20 rather than at half that size.
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
}

TEST(Skin, EveryControlPaintsWithoutItsPictures) {
    ScopedSkin skin;  // empty: no picture exists
    RecordingDialog dialog;
    dialog.LoadBKImage("main_bkg.png", 8);
    int id = 0;
    // Ids run from 1 in the order of ControlTypeNames, and every control is asked to use a picture
    // that does not exist.
    for (const QString& type : DUI::ControlTypeNames()) {
        DUI::MControl* control =
            dialog.CreateControl(type, ++id, QRect(0, 0, 160, 60), QStringLiteral("missing.png"), true, true);
        ASSERT_NE(control, nullptr) << type.toStdString();
        const QImage shot = control->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(160, 60)) << type.toStdString();
    }
    // This relies on the first type name building an MPicture, since that control received id 1.
    auto* picture = dialog.Get<DUI::MPicture>(1);
    ASSERT_NE(picture, nullptr);
    // Setting a picture that does not exist returns 0.
    EXPECT_EQ(picture->SetImage("nothing.png", 1), 0);
    dialog.resize(400, 300);
    const QImage whole = dialog.grab().toImage();
    // After the resize, (399, 299) is the bottom-right pixel. Every control lies within 160 x 60
    // at the origin, so that pixel is uncovered.
    EXPECT_EQ(whole.pixelColor(399, 299), DUI::palette::kWindow) << "no background picture: the window colour";
}

TEST(Skin, AnImageButtonWithoutItsPictureDrawsAGlyph) {
    ScopedSkin skin;
    RecordingDialog dialog;
    auto* close = dynamic_cast<DUI::CImageButton*>(dialog.CreateControl("CImageButton", 1, QRect(0, 0, 32, 32),
                                                                         "sysbtn_close.png"));
    ASSERT_NE(close, nullptr);
    const QImage shot = close->grab().toImage();
    int lit = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // A pixel counts as lit when its lightness is above 100. More than 10 lit pixels means
            // a mark was drawn.
            lit += shot.pixelColor(x, y).lightness() > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 10) << "the stand-in cross should be visible";
}

TEST(Skin, AnImageButtonShowsTheFrameOfItsState) {
    ScopedSkin skin;
    // Four frames: red normal, green hover, blue pressed, grey disabled.
    QImage strip(96, 24, QImage::Format_ARGB32);
    QPainter painter(&strip);
    // Each frame is 24 px wide, so pixel (12, 12) of a 24 x 24 button falls in the middle of
    // whichever frame is drawn.
    painter.fillRect(0, 0, 24, 24, Qt::red);
    painter.fillRect(24, 0, 24, 24, Qt::green);
    painter.fillRect(48, 0, 24, 24, Qt::blue);
    painter.fillRect(72, 0, 24, 24, Qt::gray);
    painter.end();
    ASSERT_TRUE(strip.save(QString::fromStdString((skin.path() / "sysbtn_setting.png").string())));
    RecordingDialog dialog;
    auto* button = dynamic_cast<DUI::CImageButton*>(dialog.CreateControl("CImageButton", 1, QRect(0, 0, 24, 24),
                                                                          "sysbtn_setting.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->grab().toImage().pixelColor(12, 12), QColor(Qt::red));
    button->SetEnabled(false);
    // Disabled, the button shows the fourth, grey frame.
    EXPECT_EQ(button->grab().toImage().pixelColor(12, 12), QColor(Qt::gray));
}

TEST(Skin, AMissingAnimationIsReportedAndStillPaints) {
    ScopedSkin skin;
    RecordingDialog dialog;
    auto* gif = dynamic_cast<DUI::CGifPicture*>(dialog.CreateControl("CGifPicture", 1, QRect(0, 0, 64, 64)));
    ASSERT_NE(gif, nullptr);
    // SetGif reports the missing file with false and does not start. The control still grabs at
    // its full 64 x 64.
    EXPECT_FALSE(gif->SetGif("loading.gif"));
    EXPECT_FALSE(gif->IsRunning());
    EXPECT_EQ(gif->grab().size(), QSize(64, 64));
}

}  // namespace
}  // namespace vantrel::test
