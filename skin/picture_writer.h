#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace skin {

// Draws one picture in logical pixels; the painter arrives scaled to the
// output's pixel ratio, antialiased, on a transparent picture.
using Drawing = std::function<void(QPainter&)>;

// How finely a picture's colours are computed. Broad faint gradients on
// dark surfaces show steps in 8 bits; kSmooth draws them in 16 bits per
// channel and orders the rounding back to 8 bits in a fine dither, which
// hides the steps without the noise that would spoil compression.
enum class Precision { kStandard, kSmooth };

// The picture `size` logical pixels large, drawn `scale` times as dense.
QImage RenderPicture(QSize size, int scale, const Drawing& drawing, Precision precision = Precision::kStandard);

// A 16-bit picture rounded to 8 bits per channel (straight alpha) through a
// 4 x 4 ordered dither.
QImage DitherTo8Bits(const QImage& deep);

// "<base>@2x.<ext>" for "<base>.<ext>": the name the window looks for on
// screens scaled above 1.
QString DoubleDensityName(const QString& relative_name);

// A folder the pictures go into. Names are relative ("icon/tab_home.png");
// sub-folders are made as needed. Every write is recorded so the generator
// can list what it made and report each failure by name.
class PictureFolder {
public:
    explicit PictureFolder(QString root);

    // The picture at 1x under its name and at 2x under its "@2x" name.
    bool WritePng(const QString& relative_name, QSize size, const Drawing& drawing,
                  Precision precision = Precision::kStandard);
    // One image as it is (PNG by the name's suffix).
    bool WriteImage(const QString& relative_name, const QImage& image);
    bool WriteBytes(const QString& relative_name, const QByteArray& bytes);

    const QString& Root() const { return root_; }
    struct Entry {
        QString name;
        QSize size;  // pixels; empty for files that are not single pictures
    };
    const std::vector<Entry>& Written() const { return written_; }
    const std::vector<QString>& Failures() const { return failures_; }

private:
    QString PathOf(const QString& relative_name);
    void Record(const QString& relative_name, QSize size, bool ok);

    QString root_;
    std::vector<Entry> written_;
    std::vector<QString> failures_;
};

}  // namespace skin
