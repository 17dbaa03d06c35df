#pragma once

#include <QRect>

// Where the main window's parts sit in its client rectangle. The window is
// made 1300 x 788; everything follows the client size, so a maximised
// window spreads out instead of leaving a band of nothing.
namespace vantrel::layout {

constexpr int kWindowWidth = 1300;
constexpr int kWindowHeight = 788;
constexpr int kCaptionHeight = 48;
constexpr int kResizeGrip = 6;  // pixels along the edges that resize the window
constexpr int kMargin = 24;
constexpr int kTabTop = 56;
constexpr int kTabHeight = 48;
constexpr int kContentTop = kTabTop + kTabHeight + 12;
constexpr int kPanelWidth = 214;
constexpr int kGap = 12;

// Below the caption band: the home page and the application settings.
inline QRect BelowCaption(const QRect& client) {
    return QRect(client.left(), client.top() + kCaptionHeight, client.width(), client.height() - kCaptionHeight);
}

inline QRect TabStrip(const QRect& client) {
    return QRect(client.left() + kMargin, client.top() + kTabTop, client.width() - 2 * kMargin, kTabHeight);
}

// The device panel on the left of the device pages.
inline QRect DevicePanel(const QRect& client) {
    return QRect(client.left() + kMargin, client.top() + kContentTop, kPanelWidth,
                 client.height() - kContentTop - kMargin);
}

// The page stack right of the device panel.
inline QRect Pages(const QRect& client) {
    const int left = client.left() + kMargin + kPanelWidth + kGap;
    return QRect(left, client.top() + kContentTop, client.right() + 1 - kMargin - left,
                 client.height() - kContentTop - kMargin);
}

}  // namespace vantrel::layout
