/*
 * Makes and removes a uniquely named temporary folder: Make and the destructor both call Remove,
 * so at most one folder exists per object.
 */
#include "ui/shell/private_folder.h"

#include <stdlib.h>

#include <system_error>

namespace vantrel {

PrivateFolder::~PrivateFolder() { Remove(); }

bool PrivateFolder::Make(const std::string& prefix) {
    Remove();
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return false;
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so afterwards pattern holds the name of the folder it
    // made.
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    path_ = pattern;
    return true;
}

void PrivateFolder::Remove() {
    if (path_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    path_.clear();
}

}  // namespace vantrel
