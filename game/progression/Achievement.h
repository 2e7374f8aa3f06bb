#pragma once
// One row of the achievement screen (the object's name identifies it and forms its saved
// "<name>_collected" key, so row names are unique and never change). The goal counts one saved
// statistic (the first kind flag set, in field order, wins; a row with none counts the death to the
// flying machine's bomb), over all runs or, with perMatch, the best single run.
//
// Each time the row is enabled it shows its state: locked (collect button shown, greyed), ready
// (button available) or collected (button hidden, the mark and the medal lit). Collect pays
// rudraAmount once, lights the medal and raises medalEarned with its place in the medal list, and
// sends the row's icon flying into the screen's Rudra counter, which shows the new balance when the
// icon lands.

#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

class Achievement : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<Achievement>& t);

    // Raised with the medal's position among its siblings when a row's medal is earned.
    static inline velkor::Event<int> medalEarned;
    // Speed of the flying icon, in canvas units a second.
    static constexpr float kFloatSpeed = 2400.0f;

    int rudraAmount = 0;
    int neededCount = 0;
    bool perMatch = false;  // kill, boss and rune goals: the best single run instead of the total
    bool killCount = false;
    bool bossKillCount = false;
    bool runeCollectCount = false;
    bool completeAchievementCount = false;
    bool playTime = false;
    bool garudaKill = false;
    velkor::Ref<velkor::Button> medal;  // optional: the medal of the medal list this row awards

    // Found at creation among the row's children by these names.
    velkor::Ref<velkor::Image> medalHolder;         // "MedalHolder"
    velkor::Ref<velkor::Text> rudraText;            // "RudraText"
    velkor::Ref<velkor::Button> collectButton;      // "CollectButton"
    velkor::Ref<velkor::GameObject> collectedText;  // "CollectedText"
    velkor::Ref<velkor::GameObject> floatIcon;      // "FloatIcon"
    // Optional, "ProgressText": the statistic against the goal ("7/10").
    velkor::Ref<velkor::Text> progressText;

    [[nodiscard]] bool IsAchieved() const;
    // The statistic the goal counts, as IsAchieved reads it (the flying-machine goal: 1 or 0).
    [[nodiscard]] int Progress() const;
    // The goal as shown ("Progress()/goal"); the flying-machine goal is 1.
    [[nodiscard]] int Goal() const;
    // Whether "<name>_collected" holds exactly 1.
    [[nodiscard]] bool IsCollected() const;

    void Collect();
    void UpdateStatus(bool conditionFulfilled);

    // While the icon is on its way.
    [[nodiscard]] bool isFloating() const { return floating_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

   private:
    // One of the five counted kinds is set (otherwise the goal is the flying machine's kill).
    [[nodiscard]] bool CountsAStatistic() const;
    void StartFloat();
    void ShowMedalPicture();

    bool floating_ = false;
};

}  // namespace VelkorProject
