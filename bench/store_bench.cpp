// The first start of a new model's database: the file with its schema, the
// four profiles with their settings rows and the descriptor's defaults.

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "store/datastore.h"
#include "store/profile_set.h"

namespace vantrel {
namespace {

// Roughly what a model's descriptor writes into each new profile.
struct DescriptorDefault {
    const char* key;
    const char* value;
};

constexpr std::array<DescriptorDefault, 16> kDescriptorDefaults = {{
    {"dpi_count", "6"},
    {"dpi_index", "1"},
    {"dpi_group0_value", "400"},
    {"dpi_group1_value", "800"},
    {"dpi_group2_value", "1600"},
    {"dpi_group3_value", "3200"},
    {"dpi_group4_value", "6400"},
    {"dpi_group5_value", "12800"},
    {"report_rate", "3"},
    {"report_rate_wireless", "2"},
    {"button_respondtime", "4"},
    {"liftoff_height", "2"},
    {"sensor_flag", "53"},
    {"sleep_light", "1"},
    {"move_wakeup", "1"},
    {"move_closelight", "0"},
}};

// A fresh data folder with its "db" folder below the system's temporary folder.
std::filesystem::path MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    std::filesystem::create_directory(std::filesystem::path(pattern) / "db");
    return pattern;
}

void FirstStartOfANewModel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path folder = MakeDataFolder();
        std::optional<DataStore> store;
        store.emplace();
        state.ResumeTiming();

        const bool opened = store->OpenForDevice(folder, "bench_model");
        const ActiveProfile active = EnsureProfileSet(*store, "Profile", [&store](int profile) {
            for (const DescriptorDefault& entry : kDescriptorDefaults) {
                const std::string key = entry.key;
                const std::string value = entry.value;
                store->SetSetting(profile, key, value);
            }
        });

        state.PauseTiming();
        if (!opened || active.id != 1) {
            state.SkipWithError("the first start did not produce profile 1");
        }
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        state.ResumeTiming();
    }
}

BENCHMARK(FirstStartOfANewModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
