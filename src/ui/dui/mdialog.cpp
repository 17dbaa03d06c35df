/*
 * Implements the dialog base. Controls register into an id map and a creation-order list, and
 * CreateControl builds them by type name. Their notifications reach OnMessage through Notify
 * unless the dialog is being destroyed. OnInitDialog runs InitUI and then UISize, and once the
 * dialog is initialised each resize calls UISize again. The background is loaded by name at the
 * first paint and drawn as a nine-patch, or the window colour is filled instead. A layered
 * top-level window gets a rounded clip and border. A mouse press first tries edge resizing and
 * then caption dragging, through the window system or by moving the window itself.
 */
#include "ui/dui/mdialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>

#include "ui/dui/control_factory.h"
#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {
// The corner radius shared by the clip and the border line of a layered window.
constexpr qreal kLayeredRadius = 8.0;

Qt::CursorShape ResizeCursor(Qt::Edges edges) {
    // Opposite corners share a diagonal: Left|Top and Right|Bottom both give the falling diagonal
    // cursor.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) return Qt::SizeFDiagCursor;
    if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) return Qt::SizeBDiagCursor;
    // A lone left or right edge gives the horizontal cursor; a lone top or bottom edge falls
    // through to vertical.
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) return Qt::SizeHorCursor;
    return Qt::SizeVerCursor;
}
}  // namespace

MDialog::MDialog() {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFont(Manager::Instance().Font(13));
}

MDialog::~MDialog() {
    // Controls tell this dialog when they go; they must go while it still is one.
    closing_ = true;
    // Each control's destructor calls Unregister, which erases it from registry_, so deleting the
    // back element shrinks the vector until the loop ends.
    while (!registry_.empty()) {
        delete registry_.back();
    }
}

MControl* MDialog::CreateControl(const QString& type, int id, const QRect& rect, const QString& image_or_text,
                                 bool flag1, bool flag2, QWidget* parent) {
    // MakeControl gives null for an unknown type, and then nothing is placed or shown.
    MControl* control = MakeControl(type, *this, id, parent, image_or_text, flag1, flag2);
    if (control == nullptr) {
        return nullptr;
    }
    control->SetRect(rect);
    control->show();
    return control;
}

CArea* MDialog::CreateArea(int id, const QRect& rect, QWidget* parent, bool rounded) {
    auto* area = new CArea(*this, id, parent, rounded);
    area->SetRect(rect);
    area->show();
    return area;
}

MControl* MDialog::GetControl(int id) const {
    const auto found = controls_.find(id);
    return found != controls_.end() ? found->second : nullptr;
}

// The picture is taken when the window is first painted: until then the
// window is built, and the picture decoded elsewhere meanwhile.
void MDialog::LoadBKImage(const QString& image_name, int border) {
    // Clearing the pixmap makes the next paintEvent load the picture by its stored name.
    background_ = QPixmap();
    background_name_ = image_name;
    // A negative border counts as 0.
    background_border_ = std::max(0, border);
    update();
}

void MDialog::SetLayeredWindow(bool layered) {
    layered_ = layered;
    if (isWindow()) {
        // Translucency is set only on a top-level window; for an embedded dialog the flag only
        // changes painting.
        setAttribute(Qt::WA_TranslucentBackground, layered);
    }
    update();
}

void MDialog::EnableWndDrag(bool enable, int caption_height) {
    drag_enabled_ = enable;
    drag_height_ = std::max(0, caption_height);
}

void MDialog::EnableEdgeResize(int grip) {
    edge_grip_ = std::max(0, grip);
    // The cursor shows the grip before the press.
    setMouseTracking(edge_grip_ > 0);
}

Qt::Edges MDialog::EdgesAt(const QPoint& point) const {
    Qt::Edges edges;
    // With the grip off, an embedded dialog, or a maximised or full-screen window, no edge is
    // found and the press can go on to dragging.
    if (edge_grip_ <= 0 || !isWindow() || isMaximized() || isFullScreen()) return edges;
    // A corner sets two edges: with a grip of 6 on a 400x300 window, the point (2,298) gives
    // Left|Bottom.
    if (point.x() < edge_grip_) edges |= Qt::LeftEdge;
    if (point.x() >= width() - edge_grip_) edges |= Qt::RightEdge;
    if (point.y() < edge_grip_) edges |= Qt::TopEdge;
    if (point.y() >= height() - edge_grip_) edges |= Qt::BottomEdge;
    return edges;
}

