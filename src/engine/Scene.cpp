/*
 * Owns a game's objects and drives their components through Awake, OnEnable, Start, the frame's
 * ticks, OnDisable and OnDestroy. The object lists own; components_, cameras_, canvases_ and the
 * pending queues hold plain pointers, so they are purged before an object is freed. Callbacks may
 * change the scene while it is being walked, so the loops around them go by index, and a state
 * flag is set before the callback it stands for. Changes to what may tick raise structureVersion_,
 * which makes the cached tick lists rebuild. Destroy only marks and queues; ProcessDestroys later
 * runs the callbacks and frees.
 */
#include "engine/Scene.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CloneMap.h"
#include "engine/Engine.h"
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

Scene::Scene(Engine& engine) : engine_(&engine) {
    // Room for a small scene, so its steady frames never grow a list.
    objects_.reserve(128);
    components_.reserve(256);
    pendingAwake_.reserve(64);
    pendingStart_.reserve(64);
    pendingDestroy_.reserve(16);
    delayedDestroy_.reserve(16);
    destroyBatch_.reserve(16);
    subtree_.reserve(32);
    fixedTicking_.indices.reserve(256);
    updateTicking_.indices.reserve(256);
    guiTicking_.indices.reserve(256);
}

Scene::~Scene() {
    // Makes ProcessDestroys return at once, so a callback below cannot start a destruction pass
    // during the teardown.
    destroying_ = true;
    // The count is fixed here: components that callbacks add from now on are freed with their
    // objects but get no OnDisable or OnDestroy.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) routines_.StopAll(components_[i]);
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
    }
    // A separate loop, so that each OnDestroy runs after the whole scene has had its OnDisable,
    // while all objects still exist.
    for (std::size_t i = 0; i < n; ++i)
        if (components_[i]->awoken_) components_[i]->OnDestroy();
    components_.clear();
    cameras_.clear();
    canvases_.clear();
    objects_.clear();
    templates_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    ++structureVersion_;
    // A child of a template is itself a template: it goes into templates_, where Find and the
    // ticks do not look.
    const bool partOfTemplate = parent && parent->isTemplate();
    auto o = std::make_shared<GameObject>(*this, std::move(name), partOfTemplate);
    o->creation_ = created_++;
    (partOfTemplate ? templates_ : objects_).push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
    }
    return *o;
}

GameObject& Scene::CreateTemplate(std::string name) {
    // Needs no new structureVersion_: OnAttached turns template components away, so they are not
    // in components_ and cannot tick.
    auto o = std::make_shared<GameObject>(*this, std::move(name), true);
    o->creation_ = created_++;
    templates_.push_back(o);
    return *o;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    // Null position and rotation keep the local pose that CloneTree copied from the original.
    return Spawn(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent) {
    return Spawn(original, parent, &position, &rotation);
}

// Works in stages so that Awake sees a finished copy: clone the tree, place it, redirect its
// references, mark it live, and only then let Refresh run Awake and OnEnable. Those have run by
// the time the caller gets the object, if it is active; Start waits for RunStarts.
GameObject& Scene::Spawn(const GameObject& original, GameObject* parent, const Vec3* position,
                         const Quat* rotation) {
    if (parent && parent->isTemplate()) {
        engine_->log().Error("Instantiate: " + original.name() + " cannot go under a template");
        parent = nullptr;
    }
    // Not subtree_: Instantiate may run inside the destruction pass, which owns it.
    std::optional<CloneMap> nestedMap;
    std::vector<GameObject*> nestedTree;
    // A Spawn entered while an outer one still uses the shared map and list takes local ones, as
    // clearing the shared pair would lose the outer call's work.
    const bool nested = spawnScratchInUse_;
    CloneMap& map = nested ? nestedMap.emplace() : spawnMap_;
    std::vector<GameObject*>& tree = nested ? nestedTree : spawnTree_;
    spawnScratchInUse_ = true;
    map.Clear();
    tree.clear();
    ++structureVersion_;
    // A counter rather than a flag, so clones can nest. While it is above zero OnAttached keeps
    // components out of pendingAwake_, since their references still point into the original.
    ++cloning_;
    GameObject& copy = CloneTree(original, parent, map);
    --cloning_;
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);

    tree.push_back(&copy);
    // The list grows as it is walked, which gathers the whole subtree, parents before children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* ch : tree[i]->children_) tree.push_back(ch);
    // Has to follow the complete clone: a component may refer to an object or component that is
    // copied after it, and the map has no entry for that until then.
    for (auto* o : tree)
        for (auto& c : o->components_) c->RemapReferences(map);
    for (auto* o : tree)
        for (auto& c : o->components_) c->live_ = true;
    spawnScratchInUse_ = nested;  // what runs from here on (Awake, OnEnable) may spawn

    Trace& trace = engine_->trace();
    if (trace.enabled()) {
        const Vec3 p = copy.transform().position();
        trace.Emit("create", {{"object", copy.name()}, {"pos", Trace::Vec(p.x, p.y, p.z)}});
    }
    Refresh(copy);
    return copy;
}

