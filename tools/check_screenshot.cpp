// check_screenshot: sanity checks on a screenshot PNG, for the renderer's screenshot test and for
// people looking at `screenshot FILE.png` output from scripts.
//
//   check_screenshot FILE.png [--colour-near-centre R,G,B [--min-share F]] [--text-in X0,Y0,X1,Y1]
//
// Always: the picture is not blank (more than one flat colour; some spread of brightness).
// --colour-near-centre: at least a share F (default 0.25) of the pixels in the middle tenth of the picture are
//   within 60 per channel of the colour (0..255 each), so an object drawn at the centre shows.
// --text-in: the box (fractions 0..1 of the width and height, from the top-left) holds light glyph
//   pixels (all channels above 200) with darker background between them.
// Prints one JSON line with what was found; exit code 0 when every check holds, 1 when one fails, 2
// for bad arguments or an unreadable file.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    [[nodiscard]] const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
};

bool ParseList(const std::string& text, std::vector<double>& out, size_t count) {
    out.clear();
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        if (end == item.c_str() || *end != '\0') return false;
        out.push_back(v);
    }
    return out.size() == count;
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "check_screenshot: %s\nusage: check_screenshot FILE.png [--colour-near-centre R,G,B] "
                 "[--text-in X0,Y0,X1,Y1]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no file given");
    const std::string file = argv[1];
    std::vector<double> colour, textBox;
    double minShare = 0.25;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage((a + " needs a value").c_str());
        const std::string v = argv[++i];
        if (a == "--min-share") {
            char* end = nullptr;
            minShare = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || minShare <= 0.0 || minShare > 1.0)
                return Usage("--min-share expects a number in (0, 1]");
            continue;
        }
        if (a == "--colour-near-centre") {
            if (!ParseList(v, colour, 3)) return Usage("--colour-near-centre expects R,G,B");
        } else if (a == "--text-in") {
            if (!ParseList(v, textBox, 4)) return Usage("--text-in expects X0,Y0,X1,Y1");
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    Picture pic;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &pic.width, &pic.height, &channels, 3);
    if (!data) {
        std::fprintf(stderr, "check_screenshot: cannot read %s: %s\n", file.c_str(), stbi_failure_reason());
        return 2;
    }
    pic.rgb.assign(data, data + static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 3);
    stbi_image_free(data);

    bool ok = true;
    std::ostringstream json;
    json << "{\"file\":\"" << file << "\",\"width\":" << pic.width << ",\"height\":" << pic.height;

    // Not blank: distinct colours (coarsely binned) and the spread of brightness.
    std::set<int> bins;
    double sum = 0, sum2 = 0;
    const size_t n = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = &pic.rgb[i * 3];
        bins.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += l;
        sum2 += l * l;
    }
    const double mean = sum / static_cast<double>(n);
    const double spread = std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - mean * mean));
    const bool notBlank = bins.size() >= 3 && spread >= 4.0;
    ok = ok && notBlank;
    json << ",\"colours\":" << bins.size() << ",\"brightnessSpread\":" << spread
         << ",\"notBlank\":" << (notBlank ? "true" : "false");

    if (!colour.empty()) {
        const int x0 = pic.width * 45 / 100, x1 = pic.width * 55 / 100, y0 = pic.height * 45 / 100,
                  y1 = pic.height * 55 / 100;
        int near = 0, total = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const unsigned char* p = pic.At(x, y);
                ++total;
                if (std::abs(p[0] - colour[0]) <= 60 && std::abs(p[1] - colour[1]) <= 60 &&
                    std::abs(p[2] - colour[2]) <= 60)
                    ++near;
            }
        const bool found = total > 0 && static_cast<double>(near) >= minShare * static_cast<double>(total);
        ok = ok && found;
        json << ",\"centreMatches\":" << near << ",\"centrePixels\":" << total
             << ",\"colourNearCentre\":" << (found ? "true" : "false");
    }
    if (!textBox.empty()) {
        const int x0 = static_cast<int>(textBox[0] * pic.width),
                  x1 = static_cast<int>(textBox[2] * pic.width);
        const int y0 = static_cast<int>(textBox[1] * pic.height),
                  y1 = static_cast<int>(textBox[3] * pic.height);
        int light = 0, dark = 0;
        for (int y = std::max(0, y0); y < std::min(pic.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(pic.width, x1); ++x) {
                const unsigned char* p = pic.At(x, y);
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++light;
                else
                    ++dark;
            }
        const bool text = light >= 40 && dark > light;
        ok = ok && text;
        json << ",\"textLightPixels\":" << light << ",\"textOtherPixels\":" << dark
             << ",\"text\":" << (text ? "true" : "false");
    }
    json << ",\"ok\":" << (ok ? "true" : "false") << "}";
    std::puts(json.str().c_str());
    return ok ? 0 : 1;
}
