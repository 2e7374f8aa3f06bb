// check_audio: what a listener would have heard in raw sound written by SDL's disk audio driver
// (SDL_AUDIODRIVER=disk), for the audio test and for people listening to the game by numbers.
//
//   check_audio FILE.raw [--window SECONDS] [--bursts N --loud RMS --quiet RMS] [--tail SECONDS --tail-rms
//   RMS]
//                        [--max-rms RMS]
//
// The file holds interleaved stereo 32-bit float samples at 44100 Hz (the format the game's mixer
// opens the device with). It is cut into windows (default 0.05 s) and each window's RMS is taken;
// --from leaves out the first SECONDS (what sounded while the game was starting).
// --bursts: at least N separate bursts: runs of windows louder than --loud, each parted from the
//   next by at least one window quieter than --quiet (sounds played one after the other with
//   silence between them).
// --tail: the last SECONDS before the last sound (the silence after it is left out) hold sound in
//   most windows: more than two thirds of them are louder than --tail-rms (music going on).
// --max-rms: no window is louder than RMS (everything muted).
// Prints one JSON line with what was found; exit code 0 when every check holds, 1 when one fails, 2
// for bad arguments or an unreadable file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

int Usage(const char* why) {
    std::fprintf(stderr,
                 "check_audio: %s\nusage: check_audio FILE.raw [--window S] [--from S] [--bursts N --loud "
                 "RMS --quiet RMS] "
                 "[--tail S --tail-rms RMS] [--max-rms RMS]\n",
                 why);
    return 2;
}

bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && std::isfinite(out) && out >= 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no file");
    double window = 0.05, from = 0.0, bursts = -1.0, loud = 0.02, quiet = 0.003, tail = -1.0, tailRms = 0.01,
           maxRms = -1.0;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 >= argc) return Usage(("no value after " + flag).c_str());
        double* target = flag == "--window"     ? &window
                         : flag == "--from"     ? &from
                         : flag == "--bursts"   ? &bursts
                         : flag == "--loud"     ? &loud
                         : flag == "--quiet"    ? &quiet
                         : flag == "--tail"     ? &tail
                         : flag == "--tail-rms" ? &tailRms
                         : flag == "--max-rms"  ? &maxRms
                                                : nullptr;
        if (!target) return Usage(("unknown flag " + flag).c_str());
        if (!Number(argv[++i], *target)) return Usage(("bad value for " + flag).c_str());
    }
    if (window <= 0.0) return Usage("--window must be above 0");

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Usage("cannot read the file");
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frames = bytes.size() / (2 * sizeof(float));
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float lr[2];
        std::copy_n(bytes.data() + f * sizeof lr, sizeof lr, reinterpret_cast<char*>(lr));
        mono[f] = 0.5f * (lr[0] + lr[1]);
    }
    const auto span = static_cast<size_t>(window * kRate);
    std::vector<double> rms;
    for (auto at = static_cast<size_t>(from * kRate); at + span <= frames; at += span) {
        double sum = 0.0;
        for (size_t k = at; k < at + span; ++k) sum += static_cast<double>(mono[k]) * mono[k];
        rms.push_back(std::sqrt(sum / static_cast<double>(span)));
    }
    const double peak = rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end());

    // Bursts: loud runs parted by quiet windows (windows in between count for neither).
    int found = 0;
    bool inBurst = false, partedSinceLast = true;
    for (double r : rms) {
        if (r > loud) {
            if (!inBurst && partedSinceLast) ++found;
            inBurst = true;
            partedSinceLast = false;
        } else if (r < quiet) {
            inBurst = false;
            partedSinceLast = true;
        }
    }

    // The tail: the windows before the last loud one.
    double tailShare = 0.0;
    if (tail > 0.0) {
        size_t last = rms.size();
        while (last > 0 && rms[last - 1] <= tailRms) --last;
        const auto count = std::min(last, static_cast<size_t>(tail / window));
        int sounding = 0;
        for (size_t k = last - count; k < last; ++k) sounding += rms[k] > tailRms ? 1 : 0;
        tailShare = count > 0 ? static_cast<double>(sounding) / static_cast<double>(count) : 0.0;
    }

    bool ok = !rms.empty();
    if (bursts >= 0.0 && found < static_cast<int>(bursts)) ok = false;
    if (tail > 0.0 && tailShare <= 2.0 / 3.0) ok = false;
    if (maxRms >= 0.0 && peak > maxRms) ok = false;
    std::printf(
        "{\"seconds\": %.3f, \"windows\": %zu, \"peakRms\": %.6f, \"bursts\": %d, \"tailShare\": %.3f, "
        "\"ok\": %s}\n",
        static_cast<double>(frames) / kRate, rms.size(), peak, found, tailShare, ok ? "true" : "false");
    return ok ? 0 : 1;
}
