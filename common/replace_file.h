// A file that takes new content whole or not at all, as an editor saves it. The content is
// written to a temporary file first, and the file that the name leads to is touched only
// once that is complete and on the disk. Symbolic links are followed to the file they lead
// to (a dangling one to where it points, which is created) and stay links; but not one in a
// folder that all may write with the sticky bit (as /tmp) made by anyone but this user or the
// folder's owner, which is refused, as it could lead this user's write to a file of theirs.
// Then:
//   - a regular file with one link, or none yet: the temporary file, made beside it and given
//     its owner and group, and its permissions just before, is renamed over it; until then only
//     its owner may read it, and on Linux it has no name until then either (O_TMPFILE, where
//     the file system has it), so that a run killed leaves nothing behind;
//   - a regular file with more hard links, or one whose owner and group the new file cannot
//     be given: it is rewritten in place from the temporary file, so that it stays the same
//     file; should that fail, the temporary file is kept and the reason names it;
//   - anything else (a device, a pipe, a process's descriptor such as /dev/stdout): it is
//     written directly and never replaced, the temporary file being an anonymous one.
// A file that the user may not write (no write permission on the file itself, whatever the
// folder allows; on Windows, the read-only attribute) is refused: it is no one's to replace
// but its owner's, who said so; this is read again just before the file is replaced, for a
// file made read-only while it was being written. Root, who may write anything, is refused
// nothing.
// An interrupt (SIGINT, SIGTERM, SIGHUP) removes the temporary file on its way out; the
// handlers are set only where the program left the default action. This holds for one
// replacement at a time in a process, the one opened last.
//
// On Windows, links are left to the system's own calls: making one takes an administrator's
// right there, and the C++ library of the MinGW build does not read them. The rename is
// MoveFileEx's, which replaces the file in one step.
#ifndef COMMON_REPLACE_FILE_H
#define COMMON_REPLACE_FILE_H

#include <cstdio>
#include <string>

namespace fontpack {

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { abandon(); }

    // Whether a file that the user may not write is refused, or replaced all the same (where
    // the user was asked and said so).
    enum class Protection { respected, overridden };

    // Opens the temporary file for binary writing; null, with reason() saying why, when the
    // name cannot be followed, the file is write-protected or cannot be made.
    std::FILE* open(const std::string& name, Protection protection = Protection::respected);

    // After open or commit failed: whether it was for the file's write protection, and that
    // alone; commit reads it again, for a file made read-only while it was being written.
    bool write_protected() const { return write_protected_; }

    enum class Outcome {
        written,
        not_written, // the file is as it was
        cut_short,   // the file was being written when it failed
    };
    // Flushes and syncs the temporary file and puts its content in place; on failure
    // reason() says why.
    Outcome commit();

    // Closes and removes the temporary file; the file named stays as it was.
    void abandon();

    const std::string& reason() const { return reason_; }

    // How the named file takes its new content.
    enum class Way { rename, rewrite, write_through };

private:
    Outcome copy_into_place();

    std::string name_;
    std::string target_; // the file the name leads to
    Way way_ = Way::rename;
    std::string rewrite_cause_;
    std::string temporary_; // empty for the anonymous one
    std::FILE* file_ = nullptr;
    std::string reason_;
    bool write_protected_ = false;
    Protection protection_ = Protection::respected;
};

} // namespace fontpack

#endif
