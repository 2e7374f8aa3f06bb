// check_screenshot: sanity checks on a screenshot PNG, for the renderer's screenshot test and for
// people looking at `screenshot FILE.png` output from scripts.
//
//   check_screenshot FILE.png [--colour-near-centre R,G,B [--min-share F]] [--text-in X0,Y0,X1,Y1]
//                    [--sky-above ROW_SHARE] [--colour-present R,G,B [--present-share F]] [--tolerance N]
//                    [--colour-in X0,Y0,X1,Y1,R,G,B ...] [--colour-absent R,G,B]
//
// Always: the picture is not blank (more than one flat colour; some spread of brightness).
// --colour-near-centre: at least a share F (default 0.25) of the pixels in the middle tenth of the picture
// are
//   within 60 per channel of the colour (0..255 each), so an object drawn at the centre shows.
// --text-in (may be given several times): the box (fractions 0..1 of the width and height, from the top-left)
// holds light glyph
//   pixels (all channels above 200) with darker background between them.
// --sky-above: the picture splits at ROW_SHARE of its height (from the top) into a sky band above
//   and a floor band below that a person tells apart: the two bands' mean colours differ clearly
//   (at least 24 of 441 in RGB distance), most of each band (60 %) is nearer its own band's colour
//   than the other's, and the rows turn from sky-like to floor-like (the horizon) within 15 % of
//   the height of ROW_SHARE. The outer tenth of each band next to the split is left out of the
//   means, so a horizon a little off the given row still passes.
// --colour-present: at least 0.2 % of all pixels are within 60 per channel of the colour (a hero
//   somewhere in the view rather than at the centre). --present-share F asks for that share instead
//   (a small element such as a bar over a character's head).
// --colour-in (may be given several times): at least half the pixels of the box (fractions 0..1 of
//   the width and height, from the top-left) are within the tolerance of the colour: a flat panel or
//   card drawn where the layout puts it.
// --colour-absent: fewer than 0.05 % of all pixels are within the tolerance of the colour (the
//   camera's clear colour, so no empty world shows anywhere in the view).
// --tolerance: the per-channel distance the two colour checks accept instead of 60 (dark night
//   scenes need a tighter one, or the sky matches a dark blue too).
// Prints one JSON line with what was found; exit code 0 when every check holds, 1 when one fails, 2
// for bad arguments or an unreadable file.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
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
                 "check_screenshot: %s\nusage: check_screenshot FILE.png [--colour-near-centre R,G,B "
                 "[--min-share F]] [--text-in X0,Y0,X1,Y1] [--sky-above ROW_SHARE] [--colour-present R,G,B "
                 "[--present-share F]] "
                 "[--tolerance N] [--colour-in X0,Y0,X1,Y1,R,G,B] [--colour-absent R,G,B]\n",
                 why);
    return 2;
}

using Rgb = std::array<double, 3>;

