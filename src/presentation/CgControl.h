#pragma once
// A continuous fade of the CanvasGroup on its own object, driven by the frame
// tick at `speed` alpha per second. No game code calls it; user-interface
// elements and animations of the scene do. fadeIn/fadeOut continue from the
// component's own alpha; show/hide jump at once. Main thread only.
#include "engine/CanvasGroup.h"
#include "engine/Component.h"

class CgControl : public engine::Behaviour<CgControl> {
public:
    static constexpr int STATUS_DEFAULT = 0;
    static constexpr int STATUS_FADEIN = 1;
    static constexpr int STATUS_FADEOUT = 2;

    void fadeIn() { status_ = STATUS_FADEIN; }
    void fadeOut() { status_ = STATUS_FADEOUT; }
    void show();
    void hide();
    void setSpeed(float _speed) { speed_ = _speed; }

    int status() const { return status_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(float a);

    int status_ = STATUS_DEFAULT;
    float alpha_ = 1.0f;
    float speed_ = 1.0f;
};
