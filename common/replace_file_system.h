// What the file replacement asks of the system, done once for POSIX systems
// (replace_file_posix.cpp) and once for Windows (replace_file_windows.cpp). Each call that
// can fail gives its reason in words.
#ifndef COMMON_REPLACE_FILE_SYSTEM_H
#define COMMON_REPLACE_FILE_SYSTEM_H

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

#include "replace_file.h"
#include "system_reason.h"

namespace fontpack::file_system {

struct Destination {
    FileReplacement::Way way;
    std::string target;        // the file the name leads to, to rename over or rewrite
    std::string rewrite_cause; // why it is rewritten in place rather than renamed over
};

// Where the content for name goes and how. A link in a folder that all may write and only
// the owner of an entry may remove (the sticky bit, as in /tmp) is followed only if it is
// this user's or the folder owner's: anyone else's could lead this user's write to a file of
// theirs that the one who made the link may not touch.
bool find_destination(const std::string& name, Destination& destination, std::string& reason);

// Whether the user may not write target itself, which may not exist yet (then it is not
// protected); true with the words that say why. Root is never refused.
bool write_protected(const std::string& target, std::string& reason);

// A new file beside target, open for reading and writing, that only its owner may read (no
// more than the target allows); temporary is its short hidden name, random so that no other
// user can take it first, made exclusively, or on Linux the name it is to take only in
// rename_over (or forget_temporary), having none until then: another, should that one be
// taken by then.
// A named one is removed if the run is interrupted, until forget_temporary or
// remove_temporary.
std::FILE* create_beside(const std::string& target, std::string& temporary,
                         std::string& reason);

// A file in the system's temporary folder that goes when it is closed or the run ends.
std::FILE* create_anonymous(std::string& reason);

// Gives the temporary file the target's owner and group, if the target exists, and keeps its
// permissions for rename_over; false if the owner and group cannot be given, and the file,
// to be rewritten in place, then has its name at once.
bool take_attributes(std::FILE* file, const std::string& target);

// Puts what was written to the file on the disk.
bool sync(std::FILE* file, std::string& reason);

// Gives temporary the target's permissions and its name, if it has none, and renames it over
// target, as one step; it is then no longer a temporary file.
bool rename_over(const std::string& temporary, const std::string& target, std::string& reason);

void remove_temporary(const std::string& temporary);
// The file stays under its name, no longer removed on an interrupt; temporary becomes that
// name, which may not be the one first chosen.
void forget_temporary(std::string& temporary);

// Holds back the interrupts for as long as it lives: what it guards is not left half done.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

#ifndef _WIN32
private:
    sigset_t saved_;
#endif
};

// Sixteen hexadecimal digits that no other user can foresee, for the name of a temporary
// file, so that no one can take the name first in a folder that others may write; from the
// clock and a count where the system gives no random bytes.
std::string unforeseen_digits();

} // namespace fontpack::file_system

#endif
