#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::ctx() const { return owner_->scene().engine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_->isTemplate()) scene().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !owner_->isTemplate() && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (owner_->isTemplate() || !owner_->activeInHierarchy() || owner_->destroyPending()) {
        // The routine would be ended at once by the inactive object; say so instead.
        ctx().log().Error("StartRoutine on inactive object " + owner_->name());
        return 0;
    }
    const Time& time = ctx().time();
    return scene().routines().Start(this, std::move(routine), time.time, time.frameCount);
}

void Component::StopRoutine(RoutineId id) { scene().routines().Stop(id); }

void Component::StopAllRoutines() { scene().routines().StopAll(this); }

void AbortNotCloneable(const char* typeName) {
    // A programmer error: the scene asked to copy a component that forbids copying.
    std::fprintf(stderr, "fatal: component %s cannot be cloned\n", typeName);
    std::abort();
}

}  // namespace engine
