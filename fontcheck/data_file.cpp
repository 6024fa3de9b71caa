/*
 * Streams a data file through a DataChecker, which judges the bytes while the Printer given to it
 * turns each warning into a line on standard error. The result tells only whether the file could
 * be opened and read: warnings do not change status_done.
 */
#include "data_file.h"

#include <cerrno>
#include <cstdio>

#include "common/data_check.h"
#include "common/named_file.h"

using namespace fontpack;

namespace {

unsigned char buffer[128 * 1024];

// Keeps references to the options and the name, so both must outlive it, as check_data's
// parameters do.
class Printer : public DataCheckListener {
public:
    Printer(const CheckOptions& options, const std::string& name)
        : options_(options), name_(name) {}
    void warning(const DataWarning& w) override
    {
        say(options_, name_ + ": warning: " + w.message + "\n");
    }

private:
    const CheckOptions& options_;
    const std::string& name_;
};

// Reads the whole file into the checker; false with errno's reason on a read error.
bool read_through(std::FILE* file, DataChecker& checker)
{
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        // The checker may be fed 0 bytes, when the file is empty or ends exactly with a full
        // buffer.
        checker.feed(buffer, n);
        if (n < sizeof buffer)
            return !std::ferror(file);
    }
}

} // namespace

int fontpack::check_data(const CheckOptions& options, const std::string& name)
{
    std::string reason;
    std::FILE* file = open_named(name, "rb", reason);
    if (file == nullptr) {
        say_of(options, name, "cannot open: " + reason);
        return status_failed;
    }
    Printer printer(options, name);
    DataChecker checker(printer);
    const bool read_ok = read_through(file, checker);
    // Taken before fclose can overwrite it.
    const int read_error = errno;
    std::fclose(file);
    if (!read_ok) {
        say_of(options, name, "cannot read: " + system_reason(read_error));
        return status_failed;
    }
    // Reached only when the whole file was read, so a read error is never followed by the
    // checker's closing step on half a file.
    checker.finish();
    return status_done;
}
