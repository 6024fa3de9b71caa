// fontcheck on the data form: the file read through the data checker (common/data_check.h),
// each warning on standard error as "FILE: warning: message", naming the record and the
// offset of its first byte.
#ifndef FONTCHECK_DATA_FILE_H
#define FONTCHECK_DATA_FILE_H

#include <string>

#include "report.h"

namespace fontpack {

int check_data(const CheckOptions& options, const std::string& name);

} // namespace fontpack

#endif
