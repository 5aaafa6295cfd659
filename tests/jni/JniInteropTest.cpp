// The JNI interop against a real VM and the test classes of swish.testhost:
// every way a call can fail is reported once and leaves Java callable, and
// host messages from Java threads reach the engine's queue intact.
#include "JvmTestSupport.h"

#include "engine/CurrentEngine.h"
#include "engine/Engine.h"
#include "engine/HostMessageReceiver.h"
#include "engine/HostMessageRouter.h"
#include "engine/jni/JavaVirtualMachine.h"
#include "engine/jni/JniBackend.h"
#include "engine/jni/JniInterop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The interop takes dotted class names, while the tests that call JNI directly must spell the same
// class with slashes for FindClass.
constexpr const char* kTarget = "swish.testhost.Target";

// Each test gets a new engine with the JNI backend installed and a Java object to call. Results
// are read from two places: log_ for what was logged, and the host queue for what Java sent back,
// which stays there until TakeMessages or a frame takes it.
class JniInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<engine::Engine>();
        engine_->log().SetEcho(false);
        // The sink writes into log_, so log_ must still exist while the engine can log; TearDown
        // resets the engine before any member is destroyed. Each line is copied, as the view need
        // not outlive the call.
        engine_->log().AddSink([this](std::string_view line) { log_.emplace_back(line); });
        std::string error;
        ASSERT_TRUE(engine::jni::JniBackend::Install(*engine_, jvmtest::ReferenceClassPath(), error)) << error;
        java_ = engine_->java();
        ASSERT_NE(java_, nullptr);
        // The new object only leads to its class for the static call; the tests use the object
        // that getInstance returns.
        target_ = java_->CallStaticObject(java_->NewObject(kTarget), "getInstance");
        ASSERT_NE(target_, nullptr);
        // The VM outlives each test when they share a process: forget earlier tests' calls.
        ASSERT_TRUE(java_->CallVoid(target_, "report", std::nullopt));
        // The report itself arrives as a message, so it is thrown away to start the test with an
        // empty queue.
        TakeMessages();
    }
    void TearDown() override {
        target_.reset();
        engine_.reset();
    }

    std::vector<engine::HostMessage> TakeMessages() {
        std::vector<engine::HostMessage> out;
        engine_->host().queue().TakeAll(out);
        return out;
    }

    // What Target recorded since the last report, as Java saw the calls.
    std::string ReportedCalls() {
        // Java answers with one message listing its calls, joined by "|". Messages the test has
        // not taken yet would fail the size check below, so take them first.
        EXPECT_TRUE(java_->CallVoid(target_, "report", std::nullopt));
        auto messages = TakeMessages();
        EXPECT_EQ(messages.size(), 1u);
        return messages.empty() ? std::string() : messages.back().arg;
    }

    long ErrorLinesContaining(const std::string& text) const {
        // With position 0, rfind matches only at the start of the line, so a line that merely
        // mentions "error: " further on is not counted.
        return std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.rfind("error: ", 0) == 0 && line.find(text) != std::string::npos;
        });
    }

    std::unique_ptr<engine::Engine> engine_;
    // Obtained from engine_ and never freed here; do not use it once engine_ has been reset.
    engine::JavaInterop* java_ = nullptr;
    engine::JavaRef target_;
    std::vector<std::string> log_;
};

TEST_F(JniInteropTest, CallsReachJavaWithTheirArgument) {
    EXPECT_TRUE(java_->CallVoid(target_, "plain", std::nullopt));
    EXPECT_TRUE(java_->CallVoid(target_, "withText", "-3"));
    EXPECT_TRUE(java_->CallVoid(target_, "withText", ""));
    // The last entry is a call with an empty string, which still selects the method taking a
    // String; only nullopt selects the one without arguments.
    EXPECT_EQ(ReportedCalls(), "plain()|withText(-3)|withText()");
    // This covers SetUp too, as log_ has been collecting since before the backend was installed.
    EXPECT_TRUE(log_.empty());
}

struct TextCase {
    const char* name;
    // A std::string and not a char pointer, because one case holds a NUL and needs its length
    // kept.
    std::string text;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class JniTextTest : public JniInteropTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JniTextTest, TextMakesTheRoundTripUnchanged) {
    // The text is converted twice, to a Java string on the way in and back to UTF-8 when Java
    // posts it to the queue.
    ASSERT_TRUE(java_->CallVoid(target_, "echo", GetParam().text));
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].object, "Receiver");
    EXPECT_EQ(messages[0].method, "echo");
    EXPECT_EQ(messages[0].arg, GetParam().text);
}

