/*
 * Names the files a device keeps in its directory and writes each interface's facts file. The path
 * helpers build NAME-IF.sock, NAME-IF.hid and NAME.ctl under one directory; the facts are written
 * to a hidden temporary file that is then renamed over the final path.
 */
#include "emu/device_files.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace vantrel::emu {

namespace {

// Keeps only the low 16 bits, padded to four lowercase digits: 0x46D gives "046d".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFFu);
    return text;
}

// Removes every CR and LF rather than cutting at the first, so text after a line break stays on
// the line.
std::string SingleLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::filesystem::path InterfaceSocketPath(const std::filesystem::path& dir, const std::string& name,
                                          int interface_number) {
    return dir / (name + "-" + std::to_string(interface_number) + ".sock");
}

std::filesystem::path InterfaceFactsPath(const std::filesystem::path& dir, const std::string& name,
                                         int interface_number) {
    return dir / (name + "-" + std::to_string(interface_number) + ".hid");
}

std::filesystem::path ControlSocketPath(const std::filesystem::path& dir, const std::string& name) {
    return dir / (name + ".ctl");
}

bool IsValidDeviceName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string FormatInterfaceFacts(const InterfaceFacts& facts) {
    return "vid=" + Hex4(facts.vid) + "\n" + "pid=" + Hex4(facts.pid) + "\n" +
           "release=" + std::to_string(facts.release) + "\n" + "usage_page=" + std::to_string(facts.usage_page) +
           "\n" + "usage=" + std::to_string(facts.usage) + "\n" +
           "interface=" + std::to_string(facts.interface_number) + "\n" + "product=" + SingleLine(facts.product) +
           "\n";
}

bool WriteInterfaceFacts(const std::filesystem::path& path, const InterfaceFacts& facts) {
    // A leading dot and a foreign extension keep watchers off the temporary file.
    const std::filesystem::path temporary = path.parent_path() / ("." + path.filename().string() + ".tmp");
    {
        // trunc overwrites a temporary left behind by an earlier failed write.
        std::ofstream out(temporary, std::ios::out | std::ios::trunc);
        out << FormatInterfaceFacts(facts);
        // Flushed before the check, so a failed write shows in the stream state while the file is
        // still open.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // rename replaces an existing facts file in one step; on failure the temporary is removed and
    // the result is false.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace vantrel::emu
