/*
 * Turns the catalogue's modes into distinct USB id pairs and renders them as udev rules that tag
 * the matching hidraw nodes with uaccess.
 */
#include "udev_rules.h"

#include <algorithm>
#include <cstdio>

namespace vantrel {

namespace {

constexpr unsigned kMaxUsbId = 0xFFFF;

std::string Hex4(unsigned value) {
    char text[8];
    // Writes four lower-case digits, so 0x1209 gives "1209"; the mask keeps the text within the
    // buffer.
    std::snprintf(text, sizeof text, "%04x", value & kMaxUsbId);
    return text;
}

}  // namespace

std::vector<UsbId> CatalogueUsbIds(const Catalogue& catalogue) {
    std::vector<UsbId> ids;
    for (const DeviceModelEntry& mode : catalogue.Modes()) {
        // Zero ids and values beyond 16 bits are skipped. The linear find keeps the first
        // occurrence of each pair, which preserves catalogue order.
        if (mode.vid == 0 || mode.pid == 0 || mode.vid > kMaxUsbId || mode.pid > kMaxUsbId) continue;
        const UsbId id{mode.vid, mode.pid};
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::string UdevRuleLine(const UsbId& id) {
    return "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + Hex4(id.first) + "\", ATTRS{idProduct}==\"" +
           Hex4(id.second) + "\", TAG+=\"uaccess\"";
}

std::string UdevRulesText(const std::vector<UsbId>& ids) {
    // The number 70 keeps this file before 73-seat-late.rules, where the
    // uaccess tag is turned into an access list for the seat's user.
    std::string text =
        "# Vantrel: lets the user logged in at the seat open the supported mice\n"
        "# without root. Generated from config.xml when Vantrel is built.\n";
    // An empty list yields only the two header lines.
    for (const UsbId& id : ids) text += UdevRuleLine(id) + "\n";
    return text;
}

}  // namespace vantrel
