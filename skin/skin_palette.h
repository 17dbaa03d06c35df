#pragma once

#include <QColor>

// The colours every picture of the skin is drawn from. The window's controls
// use the same values (src/ui/dui/manager.h), so pictures and painted
// controls sit together without seams.
namespace skin::palette {

inline const QColor kWindow{0x0F, 0x11, 0x15};
inline const QColor kPanel{0x17, 0x1A, 0x21};
inline const QColor kRaised{0x1F, 0x23, 0x2C};
inline const QColor kBorder{0x2A, 0x2F, 0x3A};
inline const QColor kText{0xE8, 0xEA, 0xED};
inline const QColor kTextSecondary{0x9A, 0xA0, 0xA6};
inline const QColor kAccent{0x00, 0xB4, 0xFF};
inline const QColor kAccentHover{0x33, 0xC6, 0xFF};
inline const QColor kWarning{0xFF, 0xB0, 0x20};
inline const QColor kError{0xFF, 0x4D, 0x4F};
inline const QColor kSuccess{0x3D, 0xDC, 0x84};

// `colour` with its alpha replaced (0 to 255).
inline QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

}  // namespace skin::palette
