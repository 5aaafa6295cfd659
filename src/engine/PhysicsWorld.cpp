#include "engine/PhysicsWorld.h"

#include "engine/BulletBody.h"
#include "engine/BulletShapeBuilder.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/RigidBody.h"
#include "engine/Trace.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Each tick is cut into this many Bullet steps: 0.02 s runs as four of 0.005 s.
// kSeparationSubsteps equals one tick only while the two numbers match.
constexpr int kSubsteps = 4;
// Bullet can keep contact points whose surfaces are still slightly apart; up to this gap they
// count as touching.
constexpr float kTouchDistance = 0.01f;
// A pair must stay apart this many sub-steps (one physics tick) before touching
// again counts as a new contact: Bullet drops and re-creates contact points
// while a landing body settles, and that is not a new touch.
constexpr std::uint64_t kSeparationSubsteps = 4;
constexpr float kRestitutionThreshold = 0.5f;

// Stands in for Bullet's default, the product of the two values: a ball of 0.8 on a floor of 0
// would not bounce under the product, but gets 0.8 here.
btScalar LargerRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

btTransform PoseOf(const GameObject& go) {
    return btTransform(ToBt(go.transform().rotation()), ToBt(go.transform().position()));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// A transform's version changes with every write to it, and reparenting writes
// to the child; so if the object and every ancestor keep their versions, the
// chain is the same and so is the world pose.
bool SameChain(const BulletBody& b, const GameObject& go) {
    // A chainDepth of -1 fails at the first object, so an unrecorded chain never matches. With a
    // recorded depth of 3, a chain now two long can pass the loop but fails the last test.
    int i = 0;
    for (const GameObject* o = &go; o; o = o->parent(), ++i)
        if (i >= b.chainDepth || b.chainVersions[i] != o->transform().version()) return false;
    return i == b.chainDepth;
}

void RecordChain(BulletBody& b, const GameObject& go) {
    int i = 0;
    for (const GameObject* o = &go; o; o = o->parent(), ++i) {
        if (i >= BulletBody::kMaxChainDepth) {
            b.chainDepth = -1;  // too deep to record: the pose is read every tick
            return;
        }
        b.chainVersions[i] = o->transform().version();
    }
    b.chainDepth = i;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;
// The smaller serial goes first, so bodies 7 and 3 give {3, 7} whichever Bullet names first.
// Serials are not reused, so a key cannot pass to another pair, as one made of addresses could.
PairKey KeyOf(const BulletBody& a, const BulletBody& b) {
    return a.serial < b.serial ? PairKey{a.serial, b.serial} : PairKey{b.serial, a.serial};
}

}  // namespace

// Bullet's default pools hold 4096 contact manifolds and 4096 pair
// algorithms, megabytes made at start-up; a court has a ball or two near a
// few dozen static parts. A pool that runs out falls back to the heap, so the
// size changes only memory, never a result.
namespace {
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // statics are refreshed only when they move
        world.getSolverInfo().m_restitutionVelocityThreshold = kRestitutionThreshold;
        // Push every penetration out by position only: Bullet's default turns
        // shallow ones into velocity, which makes a dead ball hop on landing.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Bullet's one hook for the whole process, the same for every game:
        // set once, so that games made on other threads meanwhile never race on it.
        static std::once_flag hooked;
        std::call_once(hooked, [] { gCalculateCombinedRestitutionCallback = &LargerRestitution; });
        layerNames[0] = "Default";
        layerMasks.fill(kAllLayers);
    }
    ~Impl() {
        for (auto& b : bodies) RemoveFromWorld(*b);
    }

    // One new touch, kept until DispatchEvents. It holds handles because either collider may be
    // gone by then, and copies of the vectors because later sub-steps change Bullet's contact
    // points. Touches found by a sweep leave point and normal at zero.
    struct PendingEvent {
        bool trigger = false;
        Handle<Collider> a, b;
        Vec3 point{0, 0, 0};
        Vec3 normalOnA{0, 0, 0};  // from b towards a
        Vec3 velocityA{0, 0, 0};
        Vec3 velocityB{0, 0, 0};
    };

    Engine& engine;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<BulletBody>> bodies;  // registration order
    // The entries with a rigid body (dynamic or kinematic), in registration
    // order: the sub-steps visit only these. Rebuilt when an entry gains or
    // loses its body.
    std::vector<BulletBody*> rigids;
    bool rigidsDirty = false;
    // Set by SyncFromScene: a dynamic body is awake or pushed, or a kinematic
    // one moves this tick. Without one nothing in the world can move.
    bool anyMoving = false;
    bool anyResting = false;  // a kinematic body sleeps at rest this tick
    std::vector<RigidBody*> bodiesWithoutCollider;
    std::uint64_t nextSerial = 1;
    std::array<std::string, 32> layerNames;
    std::array<std::uint32_t, 32> layerMasks{};
    bool filtersDirty = false;
    std::map<PairKey, std::uint64_t> touching;  // pair -> last sub-step it touched
    std::uint64_t substep = 0;
    std::vector<PendingEvent> pending;
    // Scratch buffers kept between sub-steps and deliveries so that a steady
    // step allocates nothing: the new contacts of one sub-step, the events
    // being delivered, the triggers one sweep crossed, a delivery's targets.
    std::vector<PendingEvent> found;
    std::vector<PendingEvent> delivering;
    std::vector<const btCollisionObject*> sweepHits;
    std::vector<Component*> targets;

    // --- world membership ---
    void AddToWorld(BulletBody& b) {
        if (b.inWorld) return;
        // Clamped to keep the shift below in range: layer 40 is treated as 31. SyncFromScene
        // compares the stored value to notice a layer change, and Raycast filters by it.
        b.layer = std::clamp(b.collider->gameObject().layer(), 0, 31);
        const int group = static_cast<int>(1u << b.layer);
        const int mask = static_cast<int>(layerMasks[b.layer]);
        if (auto* rb = b.rigid()) world.addRigidBody(rb, group, mask);
        else world.addCollisionObject(b.object.get(), group, mask);
        b.inWorld = true;
    }
    void RemoveFromWorld(BulletBody& b) {
        if (!b.inWorld) return;
        if (auto* rb = b.rigid()) world.removeRigidBody(rb);
        else world.removeCollisionObject(b.object.get());
        b.inWorld = false;
    }

    // Copies the RigidBody's settings to Bullet. The object must be out of the world meanwhile,
    // because Bullet files a body as static or not when it is added, by the flags set here.
    void ConfigureRigid(BulletBody& b) {
        btRigidBody* rb = b.rigid();
        RigidBody& body = *b.body;
        const bool moving = b.isDynamic();
        btVector3 inertia(0, 0, 0);
        // Bullet takes mass 0 as immovable, so a dynamic body with zero or negative mass gets a
        // tiny one instead.
        const float mass = moving ? std::max(body.mass, 1e-6f) : 0.0f;
        if (moving) b.shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
        // setMassProps has just set or cleared the static bit by mass alone. A kinematic body has
        // mass 0 too but must not be marked static, so both bits are cleared and the right one
        // chosen below.
        int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                btCollisionObject::CF_STATIC_OBJECT);
        if (!moving) {
            flags |= body.isKinematic() ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            // A static body asleep keeps Bullet from refreshing its bounds every
            // sub-step; SyncFromScene refreshes them when it moves.
            rb->forceActivationState(body.isKinematic() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        } else {
            rb->forceActivationState(ACTIVE_TAG);
            rb->activate(true);
        }
        rb->setCollisionFlags(flags);
        int rbFlags = rb->getFlags();
        if (body.useGravity() && moving) {
            rb->setFlags(rbFlags & ~BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(world.getGravity());
        } else {
            // Adding a rigid body to the world overwrites its gravity with the world's unless this
            // flag is set, so zeroing the gravity alone would not last.
            rb->setFlags(rbFlags | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        // Bullet reads damping as the share of velocity lost per second: 0.2 leaves 80 % after one
        // second, and 1 stops the body at once.
        rb->setDamping(std::clamp(body.drag, 0.0f, 1.0f), std::clamp(body.angularDrag, 0.0f, 1.0f));
        // Bullet sweeps a body only when a step moves it further than the threshold: a radius of
        // 0.1 gives a threshold of 0.05 and a swept sphere of 0.09. A threshold of 0 turns the
        // sweep off.
        if (body.continuousCollision && b.sweepRadius > 0) {
            rb->setCcdMotionThreshold(b.sweepRadius * 0.5f);
            rb->setCcdSweptSphereRadius(b.sweepRadius * 0.9f);
        } else {
            rb->setCcdMotionThreshold(0);
        }
    }

    // (Re)creates the Bullet object of an entry: a rigid body when a RigidBody
    // is attached, a plain collision object otherwise.
    void BuildObject(BulletBody& b) {
        RemoveFromWorld(b);
        rigidsDirty = true;
        const btTransform pose = PoseOf(b.collider->gameObject());
        if (b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape);
            auto rb = std::make_unique<btRigidBody>(info);
            // A sphere's inertia is the same about every axis, so it has no
            // gyroscopic torque: Bullet's implicit solve of it would only cost time.
            if (b.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
                rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            rb->setWorldTransform(pose);
            rb->setInterpolationWorldTransform(pose);
            b.object = std::move(rb);
            ConfigureRigid(b);
            b.rigid()->setLinearVelocity(ToBt(b.body->pendingVelocity_));
            b.rigid()->setAngularVelocity(ToBt(b.body->pendingAngularVelocity_));
            b.body->pendingVelocity_ = {0, 0, 0};
            b.body->pendingAngularVelocity_ = {0, 0, 0};
        } else {
            b.object = std::make_unique<btCollisionObject>();
            b.object->setCollisionShape(b.shape);
            b.object->setWorldTransform(pose);
            b.object->forceActivationState(ISLAND_SLEEPING);  // as for a static body above
        }
        b.object->setUserPointer(&b);
        b.syncedPose = pose;
        b.syncedVersion = b.collider->gameObject().transform().version();
        b.chainDepth = -1;
        ApplyMaterial(b);
        AddToWorld(b);
    }

    // SyncFromScene runs this for every entry each tick, so a change to friction, bounciness or
    // isTrigger needs no call. The no-response flag lets Bullet go on finding overlaps with a
    // trigger without pushing anything away.
    static void ApplyMaterial(BulletBody& b) {
        const Collider& c = *b.collider;
        b.object->setFriction(std::max(c.friction, 0.0f));
        b.object->setRestitution(std::clamp(c.bounciness, 0.0f, 1.0f));
        int flags = b.object->getCollisionFlags();
        if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.object->setCollisionFlags(flags);
    }

    BulletBody* EntryOf(const Collider& c) const { return static_cast<BulletBody*>(c.native_); }

    void RefreshRigids() {
        if (!rigidsDirty) return;
        rigids.clear();
        for (auto& up : bodies)
            if (up->rigid()) rigids.push_back(up.get());
        rigidsDirty = false;
    }

    // A kinematic body that stays where it is sleeps: Bullet then neither
    // refreshes its bounds nor tests it against its neighbours, and the
    // sub-steps do not interpolate it. Its state is what a step at rest
    // would leave (no velocity, the pose it rests at). It stays awake, as
    // Bullet would test it, while anything but a static collider at rest
    // shares a broadphase pair with it: an awake kinematic body finds its
    // contacts with those and wakes the bodies it touches.
    void SettleKinematics(bool staticMoved) {
        bool any = false;
        for (BulletBody* b : rigids) any = any || b->body->isKinematic();
        anyResting = false;
        if (!any) return;
        MarkKinematicPartners();
        for (BulletBody* b : rigids) {
            if (!b->body->isKinematic()) continue;
            if (b->meshLike) {  // kept as Bullet has it: awake, never interpolated
                anyMoving = true;
                continue;
            }
            const bool resting = !b->kinematicMoving && !b->kinematicHasPartner && !staticMoved;
            SetKinematicResting(*b->rigid(), resting);
            anyMoving = anyMoving || !resting;
            anyResting = anyResting || resting;
        }
    }

    // A pair found during the tick's sub-steps (a ball flying up to a
    // resting one) wakes the sleeper before the next sub-step.
    void WakeKinematicsWithPartners() {
        if (!anyResting) return;
        MarkKinematicPartners();
        anyResting = false;
        for (BulletBody* b : rigids) {
            if (!b->body->isKinematic() || b->meshLike || b->rigid()->getActivationState() != ISLAND_SLEEPING) continue;
            if (b->kinematicHasPartner) SetKinematicResting(*b->rigid(), false);
            else anyResting = true;
        }
    }

    // Sets kinematicHasPartner on every kinematic entry that shares a
    // broadphase pair with a body that is not static.
    void MarkKinematicPartners() {
        for (BulletBody* b : rigids) b->kinematicHasPartner = false;
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* c = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            auto mark = [](btCollisionObject* self, const btCollisionObject* other) {
                if (!self->isKinematicObject() || other->isStaticObject()) return;
                if (auto* entry = static_cast<BulletBody*>(self->getUserPointer())) entry->kinematicHasPartner = true;
            };
            mark(a, c);
            mark(c, a);
        }
    }

    static void SetKinematicResting(btRigidBody& rb, bool resting) {
        if (!resting) {
            if (rb.getActivationState() != DISABLE_DEACTIVATION) rb.forceActivationState(DISABLE_DEACTIVATION);
            return;
        }
        if (rb.getActivationState() == ISLAND_SLEEPING) return;
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.forceActivationState(ISLAND_SLEEPING);
    }

    // --- the step ---
    void SyncFromScene() {
        RefreshRigids();
        anyMoving = false;
        bool staticMoved = false;
        for (auto& up : bodies) {
            BulletBody& b = *up;
            GameObject& go = b.collider->gameObject();
            ApplyMaterial(b);
            if (filtersDirty || b.layer != std::clamp(go.layer(), 0, 31)) {
                RemoveFromWorld(b);
                AddToWorld(b);
            }
            const std::uint64_t version = go.transform().version();
            if (b.isDynamic()) {
                if (version != b.syncedVersion) {
                    const btTransform pose = PoseOf(go);
                    b.object->setWorldTransform(pose);
                    b.object->setInterpolationWorldTransform(pose);
                    b.object->activate(true);
                    b.syncedVersion = version;
                }
                anyMoving = anyMoving || b.object->isActive() || b.body->force_ != Vec3(0, 0, 0) ||
                            b.body->torque_ != Vec3(0, 0, 0);
            } else if (b.body && b.body->isKinematic()) {
                b.kinematicFrom = b.object->getWorldTransform();
                // A body waiting where its unchanged transforms put it last
                // tick (the waiting ball, most ticks): the pose and both
                // rotations are what they were, and nothing moves.
                if (SameChain(b, go) && b.kinematicFrom == b.kinematicTo) {
                    b.kinematicFromRotation = b.kinematicToRotation;
                    b.kinematicMoving = false;
                } else {
                    b.kinematicTo = PoseOf(go);
                    b.kinematicFromRotation = b.kinematicFrom.getRotation();
                    b.kinematicToRotation = b.kinematicTo.getRotation();
                    b.kinematicMoving = !b.meshLike && !SamePose(b.kinematicFrom, b.kinematicTo);
                    RecordChain(b, go);
                }
                b.syncedVersion = version;
            } else {
                if (!SameChain(b, go)) {
                    const btTransform pose = PoseOf(go);
                    if (!SamePose(pose, b.syncedPose)) {
                        b.object->setWorldTransform(pose);
                        b.object->setInterpolationWorldTransform(pose);
                        world.updateSingleAabb(b.object.get());
                        b.syncedPose = pose;
                        staticMoved = true;
                    }
                    RecordChain(b, go);
                }
                b.syncedVersion = version;
            }
        }
        filtersDirty = false;
        SettleKinematics(staticMoved);
    }

    void BeforeSubstep(int i) {
        const float t = static_cast<float>(i + 1) / kSubsteps;
        for (BulletBody* entry : rigids) {
            BulletBody& b = *entry;
            btRigidBody* rb = b.rigid();
            b.velocityBeforeSubstep = rb->getLinearVelocity();
            b.originBeforeSubstep = rb->getWorldTransform().getOrigin();
            if (b.body->isKinematic() && !b.meshLike) {
                if (!b.kinematicMoving) continue;
                btTransform pose;
                pose.setOrigin(b.kinematicFrom.getOrigin().lerp(b.kinematicTo.getOrigin(), t));
                pose.setRotation(b.kinematicFromRotation.slerp(b.kinematicToRotation, t));
                rb->setWorldTransform(pose);
            } else if (b.isDynamic()) {
                const Vec3 f = b.body->force_, tq = b.body->torque_;
                if (f != Vec3(0, 0, 0) || tq != Vec3(0, 0, 0)) {
                    rb->activate(true);
                    rb->applyCentralForce(ToBt(f));
                    rb->applyTorque(ToBt(tq));
                }
            }
        }
    }

    void AfterSubstep() {
        ++substep;
        found.clear();
        // Both contacts and sweeps report through here. The first report of a pair stamps it with
        // the current sub-step, so a second one in the same sub-step counts as still touching and
        // makes no second event.
        auto consider = [&](BulletBody* a, BulletBody* b, const btManifoldPoint* point, bool aIsBody0) {
            if (!a || !b || a == b) return;
            const PairKey key = KeyOf(*a, *b);
            auto [it, fresh] = touching.try_emplace(key, substep);
            // A pair last seen at sub-step 10 still counts as touching at 14 and is new again at
            // 15.
            const bool wasTouching = !fresh && it->second + kSeparationSubsteps >= substep;
            it->second = substep;
            if (wasTouching) return;
            // The moving side first; otherwise registration order.
            bool swap = (!a->isDynamic() && b->isDynamic()) ||
                        (a->isDynamic() == b->isDynamic() && b->serial < a->serial);
            PendingEvent ev;
            ev.trigger = a->collider->isTrigger || b->collider->isTrigger;
            if (point) {
                ev.point = FromBt(point->getPositionWorldOnB());
                const Vec3 n = FromBt(point->m_normalWorldOnB);  // from body1 towards body0
                ev.normalOnA = aIsBody0 ? n : -n;
            }
            ev.velocityA = a->rigid() ? FromBt(a->velocityBeforeSubstep) : Vec3(0, 0, 0);
            ev.velocityB = b->rigid() ? FromBt(b->velocityBeforeSubstep) : Vec3(0, 0, 0);
            if (swap) {
                std::swap(a, b);
                std::swap(ev.velocityA, ev.velocityB);
                ev.normalOnA = -ev.normalOnA;
            }
            ev.a = Handle<Collider>(a->collider);
            ev.b = Handle<Collider>(b->collider);
            found.push_back(std::move(ev));
        };

        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btManifoldPoint* best = nullptr;
            // The deepest point within reach stands for the whole touch: of distances 0.004 and
            // -0.002 the second wins, as negative means overlap.
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() <= kTouchDistance && (!best || p.getDistance() < best->getDistance()))
                    best = &p;
            }
            if (!best) continue;
            auto* a = static_cast<BulletBody*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<BulletBody*>(m->getBody1()->getUserPointer());
            consider(a, b, best, true);
        }
        // Runs after the manifolds, so that a trigger found both ways keeps the event with a point
        // and normal; a sweep supplies neither.
        SweepTriggers(consider);
        ClampSpin();
        // The exact opposite of the test in consider: a pair is dropped at the sub-step where it
        // would count as new, so the map holds only recent touches.
        std::erase_if(touching, [&](const auto& kv) { return kv.second + kSeparationSubsteps < substep; });
        for (auto& ev : found) pending.push_back(std::move(ev));
        found.clear();
    }

    // Bullet's CCD ignores objects without contact response, so a fast body
    // could skip a thin trigger between two sub-steps: sweep its sphere along
    // the sub-step's motion and count every trigger it crossed.
    template <class Consider>
    void SweepTriggers(Consider& consider) {
        struct AllTriggers : btCollisionWorld::ConvexResultCallback {
            const btCollisionObject* self = nullptr;
            std::vector<const btCollisionObject*>& hits;
            explicit AllTriggers(std::vector<const btCollisionObject*>& into) : hits(into) { hits.clear(); }
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return obj != self && !obj->hasContactResponse() &&
                       ConvexResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
                if (std::find(hits.begin(), hits.end(), r.m_hitCollisionObject) == hits.end())
                    hits.push_back(r.m_hitCollisionObject);
                return 1.0f;  // keep the whole sweep: every trigger crossed counts
            }
        };
        for (BulletBody* entry : rigids) {
            BulletBody& b = *entry;
            if (!b.isDynamic() || b.sweepRadius <= 0 || !b.body->continuousCollision) continue;
            btRigidBody* rb = b.rigid();
            const btVector3 to = rb->getWorldTransform().getOrigin();
            if ((to - b.originBeforeSubstep).length() < b.sweepRadius * 0.5f) continue;
            btSphereShape sphere(b.sweepRadius);
            AllTriggers cb(sweepHits);
            cb.self = rb;
            cb.m_collisionFilterGroup = rb->getBroadphaseHandle()->m_collisionFilterGroup;
            cb.m_collisionFilterMask = rb->getBroadphaseHandle()->m_collisionFilterMask;
            btTransform from = btTransform::getIdentity(), dest = btTransform::getIdentity();
            from.setOrigin(b.originBeforeSubstep);
            dest.setOrigin(to);
            world.convexSweepTest(&sphere, from, dest, cb);
            for (const btCollisionObject* hit : cb.hits)
                consider(&b, static_cast<BulletBody*>(hit->getUserPointer()), nullptr, true);
        }
    }

    void ClampSpin() {
        for (BulletBody* up : rigids) {
            if (!up->isDynamic()) continue;
            btRigidBody* rb = up->rigid();
            const float cap = std::max(up->body->maxAngularVelocity, 0.0f);
            const btVector3 w = rb->getAngularVelocity();
            if (w.length2() > cap * cap) rb->setAngularVelocity(w.normalized() * cap);
        }
    }

    void WriteBack() {
        for (BulletBody* entry : rigids) {
            BulletBody& b = *entry;
            b.body->force_ = {0, 0, 0};
            b.body->torque_ = {0, 0, 0};
            if (!b.isDynamic()) continue;
            const btTransform& pose = b.object->getWorldTransform();
            Transform& tr = b.collider->gameObject().transform();
            tr.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            b.syncedVersion = tr.version();
        }
    }

    void ForgetPairsOf(std::uint64_t serial) {
        std::erase_if(touching, [serial](const auto& kv) {
            return kv.first.first == serial || kv.first.second == serial;
        });
    }

    // --- delivery ---
    void Deliver(Collider* self, Collider* other, const PendingEvent& ev, bool sideA) {
        // A queued event can outlive its colliders: one may be destroyed, or taken out of the
        // world, which clears native_. Neither side is told then.
        if (!self || !other || !self->native_ || !other->native_) return;
        GameObject& go = self->gameObject();
        GameObject& otherGo = other->gameObject();
        if (!go.activeInHierarchy()) return;
        Trace& trace = engine.trace();
        if (trace.enabled())
            trace.Emit(ev.trigger ? "trigger" : "contact",
                       {{"object", go.name()}, {"other", otherGo.name()}, {"tag", otherGo.tag()}});
        Collision collision;
        collision.gameObject = &otherGo;
        collision.collider = other;
        collision.point = ev.point;
        // Each side gets its own view: a ball as side A falling at -5 onto a still floor is given
        // +5 and the floor -5, and each normal points towards the receiver.
        collision.normal = sideA ? ev.normalOnA : -ev.normalOnA;
        collision.relativeVelocity = sideA ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
        // Delivery is not re-entered (handlers never step the world), so one
        // buffer serves every delivery.
        targets.clear();
        // A copy, because a handler may add components and so change the list being walked.
        for (auto& c : go.components()) targets.push_back(c.get());
        const Handle<GameObject> alive(&go);
        const Handle<Collider> otherAlive(other);
        for (Component* c : targets) {
            // Checked before each handler, because the one before may have destroyed either side
            // or switched this object off, and collision holds plain pointers to the other side.
            if (!alive || !otherAlive || !go.activeInHierarchy()) return;
            if (!c->isActiveAndEnabled()) continue;
            if (ev.trigger) c->OnTriggerEnter(*other);
            else c->OnCollisionEnter(collision);
        }
    }
};

