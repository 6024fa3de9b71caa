// How both programs end a run: the messages of a failed one, and the fixed close order.
#ifndef RUN_END_H
#define RUN_END_H

#include "byte_stream.h"

// Prints "Error <action> <name>.\n".
void report_error(ByteWriter& console, const char* action, const char* name);

// Closes the input, then the output, then the console. A run that went well until then
// fails if the output's last bytes cannot be flushed or its close fails.
int end_run(ByteReader& input, ByteWriter& output, const char* output_name,
            ByteWriter& console, int status);

#endif
