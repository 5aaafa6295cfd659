#pragma once
// What the receiver fuzz targets share: the shooting court with the
// ExceptScript framework beside it, built as a headless run builds it, and
// an input read as host messages to one receiver, delivered as the host app
// delivers them (through the router, at the start of a frame).
//
// Input: messages separated by '\n', each "METHOD\tARGUMENT" (no tab: no
// argument). The court is built anew every kRebuildEvery inputs, so that a
// state one input left matters to the next few only, and a crash found
// reproduces from the inputs libFuzzer saved with it.
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/HostMessageRouter.h"
#include "scenes/CourtScene.h"
#include "scenes/GameSettings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

class CourtHost {
public:
    static constexpr int kRebuildEvery = 32;
    static constexpr std::size_t kMaxMessages = 64;

    void Deliver(std::string_view receiver, const std::uint8_t* data, std::size_t size) {
        if (!engine_ || ++inputs_ % kRebuildEvery == 0) Build();
        std::string_view text(reinterpret_cast<const char*>(data), size);
        std::size_t messages = 0;
        while (!text.empty() && messages++ < kMaxMessages) {
            const std::size_t end = text.find('\n');
            std::string_view message = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const std::size_t tab = message.find('\t');
            std::string method(message.substr(0, tab));
            std::string arg(tab == std::string_view::npos ? std::string_view() : message.substr(tab + 1));
            engine_->host().queue().Post({std::string(receiver), std::move(method), std::move(arg)});
        }
        // Delivery, and a few frames for what the messages started (popups, adverts, counters).
        for (int i = 0; i < 4; ++i) engine_->Frame(engine_->FixedFrameTime());
    }

private:
    void Build() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
        engine_->log().SetEcho(false);
        engine_->SetClock(engine::MakeVirtualClock(engine::FixedHeadlessEpoch()));
        scenes::GameSettings settings;
        settings.framework = scenes::Framework::ExceptScript;
        scenes::CourtScene::Build(*engine_, settings);
    }

    std::unique_ptr<engine::Engine> engine_;
    long inputs_ = 0;
};

}  // namespace fuzz
