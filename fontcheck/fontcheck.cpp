// fontcheck: checks font files before fontpack or fontunpack reads them, and says where
// they are broken, one line each on standard error in the form that editors and build tools
// jump from:
//
//     font.txt:226:8: error: row 4 of glyph 18 'H' has 7 marks; fontpack will read ...
//
// This file is the command line: which files, which form each is read as, --fix and the
// exit status, all as fontcheck(1) describes them. The checking is the text checker's
// (common/text_check/), so that fontconv refuses exactly what fontcheck reports; --fix
// writes through replace_file.h, as an editor saves a file, and only once the whole file has
// been read and found repairable, so that a refused repair leaves no trace.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/command_line.h"
#include "common/counted.h"
#include "data_file.h"
#include "common/file_kind.h"
#include "common/glyph_format.h"
#include "common/named_file.h"
#include "common/replace_file.h"
#include "report.h"
#include "common/text_check/text_check.h"

using namespace fontpack;

namespace {

constexpr std::size_t chunk_size = 128 * 1024;
// The first chunk is all that not_a_font_text looks at.
static_assert(chunk_size >= file_kind_window, "the first chunk holds a file's kind");

const char usage[] =
    "Usage: fontcheck [OPTION]... [FILE]...\n"
    "Check font files for what fontpack and fontunpack would silently get wrong.\n"
    "A FILE whose name ends in .dat (in any case) is checked as font data, any other\n"
    "as font text; - is standard input, read as text; with no FILE, font.txt in the\n"
    "current folder.\n"
    "\n"
    "  -q, --quiet   print nothing; the exit status tells\n"
    "      --fix     rewrite each text FILE in the form fontunpack writes, when every\n"
    "                error in it can be mended without guessing (line ends, a byte order\n"
    "                mark, trimmed trailing spaces, empty lines at the end)\n"
    "  -h, --help    show this help and exit\n"
    "      --version show the version and exit\n"
    "\n"
    "Messages go to standard error as FILE:LINE:COLUMN: error|warning|note: TEXT,\n"
    "and with --fix each line changed as FILE:LINE:COLUMN: fixed: TEXT.\n"
    "Exit status: 0 no error (warnings allowed), 1 an error in a file or a file that\n"
    "cannot be read or written, 2 a wrong command line.\n";

unsigned char buffer[chunk_size];

// How a file is named: in a diagnostic, as compilers name standard input, and in
// fontcheck's own messages.
struct Names {
    std::string in_diagnostics;
    std::string in_messages;
};

Names names_of(const std::string& name)
{
    if (name == "-")
        return {"<stdin>", "standard input"};
    return {name, name};
}

// Standard input for "-", in binary mode; null with the reason when the file cannot be opened.
std::FILE* open_input(const std::string& name, std::string& reason)
{
    if (name != "-")
        return open_named(name, "rb", reason);
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return stdin;
}

class Printer : public TextCheckListener {
public:
    Printer(const CheckOptions& options, const std::string& name)
        : options_(options), name_(name) {}

    void diagnostic(const Diagnostic& d) override
    {
        // A fault that is fixed is told by the lines that the repair changes.
        if (options_.fix && d.fixable)
            return;
        say(options_, diagnostic_line(d, name_));
    }

private:
    const CheckOptions& options_;
    const std::string& name_;
};

// The repaired text into a file, and the words for each line it changes, which are said once
// the file is in place; a failed write is seen by the stream's error flag when the file is
// committed.
class RepairWriter : public TextCheckListener {
public:
    RepairWriter(const CheckOptions& options, const std::string& name, std::FILE* file)
        : options_(options), name_(name), file_(file) {}
    void diagnostic(const Diagnostic&) override {}
    void repaired(const unsigned char* bytes, std::size_t n) override
    {
        std::fwrite(bytes, 1, n, file_);
    }
    void changed(const Change& c) override
    {
        if (!options_.quiet)
            changes_ += change_line(c, name_);
    }
    const std::string& changes() const { return changes_; }

private:
    const CheckOptions& options_;
    const std::string& name_;
    std::FILE* file_;
    std::string changes_;
};

// Reads the whole file into the checker; false with errno's reason on a read error.
bool read_through(std::FILE* file, TextChecker& checker)
{
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, chunk_size, file);
        if (n > 0)
            checker.feed(buffer, n);
        if (n < chunk_size)
            return !std::ferror(file);
    }
}

bool same_counts(const TextChecker& a, const TextChecker& b)
{
    return a.errors() == b.errors() && a.warnings() == b.warnings() &&
           a.fixable() == b.fixable() && a.unfixable_errors() == b.unfixable_errors();
}

