#pragma once
// Receives the host app's messages (scene-wide singleton). Its object's name
// is the address the host app uses; Awake registers it with the engine's
// HostMessageRouter under that name, so messages arrive on the main thread
// at the start of a frame. The host emulator calls ReceiveHostMessage
// directly instead.
//
// Each known method forwards to a SystemState flag or to a manager's
// operation; a message for a manager that does not exist is ignored. Integer
// arguments follow ParseInt. Unknown methods return false (the router logs
// and drops them).
#include "engine/Component.h"
#include "engine/HostMessageReceiver.h"
#include "engine/SingletonSlot.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfern::core {

class OrvaneFunctionCaller : public engine::Behaviour<OrvaneFunctionCaller>,
                             public engine::HostMessageReceiver {
public:
    static OrvaneFunctionCaller* Instance() { return slot_.get(); }

    bool ReceiveHostMessage(std::string_view method, const std::string& arg) override;

    // A decimal 32-bit integer with optional surrounding white space and one
    // leading sign; nullopt for anything else (empty, letters, a fraction,
    // out of range). Callers use 0 in that case.
    static std::optional<int> ParseInt(std::string_view text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The argument as an integer, or 0 with one log error naming the method.
    int IntArg(std::string_view method, const std::string& arg);

    bool registered_ = false;
    static inline engine::SingletonSlot<OrvaneFunctionCaller> slot_;
};

}  // namespace quillfern::core
