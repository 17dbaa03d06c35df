#include "ui/main/lighting_page.h"

namespace vantrel {

void LightingPage::InitUI(QWidget* area) { (void)area; }
void LightingPage::UISize(const QRect& area_rect) { (void)area_rect; }
bool LightingPage::OnMessage(int, int, DUI::WParam, DUI::LParam) {
    (void)host_;
    return false;
}
void LightingPage::ApplyDescriptor(const Descriptor& descriptor) { (void)descriptor; }
void LightingPage::Reload() {}
void LightingPage::ReloadTexts() {}

}  // namespace vantrel
