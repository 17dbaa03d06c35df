#include "ui/main/filled_text.h"

namespace vantrel {

namespace {

// Where the next "%s" or "%d" stands; -1 when none is left.
qsizetype NextPlaceholder(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('%') && (text[i + 1] == QLatin1Char('s') || text[i + 1] == QLatin1Char('d'))) {
            return i;
        }
    }
    return -1;
}

}  // namespace

QString FilledText(QString text, const QStringList& values) {
    for (const QString& value : values) {
        const qsizetype at = NextPlaceholder(text);
        if (at < 0) break;
        text.replace(at, 2, value);
    }
    return text;
}

}  // namespace vantrel
