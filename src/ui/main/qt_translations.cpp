#include "ui/main/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace vantrel {

namespace {

constexpr int kEnglish = 1033;

// The Qt locale of a language id; empty for English and for ids Qt has no
// translation of ours for.
QString QtLocaleOf(int language_id) {
    switch (language_id) {
        case 2052: return QStringLiteral("zh_CN");
        case 1028: return QStringLiteral("zh_TW");
        case 1041: return QStringLiteral("ja");
        case 1049: return QStringLiteral("ru");
        default: return {};
    }
}

}  // namespace

QtTranslations::~QtTranslations() {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
}

bool QtTranslations::Use(int language_id) {
    if (installed_) QCoreApplication::removeTranslator(&translator_);
    installed_ = false;
    const QString locale = QtLocaleOf(language_id);
    if (locale.isEmpty()) return language_id == kEnglish;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator_.load(QStringLiteral("qtbase_") + locale, folder)) return false;
    installed_ = QCoreApplication::installTranslator(&translator_);
    return installed_;
}

}  // namespace vantrel
