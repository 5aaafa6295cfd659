#include "presentation/SoundLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Every clip is a sum of a few voices: a decaying tone (sine partials, with an
// optional pitch glide) or filtered noise, each under an envelope of a short
// linear attack and an exponential decay. Clips are normalised to a common
// peak and faded out over their last milliseconds so nothing clicks.

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// A fixed-seed xorshift: the same noise on every run, and no draw from the
// game's own random source.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / float(UINT32_MAX) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

struct Tone {
    double start = 0.0;    // seconds into the clip
    double length = 0.2;   // seconds until the voice is cut
    double freq = 440.0;   // at the start
    double endFreq = 0.0;  // glide target over the length; 0 keeps freq
    double amp = 0.5;
    double decay = 8.0;    // per second
    double attack = 0.004;
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};  // ratio, gain
};

struct Hiss {
    double start = 0.0;
    double length = 0.2;
    double amp = 0.5;
    double decay = 10.0;
    double attack = 0.004;
    double smoothing = 0.2;  // one-pole low-pass factor: small is dark, 1 is raw
    bool highPass = false;   // keep what the low-pass takes away instead
    bool swell = false;      // a sine-shaped rise and fall instead of the decay
    std::uint32_t seed = 1;
};

// The envelope of one voice: a linear attack and an exponential decay,
// advanced one sample at a time. A voice cut at its length would click, so
// it is also released over its last 20 ms (or last quarter, when shorter).
class Envelope {
public:
    Envelope(double length, double attack, double decay)
        : length_(length), attack_(attack), release_(std::min(0.02, length * 0.25)),
          fall_(std::exp(-decay / kRate)) {}

    // The level at `t` seconds; call once per sample, in order.
    double Next(double t) {
        const double rise = attack_ > 0.0 ? std::min(1.0, t / attack_) : 1.0;
        const double end = std::min(1.0, (length_ - t) / release_);
        const double level = rise * end * decayed_;
        decayed_ *= fall_;
        return level;
    }

private:
    double length_, attack_, release_, fall_;
    double decayed_ = 1.0;
};

std::size_t At(double seconds) { return std::size_t(std::max(0.0, seconds) * kRate); }

// One tone as it sounds, a sample at a time from its start: its partials'
// turns and its envelope carry from one sample to the next, so a loop made
// in pieces as it plays comes out sample for sample as it does made whole.
class ToneVoice {
public:
    explicit ToneVoice(const Tone& tone)
        : tone_(tone), begin_(At(tone.start)), end_(begin_ + At(tone.length)), next_(begin_),
          glides_(tone.endFreq > 0.0 && tone.endFreq != tone.freq), phase_(tone.partials.size(), 0.0),
          envelope_(tone.length, tone.attack, tone.decay) {
        for (const auto& [ratio, gain] : tone.partials) {
            const double w = kTwoPi * tone.freq * ratio / kRate;
            phasor_.push_back({1.0, 0.0, std::cos(w), std::sin(w)});
        }
    }
    std::size_t begin() const { return begin_; }
    std::size_t end() const { return end_; }

    // Adds what the voice sounds of the clip's samples [from, to) to
    // out[0 .. to - from). Successive calls take ranges that follow on.
    void AddTo(float* out, std::size_t from, std::size_t to) {
        const std::size_t stop = std::min(to, end_);
        for (std::size_t i = std::max(from, next_); i < stop; ++i) {
            const double t = double(i - begin_) / kRate;
            const double f = glides_ ? tone_.freq + (tone_.endFreq - tone_.freq) * (t / tone_.length) : tone_.freq;
            double v = 0.0;
            for (std::size_t p = 0; p < tone_.partials.size(); ++p) {
                const auto& [ratio, gain] = tone_.partials[p];
                if (glides_) {
                    phase_[p] += kTwoPi * f * ratio / kRate;
                    v += gain * std::sin(phase_[p]);
                } else {
                    Phasor& z = phasor_[p];
                    const double re = z.re * z.stepRe - z.im * z.stepIm;
                    z.im = z.re * z.stepIm + z.im * z.stepRe;
                    z.re = re;
                    v += gain * z.im;
                }
            }
            out[i - from] += float(tone_.amp * envelope_.Next(t) * v);
        }
        next_ = std::max(next_, stop);
    }

private:
    // Steady partials turn a unit phasor by a fixed step each sample, which
    // spares a sine per sample; gliding ones accumulate their phase.
    struct Phasor {
        double re = 1.0, im = 0.0;    // the partial's position on the unit circle
        double stepRe, stepIm;        // its turn per sample
    };
    Tone tone_;
    std::size_t begin_, end_, next_;
    bool glides_;
    std::vector<Phasor> phasor_;
    std::vector<double> phase_;
    Envelope envelope_;
};

