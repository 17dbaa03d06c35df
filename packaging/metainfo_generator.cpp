// Writes the AppStream metadata: metainfo_generator CONFIG_XML TEMPLATE
// OUTPUT fills the template's "<!-- the catalogue's mice -->" line with its
// mice. Exit status 0 written, 1 the catalogue or the template could not be
// read (or the output written), 2 usage error. The output appears whole or
// not at all.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue_ids.h"
#include "metainfo.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: metainfo_generator CONFIG_XML TEMPLATE OUTPUT\n");
        return 2;
    }
    std::vector<vantrel::UsbId> ids;
    std::string error;
    if (!vantrel::ReadCatalogueUsbIds(argv[1], ids, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        std::fprintf(stderr, "%s could not be read.\n", argv[2]);
        return 1;
    }
    if (!vantrel::WriteWholeFile(argv[3], vantrel::FillMetainfo(text.str(), ids))) {
        std::fprintf(stderr, "%s could not be written.\n", argv[3]);
        return 1;
    }
    return 0;
}