// Writes the repair that the first reading found possible, by reading the file again, so
// that nothing is made until there is something to write. A file that reads otherwise the
// second time was changed meanwhile, and is left alone. Closes the file, before it is
// replaced: Windows replaces no file that is open.
int write_repair(const CheckOptions& options, const std::string& name, std::FILE* file,
                 const TextChecker& first)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> input(file, std::fclose);
    const std::string not_changed = "not changed: ";
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        say_of(options, name, not_changed + "--fix reads the file a second time to write it, "
                                             "and this one cannot be read again (a pipe or a "
                                             "terminal)");
        return status_failed;
    }
    FileReplacement replacement;
    std::FILE* repaired = replacement.open(name);
    if (repaired == nullptr) {
        say_of(options, name, not_changed + replacement.reason());
        return status_failed;
    }
    RepairWriter writer(options, name, repaired);
    TextChecker checker(writer, Repair::on);
    if (!read_through(file, checker)) {
        say_of(options, name, not_changed + "cannot read it again: " + system_reason(errno));
        return status_failed;
    }
    checker.finish();
    input.reset();
    if (!same_counts(checker, first)) {
        say_of(options, name, not_changed + "it changed while it was being fixed; run fontcheck "
                                             "again");
        return status_failed;
    }
    const FileReplacement::Outcome outcome = replacement.commit();
    if (outcome != FileReplacement::Outcome::written) {
        say_of(options, name,
               (outcome == FileReplacement::Outcome::not_written ? not_changed : "") +
                   replacement.reason());
        return status_failed;
    }
    say(options, writer.changes());
    const std::uint64_t n = first.fixable();
    say_of(options, name, "fixed " + counted(n, "fault"));
    return status_done;
}

void close_input(std::FILE* file)
{
    if (file != stdin)
        std::fclose(file);
}

int check_text(const CheckOptions& options, const std::string& name)
{
    const Names names = names_of(name);
    std::string reason;
    std::FILE* file = open_input(name, reason);
    if (file == nullptr) {
        say_of(options, name, "cannot open: " + reason);
        return status_failed;
    }
    // The first chunk shows a file that is plainly no font text, which gets one message.
    const std::size_t n = std::fread(buffer, 1, chunk_size, file);
    const std::string other = std::ferror(file) ? "" : not_a_font_text(buffer, n, name);
    if (!other.empty()) {
        say(options, diagnostic_line(whole_file_diagnostic(other, Fault::not_font_text),
                                     names.in_diagnostics));
        close_input(file);
        return status_failed;
    }
    Printer printer(options, names.in_diagnostics);
    TextChecker checker(printer, options.fix ? Repair::on : Repair::off);
    checker.feed(buffer, n);
    if (std::ferror(file) || (n == chunk_size && !read_through(file, checker))) {
        say_of(options, names.in_messages, "cannot read: " + system_reason(errno));
        close_input(file);
        return status_failed;
    }
    checker.finish();
    int status = checker.errors() > 0 ? status_failed : status_done;
    if (options.fix && checker.unfixable_errors() > 0) {
        const std::uint64_t errors = checker.unfixable_errors();
        say_of(options, name, "not changed: " + std::to_string(errors) +
                                  (errors == 1 ? " error above cannot" : " errors above cannot") +
                                  " be fixed without guessing");
    } else if (options.fix && checker.fixable() > 0) {
        return write_repair(options, name, file, checker);
    }
    close_input(file);
    return status;
}

} // namespace

static int run(const std::vector<std::string>& words)
{
    const CommandLine line =
        parse_command_line(words, {{"quiet", 'q', false}, {"fix", 0, false}});
    CheckOptions options;
    int answered = status_done;
    if (answered_help_or_version(line, "fontcheck", usage, answered))
        return answered;
    for (const GivenOption& option : line.options) {
        options.quiet |= option.name == "quiet";
        options.fix |= option.name == "fix";
    }
    if (!line.error.empty())
        return command_line_error("fontcheck", line.error);
    for (const std::string& name : line.operands)
        if (options.fix && name == "-")
            return command_line_error("fontcheck", "--fix rewrites files, and standard input "
                                                   "('-') can be checked but not rewritten");

    int status = status_done;
    auto check = [&](const std::string& name) {
        const int result = names_data(name) ? check_data(options, name)
                                            : check_text(options, name);
        if (result > status)
            status = result;
    };
    if (line.operands.empty())
        check(text_file_name);
    for (const std::string& name : line.operands)
        check(name);
    if (std::fflush(stderr) != 0 && status == status_done)
        status = status_failed;
    return status;
}

int main(int argc, char** argv)
{
    static char error_buffer[16 * 1024];
    std::setvbuf(stderr, error_buffer, _IOFBF, sizeof error_buffer);
    print_names_as_typed();
    try {
        return run(program_arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        complain("fontcheck", "", "out of memory");
    } catch (const std::exception& error) {
        complain("fontcheck", "", error.what());
    }
    return status_failed;
}
