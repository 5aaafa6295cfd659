#pragma once
// The ExceptScript framework's receiver of host messages (scene-wide
// singleton). Its object's name is the address of the framework's host
// messages (the court scene names it "ExceptScriptReceiver"); Awake
// registers it with the engine's HostMessageRouter under that name, beside
// the court's receiver. The framework's emulator calls ReceiveHostMessage
// directly.
//
// Each known method sets a Signals flag or calls an operation of the
// framework's lives, coins, adverts or localization, or of the court's bonus
// spinner; integer arguments are parsed as the court's receiver parses them
// (text that does not parse counts as 0, with one log line). A message whose
// target does not exist is ignored with one log line. Unknown methods return
// false (the router logs and drops them). Main thread only.
#include "engine/Component.h"
#include "engine/HostMessageReceiver.h"
#include "engine/SingletonSlot.h"

#include <string>
#include <string_view>

namespace ExceptScript {

class OrvaneFunctionCaller : public engine::Behaviour<OrvaneFunctionCaller>, public engine::HostMessageReceiver {
public:
    static OrvaneFunctionCaller* Instance() { return slot_.get(); }

    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The argument as an integer, or 0 with one log error naming the method.
    int IntArg(std::string_view method, const std::string& arg);
    // One log line for a message whose target is missing.
    void Missing(std::string_view method, std::string_view target);

    bool registered_ = false;
    static inline engine::SingletonSlot<OrvaneFunctionCaller> slot_;
};

}  // namespace ExceptScript
