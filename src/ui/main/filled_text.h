#pragma once

#include <QString>
#include <QStringList>

namespace vantrel {

// A language text with its "%s" and "%d" filled by `values` in order. Done
// by hand: the texts come from files and never reach a real printf.
QString FilledText(QString text, const QStringList& values);

}  // namespace vantrel
