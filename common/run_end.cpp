/*
 * Closes a run's streams, the console last because a failed output close is still reported on it.
 */
#include "run_end.h"

void report_error(ByteWriter& console, const char* action, const char* name)
{
    console.write("Error ");
    console.write(action);
    console.write(" ");
    console.write(name);
    console.write(".\n");
}

int end_run(ByteReader& input, ByteWriter& output, const char* output_name,
            ByteWriter& console, int status)
{
    input.close();
    // close() stands first so that it runs even when status is already nonzero.
    if (!output.close() && status == 0) {
        report_error(console, "writing", output_name);
        status = -1;
    }
    console.close();
    return status;
}
