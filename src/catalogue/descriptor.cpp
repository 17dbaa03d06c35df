/*
 * Reads a model's descriptor file: presentation data into a Descriptor, and factory settings into
 * a profile of the data store. LoadDescriptor walks forward through the optional children of the
 * mouse element. It fills the buttons, the factory key assignments that mirror them, and the
 * offered light effects. ReadDpiDefaults and ReadReportRateDefault both enter mouse_info through
 * EnterMouseInfo, then write attribute texts as settings under fixed keys. ColourTextToInt,
 * ParseLabelRect and ParseFlag turn attribute text into the numbers these need.
 */
#include "catalogue/descriptor.h"

#include "store/datastore.h"
#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr int kDpiStages = 6;
constexpr const char* kLightElements[] = {"light_1", "light_2", "light_3", "light_4", "light_5", "light_6"};
constexpr const char* kPowerKeys[] = {"sleep_light", "move_wakeup", "move_closelight"};

// Reads count hex digits starting at pos as one number; ColourTextToInt calls it only with ranges
// inside its text.
int HexPair(const std::string& text, std::size_t pos, std::size_t count) {
    return static_cast<int>(ParseHex(text.substr(pos, count)));
}

void ReadButtons(Markup& xml, Descriptor& descriptor) {
    // Cleared first so that a second load does not append; buttons and factory_keys grow together,
    // so index i of one matches index i of the other.
    descriptor.buttons.clear();
    descriptor.factory_keys.clear();
    xml.EnterElement();
    while (xml.FindNext("key")) {
        DescriptorButton button;
        button.name_id = ParseDecimal(xml.GetAttribute("name"));
        button.key_value = ParseDecimal(xml.GetAttribute("key_value"));
        button.direction = ParseDecimal(xml.GetAttribute("direction"));
        const LabelRect rect = ParseLabelRect(xml.GetAttribute("rect"));
        button.x1 = rect.x1;
        button.x2 = rect.x2;
        button.y = rect.y;
        button.func_desc_id = ParseDecimal(xml.GetAttribute("func_desc"));
        button.func_type = ParseDecimal(xml.GetAttribute("func_type"));
        button.func_value = ParseDecimal(xml.GetAttribute("func_value"));
        descriptor.buttons.push_back(button);

        // The factory assignment uses key_value both as key code and as layout value, and keeps
        // the raw name and func_desc attribute texts rather than their parsed ids.
        KeyAssignment factory;
        factory.key_code = button.key_value;
        factory.layout_value = button.key_value;
        factory.layout_desc = xml.GetAttribute("name");
        factory.macro_type = button.func_type;
        factory.macro_value = button.func_value;
        factory.macro_desc = xml.GetAttribute("func_desc");
        descriptor.factory_keys.push_back(factory);
    }
    xml.LeaveElement();
}

void ReadLightEffects(Markup& xml, Descriptor& descriptor) {
    xml.EnterElement();
    if (xml.FindNext("light_info")) {
        xml.EnterElement();
        // Looked up in order light_1 to light_6; a missing element leaves its flag as it was.
        for (std::size_t i = 0; i < descriptor.light_effects.size(); ++i) {
            if (xml.FindNext(kLightElements[i])) descriptor.light_effects[i] = ParseFlag(xml.GetAttribute("enable"));
        }
        xml.LeaveElement();
    }
    xml.LeaveElement();
}

// Opens the descriptor and stands inside `mouse_info`.
bool EnterMouseInfo(Markup& xml, const std::filesystem::path& file) {
    // The chain stops at the first step that fails, and the result is then false.
    return xml.LoadFile(file) && xml.FindNext("mouse") && xml.EnterElement() && xml.FindNext("mouse_info") &&
           xml.EnterElement();
}

void StoreAttribute(Markup& xml, DataStore& store, int profile, const std::string& key, const char* attribute) {
    const std::string value = xml.GetAttribute(attribute);
    store.SetSetting(profile, key, value);
}

void WriteDpiStages(Markup& xml, DataStore& store, int profile) {
    StoreAttribute(xml, store, profile, "dpi_index", "default_dpi");
    StoreAttribute(xml, store, profile, "dpi_count", "dpi_count");
    // dpi_flag is filled from the dpi_count attribute, the same as dpi_count.
    StoreAttribute(xml, store, profile, "dpi_flag", "dpi_count");
    xml.EnterElement();
    // Elements dpi_1 to dpi_6 are stored under zero-based keys: dpi_3 writes dpi_group2_value and
    // dpi_group2_rgb.
    for (int stage = 0; stage < kDpiStages; ++stage) {
        if (!xml.FindNext("dpi_" + std::to_string(stage + 1))) continue;
        const std::string prefix = "dpi_group" + std::to_string(stage);
        StoreAttribute(xml, store, profile, prefix + "_value", "value");
        // The colour is stored as the decimal text of the integer that ColourTextToInt gives.
        const std::string colour = FormatDecimal(ColourTextToInt(xml.GetAttribute("color")));
        store.SetSetting(profile, prefix + "_rgb", colour);
    }
    xml.LeaveElement();
}

}  // namespace

