// The census: every font that xfonts-base, console-setup-linux and fonts-wine install, each
// with what fontconv makes of it, checked against the table of the package in tests/census/
// so that a change of outcome is seen. A font is "imported" as it is, or with "--fit", or
// with "--clip" (the first of them that takes it), or "refused: " and the message. On the
// way, no import may end with status 0 and no glyph, and one that loses pixels must name as
// many glyphs as it says. With FONTCONV_CENSUS_WRITE set, the tables are written instead of
// checked. A package that is not installed is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fontconv_support.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

struct Package {
    const char* name;
    const char* folder;
};

void PrintTo(const Package& package, std::ostream* out)
{
    *out << package.name;
}

bool is_font(const std::string& name)
{
    for (const char* ending : {".pcf.gz", ".psf.gz", ".psf", ".fon", ".fnt", ".ttf", ".otf",
                               ".bdf", ".pcf"})
        if (name.size() > std::strlen(ending) &&
            name.compare(name.size() - std::strlen(ending), std::string::npos, ending) == 0)
            return true;
    return false;
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// What fontconv makes of the font, checking on the way that a success holds glyphs and that
// a clip names every glyph it cuts.
std::string outcome_of(const std::string& font)
{
    Scratch scratch;
    std::string refusal;
    for (const char* option : {"", "--fit", "--clip"}) {
        std::vector<std::string> arguments;
        if (*option)
            arguments.push_back(option);
        arguments.insert(arguments.end(), {font, "font.dat"});
        const ToolRun run = fontconv(scratch, arguments);
        if (run.status == 0) {
            EXPECT_FALSE(scratch.read("font.dat").empty()) << font << " " << option;
            const std::size_t losing = run.err.find(", losing ");
            if (losing != std::string::npos) {
                const std::size_t glyphs = std::stoul(run.err.substr(run.err.find(" in ", losing) + 4));
                EXPECT_EQ(count_of(run.err, " lost "), glyphs) << font;
            }
            return *option ? option : "imported";
        }
        EXPECT_EQ(run.status, 1) << font << " " << option;
        if (refusal.empty()) {
            const std::string prefix = "fontconv: " + font + ": ";
            refusal = run.err.compare(0, prefix.size(), prefix) == 0 ? run.err.substr(prefix.size())
                                                                     : run.err;
            refusal.erase(refusal.find_last_not_of('\n') + 1);
        }
    }
    return "refused: " + refusal;
}

class Census : public testing::TestWithParam<Package> {};

} // namespace

TEST_P(Census, EveryFontHasTheOutcomeOfItsTable)
{
    const Package& package = GetParam();
#ifdef _WIN32
    GTEST_SKIP() << "the census reads the fonts that Debian installs";
#endif
    if (!fs::is_directory(package.folder))
        GTEST_SKIP() << package.folder << " is not installed (Debian package " << package.name
                     << ")";
    std::vector<std::string> fonts;
    for (const auto& entry : fs::directory_iterator(package.folder))
        if (is_font(entry.path().filename().string()))
            fonts.push_back(entry.path().filename().string());
    std::sort(fonts.begin(), fonts.end());
    std::string table;
    for (const std::string& font : fonts)
        table += font + "\t" + outcome_of(std::string(package.folder) + "/" + font) + "\n";

    const fs::path file = fs::path(CENSUS_TABLES) / (std::string(package.name) + ".txt");
    if (std::getenv("FONTCONV_CENSUS_WRITE")) {
        std::ofstream(file, std::ios::binary) << table;
        return;
    }
    std::map<std::string, std::string> expected, found;
    auto parse = [](const std::string& text, std::map<std::string, std::string>& rows) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            rows[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
    };
    parse(read_whole(file), expected);
    parse(table, found);
    for (const auto& [font, outcome] : found)
        EXPECT_EQ(outcome, expected.count(font) ? expected[font] : "(not in the table)") << font;
    for (const auto& [font, outcome] : expected)
        EXPECT_TRUE(found.count(font)) << font << " is in the table but not installed";
}

// fnv-1a of the bytes, for a table that shows any change of a glyph.
std::string digest_of(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The Windows raster fonts, each in the charset it names, come out glyph for glyph the same
// from the Linux build (iconv) and the Windows build (the code-page tables): the glyph count
// and digest of each font.dat are in fonts-wine-glyphs.txt, which both hold to.
TEST(WineFonts, BothBuildsMakeTheSameGlyphs)
{
    const std::string folder = WINE_FONTS;
    if (!fs::is_directory(fs::u8path(folder)))
        GTEST_SKIP() << "/usr/share/wine/fonts is not installed (Debian package fonts-wine)";
    std::vector<std::string> fonts;
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
        if (entry.path().extension() == ".fon")
            fonts.push_back(entry.path().filename().u8string());
    std::sort(fonts.begin(), fonts.end());
    std::string table;
    for (const std::string& font : fonts) {
        Scratch scratch;
        // --clip takes every font of the census that is not refused.
        const ToolRun run = fontconv(scratch, {"--clip", folder + "/" + font, "font.dat"});
        if (run.status != 0)
            continue;
        const std::string data = scratch.read("font.dat");
        table += font + "\t" + std::to_string(data.size() / 13) + " glyphs\t" +
                 digest_of(data) + "\n";
    }
    const fs::path file = fs::u8path(CENSUS_TABLES) / "fonts-wine-glyphs.txt";
    if (std::getenv("FONTCONV_CENSUS_WRITE")) {
        std::ofstream(file, std::ios::binary) << table;
        return;
    }
    EXPECT_EQ(table, read_whole(file));
}

INSTANTIATE_TEST_SUITE_P(
    Debian, Census,
    testing::Values(Package{"xfonts-base", "/usr/share/fonts/X11/misc"},
                    Package{"console-setup-linux", "/usr/share/consolefonts"},
                    Package{"fonts-wine", "/usr/share/wine/fonts"}),
    [](const auto& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
