// A packager's build: a fresh tree configured with the defaults and the
// release build type. It must not stop on a warning the next compiler
// release may bring, and Debian's GCC finds none in the files whose
// optimised build it once misjudged.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// Object files that GCC 12 compiled with a false -Wrestrict at -O3.
constexpr const char* kOnceMisjudged[] = {
    "src/CMakeFiles/vantrel_update.dir/update/archive.cpp.o",
    "emu/CMakeFiles/vantrel_emu.dir/device_files.cpp.o",
};

class ReleaseBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        fs::create_directories(Log());
        const fs::path source = fs::path(VANTREL_PACKAGING_SOURCE_DIR).parent_path();
        configure_ = RunProgram(VANTREL_CMAKE_COMMAND,
                                {"-S", source.string(), "-B", Tree().string(), "-G", "Ninja",
                                 "-DCMAKE_BUILD_TYPE=Release"},
                                Options());
    }
    static void TearDownTestSuite() { root_.reset(); }

    void SetUp() override { ASSERT_EQ(configure_.status, 0) << "configuring failed: " << configure_.err; }

    static fs::path Tree() { return root_->path() / "release"; }
    static fs::path Log() { return root_->path() / "log"; }
    static ProcessOptions Options() {
        ProcessOptions options;
        options.output_dir = Log();
        return options;
    }

    static std::unique_ptr<TempDir> root_;
    static ProcessResult configure_;
};

std::unique_ptr<TempDir> ReleaseBuild::root_;
ProcessResult ReleaseBuild::configure_;

TEST_F(ReleaseBuild, WarningsAreNoErrorsByDefault) {
    const std::string cache = ReadFileBytes(Tree() / "CMakeCache.txt");
    EXPECT_NE(cache.find("VANTREL_WERROR:BOOL=OFF"), std::string::npos)
        << "a packager's build must not stop on a warning";
    const std::string commands = ReadFileBytes(Tree() / "compile_commands.json");
    EXPECT_EQ(commands.find("-Werror"), std::string::npos);
}

TEST_F(ReleaseBuild, TheFilesGcc12OnceMisjudgedCompileWithoutAWarning) {
    std::vector<std::string> args = {"--build", Tree().string(), "--target"};
    args.insert(args.end(), std::begin(kOnceMisjudged), std::end(kOnceMisjudged));
    const ProcessResult build = RunProgram(VANTREL_CMAKE_COMMAND, args, Options());
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    EXPECT_EQ((build.out + build.err).find("warning:"), std::string::npos) << build.out << build.err;
}

}  // namespace
}  // namespace vantrel::test
