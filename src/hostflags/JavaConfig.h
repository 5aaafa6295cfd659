#pragma once
// Constants of the host protocol: the host app's activity class and the names
// of its Java methods that the game calls (see JavaActivity).
#include "engine/GameLocal.h"

#include <string_view>

namespace quillfern::core {

struct JavaConfig {
    static constexpr std::string_view ACTIVITY_PATH = "app.quillfern.portal.sdk.MainPageV4Activity";
    static constexpr std::string_view FUNC_GET_ACTIVITY = "getmForOrvaneActitviy";
    static constexpr std::string_view FUNC_SHOW_INTERSTITIAL = "showInterstitialAd";
    static constexpr std::string_view FUNC_ASK_FOR_GEM = "earnGemFromReward";
    static constexpr std::string_view FUNC_SHOW_REWARDED_VIDEO_WITH_TYPE = "showRewardedVideoWithType";
    static constexpr std::string_view FUNC_DEBUG_LOG = "sendDebugLogEvent";
    static constexpr std::string_view FUNC_SPEND_HP = "spendHP";
    static constexpr std::string_view FUNC_EARN_HP = "earnHP";
    static constexpr std::string_view FUNC_PROFILE_PAGE = "switchIndividualPageFragment";
    static constexpr std::string_view FUNC_ADD_GAME_RECORD = "addGameRecord";
    static constexpr std::string_view FUNC_ADD_GAME_PLAY = "addGamePlay";
    static constexpr std::string_view FUNC_ADD_GAME_PLAY_HP = "addGamePlayHP";
    static constexpr std::string_view FUNC_MUST_SHOW_AD = "sureShowInterstitialAd";
    static constexpr std::string_view FUNC_FIREBASE_EVENT = "sendFirebaseLogEvent";
    static constexpr std::string_view FUNC_CONSUME_GEMS = "consumeGems";
    static constexpr std::string_view FUNC_SHOW_LUCKY_DIALOG = "showLuckyRefillHPDialog";

    // Whether the game runs inside the host app (true) or stand-alone with the
    // host emulator answering (false), for each game on its own. A start-up
    // setting: the host panel builder writes it once from the command line
    // before the first frame; nothing writes it afterwards. Read through
    // SystemState::IsOrvaneStandAlone.
    static inline engine::GameLocal<bool> EMBEDDED_IN_JAVA{true};
};

}  // namespace quillfern::core
