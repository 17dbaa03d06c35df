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

void BM_FirmwareStreaming64KiB(benchmark::State& state) {
    Rig rig(1);
    const std::filesystem::path image = rig.dir.path() / "image.bin";
    {
        std::ofstream out(image, std::ios::binary);
        for (int i = 0; i < 64 * 1024; ++i) out.put(static_cast<char>(i * 31));
    }
    for (auto _ : state) {
        const FirmwareUpdateResult result = UpdateFirmwareFromImage(rig.devices, image, [](int, int) {});
        if (!result.Ok()) state.SkipWithError(result.detail.c_str());
    }
}
BENCHMARK(BM_FirmwareStreaming64KiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace vantrel