double Distance(const Rgb& a, const unsigned char* p) {
    const double dr = a[0] - p[0], dg = a[1] - p[1], db = a[2] - p[2];
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgb MeanOfRows(const Picture& pic, int y0, int y1) {
    Rgb sum{0, 0, 0};
    double n = 0;
    for (int y = std::max(0, y0); y < std::min(pic.height, y1); ++y)
        for (int x = 0; x < pic.width; ++x) {
            const unsigned char* p = pic.At(x, y);
            for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += p[c];
            n += 1;
        }
    if (n > 0)
        for (double& v : sum) v /= n;
    return sum;
}

struct SkyResult {
    Rgb sky{}, floor{};
    double difference = 0;
    double skyShare = 0, floorShare = 0;  // of each band, the pixels nearer its own colour
    int horizonRow = -1;
    bool ok = false;
};

// Rows are "sky-like" when most of their pixels are nearer the sky colour; the horizon is the row
// that best separates sky-like rows above from floor-like rows below.
SkyResult CheckSky(const Picture& pic, double share) {
    SkyResult r;
    const int split = static_cast<int>(share * pic.height);
    const int margin = std::max(1, pic.height / 10);
    const int skyEnd = std::max(1, split - std::max(1, split / 10));
    const int floorStart = std::min(pic.height - 1, split + std::max(1, (pic.height - split) / 10));
    r.sky = MeanOfRows(pic, 0, skyEnd);
    r.floor = MeanOfRows(pic, floorStart, pic.height);
    r.difference = std::sqrt((r.sky[0] - r.floor[0]) * (r.sky[0] - r.floor[0]) +
                             (r.sky[1] - r.floor[1]) * (r.sky[1] - r.floor[1]) +
                             (r.sky[2] - r.floor[2]) * (r.sky[2] - r.floor[2]));
    std::vector<int> skyLike(static_cast<size_t>(pic.height), 0);
    double skyOwn = 0, skyTotal = 0, floorOwn = 0, floorTotal = 0;
    for (int y = 0; y < pic.height; ++y) {
        int nearSky = 0;
        for (int x = 0; x < pic.width; ++x) {
            const unsigned char* p = pic.At(x, y);
            const bool isSky = Distance(r.sky, p) < Distance(r.floor, p);
            nearSky += isSky ? 1 : 0;
            if (y < skyEnd) {
                skyTotal += 1;
                skyOwn += isSky ? 1 : 0;
            } else if (y >= floorStart) {
                floorTotal += 1;
                floorOwn += isSky ? 0 : 1;
            }
        }
        skyLike[static_cast<size_t>(y)] = 2 * nearSky > pic.width ? 1 : 0;
    }
    r.skyShare = skyTotal > 0 ? skyOwn / skyTotal : 0;
    r.floorShare = floorTotal > 0 ? floorOwn / floorTotal : 0;
    // Best split: rows above it sky-like and rows below floor-like, counted as agreements.
    int floorLikeBelow = 0;
    for (int v : skyLike) floorLikeBelow += 1 - v;
    int skyLikeAbove = 0, best = -1;
    for (int y = 0; y <= pic.height; ++y) {
        const int score = skyLikeAbove + floorLikeBelow;
        if (score > best) {
            best = score;
            r.horizonRow = y;
        }
        if (y < pic.height) {
            skyLikeAbove += skyLike[static_cast<size_t>(y)];
            floorLikeBelow -= 1 - skyLike[static_cast<size_t>(y)];
        }
    }
    const int tolerance = std::max(margin, pic.height * 15 / 100);
    r.ok = r.difference >= 24.0 && r.skyShare >= 0.6 && r.floorShare >= 0.6 &&
           std::abs(r.horizonRow - split) <= tolerance;
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no file given");
    const std::string file = argv[1];
    std::vector<double> colour, present, absent;
    std::vector<std::vector<double>> textBoxes;
    std::vector<std::vector<double>> boxes;
    double skyShare = -1.0;
    int tolerance = 60;
    double minShare = 0.25;
    double presentShare = 0.002;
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
        if (a == "--sky-above") {
            char* end = nullptr;
            skyShare = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || skyShare <= 0.05 || skyShare >= 0.95)
                return Usage("--sky-above expects a share of the height between 0.05 and 0.95");
            continue;
        }
        if (a == "--tolerance") {
            char* end = nullptr;
            const long t = std::strtol(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0' || t < 1 || t > 255)
                return Usage("--tolerance expects a whole number from 1 to 255");
            tolerance = static_cast<int>(t);
            continue;
        }
        if (a == "--present-share") {
            char* end = nullptr;
            presentShare = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || presentShare <= 0.0 || presentShare > 1.0)
                return Usage("--present-share expects a number in (0, 1]");
            continue;
        }
        if (a == "--colour-present") {
            if (!ParseList(v, present, 3)) return Usage("--colour-present expects R,G,B");
            continue;
        }
        if (a == "--colour-absent") {
            if (!ParseList(v, absent, 3)) return Usage("--colour-absent expects R,G,B");
            continue;
        }
        if (a == "--colour-in") {
            std::vector<double> b;
            if (!ParseList(v, b, 7)) return Usage("--colour-in expects X0,Y0,X1,Y1,R,G,B");
            boxes.push_back(b);
            continue;
        }
        if (a == "--colour-near-centre") {
            if (!ParseList(v, colour, 3)) return Usage("--colour-near-centre expects R,G,B");
        } else if (a == "--text-in") {
            std::vector<double> textBox;
            if (!ParseList(v, textBox, 4)) return Usage("--text-in expects X0,Y0,X1,Y1");
            textBoxes.push_back(textBox);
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
                if (std::abs(p[0] - colour[0]) <= tolerance && std::abs(p[1] - colour[1]) <= tolerance &&
                    std::abs(p[2] - colour[2]) <= tolerance)
                    ++near;
            }
        const bool found = total > 0 && static_cast<double>(near) >= minShare * static_cast<double>(total);
        ok = ok && found;
        json << ",\"centreMatches\":" << near << ",\"centrePixels\":" << total
             << ",\"colourNearCentre\":" << (found ? "true" : "false");
    }
    for (const std::vector<double>& textBox : textBoxes) {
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
    if (skyShare > 0.0) {
        const SkyResult r = CheckSky(pic, skyShare);
        ok = ok && r.ok;
        auto colourJson = [](const Rgb& c) {
            std::ostringstream o;
            o << "[" << std::lround(c[0]) << "," << std::lround(c[1]) << "," << std::lround(c[2]) << "]";
            return o.str();
        };
        json << ",\"skyColour\":" << colourJson(r.sky) << ",\"floorColour\":" << colourJson(r.floor)
             << ",\"skyFloorDifference\":" << r.difference << ",\"skyShare\":" << r.skyShare
             << ",\"floorShare\":" << r.floorShare << ",\"horizonRow\":" << r.horizonRow
             << ",\"skyAbove\":" << (r.ok ? "true" : "false");
    }
    if (!present.empty()) {
        size_t near = 0;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* p = &pic.rgb[i * 3];
            if (std::abs(p[0] - present[0]) <= tolerance && std::abs(p[1] - present[1]) <= tolerance &&
                std::abs(p[2] - present[2]) <= tolerance)
                ++near;
        }
        const bool found = static_cast<double>(near) >= presentShare * static_cast<double>(n);
        ok = ok && found;
        json << ",\"presentMatches\":" << near << ",\"colourPresent\":" << (found ? "true" : "false");
    }
    if (!absent.empty()) {
        size_t near = 0;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* p = &pic.rgb[i * 3];
            if (std::abs(p[0] - absent[0]) <= tolerance && std::abs(p[1] - absent[1]) <= tolerance &&
                std::abs(p[2] - absent[2]) <= tolerance)
                ++near;
        }
        const bool missing = static_cast<double>(near) < 0.0005 * static_cast<double>(n);
        ok = ok && missing;
        json << ",\"absentMatches\":" << near << ",\"colourAbsent\":" << (missing ? "true" : "false");
    }
    if (!boxes.empty()) {
        json << ",\"boxes\":[";
        for (size_t b = 0; b < boxes.size(); ++b) {
            const std::vector<double>& box = boxes[b];
            const int x0 = std::max(0, static_cast<int>(box[0] * pic.width));
            const int x1 = std::min(pic.width, static_cast<int>(box[2] * pic.width));
            const int y0 = std::max(0, static_cast<int>(box[1] * pic.height));
            const int y1 = std::min(pic.height, static_cast<int>(box[3] * pic.height));
            int near = 0, total = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* p = pic.At(x, y);
                    ++total;
                    if (std::abs(p[0] - box[4]) <= tolerance && std::abs(p[1] - box[5]) <= tolerance &&
                        std::abs(p[2] - box[6]) <= tolerance)
                        ++near;
                }
            const bool found = total > 0 && 2 * near >= total;
            ok = ok && found;
            json << (b ? "," : "") << "{\"matches\":" << near << ",\"pixels\":" << total
                 << ",\"ok\":" << (found ? "true" : "false") << "}";
        }
        json << "]";
    }
    json << ",\"ok\":" << (ok ? "true" : "false") << "}";
    std::puts(json.str().c_str());
    return ok ? 0 : 1;
}
