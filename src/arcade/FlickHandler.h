#pragma once
// The arcade mode's flick input and throw (scene-wide, the last one created
// is instance). The player presses on the hanging ball (a ray from the main
// camera through the press point must hit a collider of the _Checkball
// layers tagged "Ball" or named "BasketBall"), drags upward and lets go, or
// drags far enough (a length above 40) that the ball goes by itself.
//
// The drag is the sum of the pointer-movement axes "Mouse X" and "Mouse Y"
// × frame time × 50. The axes are read here in screen heights per second
// × axisScale, so a drag's length is a fixed fraction of the screen height
// whatever the window's size and frame rate (docs/arcade.md). Each reading
// carries the pointer's whole movement since the last one, starting from the
// press itself: the movement of the press frame and of the tick that takes
// the ball, which reads nothing, and the one that comes with the release
// all count, so a quick flick of two frames measures what a slow one does.
//
// While the ball is held, three launch speeds are computed every tick from
// the ball and _Baskethoop (InitialVelocity), the length picks one (below 15
// yellow and short, 15 to 25 green and on the hoop, above 25 red and long)
// and the power bar's shared material gets "_Cutoff" = 1 − length / 50
// (emitting "material" when it changes). A release that passes the checks
// hands the ball to physics; the next tick plays the release sound, adds the
// launch impulse and a spin torque of whole numbers 50..99, and renames the
// ball "FlickedBall" on the layer "SelectedBall".
//
// Awake: subscribes OnGameStart, OnStartGamePlay and OnGameOver, switches
// itself on, becomes instance. Start: screen size, single touch, off. The
// OnStartGamePlay event switches it on, OnPause and the countdown's end off.
// A pause never leaves a throw half made: a throw accepted in the pause's
// frame is finished at once (sound, impulse, spin, name), and a hold in
// progress is dropped, the ball hanging where it was, so a release during
// the pause is not waited for. A release that cancels the gesture (the
// embedding cancels a finger that was down across the app's pause) drops the
// hold the same way: it never throws.
// Update is the frame tick; InitialVelocity is pure apart from restoring the
// held ball's rotation. Main thread only.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/PhysicsWorld.h"
#include "engine/SingletonSlot.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

enum class geInputState : std::int32_t { defaultstate = 0, selectBall = 1, idle = 2, ballholding = 3, throwball = 4 };

class FlickHandler : public engine::Behaviour<FlickHandler> {
public:
    static constexpr float kAxisScale = 1.6f;
    static constexpr engine::Color kYellow{1.0f, 0.85f, 0.0f, 1.0f};
    static constexpr engine::Color kGreen{0.1f, 0.9f, 0.2f, 1.0f};
    static constexpr engine::Color kRed{0.95f, 0.15f, 0.1f, 1.0f};

    static FlickHandler* instance() { return slot_.get(); }

    geInputState meinputstate = geInputState::defaultstate;
    engine::Vec3 mvtouchStart{0, 0, 0};
    engine::Vec3 mvtouchEnd{0, 0, 0};
    float mfballSpeed = 0;
    // The held ball; reads empty once that ball is destroyed.
    engine::Handle<engine::GameObject> _SelectedBall;
    engine::Ray mrray{};
    std::uint32_t _Checkball = 1;  // set in the scene: layer 0 by default
    engine::Vec3 mvrequiredspeed{0, 0, 0};
    float mfdx = 0, mfdy = 0;
    engine::GameObject* _Baskethoop = nullptr;
    bool mbisFirstTime = false;
    float mfswipelenth = 0;
    float mfSpeed = 0;
    engine::Color mswipecolor{1, 1, 1, 1};
    float _Throwangle = 60;
    float _Projectileangle = 60;
    float mfminSpeed = 0, mfmaxSpeed = 0, mfaccSpeed = 0;
    engine::Vec2 startPos{0, 0}, startPos2{0, 0};
    float width = 0, height = 0;
    engine::Vec2 factor{0, 0};
    engine::Vec3 mvthrowDirection{0, 0, 0};
    engine::Quat mqballrotation{1, 0, 0, 0};
    engine::GameObject* _Powerbar = nullptr;
    float mfPowerUpfull = 0;
    float mfPowerupreducer = 1;
    float throwangle = 60, project = 60;
    // Set in the scene: the pointer axes' scale (screen heights per second × this).
    float axisScale = kAxisScale;

    void InitInputState(geInputState state);

    // The launch speed at angle pfangle (degrees) from the object's position
    // through pvtargetPoint. A target the angle cannot reach (a zero
    // denominator) gives 0 rather than an infinite speed.
    float InitialVelocity(engine::Vec3 pvtargetPoint, engine::Transform& ptobjectToMove, float pfangle);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnGameStart();
    void OnStartGamePlay();
    void OnPause();
    void OnResume();
    void OnGameOver();

    void SelectBall();
    void Hold();
    void Release();
    // Lets the held ball go unthrown: it hangs where it was, the bar at rest.
    void DropHold();
    void Throw();
    void SetCutoff(float value);
    // Where the primary button went down this frame (the press of a frame
    // may come with a move).
    engine::Vec2 PressPosition() const;
    // The drag, in the flick's units, of a pointer movement in pixels.
    float DragOf(float pixels) const;

    engine::Vec2 lastRead_{0, 0};  // the pointer where the drag was last read

    static inline engine::SingletonSlot<FlickHandler> slot_;
};
