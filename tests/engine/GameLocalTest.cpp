// Class-level state that belongs to a game: two engines in one process, on
// one thread or on several, each see only their own singletons and values.
#include "engine/Component.h"
#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/GameLocal.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SingletonSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

class Manager : public engine::Behaviour<Manager> {
public:
    static Manager* Instance() { return slot_.get(); }
    static inline engine::SingletonSlot<Manager> slot_;
    bool registered = false;
    // What Instance() read inside this game's frame.
    Manager* seenInUpdate = nullptr;

protected:
    void Awake() override { registered = slot_.RegisterUnique(this); }
    void Update() override { seenInUpdate = Instance(); }
};

struct Counters {
    static inline engine::GameLocal<int> count{5};
    static inline engine::GameLocal<std::string> name{std::string("fresh")};
};

std::unique_ptr<engine::Engine> NewEngine() {
    auto e = std::make_unique<engine::Engine>();
    e->log().SetEcho(false);
    return e;
}

Manager& AddManager(engine::Engine& e, const std::string& name) {
    engine::GameObject& o = e.scene().CreateObject(name);
    Manager& m = o.AddComponent<Manager>();
    e.scene().FlushAwake();
    return m;
}

TEST(GameLocal, EachEngineRegistersItsOwnSingletonAndFindsItInItsFrames) {
    auto a = NewEngine();
    auto b = NewEngine();
    Manager& ma = AddManager(*a, "a");
    Manager& mb = AddManager(*b, "b");
    // A second game's manager is not a duplicate of the first's.
    EXPECT_TRUE(ma.registered);
    EXPECT_TRUE(mb.registered);
    for (int i = 0; i < 3; ++i) {
        a->Frame(0.02f);
        b->Frame(0.02f);
        EXPECT_EQ(ma.seenInUpdate, &ma);
        EXPECT_EQ(mb.seenInUpdate, &mb);
        EXPECT_TRUE(engine::Handle<engine::GameObject>(&mb.gameObject())) << "b's manager destroyed in frame " << i;
    }
    {
        engine::CurrentEngine current(*b);
        EXPECT_EQ(Manager::Instance(), &mb);
        {
            engine::CurrentEngine inner(*a);
            EXPECT_EQ(Manager::Instance(), &ma);
        }
        EXPECT_EQ(Manager::Instance(), &mb) << "a scope restores the one around it";
    }
    // Outside any scope: the thread's first engine still alive.
    EXPECT_EQ(engine::CurrentEngine::Get(), a.get());
    EXPECT_EQ(Manager::Instance(), &ma);
}

TEST(GameLocal, ValuesStartFromTheInitialOneInEveryGame) {
    auto a = NewEngine();
    {
        engine::CurrentEngine current(*a);
        Counters::count = 9;
        Counters::name->append("-a");
    }
    auto b = NewEngine();
    {
        engine::CurrentEngine current(*b);
        EXPECT_EQ(Counters::count.get(), 5);
        EXPECT_EQ(*Counters::name, "fresh");
        Counters::count = 1;
    }
    EXPECT_EQ(Counters::count.In(a->locals()), 9);
    EXPECT_EQ(Counters::name.In(a->locals()), "fresh-a");
    EXPECT_EQ(Counters::count.In(b->locals()), 1);
    a.reset();
    EXPECT_EQ(engine::CurrentEngine::Get(), b.get()) << "the thread's default passes to its oldest engine left";
    b.reset();
    // A game made after the others finished starts as the first one did.
    auto c = NewEngine();
    EXPECT_EQ(engine::CurrentEngine::Get(), c.get());
    EXPECT_EQ(Counters::count.get(), 5);
    EXPECT_EQ(*Counters::name, "fresh");
}

TEST(GameLocal, AThreadWithoutAnEngineHasValuesOfNoGame) {
    auto a = NewEngine();
    AddManager(*a, "a");
    {
        engine::CurrentEngine current(*a);
        Counters::count = 7;
    }
    int seenCount = 0;
    std::optional<Manager*> seenManager;
    engine::Engine* seenEngine = a.get();
    std::thread other([&] {
        seenEngine = engine::CurrentEngine::Get();
        seenManager = Manager::Instance();
        seenCount = Counters::count;
    });
    other.join();
    EXPECT_EQ(seenEngine, nullptr);
    ASSERT_TRUE(seenManager.has_value());
    EXPECT_EQ(*seenManager, nullptr);
    EXPECT_EQ(seenCount, 5);
}

TEST(GameLocal, AnEngineDestroyedOnAnotherThreadIsNoLongerItsThreadsDefault) {
    auto a = NewEngine();
    ASSERT_EQ(engine::CurrentEngine::Get(), a.get());
    std::thread other([&] { a.reset(); });
    other.join();
    EXPECT_EQ(engine::CurrentEngine::Get(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
}

// A host keeps its game in a thread_local (or a static) made before the
// thread's first engine: at the thread's end the game goes after the list of
// the thread's engines, and must not touch it (the sanitizer build sees it).
TEST(GameLocal, AGameThatOutlivesItsThreadsListOfEnginesGoesQuietly) {
    bool made = false;
    std::thread host([&] {
        thread_local std::unique_ptr<engine::Engine> kept;
        kept = NewEngine();
        made = engine::CurrentEngine::Get() == kept.get();
    });
    host.join();
    EXPECT_TRUE(made);
}

TEST(GameLocal, TwoThreadsEachDrivingAGameSeeOnlyTheirOwn) {
    constexpr int kFrames = 200;
    auto play = [&](int value, bool& allOwn) {
        auto e = NewEngine();
        Manager& m = AddManager(*e, "m");
        allOwn = m.registered;
        for (int i = 0; i < kFrames; ++i) {
            {
                engine::CurrentEngine current(*e);
                Counters::count = value + i;
            }
            e->Frame(0.02f);
            engine::CurrentEngine current(*e);
            allOwn = allOwn && m.seenInUpdate == &m && Counters::count == value + i;
            std::this_thread::yield();
        }
    };
    bool firstOwn = false;
    bool secondOwn = false;
    std::thread first([&] { play(1000, firstOwn); });
    std::thread second([&] { play(2000, secondOwn); });
    first.join();
    second.join();
    EXPECT_TRUE(firstOwn);
    EXPECT_TRUE(secondOwn);
}

}  // namespace
