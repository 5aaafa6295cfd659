#pragma once
// Every value the game code keeps in statics (the host flags of SystemState,
// the refill period both LifeManagers share across scene loads, the court's
// variant switch, the arcade mode's game events), put back as a fresh
// process has them. Within a session
// they live on across scene loads as the game expects; a new session in the
// same process (SwishGame.finish then create, a test running two sessions)
// starts from the same state as the first. GameSession::Start calls Reset
// before it builds a scene, so every runner goes through it. Game code that
// adds a static adds its reset here. Main thread, between sessions.
namespace scenes {

class GameStatics {
public:
    static void Reset();
};

}  // namespace scenes
