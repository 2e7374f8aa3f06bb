#pragma once
// What a load asks for. The game builds its requests empty: no targeting, no keywords.

namespace velkor {

struct AdRequest {};

}  // namespace velkor
