// The shapes of each model, in the 500 x 440 picture. The label anchors in
// data/device/*.xml point into these: left button (200, 55), right button
// (300, 55), wheel (250, 95), DPI button (250, 165), forward (150, 185),
// back (150, 235) and the shell buttons beside the left button.
#include <QTransform>
#include <initializer_list>

#include "skin/mouse_art.h"

namespace skin {
namespace {

constexpr qreal kCentreX = 250;

// A smooth closed outline through `points` (Catmull-Rom, as cubic curves).
QPainterPath SmoothClosed(const std::vector<QPointF>& points) {
    QPainterPath path;
    const std::size_t n = points.size();
    path.moveTo(points[0]);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF& before = points[(i + n - 1) % n];
        const QPointF& from = points[i];
        const QPointF& to = points[(i + 1) % n];
        const QPointF& after = points[(i + 2) % n];
        path.cubicTo(from + (to - before) / 6.0, to - (after - from) / 6.0, to);
    }
    path.closeSubpath();
    return path;
}

// The left half from the front centre down to the back centre, mirrored
// into a whole symmetric outline.
std::vector<QPointF> Symmetric(std::initializer_list<QPointF> left_half) {
    std::vector<QPointF> points(left_half);
    for (auto it = left_half.end() - 2; it != left_half.begin(); --it) {
        points.emplace_back(2 * kCentreX - it->x(), it->y());
    }
    return points;
}

// A rounded pill `size` large centred on `centre`, turned by `degrees`.
QPainterPath Pill(QPointF centre, QSizeF size, qreal degrees) {
    QPainterPath pill;
    const qreal radius = qMin(size.width(), size.height()) / 2;
    pill.addRoundedRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), radius, radius);
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    return turn.map(pill);
}

// Where the main buttons end: the channel between them (wheel and DPI
// button) and the seam across the shell behind them.
struct ButtonSplit {
    qreal channel_half = 17;   // half the channel's width
    qreal channel_top = 60;    // the buttons meet in a seam in front of this
    qreal channel_bottom = 196;
    qreal rear_at_side = 196;  // where the rear seam meets the shell's edge
    qreal seam_half = 1.5;     // half the gap between the buttons in front
};

QPainterPath LeftButtonRegion(const ButtonSplit& split) {
    const qreal inner = kCentreX - split.channel_half;
    QPainterPath region;
    region.moveTo(0, 0);
    region.lineTo(kCentreX - split.seam_half, 0);
    region.lineTo(kCentreX - split.seam_half, split.channel_top - 12);
    region.cubicTo(kCentreX - split.seam_half, split.channel_top - 4, inner, split.channel_top - 6, inner,
                   split.channel_top + 4);
    region.lineTo(inner, split.channel_bottom - 8);
    region.cubicTo(inner, split.channel_bottom + 2, inner - 40, split.channel_bottom + 4, 120, split.rear_at_side);
    region.lineTo(0, split.rear_at_side);
    region.closeSubpath();
    return region;
}

QPainterPath Mirrored(const QPainterPath& path) {
    QTransform mirror;
    mirror.translate(2 * kCentreX, 0);
    mirror.scale(-1, 1);
    return mirror.map(path);
}

