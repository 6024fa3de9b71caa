// The name that the page gives a font opened from another form, the first time it is saved:
// a plain file name in the folder of the opened file. The page sends it; the server takes
// nothing else, since a name that reached elsewhere would let the page write anywhere.
#ifndef FONTEDIT_SAVE_NAME_H
#define FONTEDIT_SAVE_NAME_H

#include <string>

namespace fontpack {

// Why the name is refused, or empty: it must be a plain name (no folder, no separator, no
// "..", no leading dot or dash, no control character nor one that Windows keeps for itself),
// of at most 255 bytes, ending in .txt or .dat in any case, and no name that Windows keeps
// for a device (CON.txt), on every system alike.
std::string save_name_fault(const std::string& name);

// "clR8x12.txt" for "fonts/clR8x12.pcf.gz": the opened file's name up to its first dot,
// "font" where nothing is left, with .txt.
std::string default_save_name(const std::string& opened);

// The path of the name in the opened file's folder, as the user would type it.
std::string beside(const std::string& opened, const std::string& name);

// Why the path may not be saved to, or empty: a link (which could lead out of the folder) or
// anything but a file where a file would be written.
std::string save_path_fault(const std::string& path);

} // namespace fontpack

#endif
