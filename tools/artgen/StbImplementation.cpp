// The one translation unit that compiles Debian's stb headers into the generator.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
