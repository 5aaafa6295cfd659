#pragma once
// Places the court camera for each new ball (scene-wide singleton, on the
// camera's object). The camera turns towards the look point for its heading
// and roll only; its pitch is fixed at -6 degrees, so it always looks 6
// degrees above the horizontal. Called by GameSystem when it places a ball;
// main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

class CameraControl : public engine::Behaviour<CameraControl> {
public:
    static constexpr float kPitch = -6.0f;

    static CameraControl* Instance() { return instance.get(); }

    void setPosition(engine::Vec3 _position, engine::Vec3 lookPos);

protected:
    void Awake() override;

private:
    static inline engine::SingletonSlot<CameraControl> instance;
};
