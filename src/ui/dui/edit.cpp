/*
 * Wraps a QLineEdit child that fills the control and passes the owner's text, limit, read-only and
 * focus calls on to it. It turns the field's typing, Enter and focus changes into kChange,
 * kFocusLost and kFocusGained notifications. NumberEdit narrows the same field to short runs of
 * ASCII digits.
 */
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QValidator>

#include "ui/dui/controls.h"
#include "ui/dui/hosted_style.h"

namespace DUI {
namespace {

// By default NumberEdit accepts three digits, 0 to 999, unless SetLimitText changes the limit.
constexpr int kDefaultDigits = 3;

// Plain digits: no sign, no spaces, no group separators.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override {
        (void)position;
        // An empty string passes, so the field can be cleared; GetNumber then reads 0.
        for (const QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

}  // namespace

MEdit::MEdit(MDialog& owner, int id, QWidget* parent) : MControl(owner, id, parent), field_(new QLineEdit(this)) {
    style::PrepareLineEdit(*field_, GetFontSize());
    field_->installEventFilter(this);
    // The focus proxy hands focus given to the control on to the field.
    setFocusProxy(field_);
    // textEdited fires only for user typing, so SetText sends no kChange.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString&) { Notify(notify::kChange); });
    // Enter reports kFocusLost even though the field keeps focus, so owners treat it as the end of
    // the entry.
    connect(field_, &QLineEdit::returnPressed, this, [this] { Notify(notify::kFocusLost); });
}

MEdit::~MEdit() {
    // The field may lose its focus while it goes: nobody is to hear of it.
    field_->removeEventFilter(this);
    field_->disconnect(this);
}

void MEdit::SetText(const QString& text) { field_->setText(text); }

QString MEdit::GetText() const { return field_->text(); }

// A count of zero or less lifts the limit to 32767, QLineEdit's default.
void MEdit::SetLimitText(int characters) { field_->setMaxLength(characters > 0 ? characters : 32767); }

void MEdit::SetReadOnly(bool read_only) { field_->setReadOnly(read_only); }

void MEdit::SetPlaceholder(const QString& text) { field_->setPlaceholderText(text); }

void MEdit::SetFocus() { field_->setFocus(Qt::OtherFocusReason); }

void MEdit::resizeEvent(QResizeEvent* event) {
    MControl::resizeEvent(event);
    // The field always covers the whole control.
    field_->setGeometry(QRect(QPoint(0, 0), event->size()));
}

void MEdit::OnTextChanged() {
    field_->setFont(TextFont());
    field_->setAlignment(GetAlignment());
}

bool MEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        // Focus changes are reported but not consumed; the event still goes on to the base filter.
        if (event->type() == QEvent::FocusIn) {
            Notify(notify::kFocusGained);
        } else if (event->type() == QEvent::FocusOut) {
            Notify(notify::kFocusLost);
        }
    }
    return MControl::eventFilter(watched, event);
}

NumberEdit::NumberEdit(MDialog& owner, int id, QWidget* parent) : MEdit(owner, id, parent) {
    field_->setValidator(new DigitsValidator(field_));
    field_->setMaxLength(kDefaultDigits);
    field_->setInputMethodHints(Qt::ImhDigitsOnly);
}

// Negatives are shown as 0. QLineEdit cuts text longer than its max length, so under the default
// limit 1234 shows as 123.
void NumberEdit::SetNumber(int value) { field_->setText(QString::number(value < 0 ? 0 : value)); }

int NumberEdit::GetNumber() const {
    bool ok = false;
    const int value = field_->text().toInt(&ok);
    // Empty or unparsable text reads as 0.
    return ok ? value : 0;
}

}  // namespace DUI
