// Writes the udev rule for the catalogue's mice: udev_rules_generator
// CONFIG_XML OUTPUT. Exit status 0 written, 1 the catalogue could not be
// read or names no device, 2 usage error. The output appears whole or not
// at all.

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue_ids.h"
#include "udev_rules.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: udev_rules_generator CONFIG_XML OUTPUT\n");
        return 2;
    }
    std::vector<vantrel::UsbId> ids;
    std::string error;
    if (!vantrel::ReadCatalogueUsbIds(argv[1], ids, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!vantrel::WriteWholeFile(argv[2], vantrel::UdevRulesText(ids))) {
        std::fprintf(stderr, "%s could not be written.\n", argv[2]);
        return 1;
    }
    return 0;
}
