/*
 * Builds the store link from a small JSON file and opens it. Open asks Link, which reads the file
 * for the current asset root and passes its text to LinkFrom for parsing and checking. An empty
 * string stands for "no link" all along this path, and Link is where the reason gets logged.
 */
#include "game/ui/StorePage.h"

#include <map>

#include "platform/core/ContentReader.h"
#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "platform/core/SceneLoader.h"

namespace VelkorProject {

using namespace velkor;

namespace {

// The id is appended to the link as it stands, without escaping, so characters with a meaning in a
// URL, such as '&', '%' or a space, must not get through.
bool IsPackageId(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string StorePage::LinkFrom(const std::string& text, const std::string& label, std::string* error) {
    try {
        const ContentReader doc = ContentReader::Parse(text, label);
        const ContentReader::Json& root = doc.Object(doc.root(), "", "store page");
        std::string packageId, link;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string at = ContentReader::Child("", it.key());
            if (it.key() == "packageId")
                packageId = doc.String(it.value(), at, "packageId");
            else if (it.key() == "link")
                link = doc.String(it.value(), at, "link");
            else
                doc.Fail(at, "unknown key \"" + it.key() + "\"");
        }
        // A key absent from the file leaves its string empty, so this check and the next one also
        // catch missing entries.
        if (!IsPackageId(packageId))
            doc.Fail(ContentReader::Child("", "packageId"),
                     "packageId: expected letters, digits, dots and underscores");
        if (link.empty()) doc.Fail(ContentReader::Child("", "link"), "link: the store's link is missing");
        return link + packageId;
    } catch (const ContentError& e) {
        // Parse errors and failed checks end here alike; the caller may pass a null error if the
        // reason is not wanted.
        if (error) *error = e.what();
        return {};
    }
}

std::string StorePage::Link() {
    static std::map<std::string, std::string> byRoot;
    const std::string& root = AssetDatabase::Root();
    if (auto it = byRoot.find(root); it != byRoot.end()) return it->second;
    std::string text, error, link;
    if (!AssetDatabase::ReadText(kAsset, text, &error)) {
        Debug::LogOnce(LogLevel::Error, "StorePage: " + error);
    } else {
        link = LinkFrom(text, AssetDatabase::FileOf(kAsset), &error);
        if (link.empty()) Debug::LogOnce(LogLevel::Error, "StorePage: " + error);
    }
    // A failure is remembered too, as an empty link, so a broken file is not read again under this
    // root.
    byRoot[root] = link;
    return link;
}

void StorePage::Open() {
    const std::string link = Link();
    if (!link.empty()) ExternalLink::Open(link);
}

}  // namespace VelkorProject
