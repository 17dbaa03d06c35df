#pragma once

#include <QRect>
#include <QString>

#include "catalogue/descriptor.h"
#include "ui/dui/controls.h"
#include "ui/main/page_host.h"

namespace vantrel {

// The buttons page: the model picture with a label per button (MouseCtrl)
// and the list of buttons with the function each one has in the current
// profile (MouseKeyCtrl). Editing the functions comes with the key page;
// here both show what the descriptor and the store say.
class ButtonsPage {
public:
    explicit ButtonsPage(PageHost& host) : host_(host) {}

    // `area_origin` is where the page area sits in the window's client
    // rectangle: the list's place is given in client coordinates.
    void InitUI(QWidget* area, const QPoint& area_origin);
    void UISize(const QRect& area_rect);
    void ReloadTexts();
    // The descriptor's buttons, picture and factory functions.
    void ApplyDescriptor(const Descriptor& descriptor);
    // The function texts of the current profile.
    void Reload();

    DUI::MouseCtrl* Picture() const { return picture_; }
    DUI::MouseKeyCtrl* List() const { return list_; }
    // The text a button's row shows for its function.
    QString FunctionText(int key_value) const;

private:
    QRect ListRect(int items) const;
    QString FunctionOf(const DescriptorButton& button) const;

    PageHost& host_;
    QPoint origin_;
    QRect area_rect_;
    DUI::CArea* card_ = nullptr;
    DUI::MouseCtrl* picture_ = nullptr;
    DUI::MouseKeyCtrl* list_ = nullptr;
    Descriptor descriptor_;
};

}  // namespace vantrel