void Add(std::vector<float>& out, const Tone& tone) { ToneVoice(tone).AddTo(out.data(), 0, out.size()); }

void Add(std::vector<float>& out, const Hiss& hiss) {
    Noise noise(hiss.seed);
    const std::size_t begin = At(hiss.start);
    const std::size_t end = std::min(out.size(), begin + At(hiss.length));
    double low = 0.0;
    Envelope envelope(hiss.length, hiss.attack, hiss.decay);
    for (std::size_t i = begin; i < end; ++i) {
        const double t = double(i - begin) / kRate;
        const double raw = noise.Next();
        low += hiss.smoothing * (raw - low);
        const double v = hiss.highPass ? raw - low : low;
        const double level = envelope.Next(t);
        const double env = hiss.swell ? std::sin(kTwoPi * 0.5 * t / hiss.length) : level;
        out[i] += float(hiss.amp * env * v);
    }
}

float GainTo(float peak, float top) { return top > 0.0f ? peak / top : 0.0f; }

// Sample `i` of a clip of `size` samples scaled by `gain`, faded out over its last 5 ms.
float Finished(float sample, float gain, std::size_t i, std::size_t size) {
    const std::size_t fade = std::min(size, At(0.005));
    float g = gain;
    const std::size_t left = size - i;
    if (left <= fade) g *= float(left - 1) / float(fade);
    return sample * g;
}

// Scales to the peak and fades the last 5 ms out.
std::vector<float> Finish(std::vector<float> samples, float peak) {
    float top = 0.0f;
    for (float s : samples) top = std::max(top, std::fabs(s));
    const float gain = GainTo(peak, top);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = Finished(samples[i], gain, i, samples.size());
    return samples;
}

std::vector<float> BuildSamples(double seconds, float peak, const std::vector<Tone>& tones,
                                const std::vector<Hiss>& hisses) {
    std::vector<float> samples(At(seconds), 0.0f);
    for (const auto& t : tones) Add(samples, t);
    for (const auto& h : hisses) Add(samples, h);
    return Finish(std::move(samples), peak);
}

// Synthesised on first play: a headless run never spends the time.
SoundLibrary::Clip Build(std::string name, double seconds, float peak,
                         std::vector<Tone> tones, std::vector<Hiss> hisses = {}) {
    return engine::AudioClip::Synthesised(std::move(name), kRate, [=] { return BuildSamples(seconds, peak, tones, hisses); });
}

// A loop of four chords, four beats each: a soft pad, a plucked bass on the
// beat and an arpeggio on the eighths. Every voice ends inside the loop, so
// the end joins the start without a seam. Its tones, in the order they are
// summed, and its level, found once from a pass over the whole loop.
class MusicScore {
public:
    MusicScore(double bpm, const std::vector<std::vector<double>>& chords, double arpLevel) {
        const double beat = 60.0 / bpm;
        const double bar = 4.0 * beat;
        length_ = At(bar * double(chords.size()));
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const double barStart = bar * double(c);
            const auto& notes = chords[c];
            for (double f : notes) tones_.push_back({barStart, bar, f, 0.0, 0.10, 0.4, 0.25, {{1.0, 1.0}, {2.0, 0.2}}});
            for (int b = 0; b < 4; ++b)
                tones_.push_back({barStart + beat * b, beat, notes.front() / 2.0, 0.0, 0.22, 5.0, 0.006,
                                  {{1.0, 1.0}, {2.0, 0.3}}});
            for (int e = 0; e < 8; ++e) {
                const double f = notes[std::size_t(e) % notes.size()] * 2.0;
                tones_.push_back({barStart + beat * 0.5 * e, beat * 0.5, f, 0.0, arpLevel, 9.0, 0.003,
                                  {{1.0, 1.0}, {3.0, 0.1}}});
            }
        }
    }
    const std::vector<Tone>& tones() const { return tones_; }
    std::size_t length() const { return length_; }
    float Gain() const;

private:
    std::vector<Tone> tones_;
    std::size_t length_ = 0;
    mutable std::once_flag gainOnce_;
    mutable float gain_ = 0.0f;
};

// The loop made as it plays: each block is the tones that sound in it,
// summed in the score's order, then scaled, so a block holds the very
// samples the whole loop holds there.
class MusicLoop final : public engine::AudioLoopReader {
public:
    // `keep` owns the score while the loop plays (none for a pass within the score's own lifetime).
    MusicLoop(const MusicScore& score, std::shared_ptr<const MusicScore> keep, float gain)
        : keep_(std::move(keep)), score_(&score), gain_(gain) {
        Restart();
    }

