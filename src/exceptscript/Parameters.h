#pragma once
// Constants of the ExceptScript framework's host protocol: the host app's
// activity class and the Java methods its operations stand for. The method
// names are the court's (JavaConfig); the framework is built stand-alone
// (EMBEDDED_IN_JAVA false), so they are traced but never called.
#include <string_view>

namespace ExceptScript {

struct Parameters {
    static constexpr std::string_view ACTIVITY_PATH = "app.quillfern.portal.sdk.MainPageV4Activity";
    static constexpr std::string_view FUNC_GET_ACTIVITY = "getmForOrvaneActitviy";
    static constexpr std::string_view FUNC_SHOW_INTERSTITIAL = "showInterstitialAd";
    static constexpr std::string_view FUNC_QUERY_FOR_COIN = "earnGemFromReward";
    static constexpr std::string_view FUNC_SHOW_REWARDED_VIDEO_WITH_TYPE = "showRewardedVideoWithType";
    static constexpr std::string_view FUNC_DEBUG_LOG = "sendDebugLogEvent";
    static constexpr std::string_view FUNC_SPEND_HP = "spendHP";
    static constexpr std::string_view FUNC_EARN_HP = "earnHP";
    static constexpr std::string_view FUNC_SHOW_LUCKY_DIALOG = "showLuckyRefillHPDialog";
    static constexpr bool EMBEDDED_IN_JAVA = false;
    static constexpr int MAX_LIFE = 10;
    static constexpr int RECOVER_TIME = 180;  // seconds per HP
};

}  // namespace ExceptScript
