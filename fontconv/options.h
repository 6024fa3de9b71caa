// What the command line asks of the readers and writers beyond the files themselves.
#ifndef OPTIONS_H
#define OPTIONS_H

#include <string>

#include "support/charset.h"

namespace fontpack {

struct Options {
    int scale = 4;            // --scale: image pixels per font pixel in a chart
    std::string name;         // --name: the C array's name; empty: from the output's name
    Charset charset = Charset::iso_8859_1;  // --charset: what a character's byte value means
};

} // namespace fontpack

#endif