    void Read(float* out, std::size_t n) override {
        ReadUnscaled(out, n, [this](float* block, std::size_t from, std::size_t m) {
            for (std::size_t k = 0; k < m; ++k) block[k] = Finished(block[k], gain_, from + k, score_->length());
        });
    }

    // The next `n` samples before scaling, each block handed to `done(block, first sample's index, size)`.
    template <class Done>
    void ReadUnscaled(float* out, std::size_t n, Done&& done) {
        const std::size_t length = score_->length();
        if (length == 0) {
            std::fill_n(out, n, 0.0f);
            return;
        }
        while (n > 0) {
            if (at_ == length) Restart();
            const std::size_t m = std::min(n, length - at_);
            std::fill_n(out, m, 0.0f);
            for (ToneVoice& v : voices_)
                if (v.begin() < at_ + m && v.end() > at_) v.AddTo(out, at_, at_ + m);
            done(out, at_, m);
            at_ += m;
            out += m;
            n -= m;
        }
    }

private:
    void Restart() {
        voices_.clear();
        for (const Tone& t : score_->tones()) voices_.emplace_back(t);
        at_ = 0;
    }

    std::shared_ptr<const MusicScore> keep_;
    const MusicScore* score_;
    float gain_;
    std::vector<ToneVoice> voices_;
    std::size_t at_ = 0;
};

float MusicScore::Gain() const {
    std::call_once(gainOnce_, [this] {
        // A pass over the loop a block at a time, for its loudest sample.
        MusicLoop pass(*this, nullptr, 1.0f);
        std::vector<float> block(4096);
        float top = 0.0f;
        for (std::size_t left = length_; left > 0;) {
            const std::size_t n = std::min(left, block.size());
            pass.ReadUnscaled(block.data(), n, [&top](const float* b, std::size_t, std::size_t m) {
                for (std::size_t k = 0; k < m; ++k) top = std::max(top, std::fabs(b[k]));
            });
            left -= n;
        }
        gain_ = GainTo(SoundLibrary::kMusicPeak, top);
    });
    return gain_;
}

std::vector<float> MusicSamples(const MusicScore& score) {
    std::vector<float> samples(score.length(), 0.0f);
    for (const Tone& t : score.tones()) Add(samples, t);
    return Finish(std::move(samples), SoundLibrary::kMusicPeak);
}

// Played as it is made (a backend that can), the loop's 1.8 MB of samples
// are never held; its samples are still there for whoever asks for them.
SoundLibrary::Clip Music(std::string name, double bpm, std::vector<std::vector<double>> chords, double arpLevel) {
    auto score = std::make_shared<const MusicScore>(bpm, chords, arpLevel);
    return engine::AudioClip::SynthesisedLoop(
        std::move(name), kRate, [score] { return MusicSamples(*score); },
        [score]() -> std::unique_ptr<engine::AudioLoopReader> {
            return std::make_unique<MusicLoop>(*score, score, score->Gain());
        });
}

// Note frequencies (Hz).
constexpr double C3 = 130.81, D3 = 146.83, E3 = 164.81, F3 = 174.61, G3 = 196.00, A3 = 220.00,
                 B3 = 246.94, C4 = 261.63, E4 = 329.63;

}  // namespace

