#pragma once
// The arcade scene's values that the flick's feel depends on, calibrated
// together with real physics (docs/arcade.md): where the ball hangs, the
// eye that watches it, the flick's angles and its pointer axes' scale.
// Plain data; ArcadeScene::Build takes one.
#include "engine/Math.h"

namespace scenes {

struct ArcadeLayout {
    engine::Vec3 markPosition{0.0f, 2.0f, -3.0f};  // the camera mark "Main Camera2"; the ball hangs 0.75 below
    engine::Vec3 eyeOffset{0.0f, 1.5f, -3.75f};    // the eye, in the mark's frame
    float eyePitch = 11.85f;                        // degrees down: the ball a fifth of the way up the screen
    float eyeFieldOfView = 60.0f;                   // degrees, vertical
    float throwAngle = 78.0f;                       // FlickHandler._Throwangle
    float projectileAngle = 76.5f;                  // FlickHandler._Projectileangle
    float axisScale = 2.0f;                         // FlickHandler.axisScale
};

}  // namespace scenes
