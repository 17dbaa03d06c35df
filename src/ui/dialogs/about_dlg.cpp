/*
 * Builds the about box on PopupDialog. Show creates the popup, sets the caption band and calls
 * EnsureInitialised, refreshes the version label, and then runs the dialog modally. InitUI creates
 * the caption, close button, logo, product line and version label. UISize stacks them in a fixed
 * column under the caption band. The close button ends the run with OK and Escape ends it with
 * cancel.
 */
#include "ui/dialogs/about_dlg.h"

#include <QKeyEvent>

namespace vantrel {
namespace {

constexpr QSize kSize{400, 240};
constexpr int kMargin = 24;
constexpr int kBandHeight = 44;

}  // namespace

AboutDlg::AboutDlg(DialogTexts texts, QString version)
    : PopupDialog(std::move(texts)), version_(std::move(version).trimmed()) {}

int AboutDlg::Show(DUI::MWindow* owner) {
    // If the popup cannot be created, the caller gets the cancel result and no control is built.
    if (!CreatePopup(owner, QStringLiteral("About Window"), Text(dialog_text::kAbout), kSize))
        return DUI::kIdCancel;
    SetCaptionBand(kBandHeight);
    EnsureInitialised();
    if (auto* text = GetControl(kVersionText))
        text->SetTitle(VersionText());
    CentreOnOwner();
    return ShowModal();
}

QString AboutDlg::VersionText() const {
    // Splits at the first dot only. "2.10.3" gives major "2" and rest "10.3", shown as "v2.10.3";
    // "5" shows as "v5.0"; an empty version shows as "v0.0". The constructor trims the version, so
    // surrounding spaces never reach this split.
    const qsizetype dot = version_.indexOf(QLatin1Char('.'));
    QString major = dot < 0 ? version_ : version_.left(dot);
    QString rest = dot < 0 ? QString() : version_.mid(dot + 1);
    if (major.isEmpty())
        major = QStringLiteral("0");
    if (rest.isEmpty())
        rest = QStringLiteral("0");
    // asprintf's %s expects bytes, so each part goes through qUtf8Printable.
    return QString::asprintf("%s: v%s.%s", qUtf8Printable(Text(dialog_text::kVersion)), qUtf8Printable(major),
                             qUtf8Printable(rest));
}

void AboutDlg::InitUI() {
    AddText(kCaption, {}, Text(dialog_text::kAbout), 15, true);
    AddCloseButton(kCloseButton, 10);
    if (auto* logo = dynamic_cast<DUI::MPicture*>(CreateControl("MPicture", kLogo, {})))
        logo->SetImage(QStringLiteral("logo.png"));
    if (auto* product = AddText(kProductText, {}, Text(dialog_text::kProductLine), 15, true))
        product->SetAlignment(Qt::AlignCenter);
    if (auto* version = AddText(kVersionText, {}, VersionText(), 13, false, false, true))
        version->SetAlignment(Qt::AlignCenter);
}

void AboutDlg::UISize(const QRect& client) {
    const int inner = client.width() - 2 * kMargin;
    if (auto* caption = GetControl(kCaption))
        caption->SetRect({kMargin, 8, inner - 40, kBandHeight - 16});
    if (auto* logo = Get<DUI::MPicture>(kLogo)) {
        // Fits the image into the inner width and 56 pixels of height. When the result is empty,
        // for example because the image has no size, the logo falls back to 180 by 36. In both
        // cases it is centred horizontally.
        QSize size = FitInside(logo->ImageSize(), QSize(inner, 56));
        if (size.isEmpty())
            size = QSize(180, 36);
        logo->SetScaled(true);
        logo->SetRect({(client.width() - size.width()) / 2, kBandHeight + 12, size.width(), size.height()});
    }
    if (auto* product = GetControl(kProductText))
        product->SetRect({kMargin, kBandHeight + 84, inner, 26});
    if (auto* version = GetControl(kVersionText))
        version->SetRect({kMargin, kBandHeight + 116, inner, 24});
}

// Only a click on the close button ends the dialog; every other notification is ignored.
void AboutDlg::OnMessage(int control_id, int code, DUI::WParam, DUI::LParam) {
    if (control_id == kCloseButton && code == DUI::notify::kClick)
        EndModal(DUI::kIdOk);
}

void AboutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        EndModal(DUI::kIdCancel);
        return;
    }
    PopupDialog::keyPressEvent(event);
}

}  // namespace vantrel