SoundLibrary::Clip SoundLibrary::Release() {
    static const Clip clip = Build("release", 0.28, 0.7f, {},
                                   {Hiss{0.0, 0.28, 0.8, 0.0, 0.0, 0.08, false, true, 11},
                                    Hiss{0.02, 0.2, 0.3, 0.0, 0.0, 0.35, true, true, 12}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::Board() {
    static const Clip clip =
        Build("board", 0.25, 0.8f,
              {Tone{0.0, 0.25, 190.0, 150.0, 0.7, 22.0, 0.002, {{1.0, 1.0}, {1.6, 0.4}, {2.7, 0.15}}}},
              {Hiss{0.0, 0.05, 0.5, 60.0, 0.001, 0.3, false, false, 21}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::Ring() {
    // A steel clank well below the goal chime's register, with its bite in
    // the first 30 ms and near full scale: played quietly, it still cuts
    // through before the chime of a ball that rattles in, and over the music.
    // The strike's noise is kept low: were it the clip's peak, normalising
    // would turn the ringing itself down.
    static const Clip clip =
        Build("ring", 0.5, 0.95f,
              {Tone{0.0, 0.5, 640.0, 0.0, 0.6, 6.0, 0.0005, {{1.0, 1.0}, {2.76, 0.4}, {5.40, 0.2}, {8.93, 0.1}}}},
              {Hiss{0.0, 0.03, 0.3, 90.0, 0.0003, 0.9, true, false, 31}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::FloorBounce() {
    static const Clip clip =
        Build("floor_bounce", 0.22, 0.8f,
              {Tone{0.0, 0.22, 120.0, 55.0, 0.9, 16.0, 0.002, {{1.0, 1.0}, {2.0, 0.2}}}},
              {Hiss{0.0, 0.03, 0.3, 90.0, 0.001, 0.15, false, false, 41}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::Goal() {
    // The chime's first note waits 60 ms: a rim touched in the goal's own
    // frame is still heard first.
    static const Clip clip = Build("goal", 0.96, 0.7f,
                                   {Tone{0.06, 0.6, 1046.5, 0.0, 0.5, 5.0, 0.004, {{1.0, 1.0}, {2.0, 0.25}}},
                                    Tone{0.16, 0.6, 1318.5, 0.0, 0.5, 5.0, 0.004, {{1.0, 1.0}, {2.0, 0.25}}},
                                    Tone{0.26, 0.7, 1568.0, 0.0, 0.6, 4.0, 0.004, {{1.0, 1.0}, {2.0, 0.25}}}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::DirectScore() {
    static const Clip clip = Build("direct_score", 0.4, 0.6f, {},
                                   {Hiss{0.0, 0.4, 0.8, 0.0, 0.0, 0.6, true, true, 51}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::NormalScore() {
    static const Clip clip = Build("normal_score", 0.5, 0.6f,
                                   {Tone{0.00, 0.3, 784.0, 0.0, 0.5, 8.0, 0.004, {{1.0, 1.0}, {2.0, 0.2}}},
                                    Tone{0.12, 0.38, 1046.5, 0.0, 0.5, 6.0, 0.004, {{1.0, 1.0}, {2.0, 0.2}}}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::InappPurchase() {
    static const Clip clip = Build("inapp_purchase", 0.6, 0.6f,
                                   {Tone{0.00, 0.09, 987.8, 0.0, 0.5, 2.0, 0.002, {{1.0, 1.0}, {3.0, 0.15}}},
                                    Tone{0.08, 0.52, 1318.5, 0.0, 0.5, 5.0, 0.002, {{1.0, 1.0}, {3.0, 0.15}}}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::SessionOver() {
    static const Clip clip = Build("session_over", 0.9, 0.6f,
                                   {Tone{0.00, 0.35, 392.0, 0.0, 0.5, 4.0, 0.006, {{1.0, 1.0}, {2.0, 0.3}}},
                                    Tone{0.30, 0.60, 261.6, 0.0, 0.5, 3.0, 0.006, {{1.0, 1.0}, {2.0, 0.3}}}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::CountDown(int step) {
    static const std::vector<Clip> clips = [] {
        std::vector<Clip> out;
        for (int i = 0; i < kCountDownSteps; ++i) {
            const bool last = i == kCountDownSteps - 1;
            const double length = last ? 0.45 : 0.14;
            out.push_back(Build("countdown_" + std::to_string(i), length, 0.6f,
                                {Tone{0.0, length, last ? 1760.0 : 880.0, 0.0, 0.5, last ? 6.0 : 20.0,
                                      0.002, {{1.0, 1.0}, {2.0, 0.2}}}}));
        }
        return out;
    }();
    return clips[std::size_t(std::clamp(step, 0, kCountDownSteps - 1))];
}

SoundLibrary::Clip SoundLibrary::ButtonClick() {
    static const Clip clip = Build("button_click", 0.05, 0.5f,
                                   {Tone{0.0, 0.05, 2000.0, 1400.0, 0.6, 80.0, 0.0005, {{1.0, 1.0}}}},
                                   {Hiss{0.0, 0.01, 0.3, 300.0, 0.0005, 0.7, true, false, 61}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::PopUp() {
    static const Clip clip = Build("popup", 0.18, 0.5f,
                                   {Tone{0.0, 0.18, 420.0, 900.0, 0.6, 10.0, 0.004, {{1.0, 1.0}, {2.0, 0.2}}}});
    return clip;
}

SoundLibrary::Clip SoundLibrary::MenuMusic() {
    static const Clip clip = Music("music_menu", 96.0,
                                   {{C3 * 2, E3 * 2, G3 * 2}, {A3, C4, E4}, {F3 * 2, A3 * 2, C4 * 2}, {G3 * 2, B3 * 2, D3 * 4}},
                                   0.05);
    return clip;
}

SoundLibrary::Clip SoundLibrary::GameplayMusic() {
    static const Clip clip = Music("music_gameplay", 120.0,
                                   {{C3 * 2, E3 * 2, G3 * 2}, {G3, B3, D3 * 2}, {A3, C4, E4}, {F3 * 2, A3 * 2, C4 * 2}},
                                   0.08);
    return clip;
}
