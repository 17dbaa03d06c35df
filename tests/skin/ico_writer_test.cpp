// The icon file writer and the application icons, read back with Qt's ICO
// reader.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <vector>

#include <gtest/gtest.h>

#include "skin/app_icon.h"
#include "skin/ico_writer.h"
#include "skin/picture_writer.h"
#include "support/test_support.h"

namespace skin {
namespace {

// A picture that tells its size apart and has a fully transparent corner.
QImage Pattern(int size) {
    // The top-left quarter is fully transparent; red is size % 256, so pictures of different sizes
    // differ in colour (256 gives 0), and green and blue rise across and down the picture.
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool clear = x < size / 2 && y < size / 2;
            image.setPixel(x, y, clear ? 0u : qRgba(size % 256, (x * 255) / size, (y * 255) / size, 255));
        }
    }
    return image;
}

// Both are converted to ARGB32 first; fully transparent pixels count as equal whatever colour lies
// under them. b must be at least as large as a.
int PixelsThatDiffer(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int differ = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            const bool same = qAlpha(p) == 0 ? qAlpha(q) == 0 : p == q;
            differ += same ? 0 : 1;
        }
    }
    return differ;
}

// Reads the two bytes at at as an unsigned little-endian number, the byte order of the ICO header
// fields.
int LittleEndian16(const QByteArray& bytes, int at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(IcoWriter, EverySizeReadsBackPixelForPixel) {
    const std::vector<int> sizes{16, 32, 48, 64, 128, 256};
    std::vector<QImage> images;
    for (int size : sizes) {
        images.push_back(Pattern(size));
    }
    QByteArray bytes = EncodeIco(images);
    ASSERT_FALSE(bytes.isEmpty());
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    // One directory entry per picture, in the order given.
    ASSERT_EQ(reader.imageCount(), static_cast<int>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(static_cast<int>(i)));
        const QImage read = reader.read();
        ASSERT_EQ(read.size(), QSize(sizes[i], sizes[i])) << "entry " << i << ": " << reader.errorString().toStdString();
        EXPECT_EQ(PixelsThatDiffer(read, images[i]), 0) << "entry of " << sizes[i] << " pixels";
    }
}

TEST(IcoWriter, DirectoryNamesEachSizeWith256WrittenAsZero) {
    const QByteArray bytes = EncodeIco({Pattern(16), Pattern(256)});
    // A 6-byte header and two 16-byte directory entries.
    ASSERT_GE(bytes.size(), 6 + 2 * 16);
    EXPECT_EQ(LittleEndian16(bytes, 0), 0);
    EXPECT_EQ(LittleEndian16(bytes, 2), 1) << "type 1: icon";
    EXPECT_EQ(LittleEndian16(bytes, 4), 2);
    // The first byte of an entry is its width; 256 does not fit a byte and is written as 0.
    EXPECT_EQ(static_cast<unsigned char>(bytes[6]), 16);
    EXPECT_EQ(static_cast<unsigned char>(bytes[6 + 16]), 0);
    // Bytes 6 and 7 of the entry hold the bit count, 32 for pixels with alpha.
    EXPECT_EQ(LittleEndian16(bytes, 6 + 6), 32) << "bits per pixel";
    // The second entry's data offset, stored from byte 12 of that entry.
    const int second_offset = LittleEndian16(bytes, 6 + 16 + 12);
    EXPECT_EQ(bytes.mid(second_offset, 4), QByteArray("\x89PNG")) << "the 256-pixel entry is stored as PNG";
}

TEST(IcoWriter, PicturesAnIconCannotHoldAreRefused) {
    // An empty list, a non-square picture, one over 256 pixels and a null picture each leave the
    // whole result empty, even beside a valid picture.
    EXPECT_TRUE(EncodeIco({}).isEmpty());
    EXPECT_TRUE(EncodeIco({QImage(16, 8, QImage::Format_ARGB32)}).isEmpty()) << "not square";
    EXPECT_TRUE(EncodeIco({Pattern(16), Pattern(512)}).isEmpty()) << "larger than 256";
    EXPECT_TRUE(EncodeIco({QImage()}).isEmpty()) << "null picture";
}

TEST(AppIcon, EveryThemeSizeAndTheIconFileAreWritten) {
    vantrel::test::TempDir temp;
    PictureFolder skin_folder(QString::fromStdString((temp / "skin").string()));
    PictureFolder theme(QString::fromStdString((temp / "icons").string()));
    // The theme folder is passed by pointer; both folders are written under the temporary
    // directory.
    ASSERT_TRUE(WriteAppIcons(skin_folder, &theme));
    for (int size : AppIconSizes()) {
        const QString path = QString::fromStdString((temp / "icons").string()) +
                             QStringLiteral("/hicolor/%1x%1/apps/io.vantrel.Vantrel.png").arg(size);
        const QImage icon(path);
        EXPECT_EQ(icon.size(), QSize(size, size)) << path.toStdString();
        // Corner alpha 0 and middle alpha 255 show a rounded, opaque tile at every size.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded tile: the corner is transparent at " << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << "the tile is opaque in the middle at " << size;
    }
    QImageReader reader(QString::fromStdString((temp / "skin" / "Vantrel.ico").string()), "ico");
    // The .ico in the skin folder holds one entry per theme size.
    EXPECT_EQ(reader.imageCount(), static_cast<int>(AppIconSizes().size()));
}

}  // namespace
}  // namespace skin
