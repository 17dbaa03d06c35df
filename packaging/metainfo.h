#pragma once

#include <string>
#include <vector>

#include "udev_rules.h"

namespace vantrel {

// The AppStream modalias that matches every USB device with this vendor and
// product id, as udev spells the device's modalias (upper-case hex):
// "usb:v1209p0001d*".
std::string UsbModalias(const UsbId& id);

// The metadata template with its "<!-- the catalogue's mice -->" line
// replaced by one <modalias> element per id, indented like the lines around
// it. A template without that line comes back unchanged.
std::string FillMetainfo(const std::string& metainfo_template, const std::vector<UsbId>& ids);

}  // namespace vantrel
