#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vantrel {

class DataStore;

// One programmable button of a model as its descriptor lists it.
struct DescriptorButton {
    int name_id = 0;       // text id of the button's name
    int key_value = 0;     // key_code: the button's slot in the device key table
    int direction = 0;     // side of the picture its label is drawn on
    int x1 = 0;            // label anchor points (x1, y) and (x2, y), picture coordinates
    int x2 = 0;
    int y = 0;
    int func_desc_id = 0;  // text id of the factory function's description
    int func_type = 0;     // factory function kind
    int func_value = 0;    // factory function value
};

// What a model's descriptor tells the program about presenting it.
struct Descriptor {
    std::string mouse_img;  // picture file name, relative to the skin's "device" folder
    bool light_page = false;
    bool show_dpitips = false;
    bool show_savetips = false;
    bool show_lod = false;
    bool show_sensor = false;
    std::string firmware_url;
    std::vector<DescriptorButton> buttons;
    std::vector<KeyAssignment> factory_keys;
    std::array<bool, 6> light_effects{};  // effect N + 1 is offered (mode N)
};

// device/<device_attr>.xml below the program directory.
std::filesystem::path DescriptorPath(const std::filesystem::path& program_dir, const std::string& device_attr);

// Reads a descriptor into `descriptor`. Elements are searched forward in the
// order image_file, menu, custom, firmware, mouse_key, mouse_info. A file
// that cannot be read leaves `descriptor` as it was and returns false; so
// does an absent element for its own fields.
bool LoadDescriptor(const std::filesystem::path& file, Descriptor& descriptor);

// Writes the factory DPI stages (and, unless `dpi_only`, the report rate and
// power options) of a descriptor into a profile's settings. Returns the
// factory report-rate code when it was read.
std::optional<int> ReadDpiDefaults(const std::filesystem::path& file, DataStore& store, int profile, bool dpi_only);

// Writes the factory report rate as "report_rate" and "report_rate_wireless"
// and returns its code; nullopt when the descriptor has none.
std::optional<int> ReadReportRateDefault(const std::filesystem::path& file, DataStore& store, int profile);

// "#RRGGBB" to the colour integer R + G*256 + B*65536. The first character is
// dropped; 6, 5, 4, 3 or 2 characters remain for RRGGBB, RRGGB, RRGG, RRG
// and RR; any other length gives 0.
int ColourTextToInt(const std::string& text);

struct LabelRect {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
};
// "x1#x2#y". A missing separator gives 0 for the value it would end and
// leaves the rest for the next, so a single number sets y only.
LabelRect ParseLabelRect(const std::string& text);

// A flag is on only when its text reads as exactly 1.
bool ParseFlag(const std::string& text);

}  // namespace vantrel
