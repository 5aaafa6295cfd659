#pragma once
// Creates the arcade ball (scene-wide, the last one created is instance): a
// copy of _FlickItem 0.75 below the camera mark "Main Camera2", with a random
// orientation of whole degrees 0..359 per axis, named "BasketBall". The ball
// is not an active object of the game: game over leaves it in the scene.
//
// Awake: becomes instance, switches itself on, subscribes OnGameStart.
// Start: writes its object into MainGameManager::instance()->_ClassicFlickProvider.
// Every game start switches it on, subscribes its pause and resume handlers
// and one more game-over handler (never removed), and looks the mark up
// again. Without a mark GenerateBall logs "no camera mark" and creates
// nothing. Main thread only.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SingletonSlot.h"

namespace engine {
class GameObject;
}

class FlickItemProvider : public engine::Behaviour<FlickItemProvider> {
public:
    static FlickItemProvider* instance() { return slot_.get(); }

    engine::GameObject* _FlickItem = nullptr;  // the ball template, set in the scene
    engine::GameObject* mgGeneratedFlickItem = nullptr;
    engine::Vec3 mvFlickItemPosition{0, 0, 0};
    engine::Quat mqFlickItemRotation{1, 0, 0, 0};
    engine::GameObject* _gmaincamerapos = nullptr;

    void GenerateBall();

protected:
    void Awake() override;
    void Start() override;

private:
    void FindObject();
    void GenerateItem();
    void OnGameStart();
    void OnPause();
    void OnResume();
    void OnGameOver();

    static inline engine::SingletonSlot<FlickItemProvider> slot_;
};
