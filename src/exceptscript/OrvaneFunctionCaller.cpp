/*
 * Turns a host message, a method name with a text argument, into calls on the singletons that act
 * on it. Flag messages are looked up in a table first; other names go through a chain of
 * comparisons, with integer arguments parsed by IntArg. Targets are fetched anew for each message,
 * and null is handled by Missing. The result tells whether the name is known, not whether anything
 * was done: a known message with no target still returns true.
 */
#include "exceptscript/OrvaneFunctionCaller.h"

#include "court/SpinnerManager.h"
#include "engine/Engine.h"
#include "engine/HostText.h"
#include "engine/HostMessageRouter.h"
#include "exceptscript/AdManager.h"
#include "exceptscript/CoinManager.h"
#include "exceptscript/LifeManager.h"
#include "exceptscript/Localization.h"
#include "exceptscript/Signals.h"
#include "exceptscript/Values.h"
#include "host/OrvaneFunctionCaller.h"

namespace ExceptScript {

void OrvaneFunctionCaller::Awake() {
    // An instance the slot refuses is not registered with the router, and registered_ stays false
    // so that its OnDestroy leaves the router alone.
    if (!slot_.RegisterUnique(this)) return;
    ctx().host().Register(gameObject().name(), this);
    registered_ = true;
}

void OrvaneFunctionCaller::OnDestroy() {
    if (registered_) ctx().host().Unregister(this);
    registered_ = false;
}

int OrvaneFunctionCaller::IntArg(std::string_view method, const std::string& arg) {
    // Tests whether a value was parsed, not whether it is nonzero, so "0" returns 0 without a log
    // line.
    if (auto value = quillfern::core::OrvaneFunctionCaller::ParseInt(arg)) return *value;
    // The first text leaves out the argument, so it is the same for every bad value of one method.
    ctx().log().RepeatedError("ExceptScript " + std::string(method) + " not an integer",
                              "ExceptScript " + std::string(method) + ": not an integer \"" +
                                  engine::HostText::Printable(arg) + "\", using 0");
    return 0;
}

void OrvaneFunctionCaller::Missing(std::string_view method, std::string_view target) {
    ctx().log().Error("ExceptScript " + std::string(method) + ": no " + std::string(target) + "; ignored");
}

bool OrvaneFunctionCaller::ReceiveHostMessage(std::string_view method, const std::string& arg) {
    // The flag messages all need the Signals holder.
    using FlagSetter = void (Signals::*)(bool);
    struct Flag {
        std::string_view method;
        FlagSetter set;
        bool value;
    };
    // Each row gives a message name, the setter and the value to pass: "gameResume" calls
    // setPause(false). The argument text is not used.
    static constexpr Flag kFlags[] = {
        {"setRewardedVideo", &Signals::setRewardedVideo, true}, {"clearRewardedVideo", &Signals::setRewardedVideo, false},
        {"setDoubleReward", &Signals::setDoubleReward, true},   {"clearDoubleReward", &Signals::setDoubleReward, false},
        {"gamePause", &Signals::setPause, true},                {"gameResume", &Signals::setPause, false},
        {"setAutoRefill", &Signals::setAutoRefill, true},       {"clearAutoRefill", &Signals::setAutoRefill, false},
    };
    for (const Flag& flag : kFlags) {
        if (method != flag.method) continue;
        // gameResume runs nothing else: this framework has no resume callbacks.
        if (Signals* signals = Signals::Instance()) (signals->*flag.set)(flag.value);
        else Missing(method, "Signals");
        return true;
    }

    if (method == "setGems") {
        const int n = IntArg(method, arg);
        if (auto* coins = CoinManager::Instance()) coins->setNumCoin(n);
        else Missing(method, "CoinManager");
    } else if (method == "updateGemUI") {
        if (auto* coins = CoinManager::Instance()) coins->updateCoinPanel();
        else Missing(method, "CoinManager");
    } else if (method == "hpNumSync" || method == "hpTimeSync" || method == "setMaxHp" || method == "setRefillPeriod") {
        // Parsed before the null test, so bad text is logged even when there is no LifeManager.
        const int n = IntArg(method, arg);
        LifeManager* lives = LifeManager::Instance();
        if (!lives) Missing(method, "LifeManager");
        else if (method == "hpNumSync") lives->hpNumSync(n);
        else if (method == "hpTimeSync") lives->hpTimeSync(n);
        else if (method == "setMaxHp") lives->setMaxHp(n);
        else lives->setRefillPeriod(n);
    } else if (method == "setCountry") {
        // Exactly "JP" (case-sensitive) is Japanese; every other text is English.
        if (auto* localization = Localization::Instance())
            localization->setLanguage(arg == "JP" ? Values::LANGUAGE_JP : Values::LANGUAGE_EN);
        else Missing(method, "Localization");
    } else if (method == "onRewardedVideoCompleted") {
        // Only the spinner video acts here: it spins the court's bonus spinner
        // and lets every later interstitial go.
        if (IntArg(method, arg) != Values::VID_SPINNER) return true;
        // The spinner and the advert flag are handled independently: when one target is missing,
        // the other is still served.
        if (auto* spinner = SpinnerManager::Instance()) spinner->spin();
        else Missing(method, "SpinnerManager");
        if (auto* ads = AdManager::Instance()) ads->afterRewardedVideo = true;
        else Missing(method, "AdManager");
    } else if (method == "setTestGroup") {
        // The call is kept for its log line on bad text.
        IntArg(method, arg);  // parsed, then ignored
    } else if (method == "lifeRecover" || method == "setReviewMode") {
        // Known to the host protocol; nothing to do in this framework.
    } else {
        return false;
    }
    return true;
}

}  // namespace ExceptScript