// Copies one object, then recurses into its children, recording each original and its copy in the
// map. The copy is an ordinary object even when the source is a template. A pending destruction, a
// destroy timer and the KeepAcrossScenes mark are not carried over.
GameObject& Scene::CloneTree(const GameObject& src, GameObject* parent, CloneMap& map) {
    auto o = std::make_shared<GameObject>(*this, src.name_, false);
    o->creation_ = created_++;
    objects_.push_back(o);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->activeSelf_ = src.activeSelf_;
    o->transform_.SetLocalPosition(src.transform_.localPosition());
    o->transform_.SetLocalRotation(src.transform_.localRotation());
    o->transform_.SetLocalScale(src.transform_.localScale());
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
    }
    map.Add(&src, o.get());
    o->components_.reserve(src.components_.size());
    o->children_.reserve(src.children_.size());
    for (auto& c : src.components_) {
        std::unique_ptr<Component> copy = c->Clone();
        // A component whose Clone gives null is left out of both the copy and the map.
        if (!copy) continue;
        map.Add(c.get(), &o->Attach(std::move(copy)));
    }
    for (std::size_t i = 0; i < src.children_.size(); ++i) CloneTree(*src.children_[i], o.get(), map);
    return *o;
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (object->isTemplate_) {
        engine_->log().Error("Destroy: " + object->name_ + " is a template");
        return;
    }
    if (delay > 0.0f) {
        const double at = engine_->time().time + static_cast<double>(delay);
        // A negative destroyAt_ means no timer is set, so an object is listed once however often
        // it is called for, and the earliest time wins. At time 10, delays of 5, 2 and 8 give 15,
        // then 12, and the last (18) changes nothing.
        if (object->destroyAt_ < 0.0) delayedDestroy_.push_back(object);
        if (object->destroyAt_ < 0.0 || at < object->destroyAt_) object->destroyAt_ = at;
        return;
    }
    // The whole subtree stops ticking now; it goes at the end of the frame.
    // (No scratch list here: Destroy may run inside the destruction pass.)
    auto mark = [](auto& self, GameObject& o) -> void {
        o.destroyPending_ = true;
        for (auto* ch : o.children_) self(self, *ch);
    };
    mark(mark, *object);
    pendingDestroy_.push_back(object);
    ++structureVersion_;
}

void Scene::KeepAcrossScenes(GameObject* object) {
    if (!object || object->isTemplate_) return;
    // Clear looks at roots only, so a kept object left under a parent would be destroyed along
    // with that parent.
    if (object->parent_) object->SetParent(nullptr, true);
    object->keepAcrossScenes_ = true;
}

void Scene::Clear() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        // Destroy only marks and queues here, so objects_ does not shrink under the loop. Children
        // go with their root.
        if (!o->parent_ && !o->keepAcrossScenes_) Destroy(o);
    }
    // Within a frame the objects stay allocated until EndOfFrame, as a tick further up the call
    // stack may belong to one of them.
    if (!inFrame_) ProcessDestroys();
}

