/*
 * Exercises the opening of external links: what is recorded, what is launched, what is refused and
 * what gets logged. The opener and the spawn switch are process-wide statics, so the fixture saves
 * them before each test changes them and resets the link state on both sides.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Debug.h"
#include "platform/core/ExternalLink.h"
#include "tests/support/ProcessStateScope.h"

using namespace velkor;

namespace {

class Links : public ::testing::Test {
   protected:
    void SetUp() override {
        state.Keep(ExternalLink::opener);
        state.Keep(ExternalLink::spawnEnabled);
        ExternalLink::Reset();
        state.AtExit([] { ExternalLink::Reset(); });
    }
    // Counts log lines of any kind that contain the text, not warnings alone.
    static int WarningsAbout(const std::string& what) {
        int n = 0;
        for (const LogLine& l : Debug::TakeLines())
            if (l.text.find(what) != std::string::npos) ++n;
        return n;
    }
    velkor::testing::ProcessStateScope state;
};

TEST_F(Links, WithoutSpawningALinkIsOnlyRecorded) {
    ExternalLink::spawnEnabled = false;
    // Starting this path would fail, so a true result with nothing logged shows that no launch was
    // tried.
    ExternalLink::opener = "/nonexistent/opener";
    EXPECT_TRUE(ExternalLink::Open("market://details?id=a.b"));
    EXPECT_EQ(ExternalLink::opened(), std::vector<std::string>{"market://details?id=a.b"});
    EXPECT_EQ(WarningsAbout("ExternalLink"), 0);
}

TEST_F(Links, TheOpenerGetsTheLinkAsOneArgumentNeverAShell) {
    ExternalLink::spawnEnabled = true;
    // `true` ignores its argument: the link reaches no shell, so the `;` and `$( )` run nothing.
    ExternalLink::opener = "true";
    EXPECT_TRUE(ExternalLink::Open("x://a?id=b;touch /tmp/velkor-link-injected"));
    EXPECT_FALSE(std::ifstream("/tmp/velkor-link-injected").good());
}

TEST_F(Links, AMissingOpenerIsLoggedOnceAndNothingHappens) {
    ExternalLink::spawnEnabled = true;
    ExternalLink::opener = "velkor-no-such-opener";
    // Discards earlier lines so that the count below covers just these two calls.
    static_cast<void>(Debug::TakeLines());
    EXPECT_FALSE(ExternalLink::Open("x://one"));
    EXPECT_FALSE(ExternalLink::Open("x://two"));
    // Both calls fail, yet the message appears once.
    EXPECT_EQ(WarningsAbout("cannot start velkor-no-such-opener"), 1);
}

TEST_F(Links, EmptyLinksAndControlCharactersAreRefused) {
    // With spawning off a valid link would succeed, so false here comes from the check of the link
    // itself, and a refused link is not recorded either.
    ExternalLink::spawnEnabled = false;
    EXPECT_FALSE(ExternalLink::Open(""));
    EXPECT_FALSE(ExternalLink::Open("x://a\nb"));
    EXPECT_TRUE(ExternalLink::opened().empty());
}

}  // namespace
