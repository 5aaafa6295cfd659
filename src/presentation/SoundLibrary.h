#pragma once
// The game's sounds, synthesized in code on first use (or by a worker that
// asks for them early) so the repository holds no binary audio: mono float samples at 44.1 kHz, short, with soft attacks and
// decays so nothing clicks. Deterministic: the same clip has the same
// samples on every run (noise comes from a fixed-seed generator, not from
// the game's random source, so building sounds never shifts the game's draws).
#include "engine/AudioClip.h"

#include <memory>

class SoundLibrary {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static Clip Release();      // a soft whoosh as the ball leaves the hand
    static Clip Board();        // a hollow wooden knock
    static Clip Ring();         // a bright metallic ping
    static Clip FloorBounce();  // a low rubbery thump
    static Clip Goal();         // a short rising chime
    static Clip DirectScore();  // swish: a net rustle
    static Clip NormalScore();
    static Clip InappPurchase();
    static Clip SessionOver();   // a falling two-note phrase
    static Clip CountDown(int step);  // a tick; the last step (3) is higher and longer
    static Clip ButtonClick();
    static Clip PopUp();
    static Clip MenuMusic();      // looping background music
    static Clip GameplayMusic();

    static constexpr int kCountDownSteps = 4;
    // The music loops' peak. A bed, not a voice: the quietest effect the game
    // plays (the ring's ping at a fifth of the effect volume) still stands
    // about 10 dB over its median level, and a full-volume chime over it
    // keeps headroom.
    static constexpr float kMusicPeak = 0.09f;
};
