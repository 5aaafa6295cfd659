#include "app/HostPacing.h"

#include "engine/Engine.h"
#include "hostflags/JavaConfig.h"

#if SWISH_HAVE_JNI
#include "engine/jni/HostLockstep.h"
#else
// Without the JNI backend no host offers the hooks: the lockstep stays null, and this is what
// its pointer needs to be destroyed.
namespace engine::jni {
class HostLockstep {};
}  // namespace engine::jni
#endif

#include <string>
#include <thread>

namespace app {

namespace {

// A frame this far behind the real clock (a stall, a slow host call) starts
// the pacing afresh rather than running a burst of frames to catch up.
constexpr std::chrono::milliseconds kMostBehind{250};

}  // namespace

HostPacing::HostPacing(engine::Engine& engine, bool unpaced) : engine_(engine), unpaced_(unpaced) {}

HostPacing::~HostPacing() = default;

std::unique_ptr<HostPacing> HostPacing::Start(engine::Engine& engine, bool unpaced) {
    // A VM that did not start leaves no host to answer, early or late.
    if (!engine.java()) return nullptr;
    std::unique_ptr<HostPacing> pacing(new HostPacing(engine, unpaced));
    std::string why = "built without the JNI backend";
#if SWISH_HAVE_JNI
    pacing->lockstep_ = engine::jni::HostLockstep::Find(quillfern::core::JavaConfig::ACTIVITY_PATH, why);
    if (pacing->lockstep_) {
        // The host reads its clock setting when it is first acquired, in the scene's start-up.
        if (engine::jni::HostLockstep::SetPropertyUnlessSet("quillfern.host.clock", "manual", why)) return pacing;
        engine.log().Error("Java: the host's clock cannot be made manual (" + why + ")");
        pacing->lockstep_.reset();
    }
#endif
    if (unpaced) return nullptr;
    engine.log().Warning("the host cannot be kept in step with the game (" + why +
                         "); frames follow the real clock");
    pacing->FollowRealClock();
    return pacing;
}

void HostPacing::FollowRealClock() {
    realClock_ = true;
    due_ = std::chrono::steady_clock::now();
}

void HostPacing::AfterFrame(float seconds) {
#if SWISH_HAVE_JNI
    if (lockstep_) {
        std::string why;
        if (lockstep_->AfterFrame(seconds, why)) return;
        lockstep_.reset();
        engine_.log().Error("Java: the host's lockstep call threw " + why +
                            (unpaced_ ? std::string() : std::string("; frames follow the real clock")));
        if (!unpaced_) FollowRealClock();
    }
#endif
    if (!realClock_) return;
    due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    const auto now = std::chrono::steady_clock::now();
    if (due_ > now) std::this_thread::sleep_until(due_);
    else if (now - due_ > kMostBehind) due_ = now;
}

}  // namespace app
