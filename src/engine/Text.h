#pragma once
// A user-interface text. SetText emits "text" (object name and text) when the
// text changes. Texts are UTF-8.
#include "engine/Graphic.h"

#include <string>

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Behaviour<Text, Graphic> {
public:
    Text() = default;
    explicit Text(std::string initial, int fontSize = 48) : fontSize(fontSize), text_(std::move(initial)) {}

    int fontSize = 48;  // canvas units
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Drawn smaller when a line would be wider than the rectangle, instead of
    // wrapping or spilling over (a scoreboard's "MISS").
    bool shrinkToFit = false;

    const std::string& text() const { return text_; }
    void SetText(std::string text);

private:
    std::string text_;
};

}  // namespace engine
