/*
 * Draws a row of DPI stage chips, each with its number, a colour swatch and a value, and lets the
 * user select a stage, pick its colour or type a new value. ChipRect is the one layout source:
 * SwatchRect, ValueRect, hit testing and the editor's geometry all derive from it, so they move
 * together on resize. Clicks and Left/Right set current_ and send kClick, and a swatch press goes
 * through chooser_ and sends kColour. A double click or F2 opens a single lazily made line edit
 * over the value. CommitEdit stores the number and sends kFocusLost, while Escape or a shrinking
 * stage list cancels the edit.
 */
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QValidator>
#include <algorithm>

#include "ui/dui/controls.h"
#include "ui/dui/hosted_style.h"
#include "ui/dui/manager.h"
#include "ui/dui/paint.h"

namespace DUI {
namespace {

// Space between neighbouring chips, which ChipRect takes off the width before sharing it out.
constexpr int kChipGap = 8;
constexpr int kMaxChipWidth = 150;
constexpr int kSwatchSide = 14;
// Padding inside a chip around the number, the swatch and the value area.
constexpr int kInset = 10;
constexpr int kValueDigits = 5;  // the highest sensors reach five digits

// Accepts only ASCII 0-9, because QChar::isDigit alone would also pass digits of other scripts. An
// empty field is Acceptable, so the user may clear it, and CommitEdit then leaves the value
// unchanged.
class DigitsOnly : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        const bool digits = std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        return digits ? Acceptable : Invalid;
    }
};

}  // namespace

DPIControl::DPIControl(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent) {
    // Mouse tracking delivers moves without a pressed button, which the hover highlight needs.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    SetFontSize(18);
    // Focus comes by Tab only, so clicking a chip does not take the keyboard. Left, Right and F2
    // work once the user has tabbed in.
    setFocusPolicy(Qt::TabFocus);
}

DPIControl::~DPIControl() {
    // The editor is a child that the base destructor deletes later. Cutting its filter and
    // connections first keeps its focus loss or editingFinished from reaching CommitEdit on a
    // control already partly torn down.
    if (editor_ != nullptr) {
        editor_->removeEventFilter(this);
        editor_->disconnect(this);
    }
}

// A value being typed survives a new set of stages (a reload from the
// store) as long as its stage is still there; Enter or leaving the field
// stores it.
void DPIControl::SetStages(const std::vector<Stage>& stages) {
    // Only an edit on a stage index that no longer exists is cancelled, and an editing_ of -1
    // never triggers this.
    if (editing_ >= static_cast<int>(stages.size())) CancelEdit();
    stages_ = stages;
    // Keeps the selection in range: current_ 4 with three new stages becomes 2, and with no stages
    // it becomes -1.
    if (current_ >= GetCount()) {
        current_ = GetCount() - 1;
    }
    // A list that was empty before, with current_ at -1, selects the first stage once stages
    // arrive.
    if (current_ < 0 && !stages_.empty()) {
        current_ = 0;
    }
    // Hover is reset because the old index may now name a different chip. The next mouse move sets
    // it again.
    hovered_ = -1;
    update();
}

void DPIControl::SetCurSel(int stage) {
    // An out-of-range index clears the selection to -1 instead of being clamped, and no
    // notification is sent.
    current_ = stage >= 0 && stage < GetCount() ? stage : -1;
    update();
}

void DPIControl::SetStageValue(int stage, int dpi) {
    // Out-of-range indexes are ignored, and unlike CommitEdit this sends no notification.
    if (stage >= 0 && stage < GetCount()) {
        stages_[static_cast<size_t>(stage)].dpi = dpi;
        update();
    }
}

int DPIControl::GetStageValue(int stage) const {
    // Returns 0 for an index outside the stages.
    return stage >= 0 && stage < GetCount() ? stages_[static_cast<size_t>(stage)].dpi : 0;
}

void DPIControl::SetStageColor(int stage, int colour) {
    if (stage >= 0 && stage < GetCount()) {
        // Only the low 24 bits are kept, so 0x12345678 is stored as 0x345678.
        stages_[static_cast<size_t>(stage)].colour = colour & 0xFFFFFF;
        update();
    }
}

int DPIControl::GetStageColor(int stage) const {
    return stage >= 0 && stage < GetCount() ? stages_[static_cast<size_t>(stage)].colour : 0;
}

// The chips share the width evenly, none wider than kMaxChipWidth, centred.
QRect DPIControl::ChipRect(int stage) const {
    const int count = GetCount();
    if (stage < 0 || stage >= count) {
        return {};
    }
    // Each chip gets an equal share of the width minus the gaps, capped at kMaxChipWidth. Example:
    // width 500 and three stages give (500-16)/3 = 161, capped to 150, so total = 466 and left =
    // 17. Stage 1 then starts at 17+158 = 175, and every chip spans the full height.
    const int chip = std::min(kMaxChipWidth, (width() - kChipGap * (count - 1)) / count);
    const int total = chip * count + kChipGap * (count - 1);
    const int left = (width() - total) / 2;
    return QRect(left + stage * (chip + kChipGap), 0, chip, height());
}

