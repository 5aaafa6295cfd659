#pragma once
// Drives the drop-test scene: drops one ball at Start, and another on each
// request, whichever way it comes — the host message "dropBall", the
// immediate-mode button "Drop", or the user-interface button the scene wires
// to Drop(). Each ball is a copy of the template, placed above the trigger;
// each drop adds one to the preference "DROPS".
// Main thread only, like every component.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/HostMessageReceiver.h"
#include "engine/Math.h"

#include <string>

namespace scenes {

class DropTestController : public engine::Behaviour<DropTestController>,
                           public engine::HostMessageReceiver {
public:
    static constexpr const char* kDropCountKey = "DROPS";

    // Set by the scene builder.
    engine::Handle<engine::GameObject> ballTemplate;
    engine::Vec3 dropPoint{0, 3, 0};

    // Drops a ball `xOffset` metres beside the drop point; returns it.
    engine::GameObject* Drop(float xOffset = 0.0f);

    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override;

protected:
    void Awake() override;
    void Start() override;
    void OnGUI(engine::ImmediateGui& gui) override;
    void OnDestroy() override;
};

}  // namespace scenes
