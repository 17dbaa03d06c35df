// The main window on a Wayland compositor (a headless weston started by
// this test program): it paints, it moves and resizes only by asking the
// compositor, and its tips appear inside it, or as a desktop notification
// while it is hidden, since a Wayland client cannot place a window on the
// screen.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "desktop/notification_server.h"
#include "desktop/private_session_bus.h"
#include "mainwindow/main_window_fixture.h"
#include "ui/dialogs/dpi_msg_dlg.h"
#include "ui/main/main_layout.h"
#include "ui/dialogs/save_wait_dlg.h"

namespace vantrel::test {
namespace {

using namespace std::chrono_literals;

// What weston shows on its screen, read with weston-screenshooter (it
// writes wayland-screenshot-<time>.png into its working folder).
QImage Screenshot(const std::filesystem::path& folder) {
    // Emptied first, so the only PNG found below is the one this run writes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    QProcess shooter;
    shooter.setWorkingDirectory(QString::fromStdString(folder.string()));
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    // Waits up to 20 seconds; a timeout or a nonzero exit gives a null image, in which PixelsOf
    // counts zero pixels.
    if (!shooter.waitForFinished(20000) || shooter.exitCode() != 0) return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Returns the first PNG the listing yields; after a successful run the folder holds only
        // one.
        if (entry.path().extension() == ".png") return QImage(QString::fromStdString(entry.path().string()));
    }
    return {};
}

// The colour most of the image is painted in, and how many pixels have it.
std::pair<QRgb, int> CommonestColour(const QImage& image) {
    std::map<QRgb, int> counts;
    // Converted so that every pixel compares as one RGB32 value, whatever the source format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) ++counts[rgb.pixel(x, y)];
    }
    std::pair<QRgb, int> commonest{0, 0};
    for (const auto& [colour, count] : counts) {
        // Strictly greater, so on a tie the colour met first in the ordered map, the lower QRgb
        // value, wins; an empty image gives {0, 0}.
        if (count > commonest.second) commonest = {colour, count};
    }
    return commonest;
}

int PixelsOf(const QImage& image, QRgb colour) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        // Only exact matches count, so any shading of a pixel on screen stops it from counting.
        for (int x = 0; x < rgb.width(); ++x) count += rgb.pixel(x, y) == colour;
    }
    return count;
}

class WindowOnWayland : public ::testing::Test {
protected:
    void SetUp() override {
        // Any other platform means main fell back to offscreen, so every case skips instead of
        // failing.
        if (QGuiApplication::platformName() != QLatin1String("wayland")) {
            GTEST_SKIP() << "no Wayland session: weston or Qt's wayland platform (qt6-wayland) is not installed";
        }
        f = std::make_unique<MainWindowFixture>();
        ASSERT_TRUE(f->Open()) << "the window was never exposed by the compositor";
        ASSERT_TRUE(f->WaitForDevicePages());
    }

    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failure here.
    void Ctl(const QStringList& command) {
        ASSERT_EQ(f->Ctl(command), 0) << "vantrel-emu ctl " << command.join(QLatin1Char(' ')).toStdString();
    }

    // Polls for up to ten seconds for a visible window with this title. It returns the last
    // visible one found in the final pass, or null if none showed in time.
    DUI::MWindow* ShownTip(const char* title) {
        DUI::MWindow* shown = nullptr;
        WaitUntil([&] {
            for (DUI::MWindow* tip : DUI::MWindow::FindWindows(QString::fromLatin1(title))) {
                if (tip->isVisible()) shown = tip;
            }
            return shown != nullptr;
        }, 10s);
        return shown;
    }

    std::unique_ptr<MainWindowFixture> f;
};

TEST_F(WindowOnWayland, TheCompositorShowsThePaintedWindow) {
    // The window's own rendering gives the reference colour and its pixel count, which weston's
    // screen must then match.
    const std::pair<QRgb, int> window_colour = CommonestColour(f->window->grab().toImage());
    ASSERT_GT(window_colour.second, 1000) << "the window painted nothing";
    int on_screen = 0;
    WaitUntil([&] {
        on_screen = PixelsOf(Screenshot(f->dir / "shots"), window_colour.first);
        // Integer arithmetic: a window with 20000 pixels of that colour needs 20000 * 9 / 10 =
        // 18000 of them on screen.
        return on_screen >= window_colour.second * 9 / 10;
    }, 20s);
    EXPECT_GE(on_screen, window_colour.second * 9 / 10)
        << "weston's screen shows " << on_screen << " of the window's " << window_colour.second << " pixels of #"
        << std::hex << window_colour.first;
}

