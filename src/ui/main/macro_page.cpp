#include "ui/main/macro_page.h"

namespace vantrel {

void MacroPage::InitUI(QWidget* area) { (void)area; }
void MacroPage::UISize(const QRect& area_rect) { (void)area_rect; }
bool MacroPage::OnMessage(int, int, DUI::WParam, DUI::LParam) {
    (void)host_;
    return false;
}
void MacroPage::ApplyDescriptor(const Descriptor& descriptor) { (void)descriptor; }
void MacroPage::Reload() {}
void MacroPage::ReloadTexts() {}
void MacroPage::StopRecording() {}

}  // namespace vantrel
