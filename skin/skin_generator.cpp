// vantrel-skin: draws the default skin's pictures into a folder.
//
//   vantrel-skin SKIN_DIR [--icons THEME_DIR] [--list]
//
// SKIN_DIR receives every picture (the build uses <bin>/skins/default);
// THEME_DIR, when given, receives hicolor/<N>x<N>/apps/io.vantrel.Vantrel.png. --list
// prints each file written with its size. Exit status 0 when everything was
// written, 1 when a file could not be, 2 on a usage error.
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "skin/picture_writer.h"
#include "skin/skin_contents.h"

namespace {

struct Options {
    QString skin_dir;
    QString theme_dir;
    bool list = false;
};

std::optional<Options> ParseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--icons") && i + 1 < arguments.size()) {
            options.theme_dir = arguments[++i];
        } else if (argument == QLatin1String("--list")) {
            options.list = true;
        } else if (!argument.startsWith(QLatin1Char('-')) && options.skin_dir.isEmpty()) {
            options.skin_dir = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.skin_dir.isEmpty()) {
        return std::nullopt;
    }
    return options;
}

// Prints what was written; returns the number of failures.
int Report(const skin::PictureFolder& folder, bool list) {
    if (list) {
        for (const auto& entry : folder.Written()) {
            if (entry.size.isEmpty()) {
                std::printf("%s/%s\n", qPrintable(folder.Root()), qPrintable(entry.name));
            } else {
                std::printf("%s/%s %dx%d\n", qPrintable(folder.Root()), qPrintable(entry.name), entry.size.width(),
                            entry.size.height());
            }
        }
    }
    for (const QString& name : folder.Failures()) {
        std::fprintf(stderr, "vantrel-skin: could not write %s/%s\n", qPrintable(folder.Root()), qPrintable(name));
    }
    return static_cast<int>(folder.Failures().size());
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display; this keeps the generator usable on a build
    // machine without one.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    const std::optional<Options> options = ParseOptions(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: vantrel-skin SKIN_DIR [--icons THEME_DIR] [--list]\n");
        return 2;
    }
    skin::PictureFolder skin_folder(options->skin_dir);
    std::unique_ptr<skin::PictureFolder> theme;
    if (!options->theme_dir.isEmpty()) {
        theme = std::make_unique<skin::PictureFolder>(options->theme_dir);
    }
    skin::WriteSkin(skin_folder, theme.get());
    int failures = Report(skin_folder, options->list);
    if (theme) {
        failures += Report(*theme, options->list);
    }
    return failures == 0 ? 0 : 1;
}
