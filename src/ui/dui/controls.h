#pragma once

// The control types of the library. Each is created by MDialog::CreateControl
// with its type name; the comment of each says what `image_or_text` and the
// two flags mean for it and which notifications it sends.

#include <QImage>
#include <QMovie>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/dui/mcontrol.h"

class QComboBox;
class QLineEdit;
class QPainter;
class QTimer;

namespace DUI {

// ---------------------------------------------------------------- pictures, texts

// "MPicture": a skin picture (image_or_text its name); flag1 scales it to the
// rectangle keeping its aspect. SetImage with `fit` 1 resizes the control to
// the picture's size.
class MPicture : public MControl {
    Q_OBJECT
public:
    using MControl::MControl;
    // Returns the picture's width in device-independent pixels (0 when missing).
    int SetImage(const QString& relative_name, int fit = 0);
    void SetPixmap(const QPixmap& pixmap);
    QSize ImageSize() const;
    void SetScaled(bool scaled);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QPixmap pixmap_;
    bool scaled_ = false;
};

// "MText": a text (image_or_text); flag1 multi-line (word-wrapped), flag2
// secondary colour. Clicking a text with SetLink(true) sends kClick.
class MText : public MControl {
    Q_OBJECT
public:
    MText(MDialog& owner, int id, QWidget* parent);
    void SetMultiLine(bool multi_line);
    void SetLink(bool link);
    void SetSecondary(bool secondary);
protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
private:
    bool multi_line_ = false;
    bool link_ = false;
    bool secondary_ = false;
};

// "CGifPicture": an animation of the skin (image_or_text the .gif name),
// running while visible.
class CGifPicture : public MControl {
    Q_OBJECT
public:
    CGifPicture(MDialog& owner, int id, QWidget* parent);
    ~CGifPicture() override;
    bool SetGif(const QString& relative_name);
    bool IsRunning() const;
protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
private:
    std::unique_ptr<QMovie> movie_;
    qreal movie_ratio_ = 1.0;  // 2 for the skin's double-size animation
};

// ---------------------------------------------------------------- buttons (all send kClick)

// "MButton": the accent (primary) text button; "MButton2": a secondary text
// button (raised surface, border); "MButton3": a small quiet text button.
// image_or_text is the text.
class MButton : public MControl {
    Q_OBJECT
public:
    enum class Look { Primary, Secondary, Quiet };
    MButton(MDialog& owner, int id, QWidget* parent, Look look);
protected:
    // What a click does, from the mouse or from Space or Enter while the
    // button holds the focus (Tab brings it; a click leaves it where it is).
    virtual void Activate();
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    // Ends a press: true when the left button went up over the button after
    // going down on it.
    bool TakeClick(QMouseEvent* event);
    bool hovered_ = false;
    bool pressed_ = false;
    Look look_;
};

// "CTextButton": a text that acts as a link-styled button.
class CTextButton : public MButton {
    Q_OBJECT
public:
    CTextButton(MDialog& owner, int id, QWidget* parent);
protected:
    void paintEvent(QPaintEvent*) override;
};

// "CImageButton": a skin picture (image_or_text its name) holding the states
// normal, hover, pressed and disabled side by side as four equal frames.
// Without the picture it draws a line glyph guessed from the name.
class CImageButton : public MButton {
    Q_OBJECT
public:
    CImageButton(MDialog& owner, int id, QWidget* parent);
    void SetImage(const QString& relative_name);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QPixmap strip_;
    QString image_name_;
};

// "CIconButton": an icon (SetIcon with a skin name) beside a text;
// image_or_text is the icon's name when it names a picture (".png", ...),
// else the text.
class CIconButton : public MButton {
    Q_OBJECT
public:
    CIconButton(MDialog& owner, int id, QWidget* parent);
    void SetIcon(const QString& relative_name);
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QPixmap icon_;
};

// "CHelpButton": a round "?" that shows its tooltip (SetTooltip; image_or_text
// at creation) on hover.
class CHelpButton : public MButton {
    Q_OBJECT
public:
    CHelpButton(MDialog& owner, int id, QWidget* parent);
protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
};

// "CCheckButton": a check box with its text; flag1 checked at creation.
// kClick after each toggle by the user.
class CCheckButton : public MButton {
    Q_OBJECT
public:
    CCheckButton(MDialog& owner, int id, QWidget* parent);
    virtual void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }
protected:
    void paintEvent(QPaintEvent*) override;
    void Activate() override;
    bool checked_ = false;
};