// The last two cases are where JNI's modified UTF-8 differs from standard UTF-8: the emoji is four
// bytes here but a surrogate pair in Java, and a NUL inside a string is encoded as two bytes.
// Without the explicit length 3, "a\0b" would be cut to "a".
INSTANTIATE_TEST_SUITE_P(Texts, JniTextTest,
                         ::testing::Values(TextCase{"Empty", ""}, TextCase{"Ascii", "orvane_interstitial_call"},
                                           TextCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC"},
                                           TextCase{"Emoji", "gem \xF0\x9F\x92\x8E"},
                                           TextCase{"EmbeddedNul", std::string("a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailingCall {
    const char* name;
    const char* method;
    // Nullopt looks for the method without arguments, any string for the one taking a String.
    std::optional<std::string> arg;
    const char* logged;  // in the one error line
};

void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.name; }

class JniFailingCallTest : public JniInteropTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(JniFailingCallTest, FailsLogsOnceAndLeavesJavaUsable) {
    const FailingCall& c = GetParam();
    std::optional<std::string_view> arg;
    if (c.arg) arg = *c.arg;
    EXPECT_FALSE(java_->CallVoid(target_, c.method, arg));
    // The repeat must fail as well, but without a second log line.
    EXPECT_FALSE(java_->CallVoid(target_, c.method, arg));
    EXPECT_EQ(ErrorLinesContaining(c.logged), 1) << ::testing::PrintToString(log_);
    // The total catches extra lines that do not contain the expected text.
    EXPECT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
    // Nothing is left pending: the next call goes through.
    EXPECT_TRUE(java_->CallVoid(target_, "plain", std::nullopt));
}

// The first three cases reach Java and throw there; the last three find no method. The lookup
// covers the whole signature, so an existing method still counts as missing when the argument or
// the return type differs.
INSTANTIATE_TEST_SUITE_P(
    Calls, JniFailingCallTest,
    ::testing::Values(
        FailingCall{"RuntimeException", "throwsRuntime", std::nullopt, "java.lang.IllegalStateException: boom"},
        FailingCall{"Error", "throwsError", std::string("x"), "java.lang.AssertionError: bad x"},
        FailingCall{"UnprintableException", "throwsUnprintable", std::nullopt, "Target.throwsUnprintable() threw"},
        FailingCall{"MissingMethod", "noSuchMethod", std::nullopt, "no method void swish.testhost.Target.noSuchMethod()"},
        FailingCall{"WrongArgument", "plain", std::string("1"), "no method void swish.testhost.Target.plain(String)"},
        FailingCall{"NotVoid", "returnsInt", std::nullopt, "no method void swish.testhost.Target.returnsInt()"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniInteropTest, AThrowingMethodRanOnceForEachCall) {
    EXPECT_FALSE(java_->CallVoid(target_, "throwsRuntime", std::nullopt));
    EXPECT_FALSE(java_->CallVoid(target_, "throwsRuntime", std::nullopt));
    // Logging once must not turn into calling once: the second call still has to run in Java.
    EXPECT_EQ(ReportedCalls(), "throwsRuntime()|throwsRuntime()");
}

TEST_F(JniInteropTest, EachFailingMethodHasItsOwnLine) {
    EXPECT_FALSE(java_->CallVoid(target_, "throwsRuntime", std::nullopt));
    EXPECT_FALSE(java_->CallVoid(target_, "throwsError", "a"));
    EXPECT_FALSE(java_->CallVoid(target_, "throwsError", "b"));
    EXPECT_EQ(ErrorLinesContaining("throwsRuntime"), 1);
    // Two failures with different arguments, and so different exception texts, share one line, so
    // the line belongs to the method and not to the message.
    EXPECT_EQ(ErrorLinesContaining("throwsError"), 1);
}

struct GetterCase {
    const char* name;
    const char* className;
    const char* method;
    bool found;
    const char* logged;  // empty when nothing is logged
};

void PrintTo(const GetterCase& c, std::ostream* os) { *os << c.name; }

class JniGetterTest : public JniInteropTest, public ::testing::WithParamInterface<GetterCase> {};

TEST_P(JniGetterTest, ObjectOrNullWithOneLine) {
    const GetterCase& c = GetParam();
    // Drops anything logged during SetUp, so the counts below concern this case alone.
    log_.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine::JavaRef made = java_->NewObject(c.className);
        // When the class is missing or its constructor throws, there is no object to call on, and
        // the null result stands for the whole attempt.
        engine::JavaRef got = made ? java_->CallStaticObject(made, c.method) : nullptr;
        EXPECT_EQ(got != nullptr, c.found) << "attempt " << attempt;
    }
    if (*c.logged) {
        EXPECT_EQ(ErrorLinesContaining(c.logged), 1) << ::testing::PrintToString(log_);
        EXPECT_EQ(log_.size(), 1u) << ::testing::PrintToString(log_);
    } else {
        EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
    }
}

// A getter that returns null is a valid answer and logs nothing, unlike one that throws or cannot
// be found. Primitive, non-static and absent getters all end in the same "no public static" line.
INSTANTIATE_TEST_SUITE_P(
    Getters, JniGetterTest,
    ::testing::Values(
        GetterCase{"Found", kTarget, "getInstance", true, ""},
        GetterCase{"ReturnsNull", kTarget, "getNull", false, ""},
        GetterCase{"Throws", kTarget, "getThrowing", false, "java.lang.IllegalStateException: no activity yet"},
        GetterCase{"ReturnsPrimitive", kTarget, "getPrimitive", false, "no public static getPrimitive()"},
        GetterCase{"NotStatic", kTarget, "getNotStatic", false, "no public static getNotStatic()"},
        GetterCase{"Missing", kTarget, "getNothing", false, "no public static getNothing()"},
        GetterCase{"MissingClass", "swish.testhost.Absent", "getInstance", false, "class swish.testhost.Absent not found"},
        GetterCase{"ConstructorThrows", "swish.testhost.ThrowingConstructor", "getInstance", false,
                   "IllegalStateException: cannot be made"},
        GetterCase{"NoDefaultConstructor", "swish.testhost.NoDefaultConstructor", "getInstance", false,
                   "has no constructor without arguments"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JniInteropTest, APendingExceptionIsClearedBeforeTheNextCall) {
    JNIEnv* env = engine::jni::JavaVirtualMachine::Env();
    ASSERT_NE(env, nullptr);
    jclass cls = env->FindClass("java/lang/IllegalStateException");
    ASSERT_NE(cls, nullptr);
    // No Java caller is waiting to receive this exception, so it stays pending on the thread until
    // something clears it.
    env->ThrowNew(cls, "left behind");
    // DeleteLocalRef is one of the few JNI functions that may be called while an exception is
    // pending.
    env->DeleteLocalRef(cls);

    EXPECT_TRUE(java_->CallVoid(target_, "plain", std::nullopt));
    EXPECT_FALSE(env->ExceptionCheck());
    // The stray exception is logged and not silently lost, and the call that found it still
    // succeeds.
    EXPECT_EQ(ErrorLinesContaining("left behind"), 1);
    EXPECT_EQ(ReportedCalls(), "plain()");
}

TEST_F(JniInteropTest, NullStringsFromJavaReadAsEmpty) {
    ASSERT_TRUE(java_->CallVoid(target_, "sendsNulls", std::nullopt));
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].object, "Receiver");
    // A null does not cause the message to be dropped; the receiver cannot tell it from an empty
    // string.
    EXPECT_EQ(messages[0].method, "");
    EXPECT_EQ(messages[0].arg, "");
}

TEST_F(JniInteropTest, ManyJavaThreadsAtOnceLoseNoMessageAndKeepEachThreadsOrder) {
    // Within the queue's bound (HostMessageQueue::kCapacity), as nothing drains it during the call.
    constexpr int kThreads = 16;
    constexpr int kMessages = 600;
    // The argument reads "16x600", which makes 9600 messages in all.
    ASSERT_TRUE(java_->CallVoid(target_, "flood", std::to_string(kThreads) + "x" + std::to_string(kMessages)));
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(kThreads * kMessages));
    // A missing entry starts at 0, so each thread's first message must carry sequence 0.
    std::map<int, int> next;  // thread -> the sequence number expected next
    for (const auto& m : messages) {
        ASSERT_EQ(m.method, "flood");
        // An argument such as "3:17" is message 17 of thread 3.
        const auto colon = m.arg.find(':');
        ASSERT_NE(colon, std::string::npos) << m.arg;
        const int thread = std::stoi(m.arg.substr(0, colon));
        const int sequence = std::stoi(m.arg.substr(colon + 1));
        // Threads may interleave freely, but within one thread a lost, repeated or reordered
        // message breaks the count here.
        ASSERT_EQ(sequence, next[thread]) << "thread " << thread;
        ++next[thread];
    }
    ASSERT_EQ(next.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [thread, count] : next) EXPECT_EQ(count, kMessages) << "thread " << thread;
}

TEST_F(JniInteropTest, ANativeThreadIsDetachedWhenItEnds) {
    JNIEnv* env = engine::jni::JavaVirtualMachine::Env();
    jclass cls = env->FindClass("swish/testhost/Target");
    ASSERT_NE(cls, nullptr);
    jmethodID count = env->GetStaticMethodID(cls, "attachedNativeThreads", "()I");
    ASSERT_NE(count, nullptr);

    // Stays -1 if the worker gets no environment, which cannot be mistaken for a real count.
    int insideThread = -1;
    std::thread worker([&] {
        JNIEnv* own = engine::jni::JavaVirtualMachine::Env();
        if (own) insideThread = own->CallStaticIntMethod(cls, count);
    });
    worker.join();
    EXPECT_EQ(insideThread, 1);
    // The worker has ended once join returns, so its attachment must be gone too. The test's own
    // thread is not part of this count.
    EXPECT_EQ(env->CallStaticIntMethod(cls, count), 0);
    env->DeleteLocalRef(cls);
}

TEST_F(JniInteropTest, MessagesAfterTheEngineIsGoneAreDropped) {
    // An interop of its own keeps calling Java after the engine (and its queue) are gone.
    engine::Log log;
    log.SetEcho(false);
    // Built without a queue and with its own log, so it depends on nothing the engine owns.
    engine::jni::JniInterop survivor(log);
    engine::JavaRef target = survivor.CallStaticObject(survivor.NewObject(kTarget), "getInstance");
    ASSERT_NE(target, nullptr);
    target_.reset();
    engine_.reset();
    // The Java call succeeds even though the message it sends has nowhere to go.
    EXPECT_TRUE(survivor.CallVoid(target, "echo", "nobody listens"));
}

TEST_F(JniInteropTest, MessagesPostedFromJavaAreDeliveredInTheNextFrame) {
    struct Recorder : engine::HostMessageReceiver {
        std::vector<std::string> got;
        bool ReceiveHostMessage(std::string_view method, const std::string& arg) override {
            got.push_back(std::string(method) + "=" + arg);
            return true;
        }
    } recorder;
    // The name must equal the object name that Java puts in its messages.
    engine_->host().Register("Receiver", &recorder);
    ASSERT_TRUE(java_->CallVoid(target_, "echo", "one"));
    ASSERT_TRUE(java_->CallVoid(target_, "echo", "two"));
    // Sending only queues the message; the receiver runs later, inside Frame.
    EXPECT_TRUE(recorder.got.empty());
    engine_->Frame(1.0f / 30.0f);
    EXPECT_EQ(recorder.got, (std::vector<std::string>{"echo=one", "echo=two"}));
    // The recorder is a local that dies before TearDown destroys the engine, so the host must not
    // keep a pointer to it.
    engine_->host().Unregister(&recorder);
}

// Two games bound at once: the host's answer inside a call a game makes (on
// the thread running that game's frame) reaches that game; a send from
// anywhere else reaches the newest game, and the older one once it is gone.
TEST_F(JniInteropTest, AnAnswerInsideAGamesFrameReachesThatGameAndOthersTheNewestGame) {
    // Installed after the fixture's engine, which makes it the newest game.
    auto newest = std::make_unique<engine::Engine>();
    newest->log().SetEcho(false);
    std::string error;
    ASSERT_TRUE(engine::jni::JniBackend::Install(*newest, jvmtest::ReferenceClassPath(), error)) << error;
    auto texts = [](engine::HostMessageQueue& queue) {
        std::vector<engine::HostMessage> taken;
        queue.TakeAll(taken);
        std::vector<std::string> out;
        for (const auto& m : taken) out.push_back(m.arg);
        return out;
    };
    {
        // Marks the first engine as the running one until the block ends. Every call in this test
        // goes through the first engine's java_, so the interop used for a call does not decide
        // where the answer lands.
        engine::CurrentEngine running(*engine_);
        ASSERT_TRUE(java_->CallVoid(target_, "echo", "inside the first's frame"));
    }
    ASSERT_TRUE(java_->CallVoid(target_, "echo", "between frames"));
    // Comparing the full contents of both queues also shows that neither message was delivered
    // twice.
    EXPECT_EQ(texts(engine_->host().queue()), (std::vector<std::string>{"inside the first's frame"}));
    EXPECT_EQ(texts(newest->host().queue()), (std::vector<std::string>{"between frames"}));
    // With the newest engine destroyed, the fixture's engine receives sends made outside any
    // frame.
    newest.reset();
    ASSERT_TRUE(java_->CallVoid(target_, "echo", "after the newest finished"));
    EXPECT_EQ(texts(engine_->host().queue()), (std::vector<std::string>{"after the newest finished"}));
}

}  // namespace
