// fontconv's files: the input opened as a stream or read whole, the output written as it is
// made into standard output or into a replacement (replace_file.h), and how a fault with
// either ends the run: "fontconv: FILE: what is wrong" on standard error, then status 1.
#ifndef FONTCONV_FILES_H
#define FONTCONV_FILES_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "font_formats/font.h"
#include "font_formats/formats.h"

// Ends the run with this status; main returns it.
struct Failure {
    int status;
};

// "fontconv: NAME: what", or "fontconv: what" without a name.
void complain(const std::string& name, const std::string& what);

[[noreturn]] void file_error(const std::string& name, const std::string& what);

// The name as the messages show it: the stream's words for "-".
std::string shown(const std::string& name, const char* stream);

// The input's stream, standard input for "-", opened or the run ended; closed when this ends,
// which is after the reader is done with it.
class InputFile {
public:
    explicit InputFile(const std::string& name);
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::FILE* get() const { return file_; }

private:
    std::FILE* file_;
};

// The whole file, refused unread when it is longer than the format's largest input (which is
// not 0), and as soon as that is passed when its length cannot be known beforehand (a pipe).
std::vector<unsigned char> read_whole(const std::string& name, const fontpack::Format& format);

// Writes the output through write(Output&), as it is made: into standard output, or into a
// replacement that takes the file's place once it is whole. A failed write ends the run, the
// replacement abandoned, so that the old file stays as it was.
void write_replacing(const std::string& name,
                     const std::function<void(fontpack::Output&)>& write);

#endif
