// Names as the user typed them, in Greek, Cyrillic, Chinese and an accented Latin letter:
// the named file is the one read and written, and the messages name it in the same UTF-8.
// Beside it, where there is one, lies the file of the name that Windows' ANSI code page
// (1252, as wine has it) would make of it by its nearest letters; it must stay as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/support/scratch.h"
#include "common/named_file.h"

namespace {

struct TypedName {
    const char* label;
    const char* name;
    const char* look_alike; // "" where the code page has no letter near enough
};

void PrintTo(const TypedName& typed, std::ostream* out) { *out << typed.label; }

class TypedNames : public testing::TestWithParam<TypedName> {};

const std::string not_a_font = "not the named file\n";

std::string sample() { return read_whole(SAMPLE_FONT); }

// The sample with CR LF line ends, which fontcheck --fix mends.
std::string with_cr_lf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

#ifdef _WIN32
// The name that the ANSI calls make of a name: its nearest letters in the code page, as
// UTF-8, or "" where a character has none.
std::string ansi_look_alike(const std::string& name)
{
    const std::wstring wide = fontpack::wide_name(name);
    char ansi[256];
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof ansi, nullptr,
                                      &defaulted);
    wchar_t back[256];
    if (n <= 0 || defaulted || MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, 256) <= 0)
        return "";
    char utf8[1024];
    return WideCharToMultiByte(CP_UTF8, 0, back, -1, utf8, sizeof utf8, nullptr, nullptr) > 0
               ? utf8
               : "";
}
#endif

void lay_look_alike(const Scratch& scratch, const char* name, const char* look_alike)
{
#ifdef _WIN32
    // Else the case would no longer show what the ANSI calls do with this code page.
    ASSERT_EQ(ansi_look_alike(name), look_alike) << "code page " << GetACP();
#else
    (void)name;
#endif
    if (*look_alike)
        scratch.write(look_alike, not_a_font);
}

void expect_look_alike_kept(const Scratch& scratch, const char* look_alike)
{
    if (*look_alike) {
        EXPECT_EQ(scratch.read(look_alike), not_a_font) << look_alike;
    }
}

} // namespace

TEST_P(TypedNames, FontcheckFixRewritesTheNamedFile)
{
    const TypedName& typed = GetParam();
    Scratch scratch;
    scratch.write(typed.name, with_cr_lf(sample()));
    lay_look_alike(scratch, typed.name, typed.look_alike);
    const RunResult run = run_words(scratch, {FONTCHECK, "--fix", typed.name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(std::string("fontcheck: ") + typed.name + ": fixed "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(scratch.read(typed.name), sample());
    expect_look_alike_kept(scratch, typed.look_alike);
}

TEST_P(TypedNames, FontconvReadsAndWritesTheNamedFiles)
{
#ifndef FONTCONV
    GTEST_SKIP() << "fontconv is not built";
#else
    const TypedName& typed = GetParam();
    Scratch scratch;
    const std::string input = std::string("Ä ") + typed.name;
    scratch.write(input, sample());
    scratch.write(typed.name, "an older file of the name\n");
    lay_look_alike(scratch, typed.name, typed.look_alike);
    const RunResult run = run_words(scratch, {FONTCONV, input, typed.name});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(scratch.read(typed.name), sample());
    expect_look_alike_kept(scratch, typed.look_alike);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TypedNames,
    testing::Values(TypedName{"Greek", "Ωmega.txt", "Omega.txt"},
                    TypedName{"Cyrillic", "Шрифт.txt", ""},
                    TypedName{"Chinese", "字体.txt", ""},
                    TypedName{"LatinExtended", "ćelija.txt", "celija.txt"}),
    [](const auto& info) { return std::string(info.param.label); });

// A file that cannot be opened is named as typed, with the reason.
TEST(TypedNameMessages, MissingFileIsNamedAsTyped)
{
    Scratch scratch;
    const RunResult run = run_words(scratch, {FONTCHECK, "字体.txt", "Шрифт.dat"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "fontcheck: 字体.txt: cannot open: No such file or directory\n"
                       "fontcheck: Шрифт.dat: cannot open: No such file or directory\n");
}

// Windows lets a program open a file that no other may open while it holds it; that is
// said as such, and not as the missing permission that the C library makes of it.
TEST(TypedNameMessages, FileHeldByAnotherProgramIsInUse)
{
#ifndef _WIN32
    GTEST_SKIP() << "only Windows lets a program hold a file from all others";
#else
    Scratch scratch;
    scratch.write("Ωmega.txt", sample());
    scratch.write("Ωmega.dat", std::string(13, '\0'));
    std::vector<HANDLE> held;
    for (const char* name : {"Ωmega.txt", "Ωmega.dat"})
        held.push_back(CreateFileW(scratch.path(name).wstring().c_str(), GENERIC_READ, 0,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    for (HANDLE handle : held)
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const RunResult check = run_words(scratch, {FONTCHECK, "Ωmega.txt", "Ωmega.dat"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err, "fontcheck: Ωmega.txt: cannot open: in use by another program\n"
                         "fontcheck: Ωmega.dat: cannot open: in use by another program\n");
#ifdef FONTCONV
    const RunResult convert = run_words(scratch, {FONTCONV, "Ωmega.txt", "font.dat"});
    EXPECT_EQ(convert.status, 1);
    EXPECT_EQ(convert.err, "fontconv: Ωmega.txt: in use by another program\n");
    EXPECT_FALSE(scratch.exists("font.dat"));
    scratch.write("font.txt", sample());
    const RunResult replace = run_words(scratch, {FONTCONV, "font.txt", "Ωmega.dat"});
    EXPECT_EQ(replace.status, 1);
    EXPECT_EQ(replace.err, "fontconv: Ωmega.dat: cannot replace it: in use by another program\n");
#endif
    for (HANDLE handle : held)
        CloseHandle(handle);
    EXPECT_EQ(scratch.read("Ωmega.dat"), std::string(13, '\0'));
#endif
}
