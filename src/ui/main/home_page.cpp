/*
 * Shows the devices list and the page around it. SetModels makes one card per model type, and
 * SetState, SetVersion and SetBattery change one card and pass it to the list through UpdateCard.
 * ShowScreen and the flag setters choose, through UpdateVisibility, what is shown and which texts
 * the state card carries for the no-device and receiver-without-mouse screens. UISize places
 * everything, using UnderPicture for the band below the model picture. InitUI has to run first:
 * until it sets area_, ShowScreen and SetDeviceGroupVisible skip their relayout.
 */
#include "ui/main/home_page.h"

#include <algorithm>

#include "devices/device_manager.h"
#include "ui/dui/manager.h"
#include "ui/main/control_maker.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

// Page-area coordinates, except kPictureRightGap and kPictureTop, which are measured in the
// window's client area where the picture lives.
constexpr int kLeft = 40;
constexpr int kColumnWidth = 560;
constexpr int kPictureRightGap = 150;
constexpr int kPictureTop = 120;
constexpr int kStateCardWidth = 560;
constexpr int kAnimationSize = 48;
constexpr int kListTop = 96;
constexpr int kUnderPictureWidth = 500;
constexpr int kRestoreWidth = 240;
constexpr int kPermissionText = 903;
constexpr int kNotAnsweringTitle = 985;
constexpr int kNotAnsweringText = 986;

// CDeviceState's states.
constexpr int kCardAbsent = 0;
constexpr int kCardConnected = 1;
constexpr int kCardNoMouse = 2;

// Only the file name is kept, under "device/": "/x/y/m1.png" becomes "device/m1.png". An empty
// path gives an empty string.
QString PictureName(const std::filesystem::path& image) {
    return image.empty() ? QString() : QStringLiteral("device/") + QString::fromStdString(image.filename().string());
}

}  // namespace

void HomePage::InitUI(QWidget* area) {
    area_ = area;
    const ControlMaker make(host_.Window());
    // Each control may come back null, so this method and every other one check the pointer before
    // use. A control that could not be made leaves its part blank.
    title_ = make.Text(static_id::kHomeTitle, area, type_size::kTitle);
    status_ = make.Text(static_id::kHomeStatus, area, type_size::kBody, false, true);
    list_ = make.Make<DUI::CDeviceList>("CDeviceList", main_id::kDeviceList, area);
    hint_ = make.Text(static_id::kHomeHint, area, type_size::kBody, false, true);

    state_card_ = make.Card(static_id::kStateCard, area);
    state_animation_ = make.Make<DUI::CGifPicture>("CGifPicture", static_id::kStateAnimation, state_card_,
                                                   QStringLiteral("loading.gif"));
    if (state_animation_) state_animation_->SetGif(QStringLiteral("loading.gif"));
    state_title_ = make.Text(static_id::kStateTitle, state_card_, type_size::kTitle);
    if (state_title_) state_title_->SetAlignment(Qt::AlignCenter);
    state_text_ = make.Text(static_id::kStateText, state_card_, type_size::kBody, true, true);
    if (state_text_) state_text_->SetAlignment(Qt::AlignHCenter | Qt::AlignTop);

    restore_ = make.Make<DUI::MButton>("MButton3", main_id::kButtonsRestore, area);
    // The picture belongs to the window, so that it can be placed in client
    // coordinates whatever the page areas do.
    picture_ = make.Make<DUI::MPicture>("MPicture", static_id::kModelPicture, nullptr);
    UpdateVisibility();
}

