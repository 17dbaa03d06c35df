#include "skin/ico_writer.h"

#include <QBuffer>
#include <algorithm>

namespace skin {
namespace {

constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kBitmapHeaderBytes = 40;  // BITMAPINFOHEADER
constexpr int kLargestSize = 256;
constexpr int kPngFromSize = 256;       // entries this large are stored as PNG

void PutU8(QByteArray& out, int value) { out.append(static_cast<char>(value & 0xFF)); }
void PutU16(QByteArray& out, int value) {
    PutU8(out, value);
    PutU8(out, value >> 8);
}
void PutU32(QByteArray& out, quint32 value) {
    PutU16(out, static_cast<int>(value & 0xFFFF));
    PutU16(out, static_cast<int>(value >> 16));
}

QByteArray PngEntry(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Colour rows bottom-up in BGRA order, then the AND mask (1 bit per pixel,
// rows padded to 32 bits, set where the pixel is fully transparent). The
// header's height counts both halves, hence twice the picture's.
QByteArray BitmapEntry(const QImage& image) {
    const int size = image.width();
    const int mask_row_bytes = ((size + 31) / 32) * 4;
    QByteArray out;
    PutU32(out, kBitmapHeaderBytes);
    PutU32(out, static_cast<quint32>(size));
    PutU32(out, static_cast<quint32>(size * 2));
    PutU16(out, 1);   // planes
    PutU16(out, 32);  // bits per pixel
    PutU32(out, 0);   // no compression
    PutU32(out, static_cast<quint32>(size * size * 4 + mask_row_bytes * size));
    for (int i = 0; i < 4; ++i) {
        PutU32(out, 0);  // resolution x and y, colours used, colours important
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            PutU8(out, qBlue(row[x]));
            PutU8(out, qGreen(row[x]));
            PutU8(out, qRed(row[x]));
            PutU8(out, qAlpha(row[x]));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(mask_row_bytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(row[x]) == 0) {
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(mask);
    }
    return out;
}

bool Usable(const QImage& image) {
    return !image.isNull() && image.width() == image.height() && image.width() <= kLargestSize;
}

}  // namespace

QByteArray EncodeIco(const std::vector<QImage>& images) {
    if (images.empty() || images.size() > 0xFFFF || !std::all_of(images.begin(), images.end(), Usable)) {
        return {};
    }
    std::vector<QByteArray> payloads;
    for (const QImage& image : images) {
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        payloads.push_back(straight.width() >= kPngFromSize ? PngEntry(straight) : BitmapEntry(straight));
        if (payloads.back().isEmpty()) {
            return {};
        }
    }
    QByteArray out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // type: icon
    PutU16(out, static_cast<int>(images.size()));
    quint32 offset = kDirectoryBytes + kEntryBytes * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        PutU8(out, size == kLargestSize ? 0 : size);  // 0 stands for 256
        PutU8(out, size == kLargestSize ? 0 : size);
        PutU8(out, 0);   // no colour table
        PutU8(out, 0);   // reserved
        PutU16(out, 1);  // planes
        PutU16(out, 32); // bits per pixel
        PutU32(out, static_cast<quint32>(payloads[i].size()));
        PutU32(out, offset);
        offset += static_cast<quint32>(payloads[i].size());
    }
    for (const QByteArray& payload : payloads) {
        out.append(payload);
    }
    return out;
}

}  // namespace skin
