#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace DUI {

class MDialog;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// Notification codes a control hands to its dialog's OnMessage.
namespace notify {
constexpr int kClick = 2;          // click, commit, selection, slider release
constexpr int kColour = 9;         // a colour was chosen (lparam the colour, 0x00BBGGRR)
constexpr int kChange = 26;        // text of a field or a slider position changed while editing
constexpr int kPaletteSelect = 27; // the palette's colour was picked
constexpr int kFocusLost = 29;     // focus lost, or an edit was committed
constexpr int kFocusGained = 30;
constexpr int kEditRequest = 31;   // a list's row asks to be renamed (F2; wparam the row)
constexpr int kEdited = 32;        // a list's row was edited in place and committed (wparam the row)
}  // namespace notify

// Text of a control: its title, font family and size, alignment and colour.
class MControlFont {
public:
    virtual ~MControlFont() = default;
    void SetTitle(const QString& title);
    const QString& GetTitle() const { return title_; }
    void SetFontName(const QString& family);
    const QString& GetFontName() const { return font_name_; }
    void SetFontSize(int pixel_size);
    int GetFontSize() const { return font_size_; }
    void SetBold(bool bold);
    void SetAlignment(Qt::Alignment alignment);
    Qt::Alignment GetAlignment() const { return alignment_; }
    void SetTextColor(const QColor& colour);
    const QColor& GetTextColor() const { return text_colour_; }
    // The font the control draws with (the Manager's family when none was set).
    QFont TextFont() const;
    // The colour set with SetTextColor, or `fallback` when none was set.
    QColor TextColour(const QColor& fallback) const;

protected:
    // Called after any of the above changed.
    virtual void OnTextChanged() {}

private:
    QString title_;
    QString font_name_;
    int font_size_ = 13;
    bool bold_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    QColor text_colour_;
};

// A skinned control inside a dialog, known to it by its id.
class MControl : public QWidget, public MControlFont {
    Q_OBJECT
public:
    MControl(MDialog& owner, int id, QWidget* parent);
    ~MControl() override;
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    int GetId() const { return id_; }
    MDialog& Owner() const { return owner_; }

    void SetVisible(bool visible) { setVisible(visible); }
    bool IsVisible() const { return isVisible(); }
    // Visible unless hidden itself (whether or not its parent is shown).
    bool IsShown() const { return !isHidden(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    bool IsEnabled() const { return isEnabled(); }
    void SetRect(const QRect& rect) { setGeometry(rect); }
    QRect GetRect() const { return geometry(); }
    void SetTooltip(const QString& text) { setToolTip(text); }

protected:
    // Tells the owning dialog (its OnMessage) what happened.
    void Notify(int code, WParam wparam = 0, LParam lparam = 0);
    void OnTextChanged() override { update(); }
    // A control that holds the keyboard focus shows it with a ring drawn
    // over its own picture.
    bool event(QEvent* event) override;

private:
    MDialog& owner_;
    int id_;
};

}  // namespace DUI
