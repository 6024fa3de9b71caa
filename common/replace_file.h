// A file that takes another's place whole. It is written as a new file beside the target,
// made exclusively, so that no other run and no link planted under its name is written
// through, and renamed over the target once it is complete and on the disk, with the
// target's permissions. Until then the target is untouched; a failure removes the new file.
#ifndef REPLACE_FILE_H
#define REPLACE_FILE_H

#include <cstdio>
#include <string>

namespace fontpack {

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement() { abandon(); }

    // Creates the new file beside target, for binary writing; null, with errno set, when it
    // cannot be made.
    std::FILE* open(const std::string& target);
    // The new file's name.
    const std::string& name() const { return temporary_; }

    enum class Outcome { replaced, not_written, not_renamed };
    // Flushes, syncs and closes the new file, then renames it over the target. On failure
    // reason says why, and the new file is gone.
    Outcome commit(std::string& reason);
    // Closes and removes the new file.
    void abandon();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
};

} // namespace fontpack

#endif
