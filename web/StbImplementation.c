/* The stb implementations the engine uses. On the desktop Debian's libstb has them compiled; the
   web build compiles them here. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
/* OGG clips decode through stb_vorbis on both builds (the engine reads them; SDL_mixer's own codecs
   stay out of the web build). */
#include <stb_vorbis.h>
