#pragma once

#include <QPixmap>
#include <QPoint>
#include <map>
#include <vector>

#include "ui/dui/mcontrol.h"
#include "ui/dui/mwindow.h"

namespace DUI {

class CArea;

// The base of every window of the program: it creates its controls by type
// name in InitUI, lays them out in UISize and hears their notifications in
// OnMessage. Its background is a skin picture (or the window colour); the
// caption band can be dragged when EnableWndDrag is on.
class MDialog : public MWindow {
    Q_OBJECT
public:
    MDialog();
    ~MDialog() override;

    // A control of a type the library knows ("MButton", "ISlider", ... every
    // name of CreateControl's table), child of `parent` (the dialog itself
    // when null), with `id` and `rect` (parent coordinates), its image name
    // or text, and two flags whose meaning depends on the type (see
    // controls.h). Returns null for an unknown type. The dialog owns it.
    MControl* CreateControl(const QString& type, int id, const QRect& rect, const QString& image_or_text = {},
                            bool flag1 = false, bool flag2 = false, QWidget* parent = nullptr);
    // A plain panel that groups controls (a page, a card).
    CArea* CreateArea(int id, const QRect& rect, QWidget* parent = nullptr, bool rounded = false);
    // The control with `id`, or null.
    MControl* GetControl(int id) const;
    template <typename T>
    T* Get(int id) const {
        return dynamic_cast<T*>(GetControl(id));
    }

    // End a modal run with kIdOk / kIdCancel.
    void DoOK() { EndModal(kIdOk); }
    void DoCancel() { EndModal(kIdCancel); }

    // The background picture of the skin (drawn stretched to the window;
    // nine-patch borders of `border` pixels keep their shape).
    void LoadBKImage(const QString& image_name, int border = 0);
    // Rounded, translucent corners for pop-ups.
    void SetLayeredWindow(bool layered);
    // Dragging with the left button anywhere in the top `caption_height`
    // pixels (outside controls) moves the window: the window system moves
    // it where it can (QWindow::startSystemMove), else the window follows
    // the pointer itself, except where the compositor places windows
    // (Wayland), which a window cannot do there.
    void EnableWndDrag(bool enable, int caption_height = 48);
    // Pressing within `grip` pixels of an edge or corner (outside controls)
    // resizes the window through the window system; 0 turns it off. Never
    // while maximised.
    void EnableEdgeResize(int grip);

    // A control tells its dialog what happened (controls call this).
    void Notify(MControl& control, int code, WParam wparam, LParam lparam);

signals:
    // The window asked the window system to move it (a press in the caption
    // band) or to resize it from `edges`; `accepted` is the window system's
    // answer.
    void systemMoveRequested(bool accepted);
    void systemResizeRequested(Qt::Edges edges, bool accepted);

protected:
    // Calls InitUI, then UISize with the client rectangle.
    bool OnInitDialog() override;
    virtual void InitUI() {}
    virtual void UISize(const QRect& client) { (void)client; }
    virtual void OnMessage(int control_id, int code, WParam wparam, LParam lparam) {
        (void)control_id, (void)code, (void)wparam, (void)lparam;
    }
    // This window never draws a non-client area.
    virtual int OnNcActivate(bool active) { (void)active; return 0; }
    virtual void OnMinimize();
    virtual void OnMaximize();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The edges within the resize grip of `point`; none when off.
    Qt::Edges EdgesAt(const QPoint& point) const;
    bool StartSystemResize(QMouseEvent* event);

    friend class MControl;
    void Register(MControl& control);
    void Unregister(MControl& control);

    std::map<int, MControl*> controls_;
    std::vector<MControl*> registry_;  // every live control, in creation order
    bool closing_ = false;             // set while the dialog is being destroyed
    QPixmap background_;
    QString background_name_;  // taken at the first paint
    int background_border_ = 0;
    bool layered_ = false;
    bool drag_enabled_ = false;
    int drag_height_ = 48;
    bool dragging_ = false;
    QPoint drag_offset_;
    int edge_grip_ = 0;
};

}  // namespace DUI
