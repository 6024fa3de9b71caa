// The fault tables of both programs: each row is one fault, made for real (a folder, a full
// disk, a pipe, a link, a closed descriptor) or injected at one stdio call by the library
// stdio_faults, and the run it must give: the message at the end of standard output, standard
// error, exit status -1, and what is left of the output file.
#ifndef TESTS_SUPPORT_FAULTS_H
#define TESTS_SUPPORT_FAULTS_H

#include <ostream>
#include <string>
#include <vector>

#include "scratch.h"

// A sanitizer's own allocator, which the allocation fault library cannot stand in for.
#if defined(__SANITIZE_ADDRESS__)
#define FONTPACK_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FONTPACK_OWN_ALLOCATOR 1
#endif
#endif

// A fault made for real, before the run.
enum class Setup {
    none,            // only the injected fault, if any
    missing_input,
    input_folder,
    output_folder,
    output_full_disk,       // the output is a symbolic link to /dev/full
    input_pipe,             // a named pipe, which opens but has no length
    output_hard_link,       // the output is a hard link to the input
    output_symlink,         // the output is a symbolic link to the input
    stdout_full_disk,       // standard output is /dev/full
    both_full_disk,         // the output and standard output
    closed_standard_input_and_output,
};

enum class Left {
    as_it_was, // the output file, folder or link is exactly as before the run
    whole,     // the complete conversion
    as_logged, // the first bytes of the conversion, as many as the log shows were written
};

struct FaultCase {
    const char* name;
    Setup setup;
    // An injected fault, "FUNCTION STREAM N HOW PART REPEAT" as stdio_faults takes it; N of
    // "each" makes every such call of a clean run fail in turn, one run each.
    std::string fault;
    std::string out_end; // what standard output ends with
    std::string err;
    Left left;
    bool small = false; // a font of two glyphs instead of one that fills many buffers
};

inline std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

// One call as the library logs it.
struct Call {
    std::string function;
    std::string stream;
    long long result;
    bool failed;
};

// The two files of a program and their contents.
struct Conversion {
    const char* program;
    const char* input_name;
    const char* output_name;
    std::string input;  // as written before the run: a font that fills many buffers
    std::string output; // the complete conversion
    std::string small_input; // two glyphs
    std::string small_output;
};

// What a run under a fault gave.
struct FaultRun {
    RunResult result;
    std::vector<Call> calls; // empty without the library
    std::string output;      // the output file's bytes, or a description of a non-file
    std::string output_before;
    std::string input;       // the input file's bytes after the run, the same way
};

// Whether faults can be injected here (Linux, with the library built).
bool can_inject_faults();
// Whether this setup can be made here.
bool can_set_up(Setup setup);

// The calls of a clean run, logged.
std::vector<Call> clean_calls(const Conversion& conversion);

// Runs one fault: the row's setup, and fault as the injected one ("" for none).
FaultRun run_fault(const Conversion& conversion, const FaultCase& row, const std::string& fault);

// Every fault that the row stands for: the fault itself, or with N "each" one per matching
// call of a clean run (at least one).
std::vector<std::string> faults_of(const Conversion& conversion, const FaultCase& row);

// Checks what every faulty run must show: the status, standard error, the input unchanged,
// the output file as the row says, and that a failed write to the output was the last thing
// read or written there.
void check_fault_run(const Conversion& conversion, const FaultCase& row, const FaultRun& run);

// Every kind of call of a clean run (function and stream) that no row of the table makes fail
// in turn, as "FUNCTION STREAM".
std::vector<std::string> calls_no_row_fails(const Conversion& conversion,
                                            const std::vector<FaultCase>& table);

#endif
