/*
 * Paints and edits two list boxes built on DListBox. MacroList draws each row with a play mark
 * over the shared selection and hover background. CRecordList keeps full records (text, type,
 * value, stamp) in items_ and mirrors their text and type into rows_, which SyncRows rebuilds
 * after every edit. current_, first_visible_ and hovered_ hold the selection, scroll and hover.
 * Each edit keeps the selection on the record it was on.
 */
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

// Row geometry: the row number, then a glyph column, then the text.
constexpr int kNumberLeft = 6;
constexpr int kNumberWidth = 28;
// With these values the glyph starts 42 px and the text 70 px from the row's left edge.
constexpr int kGlyphLeft = kNumberLeft + kNumberWidth + 8;
constexpr int kGlyphSide = 18;
constexpr int kTextLeft = kGlyphLeft + kGlyphSide + 10;
constexpr int kDelayIndent = 14;  // delays sit a step in, between their events
constexpr int kRightPadding = 12;
constexpr int kNumberSize = 11;
constexpr qreal kBarWidth = 3.0;

// Record types the list tells apart when it draws them.
constexpr int kDelay = 1;
constexpr int kKeyDown = 2;
constexpr int kKeyUp = 3;
constexpr int kButtonDown = 4;
constexpr int kButtonUp = 5;

// The arrows that begin the texts of event rows ("↓  A").
constexpr char16_t kDownArrow = u'\u2193';
constexpr char16_t kUpArrow = u'\u2191';

// Event types form the range 2 to 5, which is what GetEventCount counts; delays are not events.
bool IsEvent(int type) { return type >= kKeyDown && type <= kButtonUp; }
bool IsDownRow(int type) { return type == kKeyDown || type == kButtonDown; }
bool IsUpRow(int type) { return type == kKeyUp || type == kButtonUp; }
bool IsButton(int type) { return type == kButtonDown || type == kButtonUp; }

// A vertical arrow in `box`, pointing down or up.
void Arrow(QPainter& painter, const QRectF& box, bool down, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal x = box.center().x();
    const qreal top = box.top() + 3;
    const qreal bottom = box.bottom() - 3;
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    const qreal tip = down ? bottom : top;
    // The two strokes of the arrowhead start 5 px back from the tip, toward the other end of the
    // shaft.
    const qreal back = down ? tip - 5 : tip + 5;
    painter.drawLine(QPointF(x - 4.5, back), QPointF(x, tip));
    painter.drawLine(QPointF(x + 4.5, back), QPointF(x, tip));
    painter.restore();
}

// A small clock face for delay rows.
void Clock(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF face = box.adjusted(3, 3, -3, -3);
    painter.drawEllipse(face);
    const QPointF centre = face.center();
    painter.drawLine(centre, QPointF(centre.x(), face.top() + 3));
    painter.drawLine(centre, QPointF(face.right() - 3.5, centre.y()));
    painter.restore();
}

// The macro mark of the macro list: a rounded square with a play triangle.
void MacroMark(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    paint::RoundedBox(painter, box, 4.0, paint::WithAlpha(colour, 40), colour);
    QPainterPath triangle;
    // The triangle points right, from the inner box's left edge to the middle of its right edge.
    const QRectF inner = box.adjusted(6, 5, -5, -5);
    triangle.moveTo(inner.topLeft());
    triangle.lineTo(inner.right(), inner.center().y());
    triangle.lineTo(inner.bottomLeft());
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(triangle);
    painter.restore();
}

// The selection and hover backgrounds every list row shares.
void RowBackground(QPainter& painter, const QRect& box, bool selected, bool hovered) {
    const QColor accent = Manager::Instance().GetSelectColor();
    if (selected) {
        paint::RoundedBox(painter, QRectF(box.adjusted(0, 1, 0, -1)), 4.0, paint::WithAlpha(accent, 34));
        // A selected row also gets a 3 px accent bar on the left, 7 px short of the row's top and
        // bottom; the hover box is drawn only when the row is not selected.
        paint::RoundedBox(painter, QRectF(box.left(), box.top() + 7, kBarWidth, box.height() - 14), kBarWidth / 2,
                          accent);
    } else if (hovered) {
        paint::RoundedBox(painter, QRectF(box.adjusted(0, 1, 0, -1)), 4.0, paint::WithAlpha(palette::kText, 12));
    }
}

}  // namespace

// ---------------------------------------------------------------- MacroList

