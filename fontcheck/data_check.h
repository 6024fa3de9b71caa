// fontcheck on the data form, which has no lines: its length and the codes that records
// share, each warning naming the record and the offset of its first byte.
#ifndef DATA_CHECK_H
#define DATA_CHECK_H

#include <string>

#include "report.h"

int check_data(const Options& options, const std::string& name);

#endif
