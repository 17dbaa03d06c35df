// Writes the udev rule for the catalogue's mice: udev_rules_generator
// CONFIG_XML OUTPUT. Exit status 0 written, 1 the catalogue could not be
// read or names no device, 2 usage error. The output appears whole or not
// at all.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "catalogue/catalogue.h"
#include "udev_rules.h"

namespace {

bool WriteWhole(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: udev_rules_generator CONFIG_XML OUTPUT\n");
        return 2;
    }
    vantrel::Catalogue catalogue;
    if (!catalogue.Load(argv[1], {})) {
        std::fprintf(stderr, "%s could not be read as a catalogue.\n", argv[1]);
        return 1;
    }
    const std::vector<vantrel::UsbId> ids = vantrel::CatalogueUsbIds(catalogue);
    if (ids.empty()) {
        std::fprintf(stderr, "%s names no device with vendor and product ids.\n", argv[1]);
        return 1;
    }
    if (!WriteWhole(argv[2], vantrel::UdevRulesText(ids))) {
        std::fprintf(stderr, "%s could not be written.\n", argv[2]);
        return 1;
    }
    return 0;
}
