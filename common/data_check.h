// The checker of the data form, shared by fontcheck and fontedit. font.dat has no lines: what
// fontunpack would silently get wrong is a length that is not a multiple of 13, whose last
// record it draws with its missing rows clear, and a code that two records share, whose
// glyph it draws twice. Fed in chunks of any size; the warnings come at the end, the cut
// record first, then one for each shared code in the order of the codes.
#ifndef COMMON_DATA_CHECK_H
#define COMMON_DATA_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fontpack {

struct DataWarning {
    std::uint64_t record; // from 1
    // Plain words, without the file name or the severity: the programs add those.
    std::string message;
};

class DataCheckListener {
public:
    virtual ~DataCheckListener() = default;
    virtual void warning(const DataWarning& warning) = 0;
};

class DataChecker {
public:
    explicit DataChecker(DataCheckListener& listener) : listener_(listener) {}

    void feed(const unsigned char* bytes, std::size_t n);
    // After the last byte: says every warning.
    void finish();

private:
    DataCheckListener& listener_;
    std::uint64_t length_ = 0;
    // For each code, how many records have it and the first two of them.
    std::uint64_t count_[256] = {};
    std::uint64_t first_record_[256] = {};
    std::uint64_t second_record_[256] = {};
};

} // namespace fontpack

#endif
