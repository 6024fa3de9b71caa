// A fresh folder per test case, and the real programs run inside it.
#ifndef TESTS_SUPPORT_SCRATCH_H
#define TESTS_SUPPORT_SCRATCH_H

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
constexpr int failure_status = -1;
#else
constexpr int failure_status = 255; // -1, as a POSIX shell sees it
#endif

struct RunResult {
    int status;
    std::string out; // standard output, byte for byte
    std::string err; // standard error
};

// How a program is started beyond the plain run (POSIX shell syntax; not on Windows).
struct RunOptions {
    std::string environment;  // assignments for the program alone: "NAME=value ..."
    std::string redirections; // after the capture of stdout and stderr: ">/dev/full", "<&-"
};

class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // name in UTF-8, as the programs take names on every system.
    std::filesystem::path path(const std::string& name) const
    {
        return work_ / std::filesystem::u8path(name);
    }
    // A path beside the working folder, for what the program must not see there.
    std::filesystem::path outside(const std::string& name) const
    {
        return root_ / std::filesystem::u8path(name);
    }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // A named pipe in the folder (false on Windows, which has none there): it opens and
    // reads, but has no length to measure.
    bool make_pipe(const std::string& name) const;

    // Runs the program with the scratch folder as its working directory.
    RunResult run(const std::string& program, const RunOptions& options = {}) const;

private:
    std::filesystem::path root_;
    std::filesystem::path work_;
};

// Runs a command of the given words in the scratch folder; the first word is the program,
// found through PATH unless it holds a folder. Standard input is the file of that name in
// the folder, if one is given. Standard error comes back as printed_text.
RunResult run_words(const Scratch& scratch, const std::vector<std::string>& words,
                    const std::string& input = "");

// The text with every CR LF made a lone LF, as an editor set to Unix line ends saves it.
std::string line_feeds_only(const std::string& text);

// The bytes of a file, or nothing if it cannot be read.
std::string read_whole(const std::filesystem::path& path);

// What tells a file from every other on its system: the device and the inode (on Windows the
// volume and the file index). Writing a file in place keeps it; another file put in its
// place by a rename has another. Empty if the file cannot be opened.
std::string file_identity(const std::filesystem::path& path);

// A device on which every write fails as on a full disk, for an output file to be a link
// to; nullptr on Windows, which has none.
const char* full_disk_device();

// What the console shows for text the program printed: the same bytes, but on Windows,
// where standard output is in text mode, every LF arrives as CR LF.
std::string console_text(const std::string& printed);

// The reverse, for what a program printed in text mode: on Windows every CR LF becomes LF.
std::string printed_text(const std::string& shown);

#endif
