/*
 * Holds the helpers the packaging generators share: reading the catalogue's USB ids with a
 * one-sentence error, and writing output through a temporary file.
 */
#include "catalogue_ids.h"

#include <fstream>
#include <system_error>

#include "catalogue/catalogue.h"

namespace vantrel {

bool ReadCatalogueUsbIds(const std::filesystem::path& config_xml, std::vector<UsbId>& ids, std::string& error) {
    Catalogue catalogue;
    if (!catalogue.Load(config_xml, {})) {
        error = config_xml.string() + " could not be read as a catalogue.";
        return false;
    }
    ids = CatalogueUsbIds(catalogue);
    if (ids.empty()) {
        error = config_xml.string() + " names no device with vendor and product ids.";
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::filesystem::path& target, const std::string& text) {
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    // On one filesystem, rename replaces the target in a single step, so a reader sees either the
    // old file or the new one.
    std::filesystem::rename(temporary, target, error);
    if (!error) return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

}  // namespace vantrel
