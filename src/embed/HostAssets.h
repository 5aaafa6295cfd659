#pragma once
// The assets a host gave by name (SwishGame.putAsset), for the games created
// from then on: each game takes the map as it is at its create, so a later
// put changes no running game. Any thread.
#include "engine/Assets.h"

#include <memory>
#include <mutex>
#include <string>

namespace embed {

class HostAssets {
public:
    // `remove`: the name is taken out (putAsset with null bytes).
    void Put(std::string name, engine::Assets::Bytes bytes, bool remove);
    // Null until the first Put.
    std::shared_ptr<const engine::Assets::ByName> Snapshot() const;
    // A path below the asset folder ("strings/ja.json"): not empty, not
    // absolute, no empty, "." or ".." part, at most 1024 bytes.
    static bool ValidName(const std::string& name);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const engine::Assets::ByName> current_;
};

}  // namespace embed
