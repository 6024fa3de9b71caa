#include "replace_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <random>

#include "named_file.h"
#include "replace_file_system.h"

namespace fontpack {

namespace fs = file_system;

std::FILE* FileReplacement::open(const std::string& name, Protection protection)
{
    abandon();
    name_ = name;
    reason_.clear();
    write_protected_ = false;
    protection_ = protection;
    fs::Destination destination;
    if (!fs::find_destination(name, destination, reason_))
        return nullptr;
    // A device or a pipe is written into, and opening it says whether it may be.
    if (destination.way != Way::write_through && protection == Protection::respected &&
        fs::write_protected(destination.target, reason_)) {
        write_protected_ = true;
        return nullptr;
    }
    target_ = destination.target;
    way_ = destination.way;
    rewrite_cause_ = destination.rewrite_cause;
    if (way_ == Way::write_through) {
        file_ = fs::create_anonymous(reason_);
        return file_;
    }
    file_ = fs::create_beside(target_, temporary_, reason_);
    if (file_ && way_ == Way::rename && !fs::take_attributes(file_, target_)) {
        way_ = Way::rewrite;
        rewrite_cause_ = "a new file could not have its owner and group";
    }
    return file_;
}

FileReplacement::Outcome FileReplacement::commit()
{
    if (!file_) {
        reason_ = "nothing to write";
        return Outcome::not_written;
    }
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    if (!written)
        reason_ = system_reason(errno);
    // A rename or rewrite must not reach the disk before the content does.
    if (written && way_ != Way::write_through)
        written = fs::sync(file_, reason_);
    if (!written) {
        abandon();
        return Outcome::not_written;
    }
    // Read again, as the file's owner may have made it read-only since it was opened.
    if (way_ != Way::write_through && protection_ == Protection::respected &&
        fs::write_protected(target_, reason_)) {
        write_protected_ = true;
        abandon();
        return Outcome::not_written;
    }
    if (way_ != Way::rename)
        return copy_into_place();

    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        reason_ = system_reason(errno);
        abandon();
        return Outcome::not_written;
    }
    std::string why;
    if (!fs::rename_over(temporary_, target_, why)) {
        reason_ = "cannot replace it: " + why;
        abandon();
        return Outcome::not_written;
    }
    temporary_.clear();
    return Outcome::written;
}

// Copies the temporary file's content into the file itself: for a rewrite, with the
// interrupts held, so that the complete copy is not removed while the file is half written.
FileReplacement::Outcome FileReplacement::copy_into_place()
{
    const bool rewrite = way_ == Way::rewrite;
    // Not while writing through: a pipe without a reader would hold off an interrupt forever.
    std::optional<fs::InterruptsHeld> held;
    if (rewrite)
        held.emplace();
    // The name itself for a descriptor, such as /dev/stdout, which has no other name.
    const std::string& place = rewrite ? target_ : name_;
    std::FILE* out = open_named(place, "wb", reason_);
    if (!out) {
        if (rewrite)
            reason_ = "cannot be rewritten in place (" + rewrite_cause_ + "): " + reason_;
        abandon();
        return Outcome::not_written;
    }
    std::rewind(file_);
    unsigned char buffer[64 * 1024];
    bool copied = !std::ferror(file_);
    int error = errno;
    std::size_t n;
    while (copied && (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
        if (std::fwrite(buffer, 1, n, out) != n) {
            copied = false;
            error = errno;
        }
    }
    if (copied && std::ferror(file_)) {
        copied = false;
        error = errno;
    }
    if (copied && std::fflush(out) != 0) {
        copied = false;
        error = errno;
    }
    std::string why = system_reason(error);
    if (copied && rewrite)
        copied = fs::sync(out, why);
    if (std::fclose(out) != 0 && copied) {
        copied = false;
        why = system_reason(errno);
    }
    if (copied || !rewrite) {
        reason_ = why;
        abandon();
        return copied ? Outcome::written : Outcome::cut_short;
    }
    std::fclose(file_);
    file_ = nullptr;
    fs::forget_temporary(temporary_);
    reason_ = "cannot be rewritten in place (" + rewrite_cause_ + "): " + why +
              "; its new content is kept in " + temporary_;
    temporary_.clear();
    return Outcome::cut_short;
}

void FileReplacement::abandon()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        fs::remove_temporary(temporary_);
    temporary_.clear();
}

std::string file_system::unforeseen_digits()
{
    unsigned long long bits = 0;
    try {
        std::random_device source;
        bits = (static_cast<unsigned long long>(source()) << 32) ^ source();
    } catch (const std::exception&) {
        static unsigned long long counter = 0;
        bits = static_cast<unsigned long long>(
                   std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
               (++counter << 48);
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", bits);
    return digits;
}

} // namespace fontpack