void MacroList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) painter.setOpacity(0.4);
    const QFont font = TextFont();
    const QColor accent = Manager::Instance().GetSelectColor();
    // Rows are drawn from the first visible one, stopping at the first row that would start below
    // the widget.
    for (int row = first_visible_; row < GetCount(); ++row) {
        const int top = (row - first_visible_) * row_height_;
        if (top >= height()) break;
        const QRect box(0, top, width(), row_height_);
        const bool selected = row == current_;
        RowBackground(painter, box, selected, row == hovered_);
        const QRectF mark(12, top + (row_height_ - kGlyphSide) / 2.0, kGlyphSide, kGlyphSide);
        MacroMark(painter, mark, selected ? accent : palette::kTextSecondary);
        // The text starts after the mark, at 12 + 18 + 10 = 40 px.
        const QRect text_box = box.adjusted(12 + kGlyphSide + 10, 0, -kRightPadding, 0);
        paint::Text(painter, text_box, rows_[static_cast<size_t>(row)].text, font,
                    selected ? palette::kText : TextColour(palette::kText), Qt::AlignLeft | Qt::AlignVCenter);
    }
    DrawScrollIndicator(painter);
}

// ---------------------------------------------------------------- CRecordList

CRecordList::CRecordList(MDialog& owner, int id, QWidget* parent) : DListBox(owner, id, parent) {
    row_height_ = 30;
}

void CRecordList::SyncRows() {
    // Rebuilds rows_ from items_. A selection past the new end is dropped to -1, and ClampScroll
    // runs for the new count.
    rows_.clear();
    rows_.reserve(items_.size());
    for (const RecordItem& item : items_) rows_.push_back(Row{item.desc, item.type});
    if (current_ >= GetCount()) current_ = -1;
    ClampScroll();
    update();
}

int CRecordList::AddString(const QString& desc, int type, int value, int stamp) {
    return InsertString(-1, desc, type, value, stamp);
}

int CRecordList::InsertString(int index, const QString& desc, int type, int value, int stamp) {
    const int count = GetItemCount();
    // An index below 0 or past the end appends: with 4 records, both -1 and 9 insert at 4, the
    // position returned.
    const int at = index < 0 || index > count ? count : index;
    items_.insert(items_.begin() + at, RecordItem{desc, type, value, stamp});
    // The selection follows its record: if row 3 is selected, inserting at 2 moves the selection
    // to 4. No selection (-1) is never moved.
    if (current_ >= at) ++current_;
    SyncRows();
    return at;
}

// Returns a copy of every record.
std::vector<CRecordList::RecordItem> CRecordList::GetRecordItems() const { return items_; }

bool CRecordList::GetSelectEvent(RecordItem& item) const {
    // Fills item only when a valid row is selected; otherwise item is left as it was and the
    // result is false.
    if (current_ < 0 || current_ >= GetItemCount()) return false;
    item = items_[static_cast<size_t>(current_)];
    return true;
}

int CRecordList::GetEventCount() const {
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const RecordItem& item) { return IsEvent(item.type); }));
}

bool CRecordList::SwapItem(int first, int second) {
    const int count = GetItemCount();
    if (first < 0 || second < 0 || first >= count || second >= count) return false;
    std::swap(items_[static_cast<size_t>(first)], items_[static_cast<size_t>(second)]);
    // The selection moves with the record it was on.
    if (current_ == first) {
        current_ = second;
    } else if (current_ == second) {
        current_ = first;
    }
    SyncRows();
    SetCurSel(current_);
    return true;
}

int CRecordList::MoveTop(int index) {
    if (index < 0 || index >= GetItemCount()) return -1;
    // Moves the record at index to the front and shifts the ones before it down by one. For
    // example, moving index 3 while row 1 is selected puts the selection on 2. Returns the new
    // position 0, or -1 for a bad index.
    std::rotate(items_.begin(), items_.begin() + index, items_.begin() + index + 1);
    if (current_ == index) {
        current_ = 0;
    } else if (current_ >= 0 && current_ < index) {
        ++current_;
    }
    SyncRows();
    SetCurSel(current_);
    return 0;
}

int CRecordList::MoveBottom(int index) {
    const int count = GetItemCount();
    if (index < 0 || index >= count) return -1;
    // Moves the record to the end and shifts the later ones up by one. For example, with 5
    // records, moving 1 while 3 is selected puts the selection on 2. Returns count - 1.
    std::rotate(items_.begin() + index, items_.begin() + index + 1, items_.end());
    if (current_ == index) {
        current_ = count - 1;
    } else if (current_ > index) {
        --current_;
    }
    SyncRows();
    SetCurSel(current_);
    return count - 1;
}

