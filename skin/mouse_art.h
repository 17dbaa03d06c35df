#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

// The model pictures: clean top-down illustrations, one per catalogue
// model, all of the same size so the window can place them alike. Each
// descriptor's label anchors (`rect` of its keys) point at the buttons
// drawn here, so the button shapes are kept per key_value for checking.
namespace skin {

class PictureFolder;

// Every model picture is this large (logical pixels, transparent around).
QSize MousePictureSize();

// A button the user can press, by the key_value its descriptor gives it.
struct PressableButton {
    int key_value;
    QPainterPath shape;
};

// The colours of a model's shell, lit from the upper left: each model has
// its own, so that no two pictures look like one mouse retouched.
struct ShellTone {
    QColor shell_light;
    QColor shell_dark;
    QColor button_light;
    QColor button_dark;
};

// Shapes of one model in picture coordinates; the drawing derives its
// shading from these.
struct MouseArt {
    QString file_name;                       // below the skin's "device" folder
    ShellTone tone;
    QPainterPath body;                       // the whole shell from above
    QPainterPath left_button;
    QPainterPath right_button;
    QRectF channel;                          // the sunken strip between the buttons
    QRectF wheel_well;                       // the slot the wheel turns in
    QRectF wheel;
    QRectF dpi_button;                       // behind the wheel; empty: none
    std::vector<QPainterPath> side_buttons;  // on the thumb side, front to back
    std::vector<QPainterPath> shell_buttons; // small buttons set into the shell
    bool lit = false;                        // lighting: light strip, lit wheel, stage LEDs
    bool perforated = false;                 // lightweight shell with a honeycomb palm
    QPointF emblem_centre;                   // where the emblem sits on the palm
    qreal light_from_y = 0;                  // the light strip runs round the back from here
    std::vector<PressableButton> pressable;  // every button by key_value
};

// The models there are pictures of, in catalogue order.
const std::vector<MouseArt>& MouseModels();
// The model drawn as `file_name` ("v7pw.png"), or null.
const MouseArt* FindMouseArt(const QString& file_name);

// The picture of `art` (painter in picture coordinates).
void DrawMouse(QPainter& painter, const MouseArt& art);

// "device/<file name>" for every model.
void WriteMousePictures(PictureFolder& folder);

}  // namespace skin
