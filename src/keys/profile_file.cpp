#include "keys/profile_file.h"

#include <array>
#include <string_view>
#include <vector>

#include "app/utf_text.h"
#include "store/datastore.h"
#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

// ---- layout --------------------------------------------------------------

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
constexpr std::string_view kRoot = "profile";
constexpr std::string_view kInfo = "profileinfo";
constexpr std::string_view kInfoName = "name";
// The sections inside "profileinfo", in the order written and searched.
constexpr std::string_view kKeySection = "keyitems";
constexpr std::string_view kLightSection = "Lightitems";
constexpr std::string_view kDpiSection = "Mouse_DPI";
constexpr std::string_view kMouseSection = "Mouse";
// One assignment or one lighting effect.
constexpr std::string_view kItem = "item";

// Assignment attributes in the order written: these numbers, then the text.
struct KeyNumber {
    std::string_view attribute;
    int KeyAssignment::*field;
};
constexpr KeyNumber kKeyNumbers[] = {
    {"key_code", &KeyAssignment::key_code},
    {"macro_type", &KeyAssignment::macro_type},
    {"macro_value", &KeyAssignment::macro_value},
    {"macro_value2", &KeyAssignment::macro_value2},
    {"macro_value3", &KeyAssignment::macro_value3},
};
constexpr std::string_view kKeyDesc = "macro_desc";
// Only the main layer travels.
constexpr int kFileLayer = 0;

// The lighting section's attribute: the profile's active mode.
constexpr std::string_view kActiveLightMode = "lightmode";
// A lighting item names its row's mode, then carries the twelve effect
// values that EffectFields lists in the same order.
constexpr std::string_view kLightMode = "light_mode";
constexpr std::array<std::string_view, 12> kEffectAttributes = {
    "brightness",   "speed",        "direction",    "colorful",
    "colorindex",   "color_value1", "color_value2", "color_value3",
    "color_value4", "color_value5", "color_value6", "color_value7",
};

// The DPI section's attributes are named like the settings they carry.
constexpr std::string_view kDpiSettings[] = {"dpi_flag", "dpi_index", "dpi_count"};
// Elements "DPI1" to "DPI6" carry the stages dpi_group0 to dpi_group5.
constexpr int kDpiStages = 6;
constexpr std::string_view kStagePrefix = "DPI";
constexpr std::string_view kStageValue = "value";
constexpr std::string_view kStageColor = "color";

// The device options, one element each, named like the setting.
constexpr std::string_view kMouseSettings[] = {
    "button_respondtime", "report_rate",  "sensor_flag", "liftoff_height",  "scroll_flag",
    "e-sports_flag",      "sleep_light",  "move_wakeup", "move_closelight",
};
constexpr std::string_view kSettingValue = "value";

// The ".xml" that ProfileNameFromFile drops, in UTF-16 units.
constexpr std::size_t kExtensionUnits = 4;

std::array<int*, kEffectAttributes.size()> EffectFields(LightRecord& light) {
    return {&light.brightness,     &light.speed,          &light.direction,
            &light.colorful,       &light.colorindex,     &light.color_value[0],
            &light.color_value[1], &light.color_value[2], &light.color_value[3],
            &light.color_value[4], &light.color_value[5], &light.color_value[6]};
}

std::string StageElement(int stage) { return std::string(kStagePrefix) + FormatDecimal(stage + 1); }
std::string StageValueKey(int stage) { return "dpi_group" + FormatDecimal(stage) + "_value"; }
std::string StageColorKey(int stage) { return "dpi_group" + FormatDecimal(stage) + "_rgb"; }

std::string Setting(DataStore& store, int profile, std::string_view key) {
    std::string value;
    store.GetSetting(profile, std::string(key), value);
    return value;
}

void StoreSetting(DataStore& store, int profile, std::string_view key, const std::string& value) {
    store.SetSetting(profile, std::string(key), value);
}

// ---- writing: each section is appended after the current element --------

void WriteKeys(Markup& doc, DataStore& store, int profile) {
    doc.AppendElement(kKeySection);
    doc.EnterElement();
    std::vector<KeyAssignment> keys;
    store.ListKeyAssignments(profile, kFileLayer, keys);
    for (const KeyAssignment& key : keys) {
        doc.AppendElement(kItem);
        for (const KeyNumber& number : kKeyNumbers) {
            doc.SetAttribute(number.attribute, FormatDecimal(key.*number.field));
        }
        doc.SetAttribute(kKeyDesc, key.macro_desc);
    }
    doc.LeaveElement();
}

void WriteLights(Markup& doc, DataStore& store, int profile) {
    doc.AppendElement(kLightSection);
    doc.SetAttribute(kActiveLightMode, FormatDecimal(store.GetActiveLightMode(profile)));
    doc.EnterElement();
    std::vector<LightRecord> lights;
    store.ListLights(profile, lights);
    for (LightRecord& light : lights) {
        doc.AppendElement(kItem);
        doc.SetAttribute(kLightMode, FormatDecimal(light.mode));
        const auto fields = EffectFields(light);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            doc.SetAttribute(kEffectAttributes[i], FormatDecimal(*fields[i]));
        }
    }
    doc.LeaveElement();
}

void WriteDpi(Markup& doc, DataStore& store, int profile) {
    doc.AppendElement(kDpiSection);
    for (const std::string_view key : kDpiSettings) {
        doc.SetAttribute(key, Setting(store, profile, key));
    }
    doc.EnterElement();
    for (int stage = 0; stage < kDpiStages; ++stage) {
        doc.AppendElement(StageElement(stage));
        doc.SetAttribute(kStageValue, Setting(store, profile, StageValueKey(stage)));
        doc.SetAttribute(kStageColor, Setting(store, profile, StageColorKey(stage)));
    }
    doc.LeaveElement();
}

