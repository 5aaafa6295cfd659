#pragma once
// The ExceptScript tests' fixture: the framework's components on their own
// objects, as the court scene wires them (flags, bridge, receiver under
// "ExceptScriptReceiver", lives and coin panels with their texts, advert
// gate, localization with two Japanese-only and two English-only objects),
// optionally with the framework's emulator. Nothing of the court is built:
// tests that need the spinner or the ball use the court scene instead.
//
//   FrameworkFixture::Options o; o.emulator = true;
//   build(o);   // builds, then runs the first frame (the start-up messages)
#include "engine/HostMessageRouter.h"
#include "engine/Text.h"
#include "exceptscript/AdManager.h"
#include "exceptscript/CoinManager.h"
#include "exceptscript/JavaActivity.h"
#include "exceptscript/JavaActivityEmulator.h"
#include "exceptscript/LifeManager.h"
#include "exceptscript/Localization.h"
#include "exceptscript/OrvaneFunctionCaller.h"
#include "exceptscript/Signals.h"
#include "exceptscript/Sprites.h"
#include "exceptscript/Strings.h"
#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

class FrameworkFixture : public EngineFixture {
public:
    static constexpr const char* kReceiver = "ExceptScriptReceiver";

    struct Options {
        bool emulator = false;
        int jpObjects = 2;
        int usObjects = 2;
    };

protected:
    void build() { build(Options()); }
    void build(const Options& o) {
        engine::GameObject& root = scene().CreateObject("ExceptScript");
        signals = &root.AddComponent<ExceptScript::Signals>();
        bridge = &root.AddComponent<ExceptScript::JavaActivity>();
        ads = &root.AddComponent<ExceptScript::AdManager>();
        strings = &root.AddComponent<ExceptScript::Strings>();
        strings->EN_STRINGS = {"en0", "en1"};
        strings->JP_STRINGS = {"jp0", "jp1"};
        sprites = &root.AddComponent<ExceptScript::Sprites>();
        sprites->EN_SPRITES = {std::make_shared<engine::Sprite>(engine::Sprite{.name = "en", .caption = ""})};
        sprites->JP_SPRITES = {std::make_shared<engine::Sprite>(engine::Sprite{.name = "jp", .caption = ""})};
        localization = &root.AddComponent<ExceptScript::Localization>();
        localization->stringResource = strings;
        localization->spriteResource = sprites;
        for (int i = 0; i < o.jpObjects; ++i)
            localization->jpObjects.push_back(&scene().CreateObject("jp" + std::to_string(i)));
        for (int i = 0; i < o.usObjects; ++i)
            localization->usObjects.push_back(&scene().CreateObject("us" + std::to_string(i)));

        receiver = &scene().CreateObject(kReceiver).AddComponent<ExceptScript::OrvaneFunctionCaller>();

        engine::GameObject& coinPanel = scene().CreateObject("CoinPanel");
        coins = &coinPanel.AddComponent<ExceptScript::CoinManager>();
        coins->txNumCoin = &scene().CreateObject("txNumCoin", &coinPanel).AddComponent<engine::Text>("0");

        engine::GameObject& hpPanel = scene().CreateObject("HpPanel");
        lives = &hpPanel.AddComponent<ExceptScript::LifeManager>();
        lives->txNumLife = &scene().CreateObject("txNumLife", &hpPanel).AddComponent<engine::Text>();
        countdown = &scene().CreateObject("CountdownPanel", &hpPanel);
        lives->txCountdown = &scene().CreateObject("txCountdown", countdown).AddComponent<engine::Text>();
        lives->countdownPanel = countdown;
        countdown->SetActive(false);

        if (o.emulator) emulator = &scene().CreateObject("Emulator").AddComponent<ExceptScript::JavaActivityEmulator>();
        scene().FlushAwake();
        step();
    }

    // Queues a host message to the framework's receiver; delivered at the start of the next frame.
    void post(std::string method, std::string arg = {}) {
        engine().host().queue().Post({kReceiver, std::move(method), std::move(arg)});
    }
    void deliver(std::string method, std::string arg = {}) {
        post(std::move(method), std::move(arg));
        step();
    }

    struct Call {
        std::string op, method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> hostCalls() const {
        std::vector<Call> out;
        for (auto& e : traceEvents("host_call"))
            out.push_back({e["op"], e["method"], e["args"].get<std::vector<std::string>>()});
        return out;
    }
    using Message = std::pair<std::string, std::string>;
    // Messages that reached the framework's receiver, as [method, arg].
    std::vector<Message> messages() const {
        std::vector<Message> out;
        for (auto& e : traceEvents("host_msg"))
            if (e.value("to", "") == kReceiver) out.emplace_back(e["method"], e["arg"]);
        return out;
    }
    // The same with the game time at which each arrived.
    std::vector<std::pair<double, Message>> timedMessages() const {
        std::vector<std::pair<double, Message>> out;
        for (auto& e : traceEvents("host_msg"))
            if (e.value("to", "") == kReceiver) out.push_back({e["t"].get<double>(), {e["method"], e["arg"]}});
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& line : logLines())
            if (line.rfind("error: ", 0) == 0) out.push_back(line);
        return out;
    }

    ExceptScript::Signals* signals = nullptr;
    ExceptScript::JavaActivity* bridge = nullptr;
    ExceptScript::AdManager* ads = nullptr;
    ExceptScript::Strings* strings = nullptr;
    ExceptScript::Sprites* sprites = nullptr;
    ExceptScript::Localization* localization = nullptr;
    ExceptScript::OrvaneFunctionCaller* receiver = nullptr;
    ExceptScript::CoinManager* coins = nullptr;
    ExceptScript::LifeManager* lives = nullptr;
    ExceptScript::JavaActivityEmulator* emulator = nullptr;
    engine::GameObject* countdown = nullptr;
};
