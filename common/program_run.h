// How both programs start and end a run: the standard descriptors held before any file is
// opened, the check that the output is not the input, the messages of a failed run, and
// the fixed close order.
#ifndef COMMON_PROGRAM_RUN_H
#define COMMON_PROGRAM_RUN_H

#include "byte_stream.h"

namespace fontpack {

// Holds each of descriptors 0, 1 and 2 that is closed with the null device, so that no file
// of the run can take its number (and receive what is meant for the console), and attaches
// the console to stdout; a stdout that was closed loses whatever is written to it, which
// counts as a failed write. False if a closed descriptor cannot be held.
bool start_run(ByteWriter& console);

// Whether the two names lead to one file (a hard or symbolic link): opening the output
// would then empty the input before it is read.
bool same_file(const char* input_name, const char* output_name);

// Prints "Error <action> <name>.\n".
void report_error(ByteWriter& console, const char* action, const char* name);

// Closes the input, then the output, then the console. A run that went well until then
// fails if the input's close fails (a read error) or the output's last bytes cannot be
// flushed or its close fails (a write error). Whatever went before, a failed write or close
// of the console fails the run with "Error writing standard output." on standard error.
int end_run(ByteReader& input, const char* input_name, ByteWriter& output,
            const char* output_name, ByteWriter& console, int status);

} // namespace fontpack

#endif
