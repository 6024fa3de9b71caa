// fontcheck and fontconv when memory runs out: every allocation of a run made to fail in
// turn, by the fault library alloc_faults. A run then goes on where the C library can do
// without (an unbuffered stream), or ends with its message and status 1; an exception that
// escapes main would end it by a signal instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/faults.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

struct MemoryCase {
    const char* name;
    std::vector<std::string> words;
};

std::ostream& operator<<(std::ostream& os, const MemoryCase& c) { return os << c.name; }

class OutOfMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(OutOfMemory, EveryAllocationThatFailsEndsWithAMessage)
{
#if !defined(ALLOC_FAULTS) || defined(FONTPACK_OWN_ALLOCATOR)
    GTEST_SKIP() << "the allocation fault library needs Linux and no sanitizer's allocator";
#else
    const MemoryCase& c = GetParam();
    if (c.words.empty())
        GTEST_SKIP() << "fontconv is not built";
    const std::string sample = read_whole(SAMPLE_FONT);
    std::string drawn_with_lf;
    for (char byte : sample)
        if (byte != '\r')
            drawn_with_lf += byte;
    std::string command;
    for (const std::string& word : c.words)
        command += (command.empty() ? "" : "\" \"") + word;
    int messages = 0;
    for (long n = 1; n <= 100000; ++n) {
        Scratch scratch;
        scratch.write("font.txt", drawn_with_lf);
        scratch.write("source.txt", sample);
        const fs::path log = scratch.outside("allocations");
        RunOptions options;
        options.environment = "FONTPACK_ALLOC_FAULT=" + std::to_string(n) +
                              " FONTPACK_ALLOC_LOG='" + log.string() +
                              "' LD_PRELOAD='" ALLOC_FAULTS "'";
        const RunResult run = scratch.run(command, options);
        // The count is written at exit, which a run ended by a signal never reaches.
        const std::string counted = read_whole(log);
        ASSERT_NE(counted, "") << "allocation " << n << ": no exit; status " << run.status
                               << ": " << run.err;
        if (std::stol(counted) < n)
            break;
        if (run.status == 0)
            continue;
        EXPECT_EQ(run.status, 1) << "allocation " << n << ": " << run.err;
        // The run's last word is the program's own; --fix names the lines it changed before.
        const std::size_t last_line =
            run.err.size() < 2 ? 0 : run.err.rfind('\n', run.err.size() - 2) + 1;
        EXPECT_EQ(run.err.compare(last_line, std::string(c.name).size(), c.name), 0)
            << "allocation " << n << ": " << run.err;
        messages += run.err.find("out of memory") != std::string::npos;
    }
    EXPECT_GT(messages, 0);
#endif
}

#ifdef FONTCONV
const std::vector<std::string> fontconv_words = {FONTCONV, "source.txt", "out.dat"};
#else
const std::vector<std::string> fontconv_words;
#endif

INSTANTIATE_TEST_SUITE_P(Programs, OutOfMemory,
                         testing::Values(MemoryCase{"fontcheck", {FONTCHECK, "--fix", "font.txt"}},
                                         MemoryCase{"fontconv", fontconv_words}),
                         [](const testing::TestParamInfo<MemoryCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