GameObject* Scene::Find(std::string_view name) const {
    // The first match in list order wins when several active objects share the name.
    for (auto& o : objects_)
        if (o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// --- lifecycle ---

void Scene::OnAttached(Component& c) {
    if (c.owner_->isTemplate_) return;
    ++structureVersion_;
    components_.push_back(&c);
    if (auto* camera = dynamic_cast<Camera*>(&c)) cameras_.push_back(camera);
    if (auto* canvas = dynamic_cast<Canvas*>(&c)) canvases_.push_back(canvas);
    // A component attached outside a clone waits for FlushAwake; a cloned one is woken by the
    // Refresh in Spawn.
    if (cloning_ == 0) pendingAwake_.push_back(&c);
}

void Scene::FlushAwake() {
    // Awake may add components or objects; they join this same pass.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        // Set even when the object is inactive and skipped below: Refresh passes over components
        // that are not live, so without it a later activation would not wake this one.
        c->live_ = true;
        GameObject& o = *c->owner_;
        if (o.destroyPending_ || !o.activeInHierarchy()) continue;  // awoken on activation
        Awaken(*c);
        // Asked again because Awake may have disabled the component, deactivated its object or
        // destroyed it.
        if (c->enabled_ && !o.destroyPending_ && o.activeInHierarchy()) SetNotifiedEnabled(*c, true);
    }
    pendingAwake_.clear();
}

void Scene::Awaken(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an Awake that leads back here, say by toggling its own object, does
    // not run twice.
    c.awoken_ = true;
    c.Awake();
}

// Keeps OnEnable and OnDisable strictly alternating: enabledNotified_ is what the component was
// last told, which can differ from enabled_ while its object is inactive.
void Scene::SetNotifiedEnabled(Component& c, bool on) {
    if (on == c.enabledNotified_) return;
    ++structureVersion_;
    c.enabledNotified_ = on;
    if (on) {
        // A component enabled, disabled and enabled again before its Start is queued twice;
        // RunStarts skips the second entry because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(&c);
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

// Brings a subtree's components in line with whether their objects are active. Awake runs even for
// a disabled component on an active object; OnEnable does not. The active state is worked out anew
// for each component, since the callback before it may have changed it.
void Scene::Refresh(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (!c->live_) continue;
        const bool active = o.activeInHierarchy() && !o.destroyPending_;
        if (active) {
            Awaken(*c);
            if (c->enabled_ && o.activeInHierarchy() && !o.destroyPending_) SetNotifiedEnabled(*c, true);
        } else {
            SetNotifiedEnabled(*c, false);
            routines_.StopAll(c);
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) Refresh(*o.children_[i]);
}

void Scene::OnActiveChanged(GameObject& object) {
    ++structureVersion_;
    Refresh(object);
}

void Scene::OnEnabledChanged(Component& c) {
    ++structureVersion_;
    GameObject& o = *c.owner_;
    // Nothing is lost by returning: FlushAwake or Refresh reads enabled_ when the component goes
    // live or its object becomes active. Routines are left running, unlike on deactivation.
    if (!c.live_ || o.destroyPending_ || !o.activeInHierarchy()) return;
    SetNotifiedEnabled(c, c.enabled_);
}

// Inline: the tick phases ask it of every listed component.
inline bool Scene::Tickable(const Component* c) {
    // Tests enabledNotified_ rather than enabled_, so ticks fall only between OnEnable and
    // OnDisable.
    return c->enabledNotified_ && c->started_ && !c->owner_->destroyPending_;
}

void Scene::RunStarts() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Dropping a disabled component is harmless: started_ stays false, so SetNotifiedEnabled
        // queues it again at its next enabling. Components queued by a Start join this same pass.
        if (c->started_ || !c->enabledNotified_ || c->owner_->destroyPending_) continue;
        c->started_ = true;
        ++structureVersion_;
        c->Start();
    }
    pendingStart_.clear();
}

template <class Call>
void Scene::Tick(TickList& list, unsigned char idleBit, Call&& call) {
    // Components added during the phase lie beyond this count and first tick in a later one.
    const std::size_t n = components_.size();
    if (list.version != structureVersion_) {
        list.indices.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const Component* c = components_[i];
            // The idle bit first: it spares most components the look at their object.
            if (!(c->idleHooks_ & idleBit) && Tickable(c)) list.indices.push_back(static_cast<std::uint32_t>(i));
        }
        list.version = structureVersion_;
    }
    const std::uint64_t version = structureVersion_;
    // Set when a call leaves its component's idle bit on. The list is not edited mid-walk; the
    // impossible version given to it at the end forces a rebuild next time.
    bool shed = false;
    for (std::size_t k = 0; k < list.indices.size(); ++k) {
        const std::size_t i = list.indices[k];
        Component* c = components_[i];
        if (Tickable(c)) {
            call(*c);
            shed |= (c->idleHooks_ & idleBit) != 0;
        }
        // Suppose six components and the list {1, 4}: if the call on 1 enables 3, already started,
        // the loop below checks 2 to 5 and so runs 3 and 4 in order. The list's version is now
        // behind, so the next phase rebuilds it.
        if (structureVersion_ != version) {
            // A tick changed what is tickable: the rest of the phase checks
            // every component, as a phase without the list would. Skipping an
            // idle one is the same as calling its empty default.
            for (std::size_t j = i + 1; j < n; ++j) {
                Component* d = components_[j];
                if (!(d->idleHooks_ & idleBit) && Tickable(d)) call(*d);
            }
            return;
        }
    }
    // A component just found to have nothing to do here leaves the list.
    if (shed) list.version = ~std::uint64_t{0};
}

