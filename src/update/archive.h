#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrel {

// What one archive may unpack to. Update archives hold a handful of files;
// the caps stop an archive built to fill the disk.
struct ArchiveLimits {
    std::size_t max_entries = 1000;
    std::uint64_t max_total_bytes = std::uint64_t{256} << 20;  // all entries together, unpacked
};

// Unpacks every entry of the zip file `archive` into `destination`, which is
// created when missing. Entry names are relative paths below `destination`
// ("/" or "\" between folders); an archive is refused as a whole, before
// anything is written, when an entry is absolute, climbs with "..", would
// land outside `destination` through a symbolic link already there, is
// anything but a file or a folder (a link, a device), is encrypted, or when
// the archive has more entries or more unpacked bytes than `limits` allow.
// Entries are written under temporary names and take their own names only
// once every entry has unpacked with a good CRC; on any failure the files
// and folders of this extraction are removed, files that were there before
// stay, and `reason` says what went wrong.
bool ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& destination, std::string& reason,
                const ArchiveLimits& limits = {});

}  // namespace vantrel
