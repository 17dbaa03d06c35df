#pragma once

#include <QTranslator>

namespace vantrel {

// Qt's own words (the file chooser's buttons and labels, the standard
// dialogs) in the program's language, from Qt's translation files. English
// needs none; a language without a file here keeps Qt's English.
class QtTranslations {
public:
    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Switches to the language with this id (1033, 2052, ...). True when Qt
    // now speaks it (English always).
    bool Use(int language_id);

private:
    QTranslator translator_;
    bool installed_ = false;
};

}  // namespace vantrel
