// The skin as the window looks for it: every picture it names exists under
// its exact name, at its size, with a double-density twin.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "skin/picture_writer.h"
#include "skin/skin_contents.h"
#include "support/test_support.h"

namespace skin {
namespace {

// Draws the whole skin once for every test of this file.
class SkinContents : public testing::Test {
protected:
    // Draws the whole skin once, before the first test of the suite, into a fresh temporary
    // folder. Pictures go under "skin" and theme icons under "icons". Every test below reads from
    // this folder. failures_ adds up the failures recorded by both folders, so
    // NothingFailsToBeWritten can report a write that went wrong anywhere.
    static void SetUpTestSuite() {
        temp_ = std::make_unique<vantrel::test::TempDir>();
        PictureFolder skin_folder(Root());
        PictureFolder theme(QString::fromStdString((*temp_ / "icons").string()));
        WriteSkin(skin_folder, &theme);
        failures_ = static_cast<int>(skin_folder.Failures().size() + theme.Failures().size());
    }
    // Releases the shared TempDir after the last test. Root() and Picture() dereference temp_, so
    // neither may be called after this.
    static void TearDownTestSuite() { temp_.reset(); }
    // Valid only between SetUpTestSuite and TearDownTestSuite, because it dereferences temp_.
    static QString Root() { return QString::fromStdString((*temp_ / "skin").string()); }
    // Loads a picture by its path relative to the skin root. The conversion to ARGB32 makes
    // pixel() give straight QRgb values with alpha, whatever format the file was saved in. A
    // missing file gives a null image of size 0x0, so size checks fail instead of crashing.
    static QImage Picture(const QString& name) {
        return QImage(QDir(Root()).filePath(name)).convertToFormat(QImage::Format_ARGB32);
    }

    // Shared by every test of the suite. It is set and reset only by the two suite hooks.
    static inline std::unique_ptr<vantrel::test::TempDir> temp_;
    // Sum of both folders' failure lists, read by NothingFailsToBeWritten.
    static inline int failures_ = 0;
};

// A picture's path relative to the skin root, with the size it must have at single density.
struct Named {
    const char* name;
    QSize size;
};

const Named kPictures[] = {
    {"main_bkg.png", {1300, 788}},          {"bk_prompt.png", {430, 230}},
    {"img_upgrade_bkg.png", {460, 220}},    {"logo.png", {140, 28}},
    {"sysbtn_close.png", {160, 32}},        {"sysbtn_maximize.png", {160, 32}},
    {"sysbtn_restore.png", {160, 32}},      {"sysbtn_min.png", {160, 32}},
    {"sysbtn_setting.png", {160, 32}},      {"icon/tab_home.png", {24, 24}},
    {"icon/tab_key.png", {24, 24}},         {"icon/tab_dpi.png", {24, 24}},
    {"icon/tab_macro.png", {24, 24}},       {"icon/tab_light.png", {24, 24}},
    {"icon/tab_set.png", {24, 24}},         {"icon/tab_home_active.png", {24, 24}},
    {"icon/tab_key_active.png", {24, 24}},  {"icon/tab_dpi_active.png", {24, 24}},
    {"icon/tab_macro_active.png", {24, 24}}, {"icon/tab_light_active.png", {24, 24}},
    {"icon/tab_set_active.png", {24, 24}},  {"device/v7pw.png", {500, 440}},
    {"device/v5ergo.png", {500, 440}},      {"device/v3lite.png", {500, 440}},
    {"device/no_device.png", {500, 440}},   {"device/no_link.png", {500, 440}},
    {"icon/battery.png", {24, 24}},         {"icon/wired.png", {24, 24}},
    {"icon/receiver.png", {24, 24}},        {"icon/icon_rec.png", {24, 24}},
    {"icon/icon_stop_rec.png", {24, 24}},
};

// Only these three are checked as stretchable panels, in PagePanelsAreNinePatchFriendly.
const char* const kPanels[] = {"img_area_bkg.png", "img_area_caption.png", "img_area_content.png"};
// Base names only. The test prefixes "icon/" and appends ".png" or "_active.png".
const char* const kTabs[] = {"tab_home", "tab_key", "tab_dpi", "tab_macro", "tab_light", "tab_set"};
// Each strip is 160x32 and holds four 40-pixel-wide frames side by side.
const char* const kStrips[] = {"sysbtn_close.png", "sysbtn_maximize.png", "sysbtn_restore.png", "sysbtn_min.png",
                               "sysbtn_setting.png"};

// The colour of the most opaque pixel of a picture (the stroke of an icon).
QRgb StrokeColour(const QImage& image) {
    // best starts as 0, which has alpha 0. The comparison is strict, so the first pixel in row
    // order with the highest alpha wins. A fully transparent image gives 0.
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > qAlpha(best)) {
                best = image.pixel(x, y);
            }
        }
    }
    return best;
}