bool MDialog::StartSystemResize(QMouseEvent* event) {
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    // Only a left press inside the grip is consumed; a false return lets mousePressEvent try the
    // caption drag instead.
    if (event->button() != Qt::LeftButton || !edges) return false;
    event->accept();
    QWindow* handle = windowHandle();
    // The signal is emitted even when the window system refuses (accepted false), and no resizing
    // of its own follows.
    emit systemResizeRequested(edges, handle != nullptr && handle->startSystemResize(edges));
    return true;
}

void MDialog::Notify(MControl& control, int code, WParam wparam, LParam lparam) {
    if (closing_) {
        return;
    }
    OnMessage(control.GetId(), code, wparam, lparam);
}

bool MDialog::OnInitDialog() {
    InitUI();
    // Passing the rectangle here lays the controls out before any resize event arrives.
    UISize(rect());
    return true;
}

void MDialog::OnMinimize() { showMinimized(); }

void MDialog::OnMaximize() {
    if (isMaximized()) {
        showNormal();
    } else {
        showMaximized();
    }
}

void MDialog::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect());
    // Only a top-level window is clipped round; an embedded dialog stays rectangular.
    if (layered_ && isWindow()) {
        QPainterPath clip;
        clip.addRoundedRect(area, kLayeredRadius, kLayeredRadius);
        painter.setClipPath(clip);
    }
    if (background_.isNull() && !background_name_.isEmpty()) {
        // Clearing the name after the load means a missing file is looked up once, after which the
        // window colour is painted.
        background_ = Manager::Instance().Image(background_name_);
        background_name_.clear();
    }
    if (!background_.isNull()) {
        paint::DrawNinePatch(painter, rect(), background_, background_border_);
    } else {
        painter.fillRect(area, palette::kWindow);
    }
    if (layered_ && isWindow()) {
        // With clipping off, the border inset by half a pixel lies fully inside the window, so the
        // rounded edge is stroked in full.
        painter.setClipping(false);
        painter.setPen(QPen(palette::kBorder, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), kLayeredRadius, kLayeredRadius);
    }
}

void MDialog::resizeEvent(QResizeEvent* event) {
    MWindow::resizeEvent(event);
    // Before initialisation InitUI has not built the controls, so the layout is skipped.
    if (Initialised()) {
        UISize(QRect(QPoint(0, 0), event->size()));
    }
}

void MDialog::mousePressEvent(QMouseEvent* event) {
    // The resize grip wins over dragging where the two overlap, such as the top corners of the
    // caption band.
    if (StartSystemResize(event)) return;
    if (!drag_enabled_ || event->button() != Qt::LeftButton || !isWindow() ||
        event->position().y() >= drag_height_) {
        MWindow::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* handle = windowHandle();
    const bool moving = handle != nullptr && handle->startSystemMove();
    emit systemMoveRequested(moving);
    // A compositor that places windows itself (Wayland) ignores a window
    // that moves itself: there only the compositor can move it.
    if (moving || CompositorPlacesWindows()) return;
    dragging_ = true;
    // The offset keeps the grabbed point under the pointer: the frame's top-left is always the
    // pointer minus this offset.
    drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void MDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        if (edge_grip_ > 0 && event->buttons() == Qt::NoButton) {
            const Qt::Edges edges = EdgesAt(event->position().toPoint());
            if (edges) {
                setCursor(ResizeCursor(edges));
            } else {
                unsetCursor();
            }
        }
        MWindow::mouseMoveEvent(event);
        return;
    }
    // A move without the left button held ends a drag whose release never reached this window.
    if ((event->buttons() & Qt::LeftButton) == 0) {
        dragging_ = false;
        return;
    }
    move(event->globalPosition().toPoint() - drag_offset_);
    event->accept();
}

void MDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        event->accept();
        return;
    }
    MWindow::mouseReleaseEvent(event);
}

void MDialog::leaveEvent(QEvent* event) {
    if (edge_grip_ > 0) unsetCursor();
    MWindow::leaveEvent(event);
}

void MDialog::Register(MControl& control) {
    registry_.push_back(&control);
    // A later control with the same id replaces the earlier one in the map, while registry_ keeps
    // both.
    controls_[control.GetId()] = &control;
}

void MDialog::Unregister(MControl& control) {
    registry_.erase(std::remove(registry_.begin(), registry_.end(), &control), registry_.end());
    const auto found = controls_.find(control.GetId());
    // When the map already points to another control with this id, it is left untouched.
    if (found == controls_.end() || found->second != &control) {
        return;
    }
    controls_.erase(found);
    // An earlier control with the same id becomes the one GetControl finds.
    for (auto it = registry_.rbegin(); it != registry_.rend(); ++it) {
        if ((*it)->GetId() == control.GetId()) {
            controls_[control.GetId()] = *it;
            break;
        }
    }
}

}  // namespace DUI
