#pragma once
// The application's page in the platform store: the store's deep link with the application's own
// package identifier as its `id`, from assets/config/store.json:
//   { "packageId": "com.example.game", "link": "market://details?id=" }
// A package identifier is letters, digits, dots and underscores; anything else (or a broken file)
// is logged once and gives no link. The file is read once per asset root.

#include <string>

namespace VelkorProject {

class StorePage {
   public:
    static constexpr const char* kAsset = "config/store.json";

    // The full link, or "" when there is none.
    [[nodiscard]] static std::string Link();
    // The link for a given file text; "" and `error` set when the text does not give one.
    [[nodiscard]] static std::string LinkFrom(const std::string& text, const std::string& label,
                                              std::string* error);
    // Opens Link() (velkor::ExternalLink); nothing when there is no link.
    static void Open();
};

}  // namespace VelkorProject
