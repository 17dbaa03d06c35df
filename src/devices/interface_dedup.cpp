/*
 * Collapses enumeration entries that share a path into one. The map records each path's index in
 * the result, so a later, better entry replaces the kept one in place.
 */
#include "devices/interface_dedup.h"

#include <string>
#include <unordered_map>

namespace vantrel {

namespace {

constexpr unsigned kConfigUsagePage = 0x0001;
constexpr unsigned kConfigUsage = 0x0000;

bool IsConfigurationUsage(const HidDeviceInfo& info) {
    return info.usage_page == kConfigUsagePage && info.usage == kConfigUsage;
}

}  // namespace

std::vector<HidDeviceInfo> OnePerPath(std::vector<HidDeviceInfo> entries) {
    std::vector<HidDeviceInfo> unique;
    std::unordered_map<std::string, std::size_t> position;
    for (HidDeviceInfo& entry : entries) {
        const auto found = position.find(entry.path);
        if (found == position.end()) {
            position.emplace(entry.path, unique.size());
            unique.push_back(std::move(entry));
        } else if (IsConfigurationUsage(entry) && !IsConfigurationUsage(unique[found->second])) {
            unique[found->second] = std::move(entry);
        }
    }
    return unique;
}

}  // namespace vantrel
