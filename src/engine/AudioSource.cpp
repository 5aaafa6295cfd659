/*
 * Turns play requests into calls on the shared audio backend, with mute and volume folded into one
 * number by Effective. Play and PlayOneShot pass that same number to the backend and then to the
 * trace. playing_ is set only for a music loop, and it decides whether SetVolume and Stop touch
 * the backend's music.
 */
#include "engine/AudioSource.h"

#include "engine/AudioBackend.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// NaN and infinities become silence, since std::clamp would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// The product is clamped, not the scale: volume 0.8 with scale 1.5 gives 1.2, played as 1.
float AudioSource::Effective(float scale) const { return mute ? 0.0f : Clamp01(volume_ * scale); }

void AudioSource::TraceSound(const AudioClip& c, float volume) {
    Trace& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("sound", {{"clip", c.name}, {"volume", volume}});
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::SetVolume(float v) {
    volume_ = Clamp01(v);
    if (playing_) ctx().audio().SetMusicVolume(Effective(1.0f));
}

void AudioSource::Play() {
    if (!clip) {
        ctx().log().Error(fmt::format("AudioSource on \"{}\": Play without a clip", gameObject().name()));
        return;
    }
    const float v = Effective(1.0f);
    if (loop) {
        ctx().audio().PlayMusic(*clip, v);
        playing_ = true;
    } else {
        ctx().audio().PlayOneShot(*clip, v);
    }
    TraceSound(*clip, v);
}

void AudioSource::Stop() {
    // Without this test, destroying a source that never started music would silence another
    // source's loop.
    if (!playing_) return;
    playing_ = false;
    ctx().audio().StopMusic();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        ctx().log().Error(fmt::format("AudioSource on \"{}\": PlayOneShot without a clip", gameObject().name()));
        return;
    }
    const float v = Effective(volumeScale);
    ctx().audio().PlayOneShot(*oneShot, v);
    TraceSound(*oneShot, v);
}

}  // namespace engine
