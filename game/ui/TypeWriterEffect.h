// TypeWriterEffect: reveals the text of a UI text element one character at a time, starting on
// its first frame: the first 0, 1, ... n-1 characters of fullText, `delay` seconds apart, and the
// whole text n x delay seconds after the start. Characters are UTF-8 code points, so a character is
// never cut in half. An empty fullText leaves the element as it is.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class TypeWriterEffect : public ry::Component {
public:
    float delay = 0.1f;       // seconds per character
    std::string fullText;     // designer-set
    std::string currentText;  // what the text element shows now

    template <class F>
    void Fields(F& f) {
        f("delay", delay);
        f("fullText", fullText);
    }

    void OnStart() override;
    const char* TypeName() const override { return "TypeWriterEffect"; }

private:
    ry::Routine ShowText();
};

}  // namespace game