// "CRadioButton": a radio button; buttons with the same group number
// (SetGroup, default 0) under the same parent exclude each other; flag1 on
// at creation. kClick when the user turns it on.
class CRadioButton : public CCheckButton {
    Q_OBJECT
public:
    CRadioButton(MDialog& owner, int id, QWidget* parent);
    void SetGroup(int group) { group_ = group; }
    int GetGroup() const { return group_; }
    void SetCheck(bool checked) override;
protected:
    void paintEvent(QPaintEvent*) override;
    void Activate() override;
private:
    int group_ = 0;
};

// "CColorButton": a colour swatch (0x00BBGGRR); kClick when pressed.
class CColorButton : public MButton {
    Q_OBJECT
public:
    CColorButton(MDialog& owner, int id, QWidget* parent);
    void SetColor(int colour);
    int GetColor() const { return colour_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int colour_ = 0;
};

// ---------------------------------------------------------------- layout

// "CArea" / "CRoundArea": a panel grouping child controls (image_or_text its
// caption); a plain area draws nothing but its caption, a round area is a
// card (panel surface, 8 px corners, border).
class CArea : public MControl {
    Q_OBJECT
public:
    CArea(MDialog& owner, int id, QWidget* parent, bool rounded);
    // A caption drawn at the top left of a card (empty: none).
    void SetCaption(const QString& caption) { SetTitle(caption); }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    bool rounded_;
};

// "MTabCtrl": the tab strip, items with an id, a text and a 24 px icon of
// the skin, the active item marked by the accent. The active item shows
// "<icon>_active.<ext>" when the skin has it, else its icon in the accent. Hidden items keep their
// position. kClick (wparam the new position) when the user selects an item.
class MTabCtrl : public MControl {
    Q_OBJECT
public:
    MTabCtrl(MDialog& owner, int id, QWidget* parent);
    int AddItem(int item_id, const QString& text, const QString& icon_name);
    int GetCount() const { return static_cast<int>(items_.size()); }
    void SetItemText(int position, const QString& text);
    void SetItemVisible(int position, bool visible);
    bool IsItemVisible(int position) const;
    int GetItemId(int position) const;
    int FindItem(int item_id) const;
    // Selects without notifying.
    void SetCurSel(int position);
    int GetCurSel() const { return current_; }
    // Where the item at `position` is drawn (empty while hidden).
    QRect ItemRect(int position) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
private:
    struct Item { int id; QString text; QPixmap icon; QPixmap active_icon; bool visible = true; };
    int ItemAt(const QPoint& point) const;
    std::vector<Item> items_;
    int current_ = -1;
    int hovered_ = -1;
};

// "MTabLayout": a stack of pages (CAreas); one is shown at a time (the first
// added until SetCurSel). AddPage makes the page its child, sized to it.
class MTabLayout : public MControl {
    Q_OBJECT
public:
    MTabLayout(MDialog& owner, int id, QWidget* parent);
    int AddPage(QWidget* page);
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
protected:
    void resizeEvent(QResizeEvent*) override;
private:
    std::vector<QPointer<QWidget>> pages_;
    int current_ = -1;
};

// ---------------------------------------------------------------- lists and fields

// "MComboBox": a drop-down list of texts with an integer datum each. kClick
// (wparam the index) when the user picks an item.
class MComboBox : public MControl {
    Q_OBJECT
public:
    MComboBox(MDialog& owner, int id, QWidget* parent);
    ~MComboBox() override;
    int AddItem(const QString& text, int data = 0);
    void SetItemText(int index, const QString& text);
    void Clear();
    int GetCount() const;
    void SetCurSel(int index);  // -1 clears; no notification
    int GetCurSel() const;
    int GetItemData(int index) const;
    int FindData(int data) const;  // -1 when absent
    QString GetItemText(int index) const;
    // The hosted Qt combo box (tests drive it with keys).
    QComboBox* Box() const;
protected:
    void resizeEvent(QResizeEvent*) override;
    void OnTextChanged() override;
private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// "MEdit": a one-line text field; flag1 read-only. kChange on every edit,
// kFocusGained, kFocusLost when focus leaves or Enter commits.
class MEdit : public MControl {
    Q_OBJECT
public:
    MEdit(MDialog& owner, int id, QWidget* parent);
    ~MEdit() override;
    void SetText(const QString& text);  // no notification
    QString GetText() const;
    void SetLimitText(int characters);
    void SetReadOnly(bool read_only);
    void SetPlaceholder(const QString& text);
    // Focus moves into the field.
    void SetFocus();
    QLineEdit* Field() const { return field_; }
protected:
    void resizeEvent(QResizeEvent*) override;
    void OnTextChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* field_;
};

// "NumberEdit": an MEdit that takes digits only (SetLimitText characters, 3
// by default). GetNumber reads 0 for an empty field.
class NumberEdit : public MEdit {
    Q_OBJECT
public:
    NumberEdit(MDialog& owner, int id, QWidget* parent);
    void SetNumber(int value);
    int GetNumber() const;
};

// "DListBox": a list of text rows with a datum each, scrolled by the wheel.
// kClick (wparam the row, lparam 0) on selection; a double click sends
// kClick with lparam 1; F2 sends kEditRequest (wparam the selected row).
// A row can be edited in place: Enter, or leaving the field, sends kEdited
// (wparam the row) with the text in EditedText; Escape closes it unchanged.
class DListBox : public MControl {
    Q_OBJECT
public:
    DListBox(MDialog& owner, int id, QWidget* parent);
    // Opens `row` for editing, its text selected, at most `max_length`
    // characters; its owner decides whether to take the text.
    void EditItem(int row, int max_length);
    bool Editing() const;
    QString EditedText() const;
    int AddItem(const QString& text, int data = 0);
    void SetItemText(int row, const QString& text);
    void DeleteItem(int row);
    void Clear();
    int GetCount() const { return static_cast<int>(rows_.size()); }
    void SetCurSel(int row);
    int GetCurSel() const { return current_; }
    int GetItemData(int row) const;
    QString GetItemText(int row) const;
    int FindData(int data) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int RowHeight() const { return row_height_; }
    int RowAt(const QPoint& point) const;
    bool ChooseRowAt(QMouseEvent* event, LParam how);
    void ClampScroll();
    void DrawScrollIndicator(QPainter& painter) const;
    struct Row { QString text; int data; };
    std::vector<Row> rows_;
    int current_ = -1;
    int first_visible_ = 0;
    int row_height_ = 32;
    int hovered_ = -1;
private:
    void FinishEdit(bool commit);
    QLineEdit* editor_ = nullptr;
    int editing_row_ = -1;
};

// "MacroList": the macro page's list of macros (item data = macro_id); each
// row carries a small macro mark before its name.
class MacroList : public DListBox {
    Q_OBJECT
public:
    using DListBox::DListBox;
protected:
    void paintEvent(QPaintEvent*) override;
};

// "CRecordList": the records of a macro, one row per record ("↓  A",
// "10 ms"), each row with its type, value and stamp. Rows are changed only
// through the operations below (not DListBox's AddItem or DeleteItem).
// kClick (wparam the row, lparam 0) on selection; a right click selects the
// row under the cursor and sends kClick with lparam 2 and wparam that row
// (the selected row, or -1 as WParam, over empty space) so the page can open
// its menu.
class CRecordList : public DListBox {
    Q_OBJECT
public:
    // One row: the text shown, the record type (1 delay, 2 key down, 3 key
    // up, 4 button down, 5 button up, others kept as they are), the value
    // (milliseconds, virtual key or button mask) and the stamp that ties the
    // rows of one click or key together.
    struct RecordItem {
        QString desc;
        int type = 0;
        int value = 0;
        int stamp = 0;
    };

