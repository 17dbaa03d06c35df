#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

// A folder of this process's own below the system's temporary folder, made
// with a unique name only this user may enter, and removed with everything
// in it when the object goes.
class PrivateFolder {
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes "<temporary folder>/<prefix>XXXXXX". False when it cannot be made.
    bool Make(const std::string& prefix);
    // Removes the folder now (nothing happens when there is none).
    void Remove();
    // Empty before Make and after Remove.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace vantrel
