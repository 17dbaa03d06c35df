#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "udev_rules.h"

namespace vantrel {

// What the packaging generators share: the catalogue's USB ids, read from a
// config.xml, and a file that appears whole or not at all.

// The ids of the catalogue at `config_xml`. False with `error` set (one
// sentence) when it cannot be read or names no device with ids.
bool ReadCatalogueUsbIds(const std::filesystem::path& config_xml, std::vector<UsbId>& ids, std::string& error);

// Writes `text` to a temporary file beside `target` and renames it over
// `target`; on failure nothing is left behind.
bool WriteWholeFile(const std::filesystem::path& target, const std::string& text);

}  // namespace vantrel