void HomePage::UISize(const QRect& area_rect, const QRect& client) {
    area_rect_ = area_rect;
    client_ = client;
    Place(title_, QRect(kLeft, 24, kColumnWidth, 32));
    Place(status_, QRect(kLeft, 60, kColumnWidth / 2, 20));
    Place(hint_, QRect(kLeft + kColumnWidth / 2, 60, kColumnWidth / 2, 20));
    // Two rows of cards fit below the title.
    Place(list_, QRect(kLeft, kListTop, kColumnWidth, area_rect.height() - kListTop - 16));

    // No mouse: one card in the middle of the page. Receiver without its
    // mouse: the card takes the cards' place when they are hidden, else it
    // stands under the model's picture.
    const bool receiver_state = screen_ == view::Screen::ReceiverWithoutMouse;
    // The centred card for the no-device screen: in a 700 x 600 area it stands at x 70, y 126, 560
    // x 300.
    QRect card((area_rect.width() - kStateCardWidth) / 2, (area_rect.height() - 300) / 2 - 24, kStateCardWidth, 300);
    if (receiver_state) {
        const QRect under = UnderPicture();
        // With the device cards shown, the state card sits below the picture, no taller than 160.
        // Otherwise it takes the list's place at kListTop with a height of 128.
        card = group_visible_ ? QRect(under.topLeft(), QSize(under.width(), std::min(under.height(), 160)))
                              : QRect(kLeft, kListTop, kColumnWidth, 128);
    }
    Place(state_card_, card);
    Place(state_animation_, QRect((card.width() - kAnimationSize) / 2, 40, kAnimationSize, kAnimationSize));
    // The animation only shows on the no-device screen. There the title goes under it at 40 + 48 +
    // 16 = 104; on the receiver screen it goes at the top, 24.
    const int title_top = receiver_state ? 24 : 40 + kAnimationSize + 16;
    Place(state_title_, QRect(24, title_top, card.width() - 48, 32));
    // The text fills what remains of the card: for a 300-high card with title at 104 that is 300 -
    // 104 - 48 = 148.
    Place(state_text_, QRect(32, title_top + 40, card.width() - 64, card.height() - title_top - 48));
    const QRect under = UnderPicture();
    Place(restore_, QRect(under.center().x() - kRestoreWidth / 2, under.top() + 8, kRestoreWidth, 32));
    if (picture_ && has_picture_) {
        const QSize size = picture_->ImageSize();
        // The picture's right edge stays kPictureRightGap (150) from the client's right edge,
        // whatever its size.
        picture_->SetRect(QRect(client.right() + 1 - kPictureRightGap - size.width(), client.top() + kPictureTop,
                                size.width(), size.height()));
    }
}

QRect HomePage::UnderPicture() const {
    // In the page's coordinates: the picture stands at client top 120, and
    // the page begins below the caption band.
    const QSize size = picture_ && has_picture_ ? picture_->ImageSize() : QSize(kUnderPictureWidth, 440);
    // With no picture, size is 500 x 440. With a client area that starts at top 0 and is 1000
    // wide, and a page area at y 80 and 600 high: right 850, top 120 + 440 + 16 - 80 = 496, and
    // height max(120, 80) = 120.
    const int width = std::max(size.width(), kUnderPictureWidth);
    const int right = client_.right() + 1 - kPictureRightGap - (width - size.width()) / 2;
    const int top = client_.top() + kPictureTop + size.height() + 16 - (area_ ? area_->y() : 0);
    return QRect(right - width, top, width, std::max(120, area_rect_.height() - top - 24));
}

