#include "ui/main/buttons_page.h"

#include <algorithm>

#include "keys/display_text.h"
#include "store/datastore.h"
#include "ui/main/control_maker.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

// The list's place in client coordinates, with S(v) = v at scale 1: left
// S(10) + S(15) + 230, top S(50) + 80 + S(40), right S(220) + S(15) + 230,
// and a row of S(30) + 15 per button plus S(10) + 200 below.
constexpr int kListLeft = 10 + 15 + 230;
constexpr int kListTop = 50 + 80 + 40;
// Wider than 220 + 15 + 230: a button's name and its function share a row,
// and neither may be cut short in any language.
constexpr int kListRight = 220 + 15 + 230 + 90;
constexpr int kRowHeight = 30 + 15;
constexpr int kListExtra = 10 + 200;
constexpr int kCardPadding = 16;
constexpr int kPictureGap = 24;

}  // namespace

void ButtonsPage::InitUI(QWidget* area, const QPoint& area_origin) {
    origin_ = area_origin;
    const ControlMaker make(host_.Window());
    card_ = make.Card(static_id::kButtonsCard, area);
    list_ = make.Make<DUI::MouseKeyCtrl>("MouseKeyCtrl", main_id::kKeyList, area);
    picture_ = make.Make<DUI::MouseCtrl>("MouseCtrl", main_id::kMousePicture, area);
}

QRect ButtonsPage::ListRect(int items) const {
    const QRect client(kListLeft, kListTop, kListRight - kListLeft, kListExtra + kRowHeight * items);
    QRect local = client.translated(-origin_);
    // The page is not as tall as the window: the list keeps inside it.
    if (area_rect_.height() > 0) local.setBottom(std::min(local.bottom(), area_rect_.height() - kCardPadding));
    return local;
}

void ButtonsPage::UISize(const QRect& area_rect) {
    area_rect_ = area_rect;
    const QRect list = ListRect(list_ ? list_->GetCount() : 0);
    Place(list_, list);
    // The card holds the list with the list's own left margin on both sides.
    const int card_width = list.right() + 1 + std::max(0, list.left());
    Place(card_, QRect(0, 0, card_width, area_rect.height()));
    const int picture_left = card_width + kPictureGap;
    Place(picture_, QRect(picture_left, 0, area_rect.width() - picture_left, area_rect.height()));
}

void ButtonsPage::ReloadTexts() {
    if (card_) card_->SetCaption(host_.Text(main_text::kButtonAssignments));
    for (const DescriptorButton& button : descriptor_.buttons) {
        const QString name = host_.Text(button.name_id);
        if (picture_) picture_->SetItemText(button.key_value, name);
        if (list_) list_->SetItemName(button.key_value, name);
    }
    Reload();
}

void ButtonsPage::ApplyDescriptor(const Descriptor& descriptor) {
    descriptor_ = descriptor;
    if (!picture_ || !list_) return;
    picture_->SetImage(QStringLiteral("device/") + QString::fromStdString(descriptor.mouse_img));
    picture_->ClearItems();
    list_->ClearItems();
    for (const DescriptorButton& button : descriptor.buttons) {
        const QString name = host_.Text(button.name_id);
        picture_->AddItem(name, button.key_value, button.direction, QPoint(button.x1, button.y),
                          QPoint(button.x2, button.y));
        list_->AddItem(name, FunctionOf(button), button.key_value);
    }
    picture_->SetCurSel(0);
    list_->SetCurSel(0);
    if (area_rect_.isValid()) UISize(area_rect_);
}

void ButtonsPage::Reload() {
    if (!list_) return;
    for (const DescriptorButton& button : descriptor_.buttons) list_->SetItemKeyDesc(button.key_value, FunctionOf(button));
}

// What the current profile stores for the button, else its factory function.
QString ButtonsPage::FunctionOf(const DescriptorButton& button) const {
    const int profile = host_.CurrentProfile();
    KeyAssignment row;
    if (profile > 0 && host_.Store().GetKeyAssignment(profile, 0, button.key_value, row)) {
        return QString::fromStdString(DisplayText(row, host_.Session().GetLanguage()));
    }
    return host_.Text(button.func_desc_id);
}

QString ButtonsPage::FunctionText(int key_value) const { return list_ ? list_->GetItemKeyDesc(key_value) : QString(); }

}  // namespace vantrel
