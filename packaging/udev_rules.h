#pragma once

#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"

namespace vantrel {

// A USB vendor and product id pair.
using UsbId = std::pair<unsigned, unsigned>;

// The distinct vendor and product ids of the catalogue's modes, in
// catalogue order; a mode without both ids has nothing to match and is left
// out.
std::vector<UsbId> CatalogueUsbIds(const Catalogue& catalogue);

// The rule line that hands the hidraw nodes of one device to the logged-in
// user: ids as four lower-case hex digits, as sysfs spells idVendor.
std::string UdevRuleLine(const UsbId& id);

// The whole rules file: a comment header, then one line per id.
std::string UdevRulesText(const std::vector<UsbId>& ids);

}  // namespace vantrel