    CRecordList(MDialog& owner, int id, QWidget* parent);
    // Appends a row; returns its index.
    int AddString(const QString& desc, int type, int value, int stamp);
    // Inserts a row before `index` (-1, or an index past the end, appends);
    // returns where it went. The selection stays on its row.
    int InsertString(int index, const QString& desc, int type, int value, int stamp);
    // Every row, top to bottom.
    std::vector<RecordItem> GetRecordItems() const;
    // The selected row's record; false when no row is selected.
    bool GetSelectEvent(RecordItem& item) const;
    // The key and button rows (types 2 to 5); delays and other rows are not
    // events.
    int GetEventCount() const;
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    // Exchanges two rows; false (nothing changes) when either is out of range.
    // A selected row keeps its selection as it moves.
    bool SwapItem(int first, int second);
    // Moves a row to the top or the bottom; returns its new index (-1 when
    // out of range).
    int MoveTop(int index);
    int MoveBottom(int index);
    void DeleteAllItems();
    // Rewrites the rows that carry `stamp`: each down row (type 2 or 4)
    // becomes `down`, each up row (type 3 or 5) becomes `up`; the stamp
    // stays and other rows are left alone. Returns the rows rewritten.
    int SetRecordInfo(int stamp, const RecordItem& down, const RecordItem& up);
    // The stamp of a row (0 when out of range).
    int GetRecrodTimeStamp(int index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    // The base list's rows follow the records (its selection, scrolling
    // and hit tests work on them).
    void SyncRows();
    void PaintRow(QPainter& painter, int row, const QRect& box);
    std::vector<RecordItem> items_;
};

// ---------------------------------------------------------------- sliders and progress

// "ISlider": a horizontal slider in the accent. kChange (wparam the
// position) while it moves, kClick (wparam the position) on release or after
// a key or wheel step. flag1 draws tick labels set with SetLabels.
class ISlider : public MControl {
    Q_OBJECT
public:
    ISlider(MDialog& owner, int id, QWidget* parent);
    void SetRange(int minimum, int maximum);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    void SetPos(int position);  // clamped; no notification
    int GetPos() const { return pos_; }
    // Texts under the track at evenly spaced positions (first to last),
    // drawn while SetShowLabels is on (flag1 at creation).
    void SetLabels(const std::vector<QString>& labels);
    void SetShowLabels(bool show);
    void SetTrackColor(const QColor& colour);
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    QRect TrackRect() const;
    // Where the track's band starts (a caption may sit above it).
    virtual int TrackTop() const;
    int PosAt(int x) const;
    qreal XOf(int position) const;
    void PaintTrack(QPainter& painter);
    void PaintLabels(QPainter& painter, const QRect& track);
    // Moves to `position` (clamped) and sends `code` when it changed, kClick always.
    void MoveTo(int position, int code);
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    bool dragging_ = false;
    bool show_labels_ = false;
    std::vector<QString> labels_;
    QColor track_colour_;
};

// "LightSlider": a slider with its caption and value as "<caption>: N%"
// above it (SetTitle gives the caption; SetValueFormat the "%s: %d%%" form).
class LightSlider : public ISlider {
    Q_OBJECT
public:
    LightSlider(MDialog& owner, int id, QWidget* parent);
    // The form of the caption line: %s the caption, %d the percent, %% a
    // percent sign.
    void SetValueFormat(const QString& format);
    // The caption line: the form filled with the caption and the percent of
    // position p, p * 100 / max ("N%" alone without a caption).
    QString ValueText() const;
protected:
    void paintEvent(QPaintEvent*) override;
    int TrackTop() const override;
private:
    QString value_format_;
};

// "MProgress": a progress bar 0 to 100 (SetPos).
class MProgress : public MControl {
    Q_OBJECT
public:
    MProgress(MDialog& owner, int id, QWidget* parent);
    void SetPos(int percent);
    int GetPos() const { return pos_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int pos_ = 0;
};

// "MProgress2": a running (indeterminate) bar while SetRun(true) (flag1: from
// creation).
class MProgress2 : public MControl {
    Q_OBJECT
public:
    MProgress2(MDialog& owner, int id, QWidget* parent);
    ~MProgress2() override;
    void SetRun(bool run);
    bool IsRunning() const;
protected:
    void paintEvent(QPaintEvent*) override;
private:
    std::unique_ptr<QTimer> timer_;
    int phase_ = 0;
};

// "MPalette": a hue/saturation field with a value strip; kPaletteSelect
// (lparam the colour) when the user picks.
class MPalette : public MControl {
    Q_OBJECT
public:
    MPalette(MDialog& owner, int id, QWidget* parent);
    void SetColor(int colour);  // 0x00BBGGRR; no notification
    int GetColor() const { return colour_; }
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
private:
    void PickAt(const QPoint& point);
    QRect FieldRect() const;
    QRect StripRect() const;
    const QImage& Field(qreal ratio);
    int colour_ = 0xFFFFFF;
    float hue_ = 0.0f;
    float saturation_ = 0.0f;
    float value_ = 1.0f;
    bool dragging_strip_ = false;
    QImage field_cache_;
};

// ---------------------------------------------------------------- device controls

// "DPIControl": the DPI stages as chips (number, value, colour swatch), one
// selected. Notifications: kClick (wparam the stage) when a chip is chosen;
// kColour (wparam the stage, lparam the new colour) after the colour chooser
// gave a colour; kFocusLost (wparam the stage, lparam the typed value) when a
// typed value is committed. Double click on a chip's value edits it; with the
// keyboard focus, Left and Right choose a stage and F2 edits its value.
class DPIControl : public MControl {
    Q_OBJECT
public:
    struct Stage { int dpi = 0; int colour = 0; };
    DPIControl(MDialog& owner, int id, QWidget* parent);
    ~DPIControl() override;
    void SetStages(const std::vector<Stage>& stages);
    int GetCount() const { return static_cast<int>(stages_.size()); }
    void SetCurSel(int stage);  // no notification
    int GetCurSel() const { return current_; }
    void SetStageValue(int stage, int dpi);
    int GetStageValue(int stage) const;
    void SetStageColor(int stage, int colour);
    int GetStageColor(int stage) const;
    // Asked for a colour when a swatch is clicked (current colour in, the
    // chosen one out, nullopt when cancelled).
    void SetColorChooser(std::function<std::optional<int>(int)> chooser) { chooser_ = std::move(chooser); }
    // Starts editing a stage's value as if it were double-clicked (tests, keyboard).
    void EditStage(int stage);
    QLineEdit* Editor() const { return editor_; }
    // The chip, swatch and value rectangles of a stage (tests click them).
    QRect ChipRect(int stage) const;
    QRect SwatchRect(int stage) const;
    QRect ValueRect(int stage) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent*) override;
private:
    int StageAt(const QPoint& point) const;
    void PaintChip(QPainter& painter, int stage);
    void ChooseColour(int stage);
    void MakeEditor();
    void CommitEdit();
    void CancelEdit();
    void CloseEditor();
    std::vector<Stage> stages_;
    int current_ = -1;
    int editing_ = -1;
    int hovered_ = -1;
    QLineEdit* editor_ = nullptr;
    std::function<std::optional<int>(int)> chooser_;
};

// "ReporteCtrl": the report-rate choices as segmented buttons, each with a
// text ("1000 Hz") and a key (the report-rate code). kClick (wparam the key)
// when the user picks one, with the mouse or with Left and Right.
class ReporteCtrl : public MControl {
    Q_OBJECT
public:
    ReporteCtrl(MDialog& owner, int id, QWidget* parent);
    void Clear();
    void AddItem(const QString& text, int key);
    int GetCount() const { return static_cast<int>(items_.size()); }
    void SetSelKey(int key);  // no notification; unknown key selects nothing
    int GetSelKey() const;    // -1 when nothing is selected
    void SelectIndex(int index);  // as the user would (notifies)
    QRect ItemRect(int index) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
private:
    int ItemAt(const QPoint& point) const;
    struct Item { QString text; int key; };
    std::vector<Item> items_;
    int current_ = -1;
    int hovered_ = -1;
};

// "MouseCtrl": the model picture with a label per button, drawn on the side
// `direction` gives (0 left, 1 right) with a callout line from (x2, y) to
// (x1, y) in picture coordinates. kClick (wparam the key value) on a label.
// The picture is centred in the control; without it a drawn outline of a
// mouse stands in.
class MouseCtrl : public MControl {
    Q_OBJECT
public:
    MouseCtrl(MDialog& owner, int id, QWidget* parent);
    int SetImage(const QString& relative_name, int fit = 0);  // width, 0 when missing
    QSize ImageSize() const { return picture_.isNull() ? QSize() : picture_.deviceIndependentSize().toSize(); }
    void ClearItems();
    void AddItem(const QString& text, int key_value, int direction, const QPoint& anchor, const QPoint& label_end);
    void SetItemText(int key_value, const QString& text);
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The label of the item at `index` in control coordinates (empty when none).
    QRect ItemLabelRect(int index) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
private:
    struct Item { QString text; int key_value; int direction; QPoint anchor; QPoint label_end; };
    QRect LabelRect(const Item& item) const;
    QPoint PictureOrigin() const;
    int ItemAt(const QPoint& point) const;
    QPixmap picture_;
    std::vector<Item> items_;
    int current_ = -1;
    int hovered_ = -1;
};

// "MouseKeyCtrl": the list of buttons with each button's function text.
// kClick (wparam the key value) when a row is chosen.
class MouseKeyCtrl : public MControl {
    Q_OBJECT
public:
    MouseKeyCtrl(MDialog& owner, int id, QWidget* parent);
    void ClearItems();
    void AddItem(const QString& name, const QString& description, int key_value);
    void SetItemKeyDesc(int key_value, const QString& description);
    QString GetItemKeyDesc(int key_value) const;
    void SetItemName(int key_value, const QString& name);
    void SetCurSel(int index);
    int GetCurSel() const { return current_; }
    int GetCurKeyValue() const;  // -1 when no row is selected
    int GetCount() const { return static_cast<int>(items_.size()); }
    QRect RowRect(int index) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
private:
    struct Item { QString name; QString description; int key_value; };
    Item* Find(int key_value);
    int RowAt(const QPoint& point) const;
    std::vector<Item> items_;
    int current_ = -1;
    int hovered_ = -1;
};

// "BatteryCtrl": a battery gauge; SetLevel(-1) hides the level (wired).
class BatteryCtrl : public MControl {
    Q_OBJECT
public:
    BatteryCtrl(MDialog& owner, int id, QWidget* parent);
    void SetLevel(int percent, bool charging = false);
    int GetLevel() const { return level_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int level_ = -1;
    bool charging_ = false;
};

// "CDeviceState": a connection dot and its text; states 0 absent, 1
// connected, 2 connected without the mouse (receiver only); the text is the
// title.
class CDeviceState : public MControl {
    Q_OBJECT
public:
    CDeviceState(MDialog& owner, int id, QWidget* parent);
    void SetState(int state);
    int GetState() const { return state_; }
protected:
    void paintEvent(QPaintEvent*) override;
private:
    int state_ = 0;
};

// "CDeviceList": the home page's device cards (picture, name, mode, state,
// battery, version); kClick (wparam the device type) on a card.
class CDeviceList : public MControl {
    Q_OBJECT
public:
    struct Device {
        int device_type = 0;
        QString name;
        QString picture;      // skin name of the model picture
        QString mode_text;    // "Wired mode", "Wireless mode"
        QString state_text;
        int state = 0;        // as CDeviceState
        int battery = -1;     // percent; -1 none
        QString version;      // "Version: v1.2"
    };
    CDeviceList(MDialog& owner, int id, QWidget* parent);
    void Clear();
    void SetDevice(const Device& device);  // adds or replaces by device type
    const Device* FindDevice(int device_type) const;
    int GetCount() const { return static_cast<int>(devices_.size()); }
    void SetCurSel(int index);  // -1 clears
    int GetCurSel() const { return current_; }
    int GetSelType() const;     // 0 when nothing is selected
    // Clicks the card of `device_type` as the user would (notifies).
    void ClickDevice(int device_type);
    QRect CardRect(int index) const;
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
private:
    int CardAt(const QPoint& point) const;
    void PaintCard(QPainter& painter, int index);
    std::vector<Device> devices_;
    std::vector<QPixmap> pictures_;
    int current_ = -1;
    int hovered_ = -1;
};

}  // namespace DUI
