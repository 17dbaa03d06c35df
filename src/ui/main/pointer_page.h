#pragma once

#include <QRect>

#include "catalogue/descriptor.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// The pointer page.
class PointerPage {
public:
    explicit PointerPage(PageHost& host) : host_(host) {}
    void InitUI(QWidget* area);
    void UISize(const QRect& area_rect);
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);
    void ApplyDescriptor(const Descriptor& descriptor);
    void Reload();
    void ReloadTexts();

private:
    PageHost& host_;
};

}  // namespace vantrel
