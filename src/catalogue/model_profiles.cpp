/*
 * Opens a model's own database in the store and hands EnsureProfileSet a callback that writes the
 * descriptor's factory DPI, report-rate and power defaults into the profile number it is given.
 */
#include "catalogue/model_profiles.h"

#include "catalogue/descriptor.h"
#include "store/datastore.h"

namespace vantrel {

ActiveProfile OpenModelProfiles(DataStore& store, const std::filesystem::path& data_folder,
                                const std::filesystem::path& program_dir, const std::string& device_attr,
                                const std::string& profile_word) {
    store.CloseDatabase();
    if (!store.OpenForDevice(data_folder, device_attr)) return {};
    const std::filesystem::path descriptor = DescriptorPath(program_dir, device_attr);
    return EnsureProfileSet(store, profile_word, [&](int profile) {
        ReadDpiDefaults(descriptor, store, profile, false);
    });
}

}  // namespace vantrel