void Scene::RunFixedUpdate() {
    Tick(fixedTicking_, Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
    Tick(updateTicking_, Component::kIdleUpdate, [](Component& c) { c.Update(); });
}

void Scene::RunRoutines() { routines_.Tick(engine_->time().time, engine_->time().frameCount); }

void Scene::RunGui(ImmediateGui& gui) {
    Tick(guiTicking_, Component::kIdleGui, [&gui](Component& c) { c.OnGUI(gui); });
}

// --- destruction ---

void Scene::EndOfFrame() {
    const double now = engine_->time().time;
    for (std::size_t i = 0; i < delayedDestroy_.size(); ++i) {
        GameObject* o = delayedDestroy_[i];
        // The tolerance keeps clock rounding from costing a frame: a timer for 12 fires at
        // 11.9999995.
        if (!o->destroyPending_ && now + RoutineScheduler::kTimeTolerance >= o->destroyAt_) Destroy(o);
    }
    std::erase_if(delayedDestroy_, [](const GameObject* o) { return o->destroyPending_; });
    ProcessDestroys();
}

void Scene::ProcessDestroys() {
    // A callback that gets here during a pass returns at once; what it queued is picked up by the
    // outer loop.
    if (destroying_ || pendingDestroy_.empty()) return;
    destroying_ = true;
    ++structureVersion_;
    while (!pendingDestroy_.empty()) {
        // Swapping leaves pendingDestroy_ empty for callbacks to queue into while the batch is
        // walked, and both vectors keep their capacity.
        destroyBatch_.swap(pendingDestroy_);
        for (std::size_t i = 0; i < destroyBatch_.size(); ++i) DestroyNow(*destroyBatch_[i]);
        destroyBatch_.clear();
        // A child moved out of a dying tree after Destroy still goes.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            // Only the top of such a moved piece is queued, as DestroyNow takes its children
            // along. An object a callback has already queued may be added twice.
            if (o->destroyPending_ && !o->destroyDone_ && (!o->parent_ || !o->parent_->destroyPending_))
                pendingDestroy_.push_back(o);
        }
    }
    // Reads the owner through the component, so these lists must be purged while the objects still
    // exist.
    auto dead = [](const Component* c) { return c->owner_->destroyDone_; };
    std::erase_if(components_, dead);
    std::erase_if(cameras_, dead);
    std::erase_if(canvases_, dead);
    std::erase_if(pendingAwake_, dead);
    std::erase_if(pendingStart_, dead);
    std::erase_if(delayedDestroy_, [](const GameObject* o) { return o->destroyDone_; });
    // Last: dropping the owning pointers frees the objects and expires their handles.
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyDone_; });
    ++structureVersion_;  // components_ moved up: indices into it are stale
    destroying_ = false;
}

void Scene::DestroyNow(GameObject& root) {
    // Skips an object queued twice, or one already taken with its parent's subtree.
    if (root.destroyDone_) return;
    ++structureVersion_;
    subtree_.clear();
    subtree_.push_back(&root);
    for (std::size_t i = 0; i < subtree_.size(); ++i) {
        // Repeated here because a child may have been put under the tree after Destroy marked it.
        subtree_[i]->destroyPending_ = true;
        subtree_[i]->destroyDone_ = true;
        for (auto* ch : subtree_[i]->children_) subtree_.push_back(ch);
    }
    Trace& trace = engine_->trace();
    if (trace.enabled()) trace.Emit("destroy", {{"object", root.name_}});
    // Callbacks below may create or destroy other objects, never this subtree
    // again; they do not touch subtree_ (Destroy only queues).
    for (std::size_t k = 0; k < subtree_.size(); ++k) {
        GameObject* o = subtree_[k];
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            routines_.StopAll(c);
            // The whole subtree is disabled before the first OnDestroy below, so no component is
            // torn down while another in the tree is still enabled.
            SetNotifiedEnabled(*c, false);
        }
    }
    for (std::size_t k = 0; k < subtree_.size(); ++k) {
        GameObject* o = subtree_[k];
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();
    }
    // Unlinks the root from a surviving parent, whose children_ would otherwise point to freed
    // memory. A parent that is itself done goes in the same pass.
    if (root.parent_ && !root.parent_->destroyDone_) {
        std::erase(root.parent_->children_, &root);
        root.parent_ = nullptr;
    }
}

}  // namespace engine
