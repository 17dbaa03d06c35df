#pragma once

#include <filesystem>

#include "ui/shell/private_folder.h"

namespace vantrel {

// Where `vantrel --demo` keeps its settings: a private folder of its own
// for the configuration (remembered choices), the data (the demo mouse's
// database), the caches and the desktop settings it changes. Start points
// the XDG folders of this process, and of the programs it starts, into it,
// so trying the demo never reads or writes the user's own files; the folder
// goes with the object.
class DemoHome {
public:
    // Makes the folder and points XDG_CONFIG_HOME, XDG_DATA_HOME,
    // XDG_CACHE_HOME and XDG_STATE_HOME into it, and the desktop settings
    // (gsettings) at a key file there. Call before anything reads those
    // folders and before any thread starts. False when the folder cannot be
    // made (nothing is changed then).
    bool Start();
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    PrivateFolder folder_;
};

}  // namespace vantrel
