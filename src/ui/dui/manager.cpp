/*
 * A process-wide singleton that holds the UI font family, the select colour and the skin folder,
 * and resolves skin pictures. A picture name is normalised and rejected if it climbs out of the
 * folder with "..". It is then looked up in images_ under a key with a "2x:" prefix on high-ratio
 * screens. On a miss it comes from the prefetcher or from disk, preferring an @2x file, and is
 * cached only when it loaded. A post routine releases the pixmaps and the prefetcher before the
 * application object goes.
 */
#include "ui/dui/manager.h"

#include "ui/dui/picture_fetcher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

namespace DUI {
namespace {

// Family used when none is set.
constexpr const char* kDefaultFont = "Open Sans Semibold";
// Chinese texts fall back to this family, so they never show boxes.
constexpr const char* kCjkFallback = "Noto Sans CJK SC";

// QPixmap needs a QGuiApplication. Without one, pictures are skipped and the ratio is 1.
bool HaveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The cache holds pixmaps, which must go before the application does.
void ReleaseImagesAtExit() { Manager::Instance().ClearImages(); }

// Backslashes become slashes and leading slashes go, so "\icons\a.png" becomes "icons/a.png".
QString NormaliseName(const QString& relative_name) {
    QString name = relative_name;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/'))) {
        name.remove(0, 1);
    }
    return name;
}

// "icon/tab_home.png" -> "icon/tab_home@2x.png"
QString HighResolutionName(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    // Names without an extension get the suffix at the end, so "icon/readme" gives
    // "icon/readme@2x".
    if (dot <= slash + 1) {
        return name + QStringLiteral("@2x");
    }
    return name.left(dot) + QStringLiteral("@2x") + name.mid(dot);
}

}  // namespace

Manager& Manager::Instance() {
    // Built on first use; the function-local static is initialised once.
    static Manager manager;
    return manager;
}

Manager::Manager() : font_name_(QString::fromLatin1(kDefaultFont)), select_color_(palette::kAccent) {}

void Manager::SetFontName(const QString& family) {
    // An empty family restores the default.
    font_name_ = family.isEmpty() ? QString::fromLatin1(kDefaultFont) : family;
}

QFont Manager::Font(int pixel_size, bool weight_bold) const { return FontOf(font_name_, pixel_size, weight_bold); }