namespace {

// Bullet dereferences what its allocator returns unchecked: memory that runs
// out would crash inside it. Thrown instead, it ends the run with one line.
void* AllocateOrThrow(std::size_t size) {
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void Free(void* p) { std::free(p); }

// The allocator must be set before the Impl is made, because its Bullet members allocate as they
// are constructed.
std::unique_ptr<PhysicsWorld::Impl> MakeImpl(Engine& engine) {
    btAlignedAllocSetCustom(&AllocateOrThrow, &Free);  // compatible with the default: malloc and free
    return std::make_unique<PhysicsWorld::Impl>(engine);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(MakeImpl(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

// Objects added from outside must leave their user pointer null: contacts and rays cast it to
// BulletBody and skip only null.
btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));  // also every body that uses world gravity
}

int PhysicsWorld::DefineLayer(std::string_view name, int index) {
    if (index < 0 || index > 31 || name.empty()) {
        impl_->engine.log().Error("physics: bad layer " + std::string(name) + " " + std::to_string(index));
        return -1;
    }
    impl_->layerNames[index] = std::string(name);
    return index;
}

// If two layers share a name, the lowest index wins. An empty name is refused because unnamed
// slots hold empty strings.
int PhysicsWorld::LayerIndex(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && impl_->layerNames[i] == name) return i;
    return -1;
}

// Unknown names add no bit, so a list with no known name gives 0, with which Raycast hits nothing.
// Layers 0 and 3 give 1 + 8 = 9.
std::uint32_t PhysicsWorld::LayerMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names)
        if (int i = LayerIndex(n); i >= 0) mask |= 1u << i;
    return mask;
}