// Compares red, green and blue only, each within tolerance inclusive; alpha is ignored. With
// tolerance 2, a red of 0xFD still matches a wanted 0xFF.
bool Near(QRgb colour, const QColor& want, int tolerance) {
    return std::abs(qRed(colour) - want.red()) <= tolerance && std::abs(qGreen(colour) - want.green()) <= tolerance &&
           std::abs(qBlue(colour) - want.blue()) <= tolerance;
}

// failures_ was filled once by SetUpTestSuite.
TEST_F(SkinContents, NothingFailsToBeWritten) { EXPECT_EQ(failures_, 0); }

// Streaming the name after each EXPECT makes a failure say which picture is wrong. A missing file
// shows up as a 0x0 size.
TEST_F(SkinContents, EveryNamedPictureHasItsSizeAndADoubleDensityTwin) {
    for (const Named& picture : kPictures) {
        const QString name = QString::fromLatin1(picture.name);
        EXPECT_EQ(Picture(name).size(), picture.size) << picture.name;
        EXPECT_EQ(Picture(DoubleDensityName(name)).size(), picture.size * 2) << picture.name << " at 2x";
    }
}

// The same five model pictures that kPictures lists at 500x440.
TEST_F(SkinContents, ModelPicturesFadeOutInsideTheirBorder) {
    for (const char* name : {"device/v7pw.png", "device/v5ergo.png", "device/v3lite.png", "device/no_device.png",
                             "device/no_link.png"}) {
        const QImage picture = Picture(QString::fromLatin1(name));
        // ASSERT ends the test at the first missing picture, so the border loops never read a null
        // image.
        ASSERT_FALSE(picture.isNull()) << name;
        // Nothing, not even a shadow or glow, is cut off by the border.
        int border_alpha = 0;
        for (int x = 0; x < picture.width(); ++x) {
            // Takes the highest alpha of the top and bottom rows. The next loop does the same for
            // the left and right columns, so the corners are counted twice, which is harmless for
            // a maximum.
            border_alpha = std::max({border_alpha, qAlpha(picture.pixel(x, 0)), qAlpha(picture.pixel(x, picture.height() - 1))});
        }
        for (int y = 0; y < picture.height(); ++y) {
            border_alpha = std::max({border_alpha, qAlpha(picture.pixel(0, y)), qAlpha(picture.pixel(picture.width() - 1, y))});
        }
        // Up to 2 lets through nearly invisible antialiasing remnants, but nothing that would show
        // as a hard cut.
        EXPECT_LE(border_alpha, 2) << name;
    }
}

TEST_F(SkinContents, PagePanelsAreNinePatchFriendly) {
    for (const char* name : kPanels) {
        const QImage panel = Picture(QString::fromLatin1(name));
        // At least 32 pixels, so the 9-pixel margins on each side still leave a middle run to
        // compare.
        ASSERT_GE(panel.width(), 32) << name;
        ASSERT_GE(panel.height(), 32) << name;
        // The top-left pixel must be under half opacity, which is what a rounded corner leaves
        // there.
        EXPECT_LT(qAlpha(panel.pixel(0, 0)), 128) << name << ": rounded corner";
        // Away from the 8-pixel border, rows are flat across: stretching
        // the middle changes nothing.
        const int y = panel.height() / 2;
        // Checks the middle row from x 9 to width-10 against the pixel at x 9, comparing exact
        // ARGB values. ASSERT stops at the first difference so one bad panel does not flood the
        // output.
        for (int x = 9; x < panel.width() - 9; ++x) {
            ASSERT_EQ(panel.pixel(x, y), panel.pixel(9, y)) << name << " at x " << x;
        }
        EXPECT_EQ(Picture(DoubleDensityName(QString::fromLatin1(name))).size(), panel.size() * 2) << name;
    }
}

