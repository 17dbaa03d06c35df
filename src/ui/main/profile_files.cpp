#include "ui/main/profile_files.h"

#include <system_error>

#include "keys/profile_file.h"
#include "ui/main/import_check.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

constexpr const char* kExportFilter = "Profile (*.xml)";
constexpr const char* kImportFilter = "MouseKey (*.xml)";
constexpr const char* kProfileRoot = "profile";

}  // namespace

void ProfileFiles::Export(int profile) {
    if (profile <= 0) return;
    DeviceSession& session = host_.Session();
    const std::string name = session.Facts().profile_name;
    const std::filesystem::path path =
        host_.ChooseFile(true, QString::fromLatin1(kExportFilter), QString::fromStdString(name));
    if (path.empty()) return;
    ExportProfile(host_.Store(), profile, name, session.CurrentDescriptor().light_page, path);
}

// The file goes into the window's current profile (the chooser made the
// chosen one current first). Once taken, the profile is made current
// again, which shows its new name and writes all of it to the mouse (task
// 5); that write reloads every page from the store.
void ProfileFiles::Import(int profile) {
    (void)profile;
    const int current = host_.CurrentProfile();
    if (current <= 0) return;
    const std::filesystem::path path = host_.ChooseFile(false, QString::fromLatin1(kImportFilter), QString());
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    if (!ReadyForImport(host_, path, kProfileRoot, main_text::kNotAProfile)) return;
    DeviceSession& session = host_.Session();
    const bool has_lighting = session.CurrentDescriptor().light_page;
    session.EnsureLightRecords(current);
    if (!ImportProfile(host_.Store(), current, has_lighting, path)) return;
    // The file's effect is the one the mouse is to show.
    if (has_lighting) session.SetLightMode(host_.Store().GetActiveLightMode(current));
    session.SwitchProfile(current);
}

}  // namespace vantrel
