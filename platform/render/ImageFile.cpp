/*
 * Moves pixels between memory and image files, checking a picture before it is written and copying
 * a decoded one into a vector. It also holds the stb implementations, which must be compiled in
 * only one source file or the linker reports duplicate symbols.
 */
#include "platform/render/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

namespace velkor {

bool ImageFile::WritePng(const std::string& path, const ImagePixels& image, std::string* error) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                            static_cast<size_t>(image.channels);
    // The PNG writer reads width x height x channels bytes without knowing the buffer's size, so a
    // mismatch must stop here; 4 x 2 RGBA needs exactly 32.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.data.size() != expected) {
        if (error) *error = "cannot write " + path + ": the picture is empty or malformed";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.data.data(),
                        image.width * image.channels)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ImageFile::Read(const std::string& path, int channels, ImagePixels& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, channels);
    if (!pixels) {
        if (error) *error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return false;
    }
    out.width = w;
    out.height = h;
    out.channels = channels;
    // n is the file's own channel count; the buffer was converted to `channels`, so that sets its
    // size.
    out.data.assign(pixels,
                    pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    stbi_image_free(pixels);
    return true;
}

}  // namespace velkor
