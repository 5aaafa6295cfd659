#pragma once
// A component that takes host messages addressed to its object's name.
// Register it with the HostMessageRouter (usually in Awake) and unregister it
// on destroy. Receive returns false for a method it does not know.
#include <string>
#include <string_view>

namespace engine {

class HostMessageReceiver {
public:
    virtual ~HostMessageReceiver() = default;
    virtual bool ReceiveHostMessage(std::string_view method, const std::string& arg) = 0;
};

}  // namespace engine