TEST_F(SkinContents, WindowButtonStripsShowFourDifferentStates) {
    for (const char* name : kStrips) {
        const QImage strip = Picture(QString::fromLatin1(name));
        std::vector<QImage> frames;
        for (int i = 0; i < 4; ++i) {
            // Frame i covers x from i*40 to i*40+39. Four frames of 40 pixels span the whole
            // 160-pixel strip.
            frames.push_back(strip.copy(i * 40, 0, 40, 32));
        }
        // Checks all six pairs of the four frames, so any two identical states are caught.
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                EXPECT_NE(frames[a], frames[b]) << name << ": frames " << a << " and " << b << " look the same";
            }
        }
    }
    // Hovering the close button turns its plate red.
    EXPECT_TRUE(Near(Picture(QStringLiteral("sysbtn_close.png")).pixel(40 + 6, 6), QColor(0xFF, 0x4D, 0x4F), 2));
}

TEST_F(SkinContents, TabIconsAreGreyAndTheirActiveTwinsAccent) {
    for (const char* tab : kTabs) {
        const QString base = QStringLiteral("icon/") + QLatin1String(tab);
        // StrokeColour picks the most opaque pixel of each icon. The plain icon is checked against
        // the grey value and the active twin against the accent value, each within 2 per channel.
        EXPECT_TRUE(Near(StrokeColour(Picture(base + QStringLiteral(".png"))), QColor(0x9A, 0xA0, 0xA6), 2)) << tab;
        EXPECT_TRUE(Near(StrokeColour(Picture(base + QStringLiteral("_active.png"))), QColor(0x00, 0xB4, 0xFF), 2)) << tab;
        // Only the plain icon's corner is checked for full transparency.
        EXPECT_EQ(qAlpha(Picture(base + QStringLiteral(".png")).pixel(0, 0)), 0) << tab << ": transparent background";
    }
}

TEST_F(SkinContents, PopupBackgroundsHaveRoundTransparentCorners) {
    for (const char* name : {"bk_prompt.png", "img_upgrade_bkg.png"}) {
        const QImage popup = Picture(QString::fromLatin1(name));
        // Both the top-left and bottom-right corners must be fully clear, while the centre must be
        // fully opaque.
        EXPECT_EQ(qAlpha(popup.pixel(0, 0)), 0) << name;
        EXPECT_EQ(qAlpha(popup.pixel(popup.width() - 1, popup.height() - 1)), 0) << name;
        EXPECT_EQ(qAlpha(popup.pixel(popup.width() / 2, popup.height() / 2)), 255) << name;
    }
}

TEST_F(SkinContents, WindowBackgroundIsOpaqueWithItsCaptionBand) {
    const QImage window = Picture(QStringLiteral("main_bkg.png"));
    // The window background must have no transparency, even in its corner.
    EXPECT_EQ(qAlpha(window.pixel(0, 0)), 255);
    // The band's lower edge is a hairline in the border colour.
    EXPECT_TRUE(Near(window.pixel(1000, 47), QColor(0x2A, 0x2F, 0x3A), 3));
    EXPECT_TRUE(Near(window.pixel(300, 600), QColor(0x0F, 0x11, 0x15), 6)) << "away from the glow: the window colour";
    // Compares blue at the same kind of point: the upper-right sample must be more than 6 above
    // the plain window colour sampled at (300, 600).
    EXPECT_GT(qBlue(window.pixel(1000, 120)), qBlue(window.pixel(300, 600)) + 6) << "the accent glow at the upper right";
}

