/*
 * Checks the hand-written manual pages in the packaging source against the built programs and the
 * bus interface. OptionsIn picks option names out of --help output. It also reads the tag lines
 * that TagLines collects from a page's OPTIONS section, after PlainRoff has taken out the roff
 * escapes. The two sets must be equal, so an option missing on either side fails. The commands of
 * vantrelctl are compared the same way through CommandWords. The bus manual needs an entry for
 * each method, signal and property in the introspection XML, and each method entry needs an
 * example call. ManPageReading pins the parsing helpers on small inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/child_process.h"
#include "support/test_support.h"

namespace vantrel::test {
namespace {

using Words = std::set<std::string>;

const std::filesystem::path kManDir = std::filesystem::path(VANTREL_PACKAGING_SOURCE_DIR) / "man";

// Letters, digits and '-', the characters an option name may run over.
bool IsOptionChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }
bool StartsAWord(const std::string& text, std::size_t at) {
    // A position starts a word when it is the first character or follows a blank, tab, newline,
    // '[', '(', '|', ',' or '"'. In "[--name" the dash follows '[', so it counts; in "lift-off" it
    // follows 't', so it does not.
    return at == 0 || std::string(" \t\n[(|,\"").find(text[at - 1]) != std::string::npos;
}

// Every "-x" or "--word" that stands at the start of a word of `text`.
Words OptionsIn(const std::string& text) {
    Words options;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '-' || !StartsAWord(text, at)) continue;
        std::size_t end = at;
        while (end < text.size() && IsOptionChar(text[end])) ++end;
        const std::string word = text.substr(at, end - at);
        // The name starts after two dashes for a "--" word and after one otherwise. A word is kept
        // only if a letter comes next, so "-", "--" and "-1" are dropped.
        const std::size_t name = word.rfind("--", 0) == 0 ? 2 : 1;
        if (word.size() > name && std::isalpha(static_cast<unsigned char>(word[name]))) options.insert(word);
        // text[end] is not an option character, so it cannot be a '-', and skipping past it with
        // ++at misses no option.
        at = end;
    }
    return options;
}

// roff text as it reads: font changes and break hints gone, "\-" a hyphen,
// quotes of macro arguments gone.
std::string PlainRoff(const std::string& line) {
    std::string plain;
    for (std::size_t at = 0; at < line.size(); ++at) {
        // Every double quote is dropped, wherever it stands, which takes the quotes off macro
        // arguments.
        if (line[at] == '"') continue;
        // A backslash at the very end of the line has no escape after it and is kept as it is.
        if (line[at] != '\\' || at + 1 == line.size()) {
            plain += line[at];
            continue;
        }
        const char escape = line[++at];
        if (escape == '-') plain += '-';
        else if (escape == 'f' && at + 1 < line.size()) ++at;  // \fB, \fI, \fR, \fP
        else if (escape != '&' && escape != ':' && escape != '%') plain += escape;
    }
    // On a line that starts with '.', everything before the first space is the macro name and is
    // cut. A macro line without a space, such as ".TP", gives npos and so an empty string. Any
    // other line keeps macro_end 0 and stays whole. Traced: `.BI \-\-emulator " DIR"` first
    // becomes ".BI --emulator  DIR", then " --emulator  DIR", keeping the leading space.
    const std::size_t macro_end = plain.size() > 1 && plain[0] == '.' ? plain.find(' ') : 0;
    return macro_end == std::string::npos ? std::string() : plain.substr(macro_end);
}

// The tag lines (the line after each .TP) of the sections whose title
// starts with `section`.
std::vector<std::string> TagLines(const std::string& page, const std::string& section) {
    std::vector<std::string> tags;
    std::istringstream in(page);
    bool inside = false;
    bool tag_next = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH ", 0) == 0) {
            // A prefix match, so "OPTIONS" also takes a section titled "OPTIONS FOR ...". Every
            // other .SH ends the current section.
            inside = line.rfind(".SH " + section, 0) == 0;
            continue;
        }
        if (inside && tag_next) tags.push_back(PlainRoff(line));
        // Set on every line, inside a section or not, so only the line right after a ".TP" is
        // taken as a tag.
        tag_next = line == ".TP";
    }
    return tags;
}

Words ManOptions(const std::string& page) {
    Words options;
    // The union of the options on every tag line of the OPTIONS sections.
    for (const std::string& tag : TagLines(ReadFileBytes(kManDir / page), "OPTIONS")) options.merge(OptionsIn(tag));
    return options;
}

// The leading lower-case words of a command ("profile use ID" -> "profile use").
std::string CommandWords(const std::string& text) {
    std::istringstream in(text);
    std::string command;
    // Stops at the first word holding anything but lower-case letters and '-'. "profile use ID"
    // gives "profile use", and a text that starts with a capital gives "".
    for (std::string word; in >> word;) {
        const bool lower = std::all_of(word.begin(), word.end(),
                                       [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == '-'; });
        if (!lower) break;
        command += (command.empty() ? "" : " ") + word;
    }
    return command;
}

class ManPages : public ::testing::Test {
protected:
    // The --help text of a built program, run with private per-user folders.
    std::string Help(const std::string& program) {
        ProcessOptions options;
        options.output_dir = dir.path();
        options.environment = {"XDG_CONFIG_HOME=" + (dir / "config").string(),
                               "XDG_DATA_HOME=" + (dir / "data").string(),
                               "XDG_RUNTIME_DIR=" + dir.path().string(), "QT_QPA_PLATFORM=offscreen"};
        const ProcessResult result =
            RunProgram(std::filesystem::path(VANTREL_BUILD_BIN_DIR) / program, {"--help"}, options);
        // EXPECT, not ASSERT: the output is returned either way, and the set comparison then shows
        // what is missing.
        EXPECT_EQ(result.status, 0) << program << " --help failed: " << result.err;
        return result.out;
    }

    // The options --help lists, and --help itself, which printed them.
    Words HelpOptions(const std::string& program) {
        Words options = OptionsIn(Help(program));
        options.insert("--help");
        return options;
    }

    TempDir dir;
};

TEST_F(ManPages, TheVantrelctlManualListsTheOptionsOfItsHelp) {
    const Words help = HelpOptions("vantrelctl");
    // Guards against a parse that finds nothing, which would make an empty manual equal to an
    // empty help.
    ASSERT_GT(help.size(), 3u) << "no options found in vantrelctl --help";
    EXPECT_EQ(ManOptions("vantrelctl.1"), help);
}

TEST_F(ManPages, TheEmulatorManualListsTheOptionsOfItsHelp) {
    const Words help = HelpOptions("vantrel-emu");
    ASSERT_GT(help.size(), 3u) << "no options found in vantrel-emu --help";
    EXPECT_EQ(ManOptions("vantrel-emu.1"), help);
}

TEST_F(ManPages, TheWindowManualListsTheOptionsOfItsHelp) {
    if (!VANTREL_PACKAGE_HAS_GUI) GTEST_SKIP() << "this build has no vantrel executable yet";
    const Words help = HelpOptions("vantrel");
    ASSERT_GT(help.size(), 3u) << "no options found in vantrel --help";
    EXPECT_EQ(ManOptions("vantrel.1"), help);
}

TEST_F(ManPages, TheVantrelctlManualDescribesEveryCommandOfItsHelp) {
    Words help_commands;
    std::istringstream help(Help("vantrelctl"));
    for (std::string line; std::getline(help, line);) {
        // Commands stand two blanks in; options start with a dash, wrapped text further in.
        if (line.size() > 2 && line.rfind("  ", 0) == 0 && std::islower(static_cast<unsigned char>(line[2]))) {
            // Takes the text from column 2 up to the next double blank, which is the gap before
            // the description. With no such gap, find gives npos and the whole rest of the line is
            // taken. For example "  profile use ID   Set..." gives "profile use ID", then "profile
            // use".
            help_commands.insert(CommandWords(line.substr(2, line.find("  ", 2) - 2)));
        }
    }
    // More than ten commands are required, so a changed --help layout that this line filter no
    // longer matches fails here and not as a vague mismatch.
    ASSERT_GT(help_commands.size(), 10u) << "no commands found in vantrelctl --help";
    Words man_commands;
    for (const std::string& tag : TagLines(ReadFileBytes(kManDir / "vantrelctl.1"), "COMMANDS")) {
        man_commands.insert(CommandWords(tag));
    }
    // Equality fails both on a command the manual lacks and on one it describes that --help no
    // longer lists.
    EXPECT_EQ(man_commands, help_commands);
}

// The names of one kind ("method", "signal", "property") in the bus
// interface's introspection file.
std::vector<std::string> InterfaceNames(const std::string& xml, const std::string& kind) {
    std::vector<std::string> names;
    const std::string opening = "<" + kind + " name=\"";
    // Matches only where `name="` comes straight after the element name. Each search starts one
    // character past the last match.
    for (std::size_t at = xml.find(opening); at != std::string::npos; at = xml.find(opening, at + 1)) {
        const std::size_t begin = at + opening.size();
        // The name runs to the next double quote. If there is none, find gives npos and the rest
        // of the text is taken.
        names.push_back(xml.substr(begin, xml.find('"', begin) - begin));
    }
    return names;
}

TEST(BusManual, DescribesEveryMethodWithAnExampleAndEverySignalAndProperty) {
    const std::string xml = ReadFileBytes(SourceDataDir() / "dbus" / "io.vantrel.Vantrel1.xml");
    const std::string man = ReadFileBytes(kManDir / "vantrel-dbus.7");
    const std::vector<std::string> methods = InterfaceNames(xml, "method");
    ASSERT_GT(methods.size(), 10u);
    for (const std::string& method : methods) {
        // A method's entry is the ".B Name (" line up to the next ".TP". With no later ".TP", the
        // rest of the page is the entry.
        const std::size_t entry = man.find(".B " + method + " (");
        ASSERT_NE(entry, std::string::npos) << method << " has no entry";
        const std::string text = man.substr(entry, man.find(".TP", entry) - entry);
        // gdbus calls name the method as interface dot method, while busctl takes the interface
        // and the method as separate words. Either form counts.
        const bool gdbus = text.find("io.vantrel.Vantrel1." + method) != std::string::npos;
        const bool busctl = text.find("io.vantrel.Vantrel1 " + method) != std::string::npos;
        EXPECT_TRUE(gdbus || busctl) << method << " has no gdbus or busctl example";
    }
    for (const char* kind : {"signal", "property"}) {
        for (const std::string& name : InterfaceNames(xml, kind)) {
            // Signals and properties need only an entry, not an example.
            EXPECT_NE(man.find(".B " + name + " ("), std::string::npos) << kind << " " << name << " has no entry";
        }
    }
}

TEST(ManPageReading, OptionsAreFoundAtTheStartOfWordsOnly) {
    // Traced: "-hide" is kept because a letter follows its single dash. The dashes in "lift-off"
    // and "0x-1" do not start a word. "-" and "--" have no letter after them. The commas after
    // "--vid" and the '[' before "--name" end or start words.
    EXPECT_EQ(OptionsIn("run --dir DIR [--name NAME] -hide lift-off x --vid, --pid 0x-1 - --"),
              (Words{"--dir", "--name", "-hide", "--vid", "--pid"}));
    EXPECT_EQ(PlainRoff(".BI \\-\\-emulator \" DIR\""), " --emulator  DIR");
    EXPECT_EQ(PlainRoff("\\fB\\-hide\\fR"), "-hide");
}

}  // namespace
}  // namespace vantrel::test
