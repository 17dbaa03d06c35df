// What a user feels of the device path, against an emulated mouse on a
// socket folder: one command's round trip, a full settings read-back, an
// edit's way to the mouse, and streaming a firmware image. `pace` is the
// emulator's report pacing in ms: 0 measures the host's own overhead, 1 a
// full-speed USB device polled every millisecond.
#include <benchmark/benchmark.h>

#include <fstream>

#include "catalogue/catalogue.h"
#include "protocol/command_frame.h"
#include "protocol/device_commands.h"
#include "support/session_fixture.h"
#include "protocol/update_reports.h"
#include "update/firmware_update.h"

namespace vantrel {
namespace {

const std::filesystem::path kData = VANTREL_SOURCE_DATA_DIR;

// An emulated wired mouse of model 101 and a device manager that has found it.
struct Rig {
    explicit Rig(int pace_ms) : devices(MakeHidBackend(dir.path() / "emu")) {
        emu::EmuServerOptions options;
        options.dir = dir.path() / "emu";
        options.mouse = *emu::ConfigFor(*emu::FindPreset(101), emu::LinkMode::kWired);
        options.pace_ms = pace_ms;
        mouse = std::make_unique<emu::EmuServer>(options);
        mouse->Start();
        Catalogue catalogue;
        catalogue.Load(kData / "config.xml", kData / "skins" / "default");
        catalogue.RegisterWith(devices);
        devices.ReopenDevices();
        devices.SelectDevice(101);
    }
    test::TempDir dir;
    std::unique_ptr<emu::EmuServer> mouse;
    DeviceManager devices;
};

void BM_CommandRoundTrip(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReportBuffer buffer{};
        buffer[kCodePos] = static_cast<std::uint8_t>(CommandCode::kGetReportRate);
        if (!rig.devices.SendCommand(buffer, kShortWrite, true)) state.SkipWithError("no answer");
    }
}
BENCHMARK(BM_CommandRoundTrip)->ArgName("pace")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FullReadBack(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    std::filesystem::create_directories(rig.dir.path() / "db");
    DataStore store;
    store.OpenForDevice(rig.dir.path(), "v7pw");
    ProfileRecord profile;
    profile.name = "P";
    const int id = store.AddProfile(profile);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadBackSettings(rig.devices, store, id, 0x95));
    }
}
BENCHMARK(BM_FullReadBack)->ArgName("pace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From AddTask on the user-interface thread to the mouse's answer having
// been taken by the worker: an upper bound of the edit's way to the wire.
void BM_EditToMouse(benchmark::State& state) {
    test::SessionFixture f(101, emu::LinkMode::kWired, static_cast<int>(state.range(0)));
    f.StartAndSettle();
    for (auto _ : state) {
        f.session->AddTask(task::kDpiStages);
        if (!f.session->WaitIdle(std::chrono::seconds(5))) state.SkipWithError("the task did not finish");
    }
}
BENCHMARK(BM_EditToMouse)
    ->ArgName("pace")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 64 KiB image through the update channel. The floor is what the pacing
// alone costs: one report per pace for the start, every data report and the
// finish, plus the pauses after the first data reports; `of_floor` is the
// time measured over it.
void BM_FirmwareStreaming64KiB(benchmark::State& state) {
    constexpr std::size_t kImageBytes = 64 * 1024;
    const int pace_ms = static_cast<int>(state.range(0));
    Rig rig(pace_ms);
    const std::filesystem::path image = rig.dir.path() / "image.bin";
    {
        std::ofstream out(image, std::ios::binary);
        for (std::size_t i = 0; i < kImageBytes; ++i) out.put(static_cast<char>(i * 31));
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const FirmwareUpdateResult result = UpdateFirmwareFromImage(rig.devices, image, [](int, int) {});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (!result.Ok()) state.SkipWithError(result.detail.c_str());
    }
    const double reports = static_cast<double>(DataReportCount(kImageBytes) + 2);
    const double floor = reports * pace_ms / 1000.0 + 0.020;  // two 10 ms pauses after the first reports
    state.counters["floor_s"] = floor;
    if (pace_ms > 0) state.counters["of_floor"] = seconds / static_cast<double>(state.iterations()) / floor;
}
BENCHMARK(BM_FirmwareStreaming64KiB)->ArgName("pace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vantrel
