/*
 * Splits a button press into a handler that starts a coroutine and the coroutine itself, which
 * waits, logs the link and opens the page.
 */
#include "game/ui/Rate.h"

#include "game/ui/StorePage.h"
#include "platform/core/Debug.h"

using namespace velkor;

void Rate::Reflect(TypeBuilder<Rate>& t) {
    t.Method("OpenRatePage", &Rate::OpenRatePage);
}

void Rate::OpenRatePage() {
    StartCoroutine(OpenAfterClick());
}

Routine Rate::OpenAfterClick() {
    co_await WaitForSecondsRealtime(0.25f);
    const std::string link = VelkorProject::StorePage::Link();
    Debug::Log(link);
    VelkorProject::StorePage::Open();
}
