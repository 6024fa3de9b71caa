// The system's words for a fault, as every program says them after a file's name: errno's
// in the C++ library's words, and on Windows the system's own message for a code that came
// from GetLastError, in UTF-8 as the names are.
#ifndef COMMON_SYSTEM_REASON_H
#define COMMON_SYSTEM_REASON_H

#include <string>

namespace fontpack {

std::string system_reason(int error);

#ifdef _WIN32
// The words the C library has where it has such a fault (so that a missing file reads the
// same on both systems), "in use by another program" for a sharing violation, and the
// system's message for the rest.
std::string windows_reason(unsigned long error);

// What a file held open without sharing by another program is called.
extern const char in_use_by_another_program[];
#endif

} // namespace fontpack

#endif
