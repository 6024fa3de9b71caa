/*
 * Runs a conversion program under one fault and checks what it leaves behind. A row of the fault
 * table is first expanded into concrete faults, using the logged calls of a clean run; each then
 * gets a fresh scratch folder, the row's setup, the run itself and a snapshot of the files. The
 * checks compare that snapshot and the call log with the row. The clean run's log is cached for
 * each program, and also serves to find the kinds of call that no row covers.
 */
#include "faults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

// Settled at compile time: STDIO_FAULTS is also the library path that run_in preloads.
bool can_inject_faults()
{
#ifdef STDIO_FAULTS
    return true;
#else
    return false;
#endif
}

bool can_set_up(Setup setup)
{
    switch (setup) {
    case Setup::output_full_disk:
    case Setup::stdout_full_disk:
    case Setup::both_full_disk:
        return full_disk_device() != nullptr;
    // These cases fall through to one platform test, so a setup added to the group is off on
    // Windows.
    case Setup::input_pipe:
    case Setup::closed_standard_input_and_output:
    // MinGW's std::filesystem cannot make one, and Windows needs a privilege for it.
    case Setup::output_symlink:
#ifdef _WIN32
        return false;
#else
        return true;
#endif
    default:
        return true;
    }
}

static std::vector<Call> read_log(const fs::path& path)
{
    // A log that does not exist gives an empty list, as after a run without an injected fault.
    std::vector<Call> calls;
    std::ifstream log(path);
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream words(line);
        // The fourth word is optional: a line without it leaves the string empty and the call
        // counts as not failed.
        Call call{};
        std::string failed;
        words >> call.function >> call.stream >> call.result >> failed;
        call.failed = failed == "failed";
        calls.push_back(call);
    }
    return calls;
}

// The output as a string that tells every state apart: the bytes of a file, or what it is.
static std::string describe(const fs::path& path)
{
    std::error_code ignored;
    // symlink_status looks at the link itself. With status, a link to the input or to the full
    // disk device would be taken for its target, and a program that replaced the link would go
    // unnoticed.
    const fs::file_status status = fs::symlink_status(path, ignored);
    if (!fs::exists(status))
        return "(absent)";
    if (fs::is_symlink(status))
        return "(symbolic link to " + fs::read_symlink(path).string() + ")";
    if (fs::is_directory(status))
        return "(folder)";
    if (!fs::is_regular_file(status))
        return "(special file)";
    return read_whole(path);
}

// Differs from any conversion, so an output that was left alone can be told from one that was
// truncated or rewritten.
static const std::string earlier_output = "earlier output, to be replaced";

// The order matters: the input is written first, the setup may then replace it, the output is
// described before the run, and both files are described after it.
static FaultRun run_in(const Scratch& scratch, const Conversion& conversion,
                       const FaultCase& row, const std::string& fault)
{
    const std::string& input = row.small ? conversion.small_input : conversion.input;
    const fs::path input_path = scratch.path(conversion.input_name);
    const fs::path output_path = scratch.path(conversion.output_name);
    RunOptions options;
    std::thread feeder;
    scratch.write(conversion.input_name, input);
    switch (row.setup) {
    case Setup::missing_input:
        fs::remove(input_path);
        scratch.write(conversion.output_name, earlier_output);
        break;
    case Setup::input_folder:
        fs::remove(input_path);
        fs::create_directory(input_path);
        scratch.write(conversion.output_name, earlier_output);
        break;
    case Setup::output_folder:
        fs::create_directory(output_path);
        break;
    case Setup::output_full_disk:
        fs::create_symlink(full_disk_device(), output_path);
        break;
    case Setup::input_pipe:
        // The regular file written above has the pipe's name, so it must go first.
        fs::remove(input_path);
        scratch.make_pipe(conversion.input_name);
        scratch.write(conversion.output_name, earlier_output);
        // Opens the pipe for writing, which lets the program's open go on, and writes
        // nothing, since the program may stop without reading.
        feeder = std::thread([input_path] { std::ofstream(input_path, std::ios::binary); });
        break;
    case Setup::output_hard_link:
        // Both names now share one file, so writing to the output would destroy the input. The
        // snapshot before the run therefore holds the input's bytes.
        fs::create_hard_link(input_path, output_path);
        break;
    case Setup::output_symlink:
        // The target is a bare name, which is resolved from the link's own folder.
        fs::create_symlink(conversion.input_name, output_path);
        break;
    case Setup::stdout_full_disk:
        scratch.write(conversion.output_name, earlier_output);
        options.redirections = ">/dev/full";
        break;
    case Setup::both_full_disk:
        fs::create_symlink(full_disk_device(), output_path);
        options.redirections = ">/dev/full";
        break;
    case Setup::closed_standard_input_and_output:
        scratch.write(conversion.output_name, earlier_output);
        // With descriptors 0 and 1 free, the next files that the program opens take those numbers,
        // so anything meant for standard output could land in one of them.
        options.redirections = "<&- >&-";
        break;
    case Setup::none:
        scratch.write(conversion.output_name, earlier_output);
        break;
    }
    const fs::path log = scratch.outside("calls.log");
#ifdef STDIO_FAULTS
    // Single quotes keep the fault's six words together in the shell, so the text must hold no
    // single quote. ASAN_OPTIONS is in double quotes instead, because the shell has to expand its
    // earlier value.
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    // Without a fault the library is not loaded and nothing is logged, which is why clean_calls
    // passes a fault that matches no call.
    if (!fault.empty())
        options.environment =
            "FONTPACK_FAULT=" + quoted(fault) + " FONTPACK_FAULT_LOG=" + quoted(log.string()) +
            " LD_PRELOAD=" + quoted(STDIO_FAULTS) +
            // AddressSanitizer wants to be the first library; this one must come first.
            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"";
#else
    (void)fault; // the rows with a fault are skipped
#endif
    FaultRun run;
    run.output_before = describe(output_path);
    run.result = scratch.run(conversion.program, options);
    // Only the pipe setup starts this thread. It must be joined before it is destroyed, as
    // destroying a joinable std::thread ends the test program.
    if (feeder.joinable())
        feeder.join();
    run.calls = read_log(log);
    run.output = describe(output_path);
    run.input = describe(input_path);
    return run;
}