// Set both ways, as Bullet lets a pair through only when each side's mask has the other's group.
// Bullet copies masks when an object is added, so the change waits for the next Step, which
// re-adds every entry.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (collide) impl_->layerMasks[x] |= 1u << y;
        else impl_->layerMasks[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    impl_->filtersDirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMasks[a] >> b) & 1u;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
    const Vec3 dir = SafeNormalize(ray.direction);
    if (dir == Vec3(0, 0, 0) || !(maxDistance > 0)) return std::nullopt;
    // An endless ray still needs a finite end point: infinity times a zero component of the
    // direction would be NaN.
    const float length = std::isfinite(maxDistance) ? maxDistance : kUnlimitedRayLength;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);

    // Filters by the caller's mask and not by Bullet's groups, so the table of colliding layers
    // has no say in what a ray hits. The base class keeps the nearest accepted hit.
    struct Filtered : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        std::uint32_t mask = kAllLayers;
        bool triggers = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* b = static_cast<const BulletBody*>(obj->getUserPointer());
            if (!b || !b->collider) return false;
            if (!triggers && b->collider->isTrigger) return false;
            return (mask >> b->layer) & 1u;
        }
    } cb(from, to);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    auto* b = static_cast<const BulletBody*>(cb.m_collisionObject->getUserPointer());
    RaycastHit hit;
    hit.collider = b->collider;
    hit.gameObject = &b->collider->gameObject();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = glm::dot(hit.point - ray.origin, dir);
    return hit;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    m.SyncFromScene();
    const float h = dt / kSubsteps;
    for (int i = 0; i < kSubsteps; ++i) {
        if (i > 0 && m.anyMoving) m.WakeKinematicsWithPartners();
        m.BeforeSubstep(i);
        // With nothing that can move, a Bullet step would change nothing but
        // its broadphase's own upkeep (it reorganises its trees a little at
        // every pass): only that runs, so that later steps find their pairs
        // in the same order as if every step had run. Contacts held from
        // before still count as touching.
        if (m.anyMoving) m.world.stepSimulation(h, 0, h);  // no Bullet accumulator: exactly one step of h
        else m.broadphase.calculateOverlappingPairs(&m.dispatcher);
        m.AfterSubstep();
    }
    m.WriteBack();
}