void HomePage::ReloadTexts() {
    if (title_) title_->SetTitle(host_.Text(main_text::kDevices));
    if (hint_) {
        hint_->SetTitle(host_.Text(main_text::kDevicesHint));
        hint_->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (restore_) restore_->SetTitle(host_.Text(main_text::kRestoreCaption));
    if (status_) status_->SetTitle(StatusText());
    for (int type : order_) UpdateCard(type);
    UpdateVisibility();
}

void HomePage::SetModels(const std::vector<DeviceModelEntry>& models, const std::vector<DeviceModelEntry>& modes) {
    // Everything is rebuilt, so states, versions and batteries from before are dropped and must be
    // set again.
    order_.clear();
    cards_.clear();
    if (list_) list_->Clear();
    for (const DeviceModelEntry& model : models) {
        // A model type already present keeps its first entry; later duplicates are skipped.
        if (cards_.count(model.device_type)) continue;
        Card card;
        card.name = QString::fromStdString(model.name);
        card.picture = PictureName(model.image);
        // has_receiver is set when the same type has a mode entry with mode_value 1. It later
        // gates the battery display and HasBattery.
        card.has_receiver = std::any_of(modes.begin(), modes.end(), [&](const DeviceModelEntry& mode) {
            return mode.device_type == model.device_type && mode.mode_value == 1;
        });
        cards_[model.device_type] = card;
        order_.push_back(model.device_type);
        UpdateCard(model.device_type);
    }
}

void HomePage::ClearStates() {
    for (auto& [type, card] : cards_) {
        // The cards remain but every one becomes absent until SetState fills it again.
        card.entries.clear();
        UpdateCard(type);
    }
}

void HomePage::SetState(int device_type, int mode, int link_state) {
    auto found = cards_.find(device_type);
    if (found == cards_.end()) return;
    // One entry per mode; a second report for the same mode replaces the first.
    found->second.entries[mode] = Entry{mode, link_state};
    UpdateCard(device_type);
}

void HomePage::SetVersion(int device_type, unsigned release) {
    auto found = cards_.find(device_type);
    if (found == cards_.end()) return;
    found->second.release = release;
    UpdateCard(device_type);
}

void HomePage::SetBattery(int device_type, int level) {
    auto found = cards_.find(device_type);
    if (found == cards_.end()) return;
    // A negative level stores -1 (no battery shown); a level above 100 is capped, so 130 becomes
    // 100.
    found->second.battery = level < 0 ? -1 : std::min(level, 100);
    UpdateCard(device_type);
}

void HomePage::SetSelected(int device_type) {
    if (!list_) return;
    const auto at = std::find(order_.begin(), order_.end(), device_type);
    // The index is the type's place in order_, the order SetModels added the cards; an unknown
    // type clears the selection with -1.
    list_->SetCurSel(at == order_.end() ? -1 : static_cast<int>(at - order_.begin()));
}

bool HomePage::Attached(int device_type) const {
    const auto found = cards_.find(device_type);
    return found != cards_.end() && !found->second.entries.empty();
}

bool HomePage::ThroughReceiver(int device_type) const {
    const auto found = cards_.find(device_type);
    if (found == cards_.end()) return false;
    const auto& entries = found->second.entries;
    // Only a mode-1 entry with no mode-0 entry counts. A card with both modes is not through the
    // receiver.
    return entries.count(1) && !entries.count(0);
}

bool HomePage::HasBattery(int device_type) const {
    const auto found = cards_.find(device_type);
    return found != cards_.end() && found->second.has_receiver;
}

bool HomePage::Reachable(int device_type) const {
    const auto found = cards_.find(device_type);
    return found != cards_.end() && CardState(found->second) == kCardConnected;
}

int HomePage::CardState(const Card& card) const {
    // A mode-0 entry is connected by itself. Mode 1 alone is connected only when its link_state is
    // kLinkConnected, otherwise the mouse is missing behind the receiver.
    if (card.entries.empty()) return kCardAbsent;
    if (card.entries.count(0)) return kCardConnected;
    const auto receiver = card.entries.find(1);
    return receiver != card.entries.end() && receiver->second.link_state == kLinkConnected ? kCardConnected
                                                                                           : kCardNoMouse;
}

// "Version: v1.05" from the USB release number 0x0105.
QString HomePage::CardVersion(const Card& card) const {
    if (card.entries.empty() || card.release == 0) return QString();
    // The high byte and the low byte print in hex, the low one padded to two digits and
    // upper-cased: 0x010A gives "1.0A".
    const QString number = QStringLiteral("%1.%2")
                               .arg(card.release >> 8, 0, 16)
                               .arg(card.release & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper();
    return QStringLiteral("%1: v%2").arg(host_.Text(main_text::kVersion), number);
}

void HomePage::UpdateCard(int device_type) {
    const auto found = cards_.find(device_type);
    if (found == cards_.end() || !list_) return;
    const Card& card = found->second;
    DUI::CDeviceList::Device device;
    device.device_type = device_type;
    device.name = card.name;
    device.picture = card.picture;
    device.state = CardState(card);
    const bool receiver = ThroughReceiver(device_type);
    device.mode_text = card.entries.empty() ? QString()
                                            : host_.Text(receiver ? main_text::kWirelessMode : main_text::kWiredMode);
    switch (device.state) {
        case kCardConnected: device.state_text = host_.Text(main_text::kConnected); break;
        case kCardNoMouse: device.state_text = host_.Text(main_text::kMouseNotFound); break;
        default: device.state_text = host_.Text(main_text::kNotConnected); break;
    }
    // The battery shows only for models with has_receiver that are connected; every other card
    // gets -1.
    device.battery = card.has_receiver && device.state == kCardConnected ? card.battery : -1;
    device.version = CardVersion(card);
    list_->SetDevice(device);
}

void HomePage::SetStatus(int text_id) {
    status_id_ = text_id;
    if (status_) status_->SetTitle(StatusText());
}

// A status id of 0 or below clears the text, so SetStatus(0) empties the line.
QString HomePage::StatusText() const { return status_id_ > 0 ? host_.Text(status_id_) : QString(); }

void HomePage::ShowScreen(view::Screen screen) {
    screen_ = screen;
    known_ = true;
    access_denied_ = false;  // a refresh that finds it so says it again
    not_answering_ = false;
    // A mouse that answers brings its card back with it.
    if (screen == view::Screen::DevicePages) group_visible_ = true;
    // Relayout uses the window's current rect as client, since the state card's place depends on
    // the screen.
    if (area_) UISize(area_rect_, host_.Window().rect());
    UpdateVisibility();
}

void HomePage::SetDeviceGroupVisible(bool visible) {
    group_visible_ = visible;
    // The state card moves between the list's place and the band under the picture, so the page is
    // laid out again.
    if (area_) UISize(area_rect_, client_);
    UpdateVisibility();
}

void HomePage::SetAccessDenied(bool denied) {
    access_denied_ = denied;
    UpdateVisibility();
}

void HomePage::SetNotAnswering(bool not_answering) {
    not_answering_ = not_answering;
    UpdateVisibility();
}

QString HomePage::StateTitle() const { return state_title_ ? state_title_->GetTitle() : QString(); }

QString HomePage::StateText() const { return state_text_ ? state_text_->GetTitle() : QString(); }

void HomePage::UpdateVisibility() {
    const bool no_device = screen_ == view::Screen::NoDevice;
    const bool no_mouse = screen_ == view::Screen::ReceiverWithoutMouse;
    // Not answering only counts on the no-device screen. On the others the flag changes nothing
    // that is shown.
    const bool silent = no_device && not_answering_;
    if (state_card_) state_card_->SetVisible(no_device || no_mouse);
    // The animation tells that the page waits for a mouse; a silent one is there.
    if (state_animation_) state_animation_->SetVisible(no_device && !silent);
    // Until the first refresh has run, the card only shows that it looks.
    if (state_title_) {
        // The not-answering texts win over the plain no-mouse ones, and on the text line they win
        // over the permission text as well. The two screens exclude each other, so no_mouse and
        // silent never hold together.
        const int text = no_mouse ? main_text::kReceiverNoMouse : (silent ? kNotAnsweringTitle : main_text::kNoMouse);
        // known_ is set only by ShowScreen, so both lines stay empty until the first screen is
        // known.
        state_title_->SetTitle(known_ ? host_.Text(text) : QString());
        state_title_->SetTextColor(no_mouse || silent ? DUI::palette::kWarning : DUI::palette::kText);
    }
    if (state_text_) {
        int text = access_denied_ ? kPermissionText : main_text::kNoMouseHint;
        if (no_mouse) text = main_text::kWakeMouse;
        if (silent) text = kNotAnsweringText;
        state_text_->SetTitle(known_ ? host_.Text(text) : QString());
    }
    if (list_) list_->SetVisible(!no_device && group_visible_);
    if (title_) title_->SetVisible(!no_device);
    if (status_) status_->SetVisible(!no_device);
    if (hint_) hint_->SetVisible(screen_ == view::Screen::DevicePages);
    // The picture also follows SetVisible, since it is a child of the window rather than of the
    // page area and area_->setVisible does not hide it.
    if (picture_) picture_->SetVisible(visible_ && has_picture_ && !no_device);
    if (restore_) restore_->SetVisible(known_ && screen_ == view::Screen::DevicePages);
}

void HomePage::SetModelPicture(const QString& relative_name, const QRect& client) {
    if (!picture_) return;
    // Only a real picture is placed; a missing one leaves no empty frame.
    has_picture_ = picture_->SetImage(relative_name, 1) > 1;
    // has_picture_ gates both the picture's placement in UISize and its visibility, so both are
    // redone after a new image.
    UISize(area_rect_, client);
    UpdateVisibility();
}

void HomePage::SetVisible(bool visible) {
    visible_ = visible;
    if (area_) area_->setVisible(visible);
    UpdateVisibility();
}

}  // namespace vantrel
