// What the command line asks of the readers and writers beyond the files themselves.
#ifndef OPTIONS_H
#define OPTIONS_H

#include <optional>
#include <string>

#include "support/charset.h"

namespace fontpack {

struct Options {
    int scale = 4;            // --scale: image pixels per font pixel in a chart
    std::string name;         // --name: the C array's name; empty: from the output's name
    // --charset: what a character's byte value means; nothing for the input's own charset,
    // or ISO 8859-1 where it has none.
    std::optional<Charset> charset;
};

} // namespace fontpack

#endif
