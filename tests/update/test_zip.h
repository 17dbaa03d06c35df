#pragma once

// Builds zip archives for the update tests with minizip's writer, including
// the malformed ones an update server must not get away with.

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::test {

struct ZipEntrySpec {
    std::string name;
    std::string data;
    bool stored = false;          // method 0 instead of deflate
    unsigned long unix_mode = 0;  // not 0: made on Unix, with this mode (type bits included)
    // Set: the data is deflated here and written raw, with this size
    // declared as the unpacked size (a lying entry).
    std::optional<std::uint64_t> declared_size;
};

inline std::string RawDeflate(const std::string& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

inline bool AddZipEntry(zipFile zip, const ZipEntrySpec& entry) {
    zip_fileinfo info{};
    unsigned long made_by = 20;  // MS-DOS host, version 2.0
    if (entry.unix_mode != 0) {
        made_by = (3ul << 8) | 20;
        info.external_fa = entry.unix_mode << 16;
    }
    const bool raw = entry.declared_size.has_value();
    const int zip64 = raw && *entry.declared_size > 0xFFFFFFFFull ? 1 : 0;
    const int method = entry.stored ? 0 : Z_DEFLATED;
    if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                entry.stored ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS, 8,
                                Z_DEFAULT_STRATEGY, nullptr, 0, made_by, 0, zip64) != ZIP_OK) {
        return false;
    }
    const std::string body = raw ? RawDeflate(entry.data) : entry.data;
    if (!body.empty() && zipWriteInFileInZip(zip, body.data(), static_cast<unsigned>(body.size())) != ZIP_OK) {
        return false;
    }
    if (!raw) return zipCloseFileInZip(zip) == ZIP_OK;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size()));
    return zipCloseFileInZipRaw64(zip, *entry.declared_size, crc) == ZIP_OK;
}

inline bool WriteZip(const std::filesystem::path& file, const std::vector<ZipEntrySpec>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const ZipEntrySpec& entry : entries) ok = ok && AddZipEntry(zip, entry);
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace vantrel::test