// Reports the pose and bounds Bullet holds, so an object moved since the last Step still shows at
// its old place.
void PhysicsWorld::TraceColliders() const {
    Trace& trace = impl_->engine.trace();
    if (!trace.enabled()) return;
    for (const auto& up : impl_->bodies) {
        const BulletBody& b = *up;
        if (!b.inWorld) continue;
        const GameObject& go = b.collider->gameObject();
        const btTransform& pose = b.object->getWorldTransform();
        btVector3 lo, hi;
        b.shape->getAabb(pose, lo, hi);
        const btVector3 centre = pose * ToBt(b.collider->shape.center);
        trace.Emit("collider", {{"object", go.name()},
                                {"tag", go.tag()},
                                {"centre", Trace::Vec(centre.x(), centre.y(), centre.z())},
                                {"bounds", Trace::Json::array({Trace::Vec(lo.x(), lo.y(), lo.z()),
                                                               Trace::Vec(hi.x(), hi.y(), hi.z())})}});
    }
}

void PhysicsWorld::TraceAwakeBodies() const {
    Trace& trace = impl_->engine.trace();
    if (!trace.enabled()) return;
    for (const auto& up : impl_->bodies) {
        const BulletBody& b = *up;
        if (!b.inWorld || !b.isDynamic() || !b.object->isActive()) continue;
        const btVector3& p = b.object->getWorldTransform().getOrigin();
        const btVector3 v = b.rigid() ? b.rigid()->getLinearVelocity() : btVector3(0, 0, 0);
        trace.Emit("body", {{"object", b.collider->gameObject().name()},
                            {"pos", Trace::Vec(p.x(), p.y(), p.z())},
                            {"vel", Trace::Vec(v.x(), v.y(), v.z())}});
    }
}

