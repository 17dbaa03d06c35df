#pragma once

// Builds zip archives for the update tests with minizip's writer, including
// the malformed ones an update server must not get away with.

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace vantrel::test {

struct ZipEntrySpec {
    ZipEntrySpec(std::string entry_name, std::string entry_data, bool store = false, unsigned long mode = 0,
                 std::optional<std::uint32_t> declared = std::nullopt)
        : name(std::move(entry_name)),
          data(std::move(entry_data)),
          stored(store),
          unix_mode(mode),
          declared_size(declared) {}

    std::string name;
    std::string data;
    bool stored = false;          // method 0 instead of deflate
    unsigned long unix_mode = 0;  // not 0: made on Unix, with this mode (type bits included)
    // Set: the archive claims this unpacked size for the entry, whatever
    // its data holds (a lying entry; the CRC stays that of the data).
    std::optional<std::uint32_t> declared_size;
};

inline bool AddZipEntry(zipFile zip, const ZipEntrySpec& entry) {
    zip_fileinfo info{};
    unsigned long made_by = 20;  // MS-DOS host, version 2.0
    if (entry.unix_mode != 0) {
        made_by = (3ul << 8) | 20;
        info.external_fa = entry.unix_mode << 16;
    }
    const int method = entry.stored ? 0 : Z_DEFLATED;
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                entry.stored ? 0 : Z_BEST_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                nullptr, 0, made_by, 0, 0) != ZIP_OK) {
        return false;
    }
    if (!entry.data.empty() &&
        zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) != ZIP_OK) {
        return false;
    }
    return zipCloseFileInZip(zip) == ZIP_OK;
}

// Overwrites the 32-bit little-endian field `offset` bytes after every
// header with `signature` whose name (at `name_offset`) is `name`.
inline void PatchHeaders(std::string& bytes, const char* signature, std::size_t name_offset, std::size_t offset,
                         const std::string& name, std::uint32_t value) {
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
        if (bytes.compare(at + name_offset, name.size(), name) != 0) continue;
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

inline bool WriteZip(const std::filesystem::path& file, const std::vector<ZipEntrySpec>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntrySpec& entry : entries) ok = ok && AddZipEntry(zip, entry);
    if (zipClose(zip, nullptr) != ZIP_OK || !ok) return false;

    bool lying = false;
    std::string bytes = ReadFileBytes(file);
    for (const ZipEntrySpec& entry : entries) {
        if (!entry.declared_size) continue;
        lying = true;
        PatchHeaders(bytes, "PK\x03\x04", 30, 22, entry.name, *entry.declared_size);  // local header
        PatchHeaders(bytes, "PK\x01\x02", 46, 24, entry.name, *entry.declared_size);  // central directory
    }
    if (lying) WriteFileBytes(file, bytes);
    return true;
}

}  // namespace vantrel::test
