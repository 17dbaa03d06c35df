#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

class Markup;

// One model of the catalogue, or one way of attaching it (a mode): a mode
// entry carries a full copy of its model's fields plus the mode fields.
struct DeviceModelEntry {
    std::string name;
    int device_type = 0;
    std::string device_attr;
    std::filesystem::path image;  // skin folder / "device" / the `image` attribute
    int mode_value = 0;           // 0 wired, 1 receiver
    unsigned vid = 0;
    unsigned pid = 0;
    std::string dev_id;           // identity the mouse reports; first four characters count
    std::string desc;
    std::string extra;            // never filled from the file
    std::string hid_interface;
    int reserved_a = 0;
    int reserved_b = -1;
};

// Application version and web links of the `software` element.
struct SoftwareLinks {
    std::string version;
    std::string website;
    std::string feedback;
    std::string qa;
    std::string store;
    std::string upgrade;
    std::string copyright;
};

// What device discovery takes from the catalogue: one supported model per
// catalogue mode. The device manager implements it.
class ModelRegistrar {
public:
    virtual ~ModelRegistrar() = default;
    virtual void ClearSupportedModels() = 0;
    virtual void AddSupportedModel(unsigned vid, unsigned pid, const std::string& text, int device_type,
                                   int mode, const std::string& model_id) = 0;
};

// The supported models, read from the `device` and `software` parts of
// config.xml. Elements are searched forward from the last one found, so the
// file's order matters: `software` after `device`, and its children in the
// order website, feedback, qa, store, upgrade, copyright.
class Catalogue {
public:
    // Empties the lists (and the registrar's models), then reads the file.
    // A missing or malformed file leaves an empty catalogue and returns
    // false; links already read stay as they were.
    bool Load(const std::filesystem::path& config_file, const std::filesystem::path& skin_dir,
              ModelRegistrar* registrar = nullptr);

    const std::vector<DeviceModelEntry>& Models() const { return models_; }
    const std::vector<DeviceModelEntry>& Modes() const { return modes_; }
    const std::vector<DeviceModelEntry>& PresentModes() const { return present_modes_; }
    void ClearPresentModes() { present_modes_.clear(); }
    const SoftwareLinks& Links() const { return links_; }

    // The first model with that type, or nullptr.
    const DeviceModelEntry* FindModel(int device_type) const;
    // True when a mode has both ids and a dev_id of at least four
    // characters whose first four codes equal `identity` in order.
    bool IdentityCheck(unsigned vid, unsigned pid, const std::array<std::uint8_t, 4>& identity) const;
    // Registers every mode, in catalogue order, after clearing the registrar.
    void RegisterWith(ModelRegistrar& registrar) const;

private:
    void ReadModels(Markup& xml, const std::filesystem::path& picture_dir, ModelRegistrar* registrar);
    void ReadSoftware(Markup& xml);

    std::vector<DeviceModelEntry> models_;
    std::vector<DeviceModelEntry> modes_;
    std::vector<DeviceModelEntry> present_modes_;
    SoftwareLinks links_;
};

}  // namespace vantrel
