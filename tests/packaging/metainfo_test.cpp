// The AppStream metadata: the hardware it lists is the catalogue's, the
// screenshots it names are the repository's, its release is the program's,
// and the AppStream tool accepts it.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "metainfo.h"
#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

namespace fs = std::filesystem;

// The file the build wrote from its template, with its path given by a build macro.
const fs::path kBuiltMetainfo = VANTREL_METAINFO_FILE;

// Every text between `open` and `close` in `text`, in order.
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    // Each search starts one character past the last opening. For example
    // Between("<a>1</a><a>2</a>", "<a>", "</a>") gives {"1", "2"}.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t start = at + open.size();
        const std::size_t end = text.find(close, start);
        // The first opening with no closing after it ends the search, so any later ones are not
        // returned.
        if (end == std::string::npos) break;
        found.push_back(text.substr(start, end - start));
    }
    return found;
}

TEST(UsbModalias, SpellsTheIdsInUpperCaseHexAsUdevDoes) {
    // Four upper-case hex digits each, zero-padded: 0x0001 becomes "0001" and 0xc52b becomes
    // "C52B".
    EXPECT_EQ(UsbModalias({0x1209, 0x0001}), "usb:v1209p0001d*");
    EXPECT_EQ(UsbModalias({0x046d, 0xc52b}), "usb:v046DpC52Bd*");
}

TEST(FillMetainfo, ReplacesTheCommentLineWithOneModaliasPerIdAtItsIndent) {
    const std::string filled = FillMetainfo(
        "  <provides>\n    <binary>vantrel</binary>\n    <!-- the catalogue's mice -->\n  </provides>\n",
        {{0x1209, 0x0001}, {0xABCD, 0x00EF}});
    // The comment line gives way to one <modalias> line per id, with the comment's four-space
    // indent, in the order the ids were given.
    EXPECT_EQ(filled,
              "  <provides>\n    <binary>vantrel</binary>\n"
              "    <modalias>usb:v1209p0001d*</modalias>\n"
              "    <modalias>usb:vABCDp00EFd*</modalias>\n"
              "  </provides>\n");
}

TEST(FillMetainfo, ATemplateWithoutTheCommentComesBackUnchanged) {
    EXPECT_EQ(FillMetainfo("<provides/>\n", {{0x1209, 0x0001}}), "<provides/>\n");
}

TEST(BuiltMetainfo, ListsExactlyTheCataloguesUsbIdsAsModaliases) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Load(SourceDataDir() / "config.xml", {}));
    std::set<std::string> expected;
    // A set, so modes that share a vendor and product id expect a single modalias.
    for (const DeviceModelEntry& mode : catalogue.Modes()) expected.insert(UsbModalias({mode.vid, mode.pid}));
    const std::vector<std::string> listed = Between(ReadFileBytes(kBuiltMetainfo), "<modalias>", "</modalias>");
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    // Comparing sets hides a duplicate, so the counts are compared as well. With three distinct
    // ids listed four times, the sets match but 4 is not 3.
    EXPECT_EQ(listed.size(), expected.size()) << "an id is listed twice";
}

TEST(BuiltMetainfo, EveryScreenshotIsOneOfTheRepositorysOnTheExampleDomain) {
    // The opening is "<image" without '>', so each found text begins with the element's attributes
    // and that tag's closing '>'.
    std::vector<std::string> images = Between(ReadFileBytes(kBuiltMetainfo), "<image", "</image>");
    ASSERT_FALSE(images.empty()) << "the metadata shows no screenshot";
    // Erases up to and including the first '>', leaving only the address.
    for (std::string& image : images) image.erase(0, image.find('>') + 1);  // the attributes
    // regex_match must cover the whole address. Only lower-case letters, digits and '-' may name
    // the picture, followed by .png.
    const std::regex address(R"(https://vantrel\.example/screenshots/([a-z0-9-]+\.png))");
    // The folder next to the source data folder, where the named pictures must exist.
    const fs::path screenshots = SourceDataDir().parent_path() / "docs" / "screenshots";
    for (const std::string& image : images) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(image, match, address)) << image;
        EXPECT_TRUE(fs::exists(screenshots / match[1].str())) << match[1] << " is not in docs/screenshots";
    }
}

TEST(BuiltMetainfo, ItsReleaseIsTheVersionTheProgramShows) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Load(SourceDataDir() / "config.xml", {}));
    const std::vector<std::string> versions = Between(ReadFileBytes(kBuiltMetainfo), "<release version=\"", "\"");
    ASSERT_FALSE(versions.empty());
    // The first release in the file is compared, so the newest release has to be listed first.
    EXPECT_EQ(versions.front(), catalogue.Links().version) << "the newest release comes first";
}

TEST(BuiltMetainfo, PassesAppstreamValidationWithoutNetwork) {
    const fs::path appstreamcli = FindOnPath("appstreamcli");
    if (appstreamcli.empty()) GTEST_SKIP() << "appstreamcli (package appstream) is not installed";
    TempDir dir;
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(appstreamcli, {"validate", "--no-net", kBuiltMetainfo.string()}, options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    // A status of 0 is not taken as enough: any "W: " in the output fails the test as well.
    EXPECT_EQ(result.out.find("W: "), std::string::npos) << "warnings: " << result.out;
}

TEST(MetainfoGenerator, ACatalogueThatCannotBeReadFailsAndLeavesNoFile) {
    TempDir dir;
    WriteFileBytes(dir / "broken.xml", "<config><device><mouse");
    WriteFileBytes(dir / "template.xml", "<provides>\n<!-- the catalogue's mice -->\n</provides>\n");
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(
        VANTREL_METAINFO_GENERATOR,
        {(dir / "broken.xml").string(), (dir / "template.xml").string(), (dir / "out.xml").string()}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("could not be read"), std::string::npos) << result.err;
    // The output file must not exist afterwards, so a failed run leaves nothing behind for the
    // build to mistake for a result.
    EXPECT_FALSE(fs::exists(dir / "out.xml"));
}

TEST(MetainfoGenerator, FillsATemplateFromACatalogue) {
    TempDir dir;
    WriteFileBytes(dir / "template.xml", "<provides>\n  <!-- the catalogue's mice -->\n</provides>\n");
    ProcessOptions options;
    options.output_dir = dir.path();
    const ProcessResult result = RunProgram(
        VANTREL_METAINFO_GENERATOR,
        {(SourceDataDir() / "config.xml").string(), (dir / "template.xml").string(), (dir / "out.xml").string()},
        options);
    ASSERT_EQ(result.status, 0) << result.err;
    // The two-space indent comes from the template's comment line, which shows that the generator
    // keeps it.
    EXPECT_NE(ReadFileBytes(dir / "out.xml").find("  <modalias>usb:v1209p0001d*</modalias>\n"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::test
