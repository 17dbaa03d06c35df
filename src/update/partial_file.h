#pragma once

#include <cstddef>
#include <filesystem>

namespace vantrel {

// A file that is written under a temporary name in the folder of its
// destination and takes the destination's name only when it is complete, so
// a reader never finds half a download or half an unpacked entry. Unless it
// is committed, the temporary file is removed when the object goes.
class PartialFile {
public:
    PartialFile() = default;
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    PartialFile(PartialFile&& other) noexcept;
    PartialFile& operator=(PartialFile&& other) noexcept;

    // Creates a new, empty temporary file ".<name>.XXXXXX.part" beside
    // `destination`. False when the folder does not take it.
    bool Open(const std::filesystem::path& destination);
    // Appends all of `size` bytes; false on a short or failed write.
    bool Write(const void* data, std::size_t size);
    // Closes the temporary file and keeps it for a later Commit.
    bool Close();
    // Closes it and moves it over the destination (replacing a file there).
    // False, with the temporary file removed, when that fails.
    bool Commit();
    // Removes the temporary file; the destination is not touched.
    void Discard();

    bool IsPending() const { return !temporary_.empty(); }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    const std::filesystem::path& Destination() const { return destination_; }

private:
    int fd_ = -1;
    std::filesystem::path temporary_;
    std::filesystem::path destination_;
};

}  // namespace vantrel
