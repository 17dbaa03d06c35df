#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// A Windows icon file holding several sizes of one picture. Entries of
// 256 pixels are stored as PNG (as the format allows for large sizes); the
// smaller ones as 32-bit bitmaps with an AND mask, which every reader takes.
namespace skin {

// The .ico bytes of `images` in the given order. Each image must be square
// and 1 to 256 pixels wide; otherwise (or with no images) the result is empty.
QByteArray EncodeIco(const std::vector<QImage>& images);

}  // namespace skin
