/*
 * Keeps just the name and volume of each request, in call order, so a test can compare them after
 * the event.
 */
#pragma once
// An audio backend that records what it is asked to play, for tests.
#include "engine/AudioBackend.h"

#include <string>
#include <vector>

class RecordingAudio : public engine::AudioBackend {
public:
    struct Play {
        std::string clip;
        float volume;
    };
    std::vector<Play> oneShots;
    std::vector<Play> music;
    // Starts below zero so that a volume never set differs from one set to silence.
    float musicVolume = -1.0f;

    void PlayOneShot(const engine::AudioClip& clip, float volume) override {
        oneShots.push_back({clip.name, volume});
    }
    void PlayMusic(const engine::AudioClip& clip, float volume) override {
        music.push_back({clip.name, volume});
        musicVolume = volume;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void StopMusic() override {}
};
