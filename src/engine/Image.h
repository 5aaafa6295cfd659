#pragma once
// A user-interface picture: a sprite (or a plain rectangle when none) tinted
// by its colour. fillAmount crops it horizontally from the left (0..1).
#include "engine/Graphic.h"
#include "engine/Sprite.h"

#include <memory>

namespace engine {

class Image : public Behaviour<Image, Graphic> {
public:
    std::shared_ptr<const Sprite> sprite;
    float fillAmount = 1.0f;
};

}  // namespace engine
