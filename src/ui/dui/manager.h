#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <filesystem>
#include <memory>

namespace DUI {

class PictureFetcher;

// The library's one process-wide object: the instance name, the font of
// every control text, the skin folder and a cache of its pictures.
class Manager {
public:
    static Manager& Instance();

    // Kept for the start-up order; there is no module handle on this platform.
    void SetInstance(void* module) { module_ = module; }
    void SetDeviceName(const QString& name) { device_name_ = name; }
    const QString& GetDeviceName() const { return device_name_; }

    // Family of every control text ("Open Sans Semibold" by default); a CJK
    // family is added as a fallback so Chinese never shows boxes.
    void SetFontName(const QString& family);
    const QString& GetFontName() const { return font_name_; }
    // The control font at `pixel_size`, bold when `weight_bold`.
    QFont Font(int pixel_size, bool weight_bold = false) const;
    // The same for another family (empty: the default family).
    static QFont FontOf(const QString& family, int pixel_size, bool weight_bold = false);

    // The skin folder: <program dir>/skins/<theme>/ (<program dir>/skins/default/
    // until start-up sets it).
    void SetSkinDir(const std::filesystem::path& dir);
    const std::filesystem::path& GetTheme() const;
    // A picture of the skin by its relative name ("sysbtn_close.png",
    // "icon/tab_home.png", "device/v7pw.png"). Where "<base>@2x.<ext>" exists
    // it is preferred on screens scaled above 1 and marked with that ratio.
    // A missing file gives a null pixmap.
    QPixmap Image(const QString& relative_name);
    // The same for a screen of `ratio` (Image uses the highest ratio of the
    // screens).
    QPixmap ImageAt(const QString& relative_name, qreal ratio);
    QString ImagePath(const QString& relative_name) const;
    // The file to load for a screen of `ratio`: "<base>@2x.<ext>" above 1
    // when it exists, else the plain one; `chosen_ratio` gets 2 or 1.
    QString ImagePathAt(const QString& relative_name, qreal ratio, qreal* chosen_ratio = nullptr) const;
    // Forgets the cached pictures (the skin changed on disk).
    void ClearImages();
    // Starts decoding these pictures (as Image would choose them) on a
    // thread of their own, in this order; Image then takes them from there.
    // Needs the application object, for the screens' ratio.
    void Prefetch(const QStringList& relative_names);
    // The highest device pixel ratio of the screens (1 without a GUI).
    static qreal ScreenRatio();

    // The accent of selected items and sliders.
    QColor GetSelectColor() const { return select_color_; }
    void SetSelectColor(const QColor& colour) { select_color_ = colour; }

private:
    Manager();
    QPixmap Load(const QString& name, bool high_resolution) const;
    QPixmap TakePrefetched(const QString& key, const QString& name, bool high_resolution);
    void ReleaseAtExit();
    void* module_ = nullptr;
    QString device_name_;
    QString font_name_;
    mutable std::filesystem::path skin_dir_;  // filled on first use when unset
    QColor select_color_;
    QHash<QString, QPixmap> images_;
    std::unique_ptr<PictureFetcher> fetcher_;
    bool release_registered_ = false;  // the cache is emptied before the application goes
};

// The skin's palette, named after what it is used for.
namespace palette {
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
}  // namespace palette

// Colours travel as 0x00BBGGRR (red in the low byte).
inline QColor FromColorRef(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
inline int ToColorRef(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

}  // namespace DUI
