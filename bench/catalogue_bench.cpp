// Start-up cost of the data files: the catalogue and one model's descriptor.
#include <benchmark/benchmark.h>

#include "catalogue/catalogue.h"
#include "catalogue/descriptor.h"

namespace {

// Resolved once at static initialisation from the build's source data folder, so both benchmarks
// read the same shipped files.
const std::filesystem::path kData = VANTREL_SOURCE_DATA_DIR;

// A fresh Catalogue on each iteration makes every load start empty; DoNotOptimize keeps Load's
// result from being discarded.
void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        vantrel::Catalogue catalogue;
        benchmark::DoNotOptimize(catalogue.Load(kData / "config.xml", kData / "skins" / "default"));
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMicrosecond);

void BM_LoadDescriptor(benchmark::State& state) {
    // Resolved outside the loop, so only parsing into a fresh Descriptor is timed.
    const auto file = vantrel::DescriptorPath(kData, "v7pw");
    for (auto _ : state) {
        vantrel::Descriptor descriptor;
        benchmark::DoNotOptimize(vantrel::LoadDescriptor(file, descriptor));
    }
}
BENCHMARK(BM_LoadDescriptor)->Unit(benchmark::kMicrosecond);

}  // namespace