// Side A is told first; it is the moving one when only one side is dynamic. The handles are
// resolved again for side B, because A's handlers may have destroyed either collider.
void PhysicsWorld::DispatchEvents() {
    Impl& m = *impl_;
    // The queue's storage goes back and forth between the two buffers.
    std::swap(m.delivering, m.pending);
    m.pending.clear();
    for (const auto& ev : m.delivering) {
        m.Deliver(ev.a.get(), ev.b.get(), ev, true);
        m.Deliver(ev.b.get(), ev.a.get(), ev, false);
    }
    m.delivering.clear();
}

void PhysicsWorld::Add(Collider& c) {
    Impl& m = *impl_;
    if (c.native_) return;
    auto entry = std::make_unique<BulletBody>();
    BulletBody& b = *entry;
    b.serial = m.nextSerial++;
    b.collider = &c;
    BulletShapeBuilder builder(m.engine.log(), c.gameObject().name());
    b.shape = builder.Build(c.shape, c.gameObject().transform().lossyScale(), b);
    c.native_ = &b;
    // A body that registered before its collider takes it now.
    auto* rb = c.gameObject().GetComponent<RigidBody>();
    // An attached body is not in this list, so a second collider on the same object finds nothing
    // here and becomes a plain collision object.
    auto waiting = std::find(m.bodiesWithoutCollider.begin(), m.bodiesWithoutCollider.end(), rb);
    if (rb && waiting != m.bodiesWithoutCollider.end()) {
        m.bodiesWithoutCollider.erase(waiting);
        b.body = rb;
        rb->native_ = &b;
    }
    if (b.body && b.meshLike)
        m.engine.log().Error("physics: " + c.gameObject().name() + " has a plane or mesh collider; its body stays static");
    m.bodies.push_back(std::move(entry));
    m.BuildObject(b);
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& m = *impl_;
    BulletBody* b = m.EntryOf(c);
    if (!b) return;
    m.RemoveFromWorld(*b);
    m.ForgetPairsOf(b->serial);
    if (b->body) {
        RigidBody* rb = b->body;
        if (auto* r = b->rigid()) {
            rb->pendingVelocity_ = FromBt(r->getLinearVelocity());
            rb->pendingAngularVelocity_ = FromBt(r->getAngularVelocity());
        }
        rb->native_ = nullptr;
        m.bodiesWithoutCollider.push_back(rb);
    }
    c.native_ = nullptr;
    std::erase_if(m.bodies, [b](const auto& up) { return up.get() == b; });
    m.rigidsDirty = true;
}

