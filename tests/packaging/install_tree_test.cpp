/*
 * Installs the build tree with `cmake --install` under a temporary root, then checks the result:
 * which files it holds, where they sit, their permission bits, that several are byte for byte the
 * build's own outputs, and that the installed tool runs against the installed data. SetUpTestSuite
 * runs the install once for the whole suite and keeps the result in the static install_. Each
 * test's SetUp then asserts that result, so a failed install fails every test with cmake's error
 * rather than with a list of missing files. All tests read the one tree through Root() and
 * InstalledFiles(). Only TheInstalledToolReadsTheInstalledCatalogue edits it, and it writes the
 * shipped catalogue back after running the tool.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "emu/emu_server.h"
#include "emu/presets.h"
#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// The build tree installed once, as the package lays it out (prefix /usr),
// below a temporary root.
class InstallTree : public ::testing::Test {
protected:
    // The log folder is created before it is handed over as output_dir. DESTDIR moves every
    // installed file below root_/root, while --prefix /usr keeps the paths the package uses, so
    // the tree holds "usr/bin/..." and not the build folder's layout.
    static void SetUpTestSuite() {
        root_ = std::make_unique<TempDir>();
        fs::create_directories(root_->path() / "log");
        ProcessOptions options;
        options.output_dir = root_->path() / "log";
        options.environment = {"DESTDIR=" + (root_->path() / "root").string()};
        // Status and stderr are kept in the static install_ so that each test's SetUp can report
        // them; the install is not repeated per test.
        install_ = RunProgram(VANTREL_CMAKE_COMMAND, {"--install", VANTREL_BUILD_DIR, "--prefix", "/usr"}, options);
    }
    // Releases the temporary root after the suite's last test.
    static void TearDownTestSuite() { root_.reset(); }

    // An ASSERT in SetUp stops the test body from running, so one failed install gives each test a
    // single message.
    void SetUp() override { ASSERT_EQ(install_.status, 0) << "cmake --install failed: " << install_.err; }

    // The DESTDIR given to the install, so any path below it reads as the installed path without
    // its leading slash.
    static fs::path Root() { return root_->path() / "root"; }

    // Every installed file and link, relative to the root.
    static std::set<std::string> InstalledFiles() {
        // Keys are relative paths such as "usr/bin/vantrelctl", the same form that ExpectedFiles
        // and the folder prefixes use.
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root())) {
            // is_directory follows links, so a link to a folder is left out along with real
            // folders, while a link to a file is kept.
            if (!entry.is_directory()) files.insert(fs::relative(entry.path(), Root()).string());
        }
        return files;
    }

    static std::unique_ptr<TempDir> root_;
    static ProcessResult install_;
};

std::unique_ptr<TempDir> InstallTree::root_;
ProcessResult InstallTree::install_;

// The fixed list, plus one path per entry of the source data's device folder, plus the window
// program and six icons when the build says it has them. With a skin that adds six icon paths,
// from usr/share/icons/hicolor/16x16/apps/io.vantrel.Vantrel.png up to 256x256.
std::vector<std::string> ExpectedFiles() {
    std::vector<std::string> files = {"usr/bin/vantrelctl",
                                      "usr/bin/vantrel-emu",
                                      "usr/share/vantrel/config.xml",
                                      "usr/share/vantrel/language/1033.lan",
                                      "usr/share/vantrel/language/2052.lan",
                                      "usr/share/applications/io.vantrel.Vantrel.desktop",
                                      "usr/share/metainfo/io.vantrel.Vantrel.metainfo.xml",
                                      "usr/share/bash-completion/completions/vantrelctl",
                                      "usr/share/fish/vendor_completions.d/vantrelctl.fish",
                                      "usr/lib/udev/rules.d/70-vantrel.rules",
                                      "usr/share/man/man1/vantrel.1.gz",
                                      "usr/share/man/man1/vantrelctl.1.gz",
                                      "usr/share/man/man1/vantrel-emu.1.gz",
                                      "usr/share/man/man7/vantrel-dbus.7.gz",
                                      "usr/share/dbus-1/interfaces/io.vantrel.Vantrel1.xml",
                                      "usr/share/doc/vantrel/copyright",
                                      "usr/share/doc/vantrel/changelog.gz"};
    // Read from the source tree, so a new device file needs no change here. Each entry is added by
    // name whether it is a file or a folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(SourceDataDir() / "device")) {
        files.push_back("usr/share/vantrel/device/" + entry.path().filename().string());
    }
    if (VANTREL_PACKAGE_HAS_GUI) files.push_back("usr/bin/vantrel");
    // The six sizes are the only ones required. An icon in any other size is still accepted under
    // usr/share/icons/hicolor/ by the folder test.
    if (VANTREL_PACKAGE_HAS_SKIN) {
        for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
            files.push_back(std::string("usr/share/icons/hicolor/") + size + "/apps/io.vantrel.Vantrel.png");
        }
    }
    return files;
}

// rfind with position 0 can only match at the start, so this is a starts-with test. For example
// "usr/bin/x" matches the prefix "usr/bin/". Because the prefixes end in a slash,
// "usr/share/vantrel-other/a" does not match "usr/share/vantrel/".
bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        if (text.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST_F(InstallTree, HoldsTheProgramsDataDesktopEntryMetadataIconCompletionsUdevRuleAndManualPages) {
    const std::set<std::string> installed = InstalledFiles();
    // Only checks that each expected file is present. Extra files are left to the folder and bin/
    // test.
    for (const std::string& file : ExpectedFiles()) EXPECT_TRUE(installed.count(file)) << file << " is not installed";
}

TEST_F(InstallTree, InstallsTheSkinBesideTheData) {
    if (!VANTREL_PACKAGE_HAS_SKIN) GTEST_SKIP() << "this build has no skin generator yet";
    const fs::path skin = Root() / "usr/share/vantrel/skins/default";
    ASSERT_TRUE(fs::is_directory(skin));
    std::size_t pictures = 0;
    // Each regular file anywhere below the skin folder adds 1, and anything else adds 0. Any
    // regular file counts, whatever it holds.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(skin)) pictures += entry.is_regular_file();
    EXPECT_GT(pictures, 0u) << "the installed skin is empty";
}

TEST_F(InstallTree, PutsNothingOutsideThePackagesFoldersAndOnlyTheThreeProgramsInBin) {
    // Each prefix ends in a slash so that it matches whole folder names only.
    const std::vector<std::string> folders = {"usr/bin/",
                                              "usr/share/vantrel/",
                                              "usr/share/applications/",
                                              "usr/share/metainfo/",
                                              "usr/share/bash-completion/completions/",
                                              "usr/share/fish/vendor_completions.d/",
                                              "usr/share/icons/hicolor/",
                                              "usr/lib/udev/rules.d/",
                                              "usr/share/man/man1/",
                                              "usr/share/man/man7/",
                                              "usr/share/dbus-1/interfaces/",
                                              "usr/share/doc/vantrel/"};
    const std::set<std::string> programs = {"usr/bin/vantrel", "usr/bin/vantrelctl", "usr/bin/vantrel-emu"};
    for (const std::string& file : InstalledFiles()) {
        EXPECT_TRUE(StartsWithAny(file, folders)) << file << " is installed outside the package's folders";
        // Every file under usr/bin/ must be one of the three programs, so a helper script
        // installed there fails.
        if (file.rfind("usr/bin/", 0) == 0) {
            EXPECT_TRUE(programs.count(file)) << file << " does not belong in bin/";
        }
    }
}

TEST_F(InstallTree, ProgramsAreExecutableAndNothingIsWritableByOthers) {
    for (const std::string& file : InstalledFiles()) {
        struct stat status {};
        // lstat reads a link's own mode, not its target's. On Linux that mode is 0777, which has
        // the group and other write bits set, so this test passes only on a tree without symlinks.
        ASSERT_EQ(::lstat((Root() / file).c_str(), &status), 0) << file;
        // For example 0755 and 0644 give 0 and pass; 0775 and 0666 fail.
        EXPECT_EQ(status.st_mode & (S_IWGRP | S_IWOTH), 0u) << file << " is writable by others";
        const bool program = file.rfind("usr/bin/", 0) == 0;
        // The other-execute bit must be set exactly on the files under usr/bin/. A program with
        // mode 0750 fails, and so does a data file with mode 0755 in usr/share.
        EXPECT_EQ((status.st_mode & S_IXOTH) != 0, program) << file;
    }
}

TEST_F(InstallTree, TheInstalledRuleMetadataCompletionAndManualPagesAreTheBuiltOnes) {
    // The built files' paths come from build macros, so these lines compare bytes with what the
    // build produced.
    EXPECT_EQ(ReadFileBytes(Root() / "usr/lib/udev/rules.d/70-vantrel.rules"), ReadFileBytes(VANTREL_UDEV_RULES_FILE));
    EXPECT_EQ(ReadFileBytes(Root() / "usr/share/metainfo/io.vantrel.Vantrel.metainfo.xml"),
              ReadFileBytes(VANTREL_METAINFO_FILE));
    EXPECT_EQ(ReadFileBytes(Root() / "usr/share/bash-completion/completions/vantrelctl"),
              ReadFileBytes(VANTREL_BASH_COMPLETION_FILE));
    // Each page is unpacked with `gzip -dc` to stdout and compared with the roff source in the
    // packaging man folder. Only the three section 1 pages are checked.
    const fs::path gzip = FindOnPath("gzip");
    // Unlike the appstreamcli tests, a missing gzip fails this test rather than skipping it.
    ASSERT_FALSE(gzip.empty());
    ProcessOptions options;
    options.output_dir = root_->path() / "log";
    for (const char* page : {"vantrel", "vantrelctl", "vantrel-emu"}) {
        const std::string installed = (Root() / "usr/share/man/man1" / (std::string(page) + ".1.gz")).string();
        const ProcessResult unpacked = RunProgram(gzip, {"-dc", installed}, options);
        EXPECT_EQ(unpacked.status, 0) << unpacked.err;
        const fs::path source = fs::path(VANTREL_PACKAGING_SOURCE_DIR) / "man" / (std::string(page) + ".1");
        EXPECT_EQ(unpacked.out, ReadFileBytes(source)) << page;
    }
}

// What a software centre reads from the installed tree: metadata that the
// AppStream tool accepts, naming a desktop entry that is installed beside it.
TEST_F(InstallTree, TheInstalledMetadataIsValidAndItsLaunchableIsInstalled) {
    const fs::path appstreamcli = FindOnPath("appstreamcli");
    if (appstreamcli.empty()) GTEST_SKIP() << "appstreamcli (package appstream) is not installed";
    ProcessOptions options;
    options.output_dir = root_->path() / "log";
    const std::string metainfo = (Root() / "usr/share/metainfo/io.vantrel.Vantrel.metainfo.xml").string();
    // --no-net keeps the validator from fetching anything, so the result depends only on the
    // installed file.
    const ProcessResult result = RunProgram(appstreamcli, {"validate", "--no-net", metainfo}, options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // Looks for this exact text, so a launchable that is written with other attribute order or
    // spacing is not found.
    EXPECT_NE(ReadFileBytes(metainfo).find("<launchable type=\"desktop-id\">io.vantrel.Vantrel.desktop</launchable>"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(Root() / "usr/share/applications/io.vantrel.Vantrel.desktop"));
}

// An installed program has no config.xml beside it and must find the one in
// ../share/vantrel: the installed catalogue is changed, and the tool shows
// the change.
TEST_F(InstallTree, TheInstalledToolReadsTheInstalledCatalogue) {
    const fs::path config = Root() / "usr/share/vantrel/config.xml";
    std::string catalogue = ReadFileBytes(config);
    const std::string shipped_name = "name=\"Vantrel V7 Pro Wireless\"";
    // The first occurrence of the shipped name is the one replaced. The ASSERT stops the test
    // before anything is written if the name is absent.
    const std::size_t at = catalogue.find(shipped_name);
    ASSERT_NE(at, std::string::npos) << "model 101 is not in the installed catalogue";
    const std::string original = catalogue;
    catalogue.replace(at, shipped_name.size(), "name=\"Installed Catalogue Mouse\"");
    WriteFileBytes(config, catalogue);

    // A separate folder for this test's emulator, per-user folders and output, apart from the
    // suite's root.
    TempDir dir;
    emu::EmuServerOptions mouse_options;
    mouse_options.dir = dir / "emu";
    mouse_options.mouse = *emu::ConfigFor(*emu::FindPreset(101), emu::LinkMode::kWired);
    emu::EmuServer mouse(mouse_options);
    ASSERT_TRUE(mouse.Start());
    ProcessOptions options;
    options.output_dir = dir.path();
    // The XDG folders point into the test folder, so the tool reads no configuration or data of
    // the user who runs the tests.
    options.environment = {"XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
                           "XDG_RUNTIME_DIR=" + dir.path().string(), "VANTREL_EMU_DIR="};
    // The installed binary is run, not the one in the build tree, so it has to find its data
    // relative to usr/bin.
    const ProcessResult result =
        RunProgram(Root() / "usr/bin/vantrelctl", {"--emulator", (dir / "emu").string(), "devices"}, options);
    // Written back before the EXPECTs. An EXPECT does not end the test, so later tests in the
    // suite read the shipped catalogue either way.
    WriteFileBytes(config, original);
    EXPECT_EQ(result.status, 0) << result.err;
    // The new name can only come from the edited config.xml, so seeing it shows the tool read the
    // installed catalogue and no other copy.
    EXPECT_NE(result.out.find("Installed Catalogue Mouse"), std::string::npos) << result.out << result.err;
}

}  // namespace
}  // namespace vantrel::test
