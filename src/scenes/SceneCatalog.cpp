/*
 * Keeps one fixed table of scene names and their builders, which both lookup and listing walk in
 * order. Adding a row there makes a scene both startable and listed.
 */
#include "scenes/SceneCatalog.h"

#include "scenes/ArcadeScene.h"
#include "scenes/CourtScene.h"
#include "scenes/DropTestScene.h"


namespace scenes {

namespace {

struct Entry {
    std::string_view name;
    SceneBuilder build;
};

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"court", &CourtScene::Build},
        {"drop-test", &DropTestScene::Build},
        {"arcade", &ArcadeScene::Build},
    };
    return entries;
}

}  // namespace

const SceneBuilder* SceneCatalog::Find(std::string_view name) {
    // Hands out a pointer into the static table, so it stays valid after the call.
    for (const auto& e : Entries())
        if (e.name == name) return &e.build;
    return nullptr;
}

std::string_view SceneCatalog::DefaultName() { return "court"; }

std::vector<std::string> SceneCatalog::Names() {
    std::vector<std::string> names;
    for (const auto& e : Entries()) names.emplace_back(e.name);
    return names;
}

}  // namespace scenes
