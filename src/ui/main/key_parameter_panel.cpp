#include "ui/main/key_parameter_panel.h"

#include <QFontMetrics>
#include <algorithm>

#include "keys/key_function.h"
#include "ui/main/control_maker.h"
#include "ui/main/key_page_ids.h"

namespace vantrel {

namespace {

// Each box keeps to its parameter's range. While typing only the top is
// enforced: a first digit below 5 must stay, or 120 could never be typed;
// the first box's lowest value is enforced when the focus leaves it and on
// apply.
constexpr int kFirstLowest = 5;
constexpr int kSecondLowest = 0;
constexpr int kHighest = 255;

// The parametrised function the mouse knows as triple fire: 50 and 3.
constexpr int kFirstDefault = 50;
constexpr int kSecondDefault = 3;

// Row geometry: label, box, gap, label, box; each label as wide as its text.
constexpr int kLabelSlack = 4;
constexpr int kBoxWidth = 72;
constexpr int kLabelGap = 12;
constexpr int kGroupGap = 40;

// Rewrites the box with "%d" of `value` when its text says otherwise.
void ShowNumber(DUI::NumberEdit& box, int value) {
    if (box.GetText() != QString::number(value)) box.SetNumber(value);
}

// A typed value above kHighest becomes kHighest; an empty box stays empty
// so that a value can be typed afresh.
void ClampWhileTyping(DUI::NumberEdit& box) {
    if (box.GetText().isEmpty()) return;
    ShowNumber(box, std::min(box.GetNumber(), kHighest));
}

}  // namespace

void KeyParameterPanel::InitUI(QWidget* parent) {
    const ControlMaker make(host_.Window());
    first_label_ = make.Text(key_static_id::kFirstParameterLabel, parent, type_size::kBody, false, true);
    first_ = make.Make<DUI::NumberEdit>("NumberEdit", key_id::kFirstParameter, parent);
    second_label_ = make.Text(key_static_id::kSecondParameterLabel, parent, type_size::kBody, false, true);
    second_ = make.Make<DUI::NumberEdit>("NumberEdit", key_id::kSecondParameter, parent);
    for (DUI::NumberEdit* box : {first_, second_}) {
        if (box) box->SetAlignment(Qt::AlignCenter);
    }
    if (first_) first_->SetNumber(kFirstDefault);
    if (second_) second_->SetNumber(kSecondDefault);
}

int KeyParameterPanel::Layout(const QRect& row) {
    row_ = row;
    int left = row.left();
    for (auto [label, box] : {std::pair{first_label_, first_}, std::pair{second_label_, second_}}) {
        const int width =
            label ? QFontMetrics(label->TextFont()).horizontalAdvance(label->GetTitle()) + kLabelSlack : 0;
        Place(label, QRect(left, row.top(), width, row.height()));
        left += width + kLabelGap;
        Place(box, QRect(left, row.top(), kBoxWidth, row.height()));
        left += kBoxWidth + kGroupGap;
    }
    return left - kGroupGap;
}

void KeyParameterPanel::ReloadTexts() {
    if (first_label_) first_label_->SetTitle(host_.Text(key_text::kInterval));
    if (second_label_) second_label_->SetTitle(host_.Text(key_text::kClicks));
    // The labels take the width of their texts.
    if (row_.isValid()) Layout(row_);
}

bool KeyParameterPanel::OnMessage(int control_id, int code) {
    DUI::NumberEdit* box = control_id == key_id::kFirstParameter    ? first_
                           : control_id == key_id::kSecondParameter ? second_
                                                                    : nullptr;
    if (!box) return false;
    if (code == DUI::notify::kChange) ClampWhileTyping(*box);
    if (code == DUI::notify::kFocusLost) {
        ShowNumber(*box, std::clamp(box->GetNumber(), box == first_ ? kFirstLowest : kSecondLowest, kHighest));
    }
    return true;
}

KeyAssignment KeyParameterPanel::Assignment() {
    KeyAssignment row;
    row.macro_type = static_cast<int>(KeyFunctionKind::Parametric);
    if (first_) {
        row.macro_value = std::clamp(first_->GetNumber(), kFirstLowest, kHighest);
        ShowNumber(*first_, row.macro_value);
    }
    if (second_) row.macro_value2 = std::clamp(second_->GetNumber(), kSecondLowest, kHighest);
    row.macro_desc = host_.Text(key_text::kParametric).toStdString();
    return row;
}

}  // namespace vantrel