void PhysicsWorld::Add(RigidBody& body) {
    Impl& m = *impl_;
    if (body.registered_) return;
    body.registered_ = true;
    Collider* c = body.gameObject().GetComponent<Collider>();
    BulletBody* b = c ? m.EntryOf(*c) : nullptr;
    if (!c) m.engine.log().Error("physics: RigidBody on " + body.gameObject().name() + " has no Collider");
    // The body waits if its collider is not registered yet or already serves another body; a later
    // Add of a collider on its object can take it.
    if (!b || b->body) {
        m.bodiesWithoutCollider.push_back(&body);
        return;
    }
    b->body = &body;
    body.native_ = b;
    if (b->meshLike)
        m.engine.log().Error("physics: " + c->gameObject().name() + " has a plane or mesh collider; its body stays static");
    // Until now the entry held a plain collision object, which cannot turn into a rigid body, so a
    // new one replaces it.
    m.BuildObject(*b);
}

void PhysicsWorld::Remove(RigidBody& body) {
    Impl& m = *impl_;
    if (!body.registered_) return;
    body.registered_ = false;
    std::erase(m.bodiesWithoutCollider, &body);
    auto* b = static_cast<BulletBody*>(body.native_);
    body.native_ = nullptr;
    if (!b) return;
    // Cleared before the rebuild, which then makes a plain collision object: the collider stays in
    // the world without its body.
    b->body = nullptr;
    m.ForgetPairsOf(b->serial);
    m.BuildObject(*b);
}

void PhysicsWorld::Refresh(RigidBody& body) {
    Impl& m = *impl_;
    auto* b = static_cast<BulletBody*>(body.native_);
    // A body still waiting for a collider has nothing to update; BuildObject reads its settings
    // when one takes it.
    if (!b) return;
    m.RemoveFromWorld(*b);
    m.ConfigureRigid(*b);
    // The game may have moved a kinematic body since the last tick: start from
    // where its transform is now.
    const btTransform pose = PoseOf(body.gameObject());
    b->object->setWorldTransform(pose);
    b->object->setInterpolationWorldTransform(pose);
    b->syncedVersion = body.gameObject().transform().version();
    b->chainDepth = -1;
    m.AddToWorld(*b);
}

}  // namespace engine
