/*
 * Turns the advert settings text into an AdConfig, or into an error string with the target left as
 * it was. Load finds the asset file and reads it, and Parse walks its keys; a missing file counts
 * as success with the defaults. Parse collects everything in a local object and hands it over only
 * after the last check, so a caller sees either a whole configuration or no change.
 */
#include "platform/ads/AdConfig.h"

#include <filesystem>

#include "platform/core/ContentReader.h"
#include "platform/core/SceneLoader.h"

namespace velkor {

bool AdConfig::Parse(const std::string& text, const std::string& label, AdConfig& out, std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const ContentReader::Json& root = doc.root();
        if (!root.is_object()) doc.Fail("", "expected an object of advert settings");
        AdConfig c;
        // Shared by the three time settings. Both ends are allowed: 0 and 3600 pass, 3600.5 fails
        // with the position of its key.
        auto seconds = [&](const ContentReader::Json& v, const std::string& at, const char* what) {
            const float s = doc.Float(v, at, what);
            if (s < 0.0f || s > 3600.0f) doc.Fail(at, std::string(what) + ": expected 0 to 3600 seconds");
            return static_cast<double>(s);
        };
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            const ContentReader::Json& v = it.value();
            const std::string at = ContentReader::Child("", key);
            if (key == "appId") {
                c.appId = doc.String(v, at, "appId");
            } else if (key == "units") {
                doc.Object(v, at, "units");
                for (auto u = v.begin(); u != v.end(); ++u) {
                    const std::string uat = ContentReader::Child(at, u.key());
                    // Picks the field a unit name belongs to. An unknown name gives nullptr, and
                    // the write below relies on Fail throwing before it is reached.
                    std::string* slot = u.key() == "reviveInterstitial"  ? &c.reviveInterstitialUnit
                                        : u.key() == "deathInterstitial" ? &c.deathInterstitialUnit
                                        : u.key() == "rewardedVideo"     ? &c.rewardedVideoUnit
                                                                         : nullptr;
                    if (!slot) doc.Fail(uat, "unknown advert unit \"" + u.key() + "\"");
                    *slot = doc.String(u.value(), uat, u.key());
                    if (slot->empty()) doc.Fail(uat, u.key() + ": an advert unit needs a name");
                }
            } else if (key == "latencySeconds") {
                c.latencySeconds = seconds(v, at, "latencySeconds");
            } else if (key == "minCloseSeconds") {
                c.minCloseSeconds = seconds(v, at, "minCloseSeconds");
            } else if (key == "videoSeconds") {
                c.videoSeconds = seconds(v, at, "videoSeconds");
            } else if (key == "fillRate") {
                const float f = doc.Float(v, at, "fillRate");
                if (f < 0.0f || f > 1.0f) doc.Fail(at, "fillRate: expected 0 to 1");
                // The house network fills an unforced request when its draw, from 0 up to but not
                // including 1, is below this, so 0 refuses them all and 1 accepts them all.
                c.fillRate = f;
            } else if (key == "reward") {
                doc.Object(v, at, "reward");
                for (auto r = v.begin(); r != v.end(); ++r) {
                    const std::string rat = ContentReader::Child(at, r.key());
                    if (r.key() == "type")
                        c.reward.type = doc.String(r.value(), rat, "type");
                    else if (r.key() == "amount")
                        c.reward.amount = doc.Float(r.value(), rat, "amount");
                    else
                        doc.Fail(rat, "unknown key \"" + r.key() + "\"");
                }
            } else if (key == "creatives") {
                // The network picks a creative as a remainder by this count, so 2 gives 0 or 1.
                c.creatives = static_cast<int>(doc.Integer(v, at, "creatives", 1, 64));
            } else if (key == "seed") {
                c.seed = doc.IntegerOf<std::uint32_t>(v, at, "seed");
            } else {
                doc.Fail(at, "unknown key \"" + key + "\"");
            }
        }
        // Checked after the loop because keys come in any order and either may be absent: a file
        // with only minCloseSeconds 10 is held against the default videoSeconds of 8 and fails.
        // Equal values pass.
        if (c.videoSeconds < c.minCloseSeconds)
            doc.Fail(ContentReader::Child("", "videoSeconds"),
                     "videoSeconds: a video cannot end before it may be closed (minCloseSeconds)");
        out = std::move(c);
        return true;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool AdConfig::Load(AdConfig& out, std::string* error) {
    const std::string file = AssetDatabase::FileOf(kAsset);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Overwrites whatever the caller had in out, so settings from an earlier load do not
        // survive a missing file.
        out = AdConfig{};
        return true;
    }
    std::string text, readError;
    if (!AssetDatabase::ReadText(kAsset, text, &readError)) {
        if (error) *error = file + ": " + readError;
        return false;
    }
    return Parse(text, file, out, error);
}

}  // namespace velkor
