#pragma once
// The host-services tests' fixture: an EngineFixture whose process-wide host
// flags start as in a fresh process, stand-alone unless a test says
// otherwise, with helpers to post host messages and read what went out.
#include "engine/HostMessageRouter.h"
#include "hostflags/JavaConfig.h"
#include "hostflags/SystemState.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

class HostFixture : public EngineFixture {
protected:
    HostFixture() {
        quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = false;
    }

    // Queues a host message; it is delivered at the start of the next frame.
    void post(std::string object, std::string method, std::string arg = {}) {
        engine().host().queue().Post({std::move(object), std::move(method), std::move(arg)});
    }

    // "host_call" events as [method, first argument or ""] pairs.
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> hostCalls() const {
        std::vector<Call> out;
        for (auto& e : traceEvents("host_call")) out.push_back({e["method"], e["args"].get<std::vector<std::string>>()});
        return out;
    }
    // The emulator's answers, as [method, arg] pairs.
    std::vector<std::pair<std::string, std::string>> hostMessages() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& e : traceEvents("host_msg")) out.emplace_back(e["method"], e["arg"]);
        return out;
    }
    bool logged(std::string_view text) const {
        for (auto& line : logLines())
            if (line == text) return true;
        return false;
    }
};