void WriteMouse(Markup& doc, DataStore& store, int profile) {
    doc.AppendElement(kMouseSection);
    doc.EnterElement();
    for (const std::string_view key : kMouseSettings) {
        doc.AppendElement(key);
        doc.SetAttribute(kSettingValue, Setting(store, profile, key));
    }
    doc.LeaveElement();
}

// ---- reading: each section is the current element and stays current -----

void ReadKeys(Markup& doc, DataStore& store, int profile) {
    doc.EnterElement();
    while (doc.FindNext(kItem)) {
        KeyAssignment key;
        key.profile = profile;
        key.fn_layer = kFileLayer;
        for (const KeyNumber& number : kKeyNumbers) {
            key.*number.field = ParseDecimal(doc.GetAttribute(number.attribute));
        }
        key.macro_desc = doc.GetAttribute(kKeyDesc);
        store.SetKeyAssignment(key);
    }
    doc.LeaveElement();
}

// Only rows the profile already has change; config_func and reserved stay.
void ReadLights(Markup& doc, DataStore& store, int profile) {
    store.SetActiveLightMode(profile, ParseDecimal(doc.GetAttribute(kActiveLightMode)));
    doc.EnterElement();
    while (doc.FindNext(kItem)) {
        const int mode = ParseDecimal(doc.GetAttribute(kLightMode));
        LightRecord light;
        if (!store.GetLight(profile, mode, light)) {
            continue;
        }
        const auto fields = EffectFields(light);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            *fields[i] = ParseDecimal(doc.GetAttribute(kEffectAttributes[i]));
        }
        store.UpdateLight(profile, mode, light);
    }
    doc.LeaveElement();
}

// The stage count and active stage drive the next write to the mouse: a
// value that is missing or no number keeps the profile's own, where an
// empty text would leave the mouse on one stage.
void ReadDpi(Markup& doc, DataStore& store, int profile) {
    for (const std::string_view key : kDpiSettings) {
        const std::string value = doc.GetAttribute(key);
        if (IsDecimal(value)) StoreSetting(store, profile, key, value);
    }
    doc.EnterElement();
    for (int stage = 0; stage < kDpiStages; ++stage) {
        if (doc.FindNext(StageElement(stage))) {
            StoreSetting(store, profile, StageValueKey(stage), doc.GetAttribute(kStageValue));
            StoreSetting(store, profile, StageColorKey(stage), doc.GetAttribute(kStageColor));
        }
    }
    doc.LeaveElement();
}

void ReadMouse(Markup& doc, DataStore& store, int profile) {
    doc.EnterElement();
    for (const std::string_view key : kMouseSettings) {
        if (doc.FindNext(key)) {
            StoreSetting(store, profile, key, doc.GetAttribute(kSettingValue));
        }
    }
    doc.LeaveElement();
}

// Loads the file and enters its "profileinfo"; false when it has none.
bool OpenProfileInfo(Markup& doc, const std::filesystem::path& path) {
    return doc.LoadFile(path) && doc.FindNext(kRoot) && doc.EnterElement() && doc.FindNext(kInfo) &&
           doc.EnterElement();
}

// Every section is searched forward from the last one found; a missing one
// leaves the cursor where it was, so the search for the next goes on.
void ReadSections(Markup& doc, DataStore& store, int profile, bool has_lighting) {
    if (doc.FindNext(kKeySection)) {
        ReadKeys(doc, store, profile);
    }
    if (has_lighting && doc.FindNext(kLightSection)) {
        ReadLights(doc, store, profile);
    }
    if (doc.FindNext(kDpiSection)) {
        ReadDpi(doc, store, profile);
    }
    if (doc.FindNext(kMouseSection)) {
        ReadMouse(doc, store, profile);
    }
}

}  // namespace

bool ExportProfile(DataStore& store, int profile, const std::string& profile_name,
                   bool has_lighting, const std::filesystem::path& path) {
    Markup doc;
    {
        const auto hold = store.Lock();
        std::string stored_name;
        if (!store.GetProfileName(profile, stored_name)) {
            return false;
        }
        doc.SetText(kDeclaration);
        doc.AppendElement(kRoot);
        doc.EnterElement();
        doc.AppendElement(kInfo);
        doc.SetAttribute(kInfoName, profile_name);
        doc.EnterElement();
        WriteKeys(doc, store, profile);
        if (has_lighting) {
            WriteLights(doc, store, profile);
        }
        WriteDpi(doc, store, profile);
        WriteMouse(doc, store, profile);
    }
    return doc.SaveFile(path);
}

bool ImportProfile(DataStore& store, int current_profile, bool has_lighting,
                   const std::filesystem::path& path) {
    Markup doc;
    if (!OpenProfileInfo(doc, path)) {
        return false;
    }
    // The rename and the deletion come first, as soon as the file is known
    // to be a profile; the transaction keeps that order but lets no reader
    // see the profile half replaced, and a failure undoes all of it.
    const auto hold = store.Lock();
    SQLiteAutoTransaction transaction(&store);
    store.RenameProfile(current_profile, ProfileNameFromFile(path));
    store.DeleteKeyAssignments(current_profile);
    ReadSections(doc, store, current_profile, has_lighting);
    return transaction.CommitOrRollBack();
}

std::string ProfileNameFromFile(const std::filesystem::path& path) {
    const std::string name = SanitiseUtf8(path.filename().string());
    const std::size_t units = Utf16Length(name);
    if (units <= kExtensionUnits) {
        return {};
    }
    return std::string(CutToUtf16Units(name, units - kExtensionUnits));
}

}  // namespace vantrel