QPainterPath RectPath(const QRectF& rect, qreal radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void SetButtons(MouseArt& art, const ButtonSplit& split) {
    const QPainterPath left = LeftButtonRegion(split);
    art.left_button = art.body.intersected(left);
    art.right_button = art.body.intersected(Mirrored(left));
    art.channel = QRectF(kCentreX - split.channel_half, split.channel_top - 4, 2 * split.channel_half,
                         split.channel_bottom - split.channel_top);
}

// The presses every model has, by the key_value its descriptor uses.
void ListPressable(MouseArt& art) {
    art.pressable = {{0, art.left_button}, {1, art.right_button}, {2, RectPath(art.wheel, 6)}};
    if (art.side_buttons.size() >= 2) {
        art.pressable.push_back({3, art.side_buttons[1]});
        art.pressable.push_back({4, art.side_buttons[0]});
    }
    if (!art.dpi_button.isEmpty()) {
        art.pressable.push_back({5, RectPath(art.dpi_button, 6)});
    }
    for (std::size_t i = 0; i < art.shell_buttons.size(); ++i) {
        art.pressable.push_back({6 + static_cast<int>(i), art.shell_buttons[i]});
    }
}

void SetWheelAndDpi(MouseArt& art) {
    art.wheel_well = QRectF(233, 62, 34, 68);
    art.wheel = QRectF(239, 66, 22, 60);
    art.dpi_button = QRectF(240, 150, 20, 32);
}

// Shell tones: the flagship and the light one in dark graphite, the
// ergonomic one in a pale storm grey.
constexpr QRgb kGraphite[] = {0x303642, 0x12151A, 0x343A46, 0x1A1E25};
constexpr QRgb kStormGrey[] = {0x9AA3B0, 0x4C535E, 0xA7B0BC, 0x565E6A};

ShellTone ToneOf(const QRgb (&colours)[4]) {
    return {QColor(colours[0]), QColor(colours[1]), QColor(colours[2]), QColor(colours[3])};
}

// The flagship: a long symmetric shell with a waist for the grip and a
// flared back, a DPI+ button beside the left button.
MouseArt ProWireless() {
    MouseArt art;
    art.file_name = QStringLiteral("v7pw.png");
    art.tone = ToneOf(kGraphite);
    art.body = SmoothClosed(Symmetric({{250, 22}, {206, 24}, {176, 38}, {160, 70}, {151, 120}, {145, 175},
                                       {141, 225}, {139, 270}, {138, 312}, {143, 356}, {162, 392}, {200, 409},
                                       {250, 414}}));
    SetButtons(art, ButtonSplit{});
    SetWheelAndDpi(art);
    art.side_buttons = {Pill({146, 182}, {15, 44}, 3), Pill({144, 236}, {15, 46}, 1)};
    art.shell_buttons = {Pill({170, 120}, {13, 30}, 6)};
    art.lit = true;
    art.emblem_centre = QPointF(250, 318);
    art.light_from_y = 262;
    ListPressable(art);
    return art;
}

// The ergonomic right-hand shell: the left side curves in for the thumb and
// flares into a thumb rest, the right side is long and straight for the
// fingers; DPI+ and DPI- sit beside the left button.
MouseArt Ergo() {
    MouseArt art;
    art.file_name = QStringLiteral("v5ergo.png");
    art.tone = ToneOf(kStormGrey);
    art.body = SmoothClosed({{238, 20},  {296, 28},  {334, 54},  {350, 104}, {356, 176}, {360, 250},
                             {357, 316}, {342, 370}, {302, 404}, {244, 415}, {188, 408}, {146, 388},
                             {124, 352}, {124, 314}, {136, 270}, {142, 222}, {144, 174}, {150, 118},
                             {162, 68},  {192, 32}});
    ButtonSplit split;
    split.rear_at_side = 200;
    SetButtons(art, split);
    SetWheelAndDpi(art);
    art.side_buttons = {Pill({148, 184}, {15, 44}, 2), Pill({146, 236}, {15, 46}, -6)};
    art.shell_buttons = {Pill({172, 105}, {13, 26}, 8), Pill({172, 140}, {13, 26}, 5)};
    art.lit = true;
    art.emblem_centre = QPointF(246, 322);
    art.light_from_y = 270;
    ListPressable(art);
    return art;
}

// The light one: a shorter, rounder shell with a honeycomb palm, six
// buttons and no lighting.
MouseArt Lite() {
    MouseArt art;
    art.file_name = QStringLiteral("v3lite.png");
    art.tone = ToneOf(kGraphite);
    art.body = SmoothClosed(Symmetric({{250, 26}, {208, 28}, {178, 42}, {161, 74}, {151, 122}, {145, 172},
                                       {141, 222}, {140, 268}, {143, 316}, {154, 360}, {182, 396}, {250, 410}}));
    ButtonSplit split;
    split.rear_at_side = 194;
    SetButtons(art, split);
    SetWheelAndDpi(art);
    art.side_buttons = {Pill({147, 184}, {14, 42}, 3), Pill({146, 235}, {14, 44}, 0)};
    art.perforated = true;
    art.emblem_centre = QPointF(250, 372);
    ListPressable(art);
    return art;
}

}  // namespace

QSize MousePictureSize() { return {500, 440}; }

const std::vector<MouseArt>& MouseModels() {
    static const std::vector<MouseArt> models{ProWireless(), Ergo(), Lite()};
    return models;
}

const MouseArt* FindMouseArt(const QString& file_name) {
    for (const MouseArt& art : MouseModels()) {
        if (art.file_name == file_name) {
            return &art;
        }
    }
    return nullptr;
}

}  // namespace skin
