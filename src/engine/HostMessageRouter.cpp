#include "engine/HostMessageRouter.h"

#include "engine/Engine.h"
#include "engine/HostMessageReceiver.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

void HostMessageRouter::Register(std::string objectName, HostMessageReceiver* receiver) {
    if (!receiver) return;
    receivers_[std::move(objectName)] = receiver;
}

void HostMessageRouter::Unregister(const HostMessageReceiver* receiver) {
    std::erase_if(receivers_, [receiver](const auto& entry) { return entry.second == receiver; });
}

void HostMessageRouter::Deliver() {
    queue_.TakeAll(batch_);
    // Looked up per message: a receiver may register or unregister others
    // while it handles one. Messages it posts wait for the next frame.
    for (const HostMessage& m : batch_) {
        const auto it = receivers_.find(m.object);
        if (it == receivers_.end()) {
            engine_->log().Error(fmt::format("host message {}({}) to unknown object \"{}\" dropped", m.method,
                                             m.arg, m.object));
            continue;
        }
        Trace& trace = engine_->trace();
        if (trace.enabled()) trace.Emit("host_msg", {{"to", m.object}, {"method", m.method}, {"arg", m.arg}});
        if (!it->second->ReceiveHostMessage(m.method, m.arg))
            engine_->log().Error(fmt::format("host message to \"{}\": unknown method \"{}\" dropped", m.object,
                                             m.method));
    }
    batch_.clear();
}

}  // namespace engine
