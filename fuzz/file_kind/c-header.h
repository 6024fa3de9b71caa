/* font.h */
#include <stdint.h>
