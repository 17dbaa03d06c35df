/*
 * Serialises an EmulatedMouse to a single-line JSON object by string concatenation. Small helpers
 * each return finished JSON text: Field pairs a quoted key with a value already in JSON, Object
 * joins fields in the order given, and the per-section builders feed Object. FormatStateJson fixes
 * the top-level field order, and no whitespace is added between tokens.
 */
#include "emu/state_json.h"

#include <cstdio>
#include <initializer_list>
#include <span>

#include "emu/hex.h"
#include "emu/mouse_core.h"
#include "tool/json_quote.h"

namespace vantrel::emu {

namespace {

// Keys and hex strings hold only ASCII letters and digits; the model id is
// the one string that comes from outside and is escaped.
std::string Quoted(std::string_view text) { return JsonQuoted(text); }

// Numbers go through std::to_string, so uint8_t values are promoted and print as digits, not
// characters: {1, 0} becomes "[1,0]". An empty span gives "[]".
template <typename Number>
std::string NumberList(std::span<const Number> values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out += std::to_string(values[i]);
    }
    out.push_back(']');
    return out;
}

// The value is inserted as it is, so the caller must pass text that is already valid JSON.
std::string Field(std::string_view key, const std::string& value) { return Quoted(key) + ":" + value; }

std::string Bool(bool value) { return value ? "true" : "false"; }

// "{field,field,...}" of fields already in JSON.
std::string Object(std::initializer_list<std::string> fields) {
    // A size above 1 means a field already follows the opening brace, which is when a comma is
    // needed.
    std::string out(1, '{');
    for (const std::string& field : fields) {
        if (out.size() > 1) {
            out.push_back(',');
        }
        out += field;
    }
    out.push_back('}');
    return out;
}

std::string DpiObject(const MouseSettings& settings) {
    std::array<unsigned, kDpiStages> registers{};
    for (std::size_t i = 0; i < kDpiStages; ++i) {
        registers[i] = settings.stages[i].x;
    }
    // Count is the low nibble and index the high nibble of the DPI field, so 0x16 gives count 6
    // and index 1. Only the X register of each stage is written.
    return Object({Field("count", std::to_string(settings.dpi_field & 0x0F)),
                   Field("index", std::to_string(settings.dpi_field >> 4)),
                   Field("registers", NumberList<unsigned>(registers))});
}

std::string MacroObject(const std::map<int, std::vector<std::uint8_t>>& macros) {
    std::string out = "{";
    // std::map yields slots in ascending order, so the output order is stable. Keys are decimal
    // slot numbers and values are quoted hex.
    for (const auto& [slot, data] : macros) {
        if (out.size() > 1) {
            out.push_back(',');
        }
        out += Field(std::to_string(slot), Quoted(ToHex(data)));
    }
    out.push_back('}');
    return out;
}

std::string LightObject(const LightEffect& light) {
    return Object({Field("mode", std::to_string(light.mode)), Field("brightness", std::to_string(light.brightness)),
                   Field("speed", std::to_string(light.speed)),
                   Field("colors", NumberList<std::uint32_t>(light.colours))});
}

std::string FirmwareObject(const FirmwareProgress& firmware) {
    return Object({Field("started", Bool(firmware.started)), Field("finished", Bool(firmware.finished)),
                   Field("blocks", std::to_string(firmware.blocks)), Field("bytes", std::to_string(firmware.bytes)),
                   Field("sha256", Quoted(firmware.sha256)), Field("crc_errors", std::to_string(firmware.crc_errors))});
}

std::string CommandObject(const std::map<int, int>& counts) {
    std::string out = "{";
    for (const auto& [code, count] : counts) {
        if (out.size() > 1) {
            out.push_back(',');
        }
        char key[8];
        // Code 3 becomes the key "0x03". The buffer holds the prefix, up to five hex digits and
        // the terminator.
        std::snprintf(key, sizeof key, "0x%02x", static_cast<unsigned>(code));
        out += Field(key, std::to_string(count));
    }
    out.push_back('}');
    return out;
}

}  // namespace

std::string FormatStateJson(const EmulatedMouse& mouse) {
    const MouseIdentity& id = mouse.Identity();
    const MouseSettings& settings = mouse.Settings();
    // The object's key order is exactly the order of this list, since Object never reorders its
    // fields.
    return Object({
        Field("model_id", Quoted(id.model_id)),
        Field("mode", Quoted(id.mode == LinkMode::kReceiver ? "receiver" : "wired")),
        Field("link", Bool(mouse.Linked())),
        Field("dpi", DpiObject(settings)),
        Field("colors", NumberList<std::uint32_t>(settings.stage_colours)),
        Field("report_rate", std::to_string(settings.report_rate)),
        Field("liftoff", std::to_string(settings.liftoff)),
        Field("sensor_options", NumberList<std::uint8_t>(settings.sensor_options)),
        Field("power", NumberList<std::uint8_t>(settings.power)),
        Field("key_table", Quoted(ToHex(settings.key_table))),
        Field("macros", MacroObject(mouse.Macros())),
        Field("light", LightObject(settings.light)),
        Field("firmware", FirmwareObject(mouse.Firmware())),
        Field("commands", CommandObject(mouse.CommandCounts())),
        Field("rejected", std::to_string(mouse.Rejected())),
    });
}

}  // namespace vantrel::emu