QFont Manager::FontOf(const QString& family, int pixel_size, bool weight_bold) {
    QFont font;
    // Fallback order: the requested family, then the base family when the name starts with the
    // default's, then the CJK fallback.
    QStringList families{family.isEmpty() ? QString::fromLatin1(kDefaultFont) : family};
    // fontconfig knows the semibold face under its style family too.
    if (families.front().startsWith(QStringLiteral("Open Sans"))) {
        families << QStringLiteral("Open Sans");
    }
    families << QString::fromLatin1(kCjkFallback);
    font.setFamilies(families);
    // A size of zero or less becomes 13 px. Text is demibold unless bold is asked for.
    font.setPixelSize(pixel_size > 0 ? pixel_size : 13);
    font.setWeight(weight_bold ? QFont::Bold : QFont::DemiBold);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void Manager::SetSkinDir(const std::filesystem::path& dir) {
    skin_dir_ = dir;
    // Cached pictures belong to the old skin, so the cache is emptied; the prefetcher is kept.
    images_.clear();
}

const std::filesystem::path& Manager::GetTheme() const {
    // The default skin folder is filled in lazily, once an application exists to give its
    // directory.
    if (skin_dir_.empty() && QCoreApplication::instance() != nullptr) {
        skin_dir_ = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "skins" / "default";
    }
    return skin_dir_;
}

QString Manager::ImagePath(const QString& relative_name) const {
    const QString name = NormaliseName(relative_name);
    // An empty name gives an empty path, not the skin folder itself.
    if (name.isEmpty()) {
        return {};
    }
    return QString::fromStdString((GetTheme() / name.toStdString()).string());
}

qreal Manager::ScreenRatio() {
    if (!HaveGuiApplication()) {
        return 1.0;
    }
    return qApp->devicePixelRatio();
}

QPixmap Manager::Image(const QString& relative_name) { return ImageAt(relative_name, ScreenRatio()); }

QPixmap Manager::ImageAt(const QString& relative_name, qreal ratio) {
    if (!HaveGuiApplication()) {
        return {};
    }
    const QString name = NormaliseName(relative_name);
    if (name.isEmpty() || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        return {};  // pictures live below the skin folder only
    }
    const bool high = ratio > 1.0;
    // Normal and double-size copies are cached apart, for example as "icons/a.png" and
    // "2x:icons/a.png".
    const QString key = high ? QStringLiteral("2x:") + name : name;
    if (const auto found = images_.constFind(key); found != images_.constEnd()) {
        return found.value();
    }
    // Prefetched images are tried before the disk is read.
    QPixmap pixmap = TakePrefetched(key, name, high);
    if (pixmap.isNull()) pixmap = Load(name, high);
    if (pixmap.isNull()) {
        return pixmap;  // not cached: the skin may still be drawn later
    }
    // Registers the exit release once, before the first pixmap enters the cache.
    ReleaseAtExit();
    images_.insert(key, pixmap);
    return pixmap;
}

QString Manager::ImagePathAt(const QString& relative_name, qreal ratio, qreal* chosen_ratio) const {
    const QString name = NormaliseName(relative_name);
    if (chosen_ratio != nullptr) {
        *chosen_ratio = 1.0;
    }
    // The @2x file is used only on a high-ratio screen and only when it exists. chosen_ratio tells
    // the caller which file was taken.
    if (ratio > 1.0 && !name.isEmpty()) {
        const QString sharp = ImagePath(HighResolutionName(name));
        if (QFileInfo::exists(sharp)) {
            if (chosen_ratio != nullptr) {
                *chosen_ratio = 2.0;
            }
            return sharp;
        }
    }
    return ImagePath(name);
}

QPixmap Manager::Load(const QString& name, bool high_resolution) const {
    qreal ratio = 1.0;
    const QString path = ImagePathAt(name, high_resolution ? 2.0 : 1.0, &ratio);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return {};
    }
    QPixmap pixmap(path);
    // The recursive call asks for the plain size, so it stops after one retry.
    if (pixmap.isNull() && ratio > 1.0) {
        return Load(name, false);  // a broken double-size picture: the plain one
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void Manager::ClearImages() {
    images_.clear();
    // Drops the prefetcher as well as the cache.
    fetcher_.reset();
}

void Manager::Prefetch(const QStringList& relative_names) {
    if (!HaveGuiApplication()) return;
    const qreal ratio = ScreenRatio();
    std::vector<std::pair<QString, QString>> pictures;
    for (const QString& relative_name : relative_names) {
        const QString name = NormaliseName(relative_name);
        // Uses the same filtering and key format as ImageAt, so TakePrefetched asks for each
        // picture under the key it was stored with.
        if (name.isEmpty() || name.split(QLatin1Char('/')).contains(QStringLiteral(".."))) continue;
        const QString key = ratio > 1.0 ? QStringLiteral("2x:") + name : name;
        pictures.emplace_back(key, ImagePathAt(name, ratio));
    }
    // A new list replaces any previous prefetcher.
    fetcher_ = std::make_unique<PictureFetcher>(std::move(pictures));
    ReleaseAtExit();
}

// Pictures and the decoding thread go before the application object does.
void Manager::ReleaseAtExit() {
    if (release_registered_) return;
    release_registered_ = true;
    // qAddPostRoutine runs the function while the application object is being destroyed.
    qAddPostRoutine(&ReleaseImagesAtExit);
}

QPixmap Manager::TakePrefetched(const QString& key, const QString& name, bool high_resolution) {
    if (!fetcher_) return {};
    std::optional<QImage> image = fetcher_->Take(key);
    if (!image) return {};
    qreal ratio = 1.0;
    // Called only for the ratio, and the path is discarded. The ratio is 2.0 when an @2x file
    // exists, matching the path the prefetcher was given.
    ImagePathAt(name, high_resolution ? 2.0 : 1.0, &ratio);
    QPixmap pixmap = QPixmap::fromImage(std::move(*image));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace DUI