std::filesystem::path DescriptorPath(const std::filesystem::path& program_dir, const std::string& device_attr) {
    return program_dir / "device" / (device_attr + ".xml");
}

bool LoadDescriptor(const std::filesystem::path& file, Descriptor& descriptor) {
    Markup xml;
    if (!xml.LoadFile(file) || !xml.FindNext("mouse")) return false;
    xml.EnterElement();
    if (xml.FindNext("image_file")) descriptor.mouse_img = xml.GetAttribute("mouse_img");
    if (xml.FindNext("menu")) descriptor.light_page = ParseFlag(xml.GetAttribute("light"));
    if (xml.FindNext("custom")) {
        descriptor.show_dpitips = ParseFlag(xml.GetAttribute("show_dpitips"));
        descriptor.show_savetips = ParseFlag(xml.GetAttribute("show_savetips"));
        descriptor.show_lod = ParseFlag(xml.GetAttribute("show_lod"));
        descriptor.show_sensor = ParseFlag(xml.GetAttribute("show_sensor"));
    }
    if (xml.FindNext("firmware")) descriptor.firmware_url = xml.GetAttribute("url");
    if (xml.FindNext("mouse_key")) ReadButtons(xml, descriptor);
    if (xml.FindNext("mouse_info")) ReadLightEffects(xml, descriptor);
    return true;
}

std::optional<int> ReadDpiDefaults(const std::filesystem::path& file, DataStore& store, int profile, bool dpi_only) {
    Markup xml;
    if (!EnterMouseInfo(xml, file)) return std::nullopt;
    if (xml.FindNext("dpi_info")) WriteDpiStages(xml, store, profile);
    // With dpi_only, the report rate and power keys are left unwritten, and nullopt is returned
    // even when the file holds a report rate.
    if (dpi_only) return std::nullopt;

    std::optional<int> report_rate;
    if (xml.FindNext("report_rate")) {
        const std::string value = xml.GetAttribute("default_value");
        store.SetSetting(profile, "report_rate", value);
        report_rate = ParseDecimal(value);
    }
    // Each power option is stored under its element's name, taking the value from that element's
    // value attribute.
    for (const char* key : kPowerKeys) {
        if (xml.FindNext(key)) StoreAttribute(xml, store, profile, key, "value");
    }
    return report_rate;
}

std::optional<int> ReadReportRateDefault(const std::filesystem::path& file, DataStore& store, int profile) {
    Markup xml;
    if (!EnterMouseInfo(xml, file) || !xml.FindNext("report_rate")) return std::nullopt;
    const std::string value = xml.GetAttribute("default_value");
    store.SetSetting(profile, "report_rate", value);
    // The same text goes to both the wired and the wireless report-rate keys.
    store.SetSetting(profile, "report_rate_wireless", value);
    return ParseDecimal(value);
}

int ColourTextToInt(const std::string& text) {
    // Example: "#FF8000" leaves "FF8000", so n is 6; red 255, green 128, blue 0 give 255 + 128*256
    // = 33023.
    if (text.empty()) return 0;
    const std::string digits = text.substr(1);
    const std::size_t n = digits.size();
    if (n < 2 || n > 6) return 0;
    const int red = HexPair(digits, 0, 2);
    // With 3 characters the third is a single hex digit of green: "#FF8" gives 255 + 8*256 = 2303.
    const int green = n >= 4 ? HexPair(digits, 2, 2) : n == 3 ? HexPair(digits, 2, 1) : 0;
    const int blue = n == 6 ? HexPair(digits, 4, 2) : n == 5 ? HexPair(digits, 4, 1) : 0;
    return red + green * 256 + blue * 65536;
}

LabelRect ParseLabelRect(const std::string& text) {
    LabelRect rect;
    // Example: "10#40#25" gives x1 10, x2 40 and y 25; "10#25" gives x1 10, x2 0 and y 25, because
    // y is always taken after the last '#'.
    const std::size_t first = text.find('#');
    if (first == std::string::npos) {
        rect.y = ParseDecimal(text);
        return rect;
    }
    rect.x1 = ParseDecimal(text.substr(0, first));
    const std::size_t second = text.find('#', first + 1);
    if (second != std::string::npos) rect.x2 = ParseDecimal(text.substr(first + 1, second - first - 1));
    rect.y = ParseDecimal(text.substr(text.rfind('#') + 1));
    return rect;
}

// So 0, 2 and -1 are all off.
bool ParseFlag(const std::string& text) { return ParseDecimal(text) == 1; }

}  // namespace vantrel
