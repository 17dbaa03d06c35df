/*
 * Walks the backend's enumeration and tries to open each interface whose vid and pid appear among
 * the supported models; the first open that fails with PermissionDenied answers true.
 */
#include "devices/access_check.h"

#include <algorithm>

namespace vantrel {

namespace {

bool IsSupported(const HidDeviceInfo& info, const std::vector<SupportedModel>& models) {
    return std::any_of(models.begin(), models.end(),
                       [&](const SupportedModel& model) { return model.vid == info.vid && model.pid == info.pid; });
}

}  // namespace

bool SupportedMouseAccessDenied(HidBackend& backend, const std::vector<SupportedModel>& models) {
    for (const HidDeviceInfo& info : backend.Enumerate()) {
        if (!IsSupported(info, models)) continue;
        HidOpenError error = HidOpenError::None;
        if (backend.Open(info.path, &error) == nullptr && error == HidOpenError::PermissionDenied) return true;
    }
    return false;
}

}  // namespace vantrel
