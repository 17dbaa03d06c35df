/*
 * Wraps a QComboBox as a library control. MComboBox owns an Impl that holds a FlatCombo child
 * covering the whole control; list calls are forwarded to it, and its activated signal becomes
 * kClick with the index. FlatCombo paints the closed box itself and tracks open_ through showPopup
 * and hidePopup to choose the border and chevron colours. The pop-up list keeps Qt's own view.
 * Out-of-range indices are filtered here rather than passed through.
 */
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "ui/dui/controls.h"
#include "ui/dui/hosted_style.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

// The closed box is painted by hand; the pop-up list keeps Qt's view with
// the scoped style sheet.
class FlatCombo : public QComboBox {
public:
    explicit FlatCombo(QWidget* parent) : QComboBox(parent) {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setItemDelegate(new QStyledItemDelegate(this));
        setStyleSheet(style::ComboBox());
        setFocusPolicy(Qt::TabFocus);
        setMaxVisibleItems(10);
    }

    void showPopup() override {
        // open_ is set before the pop-up shows and cleared only after it hides, so the accent
        // border stays on for the pop-up's whole life.
        open_ = true;
        QComboBox::showPopup();
        update();
    }
    void hidePopup() override {
        QComboBox::hidePopup();
        open_ = false;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint::Prepare(painter);
        if (!isEnabled()) {
            painter.setOpacity(0.4);
        }
        // An open pop-up counts as hover, which keeps the chevron bright while the list is
        // showing.
        const bool hovered = underMouse() || open_;
        const QColor border =
            open_ || hasFocus() ? palette::kAccent : (hovered ? palette::kBorder.lighter(140) : palette::kBorder);
        paint::RoundedBox(painter, QRectF(rect()), paint::kButtonRadius, palette::kRaised, border);
        const QRect text_box = rect().adjusted(12, 0, -32, 0);
        paint::Text(painter, text_box, currentText(), font(), palette::kText, Qt::AlignLeft | Qt::AlignVCenter);
        DrawChevron(painter, QRectF(width() - 28, 0, 16, height()), hovered ? palette::kText : palette::kTextSecondary);
    }

    // WA_Hover makes Qt send these events, and the repaint on them refreshes the border and the
    // chevron.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            update();
        }
        return QComboBox::event(event);
    }

private:
    static void DrawChevron(QPainter& painter, const QRectF& box, const QColor& colour) {
        const QPointF c = box.center();
        QPainterPath path;
        // The chevron is a V 9 px wide and 4.5 px high, centred in a 16 px column whose right side
        // is 12 px from the control's right edge, inside the 32 px the text box leaves free.
        path.moveTo(c.x() - 4.5, c.y() - 2.0);
        path.lineTo(c.x(), c.y() + 2.5);
        path.lineTo(c.x() + 4.5, c.y() - 2.0);
        painter.save();
        painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }

    bool open_ = false;
};

}  // namespace

class MComboBox::Impl {
public:
    explicit Impl(QWidget* parent) : combo(new FlatCombo(parent)) {}
    FlatCombo* combo;  // owned by the control as its Qt child
};

MComboBox::MComboBox(MDialog& owner, int id, QWidget* parent)
    : MControl(owner, id, parent), impl_(std::make_unique<Impl>(this)) {
    impl_->combo->setFont(TextFont());
    // activated is emitted only for user picks, so SetCurSel from code sends no kClick.
    connect(impl_->combo, &QComboBox::activated, this,
            [this](int index) { Notify(notify::kClick, static_cast<WParam>(index)); });
}

// The signal link is cut first, because the combo, as a Qt child, is deleted only later, by the
// base QWidget destructor.
MComboBox::~MComboBox() { impl_->combo->disconnect(this); }

int MComboBox::AddItem(const QString& text, int data) {
    impl_->combo->addItem(text, data);
    // addItem always appends, so the new index is count − 1; e.g. the third item returns 2.
    return impl_->combo->count() - 1;
}

void MComboBox::SetItemText(int index, const QString& text) {
    if (index >= 0 && index < GetCount()) {
        impl_->combo->setItemText(index, text);
    }
}

void MComboBox::Clear() { impl_->combo->clear(); }

int MComboBox::GetCount() const { return impl_->combo->count(); }

// An out-of-range index becomes -1, which leaves no item selected.
void MComboBox::SetCurSel(int index) { impl_->combo->setCurrentIndex(index >= 0 && index < GetCount() ? index : -1); }

int MComboBox::GetCurSel() const { return impl_->combo->currentIndex(); }

int MComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) {
        // An out-of-range row reads 0, the same value as an item added without data.
        return 0;
    }
    return impl_->combo->itemData(index).toInt();
}

int MComboBox::FindData(int data) const { return impl_->combo->findData(data); }

QString MComboBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? impl_->combo->itemText(index) : QString();
}

QComboBox* MComboBox::Box() const { return impl_->combo; }

void MComboBox::resizeEvent(QResizeEvent* event) {
    MControl::resizeEvent(event);
    impl_->combo->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void MComboBox::OnTextChanged() {
    impl_->combo->setFont(TextFont());
    update();
}

}  // namespace DUI
