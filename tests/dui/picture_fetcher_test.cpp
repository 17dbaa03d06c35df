// Pictures decoded ahead on a thread of their own, and the skin's pictures
// taken from there.

#include <gtest/gtest.h>

#include <QImage>

#include "dui/dui_test_support.h"
#include "ui/dui/picture_fetcher.h"

namespace vantrel::test {
namespace {

// A picture of `size` with a colour per row, written below `folder`.
QString WriteStriped(const std::filesystem::path& folder, const std::string& name, const QSize& size) {
    // Subfolders in the name, such as "device/model.png", are created first, so the picture can be
    // saved below them.
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Red follows x mod 256 and green follows y mod 256, so most pixels differ from their
        // neighbours. The alpha of 200 means the premultiplied form differs from the stored one.
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgba(x % 256, y % 256, 40, 200));
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
    return QString::fromStdString(path.string());
}

// Pictures with alpha are kept premultiplied, as a pixmap keeps them.
QImage Premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

TEST(PictureFetcher, EachPictureIsDecodedAsTheFileReadsAndHandedOutOnce) {
    TempDir dir;
    const QString big = WriteStriped(dir.path(), "big.png", QSize(900, 500));
    const QString small = WriteStriped(dir.path(), "small.png", QSize(30, 20));
    // "big" is named first and holds 900 x 500 pixels. Asking for "small" first checks that a Take
    // out of order still gets its own picture.
    DUI::PictureFetcher fetcher({{"big", big}, {"small", small}});

    const std::optional<QImage> second = fetcher.Take("small");  // waits past the first
    ASSERT_TRUE(second.has_value());
    // Both sides are premultiplied, so a change of pixel format alone does not count as a
    // difference.
    EXPECT_EQ(Premultiplied(*second), Premultiplied(QImage(small)));
    const std::optional<QImage> first = fetcher.Take("big");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Premultiplied(*first), Premultiplied(QImage(big)));
    // The second Take of "big" finds nothing, because the first Take already handed it out.
    EXPECT_FALSE(fetcher.Take("big").has_value()) << "a picture is handed out once";
}

TEST(PictureFetcher, PicturesNeverAskedForOrUnreadableAreLeftToTheCaller) {
    TempDir dir;
    // The file exists but holds text, so decoding it fails.
    test::WriteFileBytes(dir / "broken.png", "not a picture");
    DUI::PictureFetcher fetcher({{"missing", QString::fromStdString((dir / "none.png").string())},
                                 {"broken", QString::fromStdString((dir / "broken.png").string())}});
    EXPECT_FALSE(fetcher.Take("missing").has_value());
    EXPECT_FALSE(fetcher.Take("broken").has_value());
    // A name that was never given to the constructor also yields no picture.
    EXPECT_FALSE(fetcher.Take("never asked").has_value());
}

TEST(PictureFetcher, TheSkinHandsOutAPrefetchedPictureAsItWouldHaveReadIt) {
    ScopedSkin skin;
    WriteStriped(skin.path(), "device/model.png", QSize(500, 440));
    // The direct read is the reference. ClearImages runs before Prefetch, so the next Image call
    // is not answered from this first read.
    const QImage direct = DUI::Manager::Instance().Image("device/model.png").toImage();
    DUI::Manager::Instance().ClearImages();

    DUI::Manager::Instance().Prefetch({QStringLiteral("device/model.png")});
    const QPixmap fetched = DUI::Manager::Instance().Image("device/model.png");
    ASSERT_FALSE(fetched.isNull());
    EXPECT_EQ(Premultiplied(fetched.toImage()), Premultiplied(direct));
    // The prefetched pixmap must also carry the same device pixel ratio as a direct read.
    EXPECT_EQ(fetched.devicePixelRatio(), DUI::Manager::Instance().Image("device/model.png").devicePixelRatio());
}

}  // namespace
}  // namespace vantrel::test
