// Text lookups of the window: the shipped English file through Language
// (read once, again only when the file changes) beside a reader that parses
// the file for every lookup, as the window did before.
#include <benchmark/benchmark.h>

#include "app/ini_reader.h"
#include "app/language.h"

namespace {

const std::filesystem::path kData = VANTREL_SOURCE_DATA_DIR;
constexpr int kIds[] = {50, 51, 52, 900, 1000, 1050, 1200};

void BM_LanguageText(benchmark::State& state) {
    const vantrel::Language language(kData, vantrel::Language::kEnglish);
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(language.Text(kIds[i++ % std::size(kIds)]));
}
BENCHMARK(BM_LanguageText)->Unit(benchmark::kMicrosecond);

void BM_FileReadPerLookup(benchmark::State& state) {
    const std::filesystem::path file = kData / "language" / "1033.lan";
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantrel::ReadIniString(file, "LAN", std::to_string(kIds[i++ % std::size(kIds)])));
    }
}
BENCHMARK(BM_FileReadPerLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