void CRecordList::DeleteAllItems() {
    items_.clear();
    Clear();
}

int CRecordList::SetRecordInfo(int stamp, const RecordItem& down, const RecordItem& up) {
    int changed = 0;
    for (RecordItem& item : items_) {
        // Every record with this stamp is rewritten and keeps its stamp. Down rows (key or button)
        // take down's values and up rows take up's, while delays and other types are left alone.
        // Rows are rebuilt only when something changed.
        if (item.stamp != stamp) continue;
        const RecordItem* with = IsDownRow(item.type) ? &down : (IsUpRow(item.type) ? &up : nullptr);
        if (!with) continue;
        item.desc = with->desc;
        item.type = with->type;
        item.value = with->value;
        ++changed;
    }
    if (changed > 0) SyncRows();
    return changed;
}

int CRecordList::GetRecrodTimeStamp(int index) const {
    // An index out of range gives 0, the same as a record stamped 0.
    return index >= 0 && index < GetItemCount() ? items_[static_cast<size_t>(index)].stamp : 0;
}

void CRecordList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    if (!isEnabled()) painter.setOpacity(0.4);
    for (int row = first_visible_; row < GetItemCount(); ++row) {
        const int top = (row - first_visible_) * row_height_;
        if (top >= height()) break;
        PaintRow(painter, row, QRect(0, top, width(), row_height_));
    }
    DrawScrollIndicator(painter);
}

// A row reads: its number, a glyph (an arrow down or up, accent for keys and
// amber for mouse buttons; a clock for delays) and the name or delay.
void CRecordList::PaintRow(QPainter& painter, int row, const QRect& box) {
    const RecordItem& item = items_[static_cast<size_t>(row)];
    const bool selected = row == current_;
    RowBackground(painter, box, selected, row == hovered_);

    QFont number_font = TextFont();
    number_font.setPixelSize(kNumberSize);
    // Row numbers are 1-based, right-aligned in a 28 px column in 11 px type.
    paint::Text(painter, QRect(box.left() + kNumberLeft, box.top(), kNumberWidth, box.height()),
                QString::number(row + 1), number_font, paint::WithAlpha(palette::kTextSecondary, 170),
                Qt::AlignRight | Qt::AlignVCenter);

    QString text = item.desc;
    // The arrow glyph is chosen by the text's first character, a down or up arrow, not by the
    // record type; the type decides only its colour.
    const bool arrowed = !text.isEmpty() && (text.front() == kDownArrow || text.front() == kUpArrow);
    // Delay rows shift their glyph and text 14 px right, so they sit between the events around
    // them.
    const int indent = item.type == kDelay ? kDelayIndent : 0;
    const QRectF glyph(box.left() + kGlyphLeft + indent, box.top() + (box.height() - kGlyphSide) / 2.0, kGlyphSide,
                       kGlyphSide);
    QColor text_colour = selected ? palette::kText : TextColour(palette::kText);
    if (arrowed) {
        const bool down = text.front() == kDownArrow;
        const QColor hue = IsButton(item.type) ? palette::kWarning : Manager::Instance().GetSelectColor();
        // Button events use the warning colour and keys use the selection colour. A down arrow is
        // drawn at full strength and an up arrow at alpha 150.
        Arrow(painter, glyph, down, down ? hue : paint::WithAlpha(hue, 150));
        // The arrow character and the spaces after it are dropped, so "↓  A" shows as "A" beside
        // the drawn arrow.
        text = text.mid(1).trimmed();
    } else if (item.type == kDelay) {
        Clock(painter, glyph, palette::kTextSecondary);
        text_colour = palette::kTextSecondary;
    }
    const QRect text_box = box.adjusted(kTextLeft + indent, 0, -kRightPadding, 0);
    paint::Text(painter, text_box, text, TextFont(), text_colour, Qt::AlignLeft | Qt::AlignVCenter);
}

void CRecordList::mousePressEvent(QMouseEvent* event) {
    // Only the right button is handled here; every other button goes to DListBox.
    if (event->button() != Qt::RightButton) {
        DListBox::mousePressEvent(event);
        return;
    }
    event->accept();
    // A right click selects the row under the cursor, if any. It then reports kClick with that
    // row, or with the current selection when the click falls outside every row, passing 2 as the
    // last argument.
    const int row = RowAt(event->position().toPoint());
    if (row >= 0) SetCurSel(row);
    Notify(notify::kClick, static_cast<WParam>(row < 0 ? GetCurSel() : row), 2);
}

}  // namespace DUI
