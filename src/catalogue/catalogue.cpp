/*
 * Reads the supported mouse models from the config file into three lists and a set of web links.
 * Load clears the lists it refills. ReadModels then walks each mouse element and its mode
 * children, and ReadSoftware reads the software element that follows. Each mouse becomes one entry
 * in models_. Each of its modes copies that entry, adds the mode's attributes and goes into both
 * modes_ and present_modes_, and is also registered when a registrar is given. FindModel,
 * IdentityCheck and RegisterWith answer from these lists afterwards.
 */
#include "catalogue/catalogue.h"

#include <algorithm>

#include "app/utf_text.h"
#include "tool/markup.h"
#include "tool/numbers.h"

namespace vantrel {

bool Catalogue::Load(const std::filesystem::path& config_file, const std::filesystem::path& skin_dir,
                     ModelRegistrar* registrar) {
    models_.clear();
    modes_.clear();
    present_modes_.clear();
    if (registrar) registrar->ClearSupportedModels();

    Markup xml;
    if (!xml.LoadFile(config_file) || !xml.FindNext("config")) return false;
    xml.EnterElement();
    ReadModels(xml, skin_dir / "device", registrar);
    ReadSoftware(xml);
    return true;
}

// Registration passes an empty text, with the model's type, the mode value and the dev_id.
void Catalogue::ReadModels(Markup& xml, const std::filesystem::path& picture_dir, ModelRegistrar* registrar) {
    if (!xml.FindNext("device")) return;
    xml.EnterElement();
    while (xml.FindNext("mouse")) {
        DeviceModelEntry entry;
        entry.name = xml.GetAttribute("name");
        entry.device_type = ParseDecimal(xml.GetAttribute("device_type"));
        entry.device_attr = xml.GetAttribute("device_attr");
        entry.image = picture_dir / xml.GetAttribute("image");
        // Pushed before its modes are read, so the models_ copy keeps default mode fields
        // (mode_value 0, vid and pid 0).
        models_.push_back(entry);

        xml.EnterElement();
        while (xml.FindNext("mode")) {
            // vid and pid are read as hexadecimal text, the other numbers as decimal.
            entry.mode_value = ParseDecimal(xml.GetAttribute("value"));
            entry.desc = xml.GetAttribute("desc");
            entry.vid = ParseHex(xml.GetAttribute("vid"));
            entry.pid = ParseHex(xml.GetAttribute("pid"));
            entry.dev_id = xml.GetAttribute("dev_id");
            entry.hid_interface = xml.GetAttribute("hid_interface");
            modes_.push_back(entry);
            present_modes_.push_back(entry);
            if (registrar) {
                registrar->AddSupportedModel(entry.vid, entry.pid, "", entry.device_type, entry.mode_value,
                                             entry.dev_id);
            }
        }
        xml.LeaveElement();
    }
    xml.LeaveElement();
}

void Catalogue::ReadSoftware(Markup& xml) {
    if (!xml.FindNext("software")) return;
    links_.version = xml.GetAttribute("version");
    xml.EnterElement();
    // Each search goes on from the last element found, so an element out of
    // this order is passed over.
    const struct {
        const char* element;
        const char* attribute;
        // A pointer to member, so one loop can fill whichever link field each row names.
        std::string SoftwareLinks::*field;
    } kLinks[] = {
        {"website", "url", &SoftwareLinks::website},   {"feedback", "url", &SoftwareLinks::feedback},
        {"qa", "url", &SoftwareLinks::qa},             {"store", "url", &SoftwareLinks::store},
        {"upgrade", "url", &SoftwareLinks::upgrade},   {"copyright", "info", &SoftwareLinks::copyright},
    };
    for (const auto& link : kLinks) {
        if (xml.FindNext(link.element)) links_.*(link.field) = xml.GetAttribute(link.attribute);
    }
    xml.LeaveElement();
}

const DeviceModelEntry* Catalogue::FindModel(int device_type) const {
    for (const auto& model : models_) {
        if (model.device_type == device_type) return &model;
    }
    return nullptr;
}

// The dev_id is UTF-8 text; its characters are compared by their UTF-16
// codes, each with one identity byte.
bool Catalogue::IdentityCheck(unsigned vid, unsigned pid, const std::array<std::uint8_t, 4>& identity) const {
    for (const auto& mode : modes_) {
        if (mode.vid != vid || mode.pid != pid) continue;
        const std::u16string characters = Utf8ToUtf16(mode.dev_id);
        // Shorter dev_ids are skipped rather than compared past their end. Example: a dev_id of
        // "AB12" gives the codes 0x41, 0x42, 0x31, 0x32 and matches an identity with those four
        // bytes.
        if (characters.size() < identity.size()) continue;
        if (std::equal(identity.begin(), identity.end(), characters.begin())) return true;
    }
    return false;
}

void Catalogue::RegisterWith(ModelRegistrar& registrar) const {
    registrar.ClearSupportedModels();
    for (const auto& mode : modes_) {
        registrar.AddSupportedModel(mode.vid, mode.pid, "", mode.device_type, mode.mode_value, mode.dev_id);
    }
}

}  // namespace vantrel