TEST_F(SkinContents, LoadingAnimationLoopsThroughItsFrames) {
    // Each pair is a file name and the side of its square frame. The @2x file must be twice as
    // large.
    for (const auto& [name, size] : {std::pair{"loading.gif", 48}, {"loading@2x.gif", 96}}) {
        QMovie movie(QDir(Root()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(movie.isValid()) << name;
        // QMovie reports -1 as the loop count for an animation that repeats without end.
        EXPECT_GE(movie.frameCount(), 12) << name;
        EXPECT_EQ(movie.loopCount(), -1) << name << " loops forever";
        // Frame 0 is loaded explicitly, so currentImage() is the first frame and not whatever was
        // decoded last.
        ASSERT_TRUE(movie.jumpToFrame(0));
        const QImage first = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(first.size(), QSize(size, size)) << name;
        EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << name << ": transparent around the ring";
        // Steps half the frame count forward; with 12 frames that is 6 steps, landing on frame 6.
        // The compared image is therefore well into the turn, not a neighbour of the first frame.
        for (int i = 0; i < movie.frameCount() / 2; ++i) {
            ASSERT_TRUE(movie.jumpToNextFrame()) << name << " frame " << i + 1;
        }
        EXPECT_NE(movie.currentImage().convertToFormat(QImage::Format_ARGB32), first) << name << ": the arc turns";
        // A separate reader reads the first frame. nextImageDelay() then gives that frame's
        // display time in milliseconds, which must be at least 20.
        QImageReader reader(QDir(Root()).filePath(QString::fromLatin1(name)), "gif");
        ASSERT_FALSE(reader.read().isNull()) << name;
        EXPECT_GE(reader.nextImageDelay(), 20) << name << ": frames are shown for a visible time";
    }
}

TEST_F(SkinContents, ApplicationIconIsInTheSkinAndTheTheme) {
    // Only the existence of the .ico file is checked, not its contents.
    EXPECT_TRUE(QFile::exists(QDir(Root()).filePath(QStringLiteral("Vantrel.ico"))));
    const QString theme = QString::fromStdString((*temp_ / "icons").string());
    // The theme copy sits at the hicolor 48x48 apps path and must decode at exactly 48x48.
    EXPECT_EQ(QImage(theme + QStringLiteral("/hicolor/48x48/apps/io.vantrel.Vantrel.png")).size(), QSize(48, 48));
}

// The suffix is taken from the file name only. In "dir.d/name" the dot belongs to the folder, so
// @2x goes at the very end.
TEST(PictureFolder, DoubleDensityNamesGoBeforeTheSuffix) {
    EXPECT_EQ(DoubleDensityName(QStringLiteral("icon/tab_home.png")), QStringLiteral("icon/tab_home@2x.png"));
    EXPECT_EQ(DoubleDensityName(QStringLiteral("loading.gif")), QStringLiteral("loading@2x.gif"));
    EXPECT_EQ(DoubleDensityName(QStringLiteral("dir.d/name")), QStringLiteral("dir.d/name@2x"));
}

// A plain file named "taken" occupies the folder's path, so nothing can be created below it.
TEST(PictureFolder, AFolderThatCannotBeMadeIsReportedByName) {
    vantrel::test::TempDir temp;
    vantrel::test::WriteFileBytes(temp / "taken", "a file where the folder should go");
    PictureFolder folder(QString::fromStdString((temp / "taken").string()));
    // A failed PNG records two names, the 1x and the @2x. The raw-bytes write adds one more, which
    // gives the three failures checked below, in write order.
    EXPECT_FALSE(folder.WritePng(QStringLiteral("icon/x.png"), {4, 4}, [](QPainter&) {}));
    EXPECT_FALSE(folder.WriteBytes(QStringLiteral("x.gif"), QByteArray("GIF89a")));
    ASSERT_EQ(folder.Failures().size(), 3u);
    EXPECT_EQ(folder.Failures()[0], QStringLiteral("icon/x.png"));
    EXPECT_EQ(folder.Failures()[1], QStringLiteral("icon/x@2x.png"));
    EXPECT_TRUE(folder.Written().empty());
}

}  // namespace
}  // namespace skin
