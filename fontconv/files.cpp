// fontconv's files: see files.h.
#include "files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/command_line.h"
#include "font_formats/input_words.h"
#include "common/named_file.h"
#include "common/replace_file.h"
#include "common/system_reason.h"
#include "common/whole_file.h"

using namespace fontpack;
namespace fs = std::filesystem;

void complain(const std::string& name, const std::string& what)
{
    fontpack::complain("fontconv", name, what);
}

// Throws rather than exits, so that the callers' destructors run on the way up to main: an
// InputFile closes its stream, and a FileReplacement not yet committed is abandoned. main catches
// the Failure and returns its status.
void file_error(const std::string& name, const std::string& what)
{
    complain(name, what);
    throw Failure{status_failed};
}

std::string shown(const std::string& name, const char* stream)
{
    return name == "-" ? stream : name;
}

[[noreturn]] static void too_long(const std::string& name, const Format& format,
                                  std::uint64_t length)
{
    file_error(name, too_long_words(format, length));
}

InputFile::InputFile(const std::string& name)
{
    if (name == "-") {
#ifdef _WIN32
        // In Windows' text mode the stream would turn CR LF into LF and take a 0x1A byte for the
        // end, which would damage a binary font.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        file_ = stdin;
        return;
    }
    std::string reason;
    file_ = open_named(name, "rb", reason);
    if (!file_)
        file_error(name, reason);
}

InputFile::~InputFile()
{
    // Standard input is not this object's to close. The pointer is not null here, since a
    // constructor that throws leaves no object to destroy.
    if (file_ != stdin)
        std::fclose(file_);
}

std::vector<unsigned char> read_whole(const std::string& name, const Format& format)
{
    const std::uint64_t limit = format.largest_input;
    if (name != "-") {
        std::error_code error;
        // An error here is passed over: a pipe has no size to ask for, and a missing file is
        // reported with its reason by the opening below.
        const std::uintmax_t length = fs::file_size(fs::u8path(name), error);
        if (!error && length > limit)
            too_long(name, format, length);
    }
    const InputFile file(name);
    std::vector<unsigned char> bytes;
    std::string reason;
    // The limit holds here too, for standard input, for a size that could not be had and for a
    // file that has grown since it was asked.
    const WholeRead read = read_whole_stream(file.get(), limit, bytes, reason);
    // The length goes in as 0, because reading stopped at the limit and the full length is not
    // known.
    if (read == WholeRead::too_long)
        too_long(shown(name, "standard input"), format, 0);
    if (read == WholeRead::failed)
        file_error(shown(name, "standard input"), reason);
    return bytes;
}

namespace {

// The output's stream as a writer's Output: a failed write ends the run with its reason, and
// a replacement never committed leaves the old file as it was.
class FileOutput : public Output {
public:
    FileOutput(std::FILE* file, std::string shown_name)
        : file_(file), shown_name_(std::move(shown_name))
    {
    }

    void write(const void* bytes, std::size_t n) override
    {
        // fwrite must not be given a null pointer, which an empty vector's data may be.
        if (n != 0 && std::fwrite(bytes, 1, n, file_) != n)
            file_error(shown_name_, system_reason(errno));
    }

private:
    std::FILE* file_;
    std::string shown_name_;
};

} // namespace

void write_replacing(const std::string& name, const std::function<void(Output&)>& write)
{
    if (name == "-") {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        FileOutput output(stdout, "standard output");
        write(output);
        // Output may still sit in the stream's buffer after each fwrite has succeeded, so a full
        // disk may show only at this flush.
        if (std::fflush(stdout) != 0)
            file_error("standard output", system_reason(errno));
        return;
    }

    // A link is written through, a device or a pipe written into (replace_file.h).
    FileReplacement replacement;
    std::FILE* file = replacement.open(name);
    if (!file)
        file_error(name, replacement.reason());
    FileOutput output(file, name);
    write(output);
    // Reached only when write returned normally; a Failure thrown inside it skips the commit, and
    // the old file stays.
    if (replacement.commit() != FileReplacement::Outcome::written)
        file_error(name, replacement.reason());
}

