// Files named as the user typed them. Inside the programs a name is UTF-8, the bytes of the
// command line on POSIX systems. On Windows, whose narrow calls go through the ANSI code
// page and would turn a character outside it into another one (an 'Ω' into an 'O', so that
// another file is read or written), the command line is taken in UTF-16 and turned into
// UTF-8 here, and every file is opened, created, renamed and removed by its UTF-16 name. A
// console shows the names as they were typed: standard output and error are UTF-8 there,
// and a file or pipe they are redirected to gets the same UTF-8 bytes as on POSIX systems.
#ifndef COMMON_NAMED_FILE_H
#define COMMON_NAMED_FILE_H

#include <cstdio>
#include <string>
#include <vector>

namespace fontpack {

// The program's arguments, argv[0] first: as given on POSIX systems, and on Windows those of
// the UTF-16 command line as UTF-8.
std::vector<std::string> program_arguments(int argc, char** argv);

// Makes a console show UTF-8 on standard output and error, until the program ends (Windows);
// nothing elsewhere.
void print_names_as_typed();

// fopen for a UTF-8 name. When it fails, null, with the reason in words: errno's, or on
// Windows "in use by another program" for a file that another program holds open without
// sharing it, which the C library would call "Permission denied".
std::FILE* open_named(const std::string& name, const char* mode, std::string& reason);

#ifdef _WIN32
// The name in UTF-16, for the wide calls; empty for bytes that are no UTF-8.
std::wstring wide_name(const std::string& utf8);
std::string utf8_name(const wchar_t* wide);
#endif

} // namespace fontpack

#endif