QRect DPIControl::SwatchRect(int stage) const {
    const QRect chip = ChipRect(stage);
    if (chip.isEmpty()) {
        return {};
    }
    // chip.right() is the last pixel column, so the +1 leaves the swatch kInset pixels inside the
    // right edge. A chip at x 17 with width 150 puts the swatch at x 143 to 156 and y 10 to 23.
    return QRect(chip.right() - kInset - kSwatchSide + 1, chip.top() + kInset, kSwatchSide, kSwatchSide);
}

QRect DPIControl::ValueRect(int stage) const {
    const QRect chip = ChipRect(stage);
    if (chip.isEmpty()) {
        return {};
    }
    // The value area starts 2 px below the swatch and is at least 20 px tall even on a short chip.
    // A chip 80 px tall gives top 26 and height 79-10-26 = 43.
    const int top = chip.top() + kInset + kSwatchSide + 2;
    return QRect(chip.left() + kInset, top, chip.width() - 2 * kInset, std::max(20, chip.bottom() - kInset - top));
}

int DPIControl::StageAt(const QPoint& point) const {
    // A linear scan that returns -1 for points in the gaps between chips or outside all of them.
    for (int stage = 0; stage < GetCount(); ++stage) {
        if (ChipRect(stage).contains(point)) {
            return stage;
        }
    }
    return -1;
}

void DPIControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint::Prepare(painter);
    // A disabled control draws everything at 40% opacity.
    if (!isEnabled()) {
        painter.setOpacity(0.4);
    }
    for (int stage = 0; stage < GetCount(); ++stage) {
        PaintChip(painter, stage);
    }
}

void DPIControl::PaintChip(QPainter& painter, int stage) {
    const Stage& data = stages_[static_cast<size_t>(stage)];
    const QRect chip = ChipRect(stage);
    const bool selected = stage == current_;
    const bool hovered = stage == hovered_;
    const QColor accent = Manager::Instance().GetSelectColor();
    // The selected chip is filled with the raised colour mixed with the select colour at 0.14. It
    // also gets a second accent outline inset by half a pixel, which thickens its border.
    const QColor fill = selected ? paint::Mix(palette::kRaised, accent, 0.14) : palette::kRaised;
    const QColor border = selected ? accent : (hovered ? palette::kBorder.lighter(150) : palette::kBorder);
    paint::RoundedBox(painter, QRectF(chip), paint::kCardRadius, fill, border);
    if (selected) {
        paint::RoundedBox(painter, QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), paint::kCardRadius, QColor(), accent);
    }
    // Stage number at the top left, colour swatch at the top right.
    const QRect number(chip.left() + kInset, chip.top() + kInset - 2, chip.width() / 2, kSwatchSide + 4);
    // Stages are shown numbered from 1, while their indexes start at 0.
    paint::Text(painter, number, QString::number(stage + 1), Manager::Instance().Font(12),
                selected ? accent : palette::kTextSecondary, Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF swatch = QRectF(SwatchRect(stage));
    // The swatch outline grows stronger while the pointer is over the chip.
    painter.setPen(QPen(paint::WithAlpha(palette::kText, hovered ? 160 : 60), 1.0));
    painter.setBrush(FromColorRef(data.colour));
    painter.drawEllipse(swatch.adjusted(0.5, 0.5, -0.5, -0.5));
    // The value is not drawn under an open editor, so the two numbers never overlap.
    if (stage != editing_) {
        paint::Text(painter, ValueRect(stage), QString::number(data.dpi), TextFont(),
                    selected ? palette::kText : TextColour(palette::kText), Qt::AlignCenter);
    }
}

void DPIControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mousePressEvent(event);
        return;
    }
    // Left presses are consumed even over the gaps, so they never reach the base handler.
    event->accept();
    const QPoint point = event->position().toPoint();
    const int stage = StageAt(point);
    if (stage < 0) {
        return;
    }
    // The swatch hit area grows by 4 px on each side, to 22 by 22. A press there opens the colour
    // chooser without changing the selection or sending kClick.
    if (SwatchRect(stage).adjusted(-4, -4, 4, 4).contains(point)) {
        ChooseColour(stage);
        return;
    }
    current_ = stage;
    update();
    // The owner hears the stage index even when that stage was already selected.
    Notify(notify::kClick, static_cast<WParam>(stage));
}

void DPIControl::ChooseColour(int stage) {
    // Without a chooser callback, a swatch press does nothing.
    if (!chooser_) {
        return;
    }
    QPointer<DPIControl> alive(this);
    // The chooser may run a modal window; this control may be gone after it.
    const std::optional<int> chosen = chooser_(GetStageColor(stage));
    // After the chooser returns, nothing happens in three cases: the control was destroyed, the
    // user cancelled (an empty optional), or the stage list shrank below this index meanwhile.
    if (alive == nullptr || !chosen.has_value() || stage >= GetCount()) {
        return;
    }
    SetStageColor(stage, *chosen);
    // The notification carries the stage and the colour masked to 24 bits, matching what
    // SetStageColor stored.
    Notify(notify::kColour, static_cast<WParam>(stage), static_cast<LParam>(*chosen & 0xFFFFFF));
}

void DPIControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        MControl::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    const int stage = StageAt(point);
    // The press half of a double click has already selected the stage. A double click on the
    // swatch area opens no editor, because its first press went to the chooser.
    if (stage >= 0 && !SwatchRect(stage).adjusted(-4, -4, 4, 4).contains(point)) {
        EditStage(stage);
    }
}

void DPIControl::mouseMoveEvent(QMouseEvent* event) {
    const int stage = StageAt(event->position().toPoint());
    // Repaints only when the hovered chip changes, not on every move.
    if (stage != hovered_) {
        hovered_ = stage;
        update();
    }
    MControl::mouseMoveEvent(event);
}

void DPIControl::leaveEvent(QEvent* event) {
    // Clears hover on leaving, since no further moves arrive to do it.
    hovered_ = -1;
    update();
    MControl::leaveEvent(event);
}

void DPIControl::EditStage(int stage) {
    if (stage < 0 || stage >= GetCount()) {
        return;
    }
    // One editor is made on first use and reused for every later edit.
    if (editor_ == nullptr) {
        MakeEditor();
    }
    editing_ = stage;
    editor_->setText(QString::number(GetStageValue(stage)));
    // The editor sits over the value area, 2 px shorter at top and bottom. resizeEvent repeats
    // this placement when the layout changes.
    editor_->setGeometry(ValueRect(stage).adjusted(0, 2, 0, -2));
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
    // Repaints so that PaintChip drops the number under the editor.
    update();
}

void DPIControl::MakeEditor() {
    editor_ = new QLineEdit(this);
    style::PrepareLineEdit(*editor_, 15);
    editor_->setAlignment(Qt::AlignCenter);
    editor_->setValidator(new DigitsOnly(editor_));
    // Five characters cap a typed value at 99999.
    editor_->setMaxLength(kValueDigits);
    editor_->hide();
    // The filter lets eventFilter take Escape before the line edit sees it.
    editor_->installEventFilter(this);
    // Enter emits both returnPressed and editingFinished. The second CommitEdit call finds
    // editing_ already at -1 and returns.
    connect(editor_, &QLineEdit::returnPressed, this, [this] { CommitEdit(); });
    connect(editor_, &QLineEdit::editingFinished, this, [this] { CommitEdit(); });
}

void DPIControl::CommitEdit() {
    if (editing_ < 0 || editor_ == nullptr) {
        return;
    }
    const int stage = editing_;
    editing_ = -1;  // before hiding: hiding moves the focus and finishes again
    const QString text = editor_->text();
    CloseEditor();
    bool ok = false;
    // "0" parses and is stored; only text that fails to parse is ignored.
    const int value = text.toInt(&ok);
    if (!ok) {
        return;  // an empty field changes nothing
    }
    SetStageValue(stage, value);
    // kFocusLost carries the stage and the stored value, whether the edit ended by Enter or by the
    // field losing focus.
    Notify(notify::kFocusLost, static_cast<WParam>(stage), static_cast<LParam>(value));
}

void DPIControl::CancelEdit() {
    if (editing_ < 0 || editor_ == nullptr) {
        return;
    }
    editing_ = -1;
    // Cancelling hides the editor without reading its text, so the stage keeps its old value and
    // no notification goes out.
    CloseEditor();
}

// The focus comes back to the stages, where it was before the edit, instead
// of moving on to whatever field follows.
void DPIControl::CloseEditor() {
    // Requires a non-null editor_; both callers check it first.
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    update();
}

// Left and Right choose a stage as a click does; F2 edits its value (Enter
// is left alone: the editor's own Enter passes by here once it closes).
void DPIControl::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Left ? -1 : (event->key() == Qt::Key_Right ? 1 : 0);
    if (step != 0 && GetCount() > 0) {
        event->accept();
        // With nothing selected (-1), either key lands on stage 0. At either end the index stays
        // put, yet kClick is still sent.
        current_ = std::clamp(current_ + step, 0, GetCount() - 1);
        update();
        Notify(notify::kClick, static_cast<WParam>(current_));
        return;
    }
    // F2 needs a selected stage.
    if (event->key() == Qt::Key_F2 && current_ >= 0) {
        event->accept();
        EditStage(current_);
        return;
    }
    MControl::keyPressEvent(event);
}

bool DPIControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CancelEdit();
        // Returning true swallows Escape, so the line edit never handles it.
        return true;
    }
    return MControl::eventFilter(watched, event);
}

void DPIControl::resizeEvent(QResizeEvent* event) {
    MControl::resizeEvent(event);
    // Keeps an open editor over its value area as the chips change size.
    if (editing_ >= 0 && editor_ != nullptr) {
        editor_->setGeometry(ValueRect(editing_).adjusted(0, 2, 0, -2));
    }
}

}  // namespace DUI
