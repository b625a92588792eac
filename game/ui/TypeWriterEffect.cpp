#include "game/ui/TypeWriterEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace game {

void TypeWriterEffect::OnStart() {
    StartRoutine(ShowText());
}

ry::Routine TypeWriterEffect::ShowText() {
    const int length = ry::Utf8::Length(fullText);
    for (int i = 0; i < length; ++i) {
        currentText = std::string(ry::Utf8::Prefix(fullText, i));
        if (ry::Text* text = GetComponent<ry::Text>())
            text->SetText(currentText);
        co_await ry::WaitSeconds(delay);
    }
    // The reveal ends on the whole text (stepping only up to n - 1 characters would never show
    // the last one).
    if (length > 0) {
        currentText = fullText;
        if (ry::Text* text = GetComponent<ry::Text>())
            text->SetText(currentText);
    }
}

}  // namespace game