TEST_F(WindowOnWayland, PressingTheCaptionAsksTheCompositorToMoveTheWindow) {
    QSignalSpy moves(f->window.get(), &DUI::MDialog::systemMoveRequested);
    const QPoint before = f->window->pos();
    // A press at y 20, inside the caption, then a drag of 100 by 120 pixels, which must yield
    // exactly one move request and no change of position.
    QTest::mousePress(f->window.get(), Qt::LeftButton, {}, QPoint(600, 20));
    QTest::mouseMove(f->window.get(), QPoint(700, 140));
    QTest::mouseRelease(f->window.get(), Qt::LeftButton, {}, QPoint(700, 140));
    EXPECT_EQ(moves.count(), 1) << "the press in the caption should ask the compositor (startSystemMove)";
    EXPECT_EQ(f->window->pos(), before) << "a Wayland window must not try to place itself";
}

TEST_F(WindowOnWayland, PressingTheLowerRightCornerAsksTheCompositorToResize) {
    QSignalSpy resizes(f->window.get(), &DUI::MDialog::systemResizeRequested);
    // Two pixels in from both the right and the bottom edge, inside the window's lower right
    // corner.
    const QPoint corner(f->window->width() - 2, f->window->height() - 2);
    QTest::mousePress(f->window.get(), Qt::LeftButton, {}, corner);
    QTest::mouseRelease(f->window.get(), Qt::LeftButton, {}, corner);
    ASSERT_EQ(resizes.count(), 1);
    // The request carries both the right and the bottom edge, a diagonal resize.
    EXPECT_EQ(resizes.first().at(0).value<Qt::Edges>(), Qt::RightEdge | Qt::BottomEdge);
}

TEST_F(WindowOnWayland, TheDpiTipAppearsInTheWindowsLowerRightCorner) {
    Ctl({QStringLiteral("dpi-button")});
    DUI::MWindow* tip = ShownTip("DPIMsgDlg");
    ASSERT_NE(tip, nullptr) << "the DPI tip never showed";
    // Shown as a child widget of the main window, not as a top-level window.
    EXPECT_FALSE(tip->isWindow()) << "a Wayland client cannot put a window at a point of the screen";
    EXPECT_EQ(tip->parentWidget(), f->window.get());
    // Its bottom-right corner sits kEdgeGap in from the window's bottom-right on both axes.
    EXPECT_EQ(tip->geometry().bottomRight(), f->window->rect().bottomRight() - QPoint(DPIMsgDlg::kEdgeGap,
                                                                                        DPIMsgDlg::kEdgeGap));
}

TEST_F(WindowOnWayland, TheSavedHintAppearsInTheWindowsCaptionBand) {
    f->window->ShowSavedHint();
    DUI::MWindow* hint = ShownTip("SaveWaitDlg");
    ASSERT_NE(hint, nullptr) << "the saved hint never showed";
    EXPECT_FALSE(hint->isWindow());
    // Centred horizontally on the window and vertically on the caption band, within two pixels
    // either way.
    EXPECT_LE(std::abs(hint->geometry().center().x() - f->window->rect().center().x()), 2);
    EXPECT_LE(std::abs(hint->geometry().center().y() - layout::kCaptionHeight / 2), 2);
}

TEST_F(WindowOnWayland, TheDpiOfAHiddenWindowBecomesADesktopNotification) {
    TempDir bus_dir;
    // A private session bus with a notification server on its own thread gives the notice a
    // receiver the test can read.
    PrivateSessionBus bus(bus_dir.path());
    ASSERT_TRUE(bus.Running());
    const QString address = bus.Address();
    ServiceThread<NotificationServer> server([address] { return std::make_unique<NotificationServer>(address); });
    ASSERT_TRUE(server.Object().Registered());
    const QDBusConnection client = bus.Connect(QStringLiteral("window"));
    // The window's notices go over a connection to the private bus rather than over the user's
    // session bus.
    f->window->Notices().UseBus([client] { return client; });
    // Hidden before the DPI event, so the tip has to go out as a notification instead.
    f->window->hide();

    Ctl({QStringLiteral("dpi-button")});
    ASSERT_TRUE(WaitUntil([&] { return !server.Object().Received().empty(); }, 10s)) << "no notice for the DPI";
    EXPECT_TRUE(server.Object().Received()[0].summary.startsWith(QStringLiteral("DPI: ")));
    // Any DPI tip that was made must stay invisible while the window is hidden.
    for (DUI::MWindow* tip : DUI::MWindow::FindWindows(QStringLiteral("DPIMsgDlg"))) {
        EXPECT_FALSE(tip->isVisible()) << "nothing to see inside a hidden window";
    }
}

}  // namespace
}  // namespace vantrel::test

#include "desktop/moc_notification_server.cpp"
