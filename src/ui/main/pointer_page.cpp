#include "ui/main/pointer_page.h"

namespace vantrel {

void PointerPage::InitUI(QWidget* area) { (void)area; }
void PointerPage::UISize(const QRect& area_rect) { (void)area_rect; }
bool PointerPage::OnMessage(int, int, DUI::WParam, DUI::LParam) {
    (void)host_;
    return false;
}
void PointerPage::ApplyDescriptor(const Descriptor& descriptor) { (void)descriptor; }
void PointerPage::Reload() {}
void PointerPage::ReloadTexts() {}

}  // namespace vantrel
