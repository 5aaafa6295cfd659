/*
 * Empties the queue into batch_ once per Deliver, then finds each message's receiver by exact
 * object name. Drops are tallied before the batch is handled, and faults go to the log without
 * stopping the messages behind them.
 */
#include "engine/HostMessageRouter.h"

#include "engine/Engine.h"
#include "engine/HostMessageReceiver.h"
#include "engine/HostText.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace engine {

void HostMessageRouter::Register(std::string objectName, HostMessageReceiver* receiver) {
    // A null receiver is ignored and leaves an existing registration in place.
    if (!receiver) return;
    receivers_[std::move(objectName)] = receiver;
}

void HostMessageRouter::Unregister(const HostMessageReceiver* receiver) {
    // Matches by pointer, so every name of this receiver goes, while one that has since replaced
    // it under the same name stays.
    std::erase_if(receivers_, [receiver](const auto& entry) { return entry.second == receiver; });
}

void HostMessageRouter::Deliver() {
    queue_.TakeAll(batch_);
    ReportDropped();
    // Looked up per message: a receiver may register or unregister others
    // while it handles one. Messages it posts wait for the next frame.
    for (const HostMessage& m : batch_) {
        const auto it = receivers_.find(m.object);
        if (it == receivers_.end()) {
            const std::string object = HostText::Printable(m.object);
            // The first text names only the object, so messages that differ in method or argument
            // count as repeats of one fault.
            engine_->log().RepeatedError("unknown object " + object,
                                         fmt::format("host message {}({}) to unknown object \"{}\" dropped",
                                                     HostText::Printable(m.method), HostText::Printable(m.arg), object));
            continue;
        }
        Trace& trace = engine_->trace();
        // The trace gets the raw text; only log lines go through Printable.
        if (trace.enabled()) trace.Emit("host_msg", {{"to", m.object}, {"method", m.method}, {"arg", m.arg}});
        if (!it->second->ReceiveHostMessage(m.method, m.arg)) {
            const std::string object = HostText::Printable(m.object);
            const std::string method = HostText::Printable(m.method);
            engine_->log().RepeatedError("unknown method " + object + "." + method,
                                         fmt::format("host message to \"{}\": unknown method \"{}\" dropped", object,
                                                     method));
        }
    }
    // Frees the message texts now but keeps the vector's capacity, which the next TakeAll swaps
    // back into the queue.
    batch_.clear();
}

// Drops reach the trace in each frame that has them, but the log only at thresholds. If 3 are
// dropped first, that is logged and the next line waits for a total of 30; a jump to 45 then moves
// the threshold to 450.
void HostMessageRouter::ReportDropped() {
    const std::uint64_t dropped = queue_.TakeDropped();
    if (dropped == 0) return;
    droppedTotal_ += dropped;
    Trace& trace = engine_->trace();
    if (trace.enabled()) trace.Emit("host_msg_dropped", {{"count", dropped}, {"total", droppedTotal_}});
    // One line at the first drop, then each time the total has grown tenfold.
    if (droppedTotal_ < nextDropReport_) return;
    engine_->log().Error(fmt::format("host messages: the queue holds at most {} messages ({} MiB); {} dropped so far",
                                     HostMessageQueue::kCapacity, HostMessageQueue::kCapacityBytes >> 20,
                                     droppedTotal_));
    // Multiplying a total above UINT64_MAX / 10 would wrap to a small threshold and bring the log
    // lines back early, so it is pinned at the maximum.
    nextDropReport_ = droppedTotal_ > UINT64_MAX / 10 ? UINT64_MAX : droppedTotal_ * 10;
}

}  // namespace engine
