#pragma once
// PNG files in and out (stb_image, stb_image_write): screenshots, UI sprites and textures.
// Pixels are 8 bits per channel, row 0 at the top of the picture.

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {

struct ImagePixels {
    int width = 0;
    int height = 0;
    int channels = 0;  // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> data;

    // The channel values of a pixel (x from the left, y from the top); 0 outside the picture.
    [[nodiscard]] std::uint8_t At(int x, int y, int channel) const {
        if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel >= channels) return 0;
        return data[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                        static_cast<size_t>(channels) +
                    static_cast<size_t>(channel)];
    }
};

class ImageFile {
   public:
    // Writes `image` as a PNG; false with a message when it cannot be written.
    static bool WritePng(const std::string& path, const ImagePixels& image, std::string* error);
    // Reads a PNG (or any format stb_image knows) as `channels` channels (3 or 4).
    static bool Read(const std::string& path, int channels, ImagePixels& out, std::string* error);
};

}  // namespace velkor
