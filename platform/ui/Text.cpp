#include "platform/ui/Text.h"

namespace velkor {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text_).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace velkor