FaultRun run_fault(const Conversion& conversion, const FaultCase& row, const std::string& fault)
{
    Scratch scratch;
    return run_in(scratch, conversion, row, fault);
}

std::vector<Call> clean_calls(const Conversion& conversion)
{
    // The key is the program alone, so all conversions of one program must have the same input. An
    // empty log is not kept as a result: the next call runs the program again.
    static std::map<std::string, std::vector<Call>> cache;
    std::vector<Call>& calls = cache[conversion.program];
    if (calls.empty()) {
        // A fault that never strikes: the run is clean, and logged.
        const FaultCase clean{"Clean", Setup::none, "", "", "", Left::whole};
        const FaultRun run = run_fault(conversion, clean, "none none 0 EIO whole once");
        EXPECT_EQ(run.result.status, 0);
        EXPECT_EQ(run.output, conversion.output);
        calls = run.calls;
    }
    return calls;
}

static std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::string> faults_of(const Conversion& conversion, const FaultCase& row)
{
    const std::vector<std::string> words = words_of(row.fault);
    // Anything but six words with "each" in third place stands for itself, including the empty
    // fault, which still gives one run.
    if (words.size() != 6 || words[2] != "each")
        return {row.fault};
    int count = 0;
    for (const Call& call : clean_calls(conversion))
        count += call.function == words[0] && call.stream == words[1];
    std::vector<std::string> faults;
    // Calls are numbered from 1 within their function and stream. If a clean run makes three such
    // calls, "fread font.txt each EIO whole once" becomes three faults, with 1, 2 and 3 in place
    // of "each".
    for (int n = 1; n <= count; ++n)
        faults.push_back(words[0] + " " + words[1] + " " + std::to_string(n) + " " + words[3] +
                         " " + words[4] + " " + words[5]);
    return faults;
}

void check_fault_run(const Conversion& conversion, const FaultCase& row, const FaultRun& run)
{
    const std::string out = run.result.out;
    const std::string out_end = console_text(row.out_end);
    EXPECT_EQ(run.result.status, failure_status);
    EXPECT_EQ(run.result.err, console_text(row.err));
    // Stops here if the output is too short, since the subtraction in the next check would wrap
    // below zero.
    ASSERT_GE(out.size(), out_end.size()) << out;
    EXPECT_EQ(out.substr(out.size() - out_end.size()), out_end);

    const std::string& input = row.small ? conversion.small_input : conversion.input;
    const std::string& whole = row.small ? conversion.small_output : conversion.output;
    // In these three setups the input file was removed or replaced on purpose, so there are no
    // original bytes to compare.
    if (row.setup != Setup::missing_input && row.setup != Setup::input_folder &&
        row.setup != Setup::input_pipe) {
        EXPECT_TRUE(run.input == input) << "the input has changed";
    }
    switch (row.left) {
    case Left::as_it_was:
        EXPECT_TRUE(run.output == run.output_before) << "the output has changed";
        break;
    case Left::whole:
        EXPECT_TRUE(run.output == whole) << "the output is not the whole conversion";
        break;
    case Left::as_logged: {
        // The logged results are added up as byte counts, short writes included. Writes of 4096
        // and then 100 mean that the output must be the first 4196 bytes of the conversion.
        std::size_t written = 0;
        for (const Call& call : run.calls)
            if (call.function == "fwrite" && call.stream == conversion.output_name)
                written += static_cast<std::size_t>(call.result);
        EXPECT_LE(written, whole.size());
        EXPECT_TRUE(run.output == whole.substr(0, written))
            << "the output is not the first " << written << " bytes of the conversion";
        break;
    }
    }

    if (!row.fault.empty()) {
        bool struck = false;
        bool write_failed = false;
        for (const Call& call : run.calls) {
            // Tested before this call's own failure is noted, so the failing write is not
            // reported, only calls after it. Writes to other streams stay allowed, because the
            // program still has to print its message.
            if (write_failed) {
                EXPECT_NE(call.function, "fread") << "a read after the output failed";
                EXPECT_FALSE(call.function == "fwrite" && call.stream == conversion.output_name)
                    << "a write after the output failed";
            }
            if (call.failed) {
                struck = true;
                write_failed = write_failed || (call.stream == conversion.output_name &&
                                                call.function == "fwrite");
            }
        }
        // Without this, a fault that matched no call could pass unnoticed.
        EXPECT_TRUE(struck) << "the fault " << row.fault << " was not made";
    }
}

std::vector<std::string> calls_no_row_fails(const Conversion& conversion,
                                            const std::vector<FaultCase>& table)
{
    // Only rows with "each" count as cover. A row that fails one numbered call leaves the other
    // calls of that kind untested, so its kind is still reported.
    std::set<std::string> failed_in_turn;
    for (const FaultCase& row : table) {
        const std::vector<std::string> words = words_of(row.fault);
        if (words.size() == 6 && words[2] == "each")
            failed_in_turn.insert(words[0] + " " + words[1]);
    }
    // A set, so that a kind of call made many times is listed once, in sorted order.
    std::set<std::string> missing;
    for (const Call& call : clean_calls(conversion))
        if (!failed_in_turn.count(call.function + " " + call.stream))
            missing.insert(call.function + " " + call.stream);
    return {missing.begin(), missing.end()};
}
