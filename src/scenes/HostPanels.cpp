#include "scenes/HostPanels.h"

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "host/AdManager.h"
#include "host/AlertPopup.h"
#include "host/AnimatedButton.h"
#include "host/DialogManager.h"
#include "host/GemManager.h"
#include "host/JavaActivity.h"
#include "host/JavaActivityEmulator.h"
#include "hostflags/JavaConfig.h"
#include "host/LifeManager.h"
#include "host/OrvaneFunctionCaller.h"
#include "host/PopupManager.h"
#include "presentation/CountryIndex.h"
#include "presentation/FadeInOutEffect.h"
#include "presentation/OpenEffect.h"
#include "presentation/SpriteToBeLocalized.h"
#include "presentation/TextToBeLocalized.h"
#include "scenes/UiElements.h"

#include <functional>
#include <string>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using quillfern::core::AdManager;
using quillfern::core::AlertPopup;
using quillfern::core::AnimatedButton;
using quillfern::core::DialogManager;
using quillfern::gamename::PopupManager;

// Canvas units against the 1080x1920 reference.
constexpr Vec2 kTopRight{1, 1};
// Both counters stand in the top-right column; the court's information
// panel takes the top-left corner.
constexpr Vec2 kCounterSize{280, 100};
constexpr float kCounterGap = 20.0f;
constexpr float kMargin = 30.0f;
// Must stay above the sorting order of the game's canvas, or dialogs and popups would open behind
// it.
constexpr int kOverlaySortingOrder = 100;
constexpr Vec2 kDialogSize{860, 640};
constexpr ButtonStyle kButtonStyle{{420, 130}, 52};
constexpr ButtonStyle kWatchButtonStyle{{640, 150}, 52};

// Opaque: the props turning behind the counters would show through otherwise.
const Color kPanelColour{0.08f, 0.1f, 0.16f, 1};
const Color kDimColour{0, 0, 0, 0.6f};
const Color kButtonColour{0.95f, 0.55f, 0.1f, 1};
const Color kCloseColour{0.55f, 0.55f, 0.6f, 1};
const Color kHpColour{0.95f, 0.25f, 0.3f, 1};
const Color kGemColour{0.3f, 0.85f, 0.95f, 1};

// Closes whichever dialog the manager has open, so the close and watch buttons of both dialogs can
// share it.
void CloseOpenDialog() {
    if (auto* dialogs = DialogManager::Instance()) dialogs->closeDialog();
}

// Returns the component and hands the panel object back through panelOut. The panel hangs below
// the gem counter: its y offset is -30 - 100 - 20 = -150, that is the margin, the gem counter's
// height and the gap.
quillfern::core::LifeManager& BuildLives(engine::Scene& scene, GameObject& canvas, GameObject*& panelOut) {
    GameObject& panel = AnchoredElement(scene, "HpPanel", &canvas, kCounterSize, kTopRight,
                                        {-kMargin, -kMargin - kCounterSize.y - kCounterGap}, kTopRight);
    Picture(panel, kPanelColour, true);
    auto& lives = panel.AddComponent<quillfern::core::LifeManager>();
    Label(scene, "HpIcon", panel, {50, 100}, {-110, 0}, "\xe2\x99\xa5", 48).color = kHpColour;  // a heart
    lives.txNumLife = &Label(scene, "txNumLife", panel, {70, 100}, {-50, 0}, "0", 60);

    // Shares the row with the heart and the number without overlap: centred at 65 and 140 wide it
    // covers -5 to 135, while the number ends at -15 and the panel at 140.
    GameObject& countdown = Element(scene, "CountdownPanel", &panel, {140, 100}, {65, 0});
    lives.txCountdown = &Label(scene, "txCountdown", countdown, {140, 100}, {0, 0}, "00:00", 40);
    lives.countdownPanel = &countdown;
    countdown.SetActive(false);  // shown once the host app reports a pending refill
    panelOut = &panel;
    return lives;
}

// Splits its work over two canvases: the counter goes under canvas, the waiting screen under
// overlay so that it also covers the game's own interface. The manager sits on the counter's panel
// and reaches the waiting screen through waitingPanel.
quillfern::core::GemManager& BuildGems(engine::Scene& scene, GameObject& canvas, GameObject& overlay,
                                       GameObject*& panelOut) {
    GameObject& panel =
        AnchoredElement(scene, "GemPanel", &canvas, kCounterSize, kTopRight, {-kMargin, -kMargin}, kTopRight);
    Picture(panel, kPanelColour, true);
    auto& gems = panel.AddComponent<quillfern::core::GemManager>();
    Label(scene, "GemIcon", panel, {50, 100}, {-110, 0}, "\xe2\x97\x86", 48).color = kGemColour;  // a diamond
    gems.txAmount = &Label(scene, "txAmount", panel, {210, 100}, {25, 0}, "0", 60);

    // Blocks the screen while a spending request waits for the host app.
    GameObject& waiting = Element(scene, "GemWaitingPanel", &overlay, kCoverScreen);
    Picture(waiting, kDimColour, true);
    auto& group = waiting.AddComponent<engine::CanvasGroup>();
    // The group starts fully transparent and lets input through, in keeping with the inactive
    // object, so the dimmed picture cannot flash up or block presses before a fade has begun.
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    Label(scene, "txWaiting", waiting, {600, 120}, {0, 0}, "...", 72);
    gems.waitingPanel = &waiting.AddComponent<FadeInOutEffect>();
    waiting.SetActive(false);
    panelOut = &panel;
    return gems;
}

// The dialog's box grows from 80% past full size and settles: 0.25 s.
engine::AnimationClip ScaleIn() {
    engine::AnimationClip clip;
    clip.length = 0.25f;
    for (auto axis : {engine::AnimationTrack::Property::ScaleX, engine::AnimationTrack::Property::ScaleY})
        clip.tracks.push_back({axis, "", {{0.0f, 0.8f}, {0.15f, 1.05f}, {0.25f, 1.0f}}});
    // The box is fully opaque at 0.1 s, before the overshoot to 105% at 0.15 s, so the settling is
    // seen at full strength.
    clip.tracks.push_back({engine::AnimationTrack::Property::Alpha, "", {{0.0f, 0.0f}, {0.1f, 1.0f}}});
    return clip;
}

// One no-HP dialog: a dimmed screen, a box with the localized "no HP" text
// and a close button; `extra` adds what the dialog offers besides. Every
// action is one labelled button; the box scales in as the dialog opens.
GameObject& BuildDialog(engine::Scene& scene, GameObject& dialogs, std::string name,
                        const std::function<void(GameObject& box)>& extra) {
    // The first level is the full-screen dimmer, the second the box. Only the box carries the
    // opening animation, so the dimming neither scales nor fades with it.
    GameObject& dialog = Element(scene, std::move(name), &dialogs, kCoverScreen);
    Picture(dialog, kDimColour, true);
    GameObject& box = Element(scene, "Box", &dialog, kDialogSize);
    Picture(box, kPanelColour, true);
    // Gives the box and everything in it one common alpha, which the opening clip's alpha track
    // needs to fade them together.
    box.AddComponent<engine::CanvasGroup>();
    // The state is registered under OpenEffect's own constant, so the effect and the animator
    // cannot drift apart on the name.
    box.AddComponent<engine::Animator>().AddState(OpenEffect::kOpenState, ScaleIn());
    box.AddComponent<OpenEffect>();
    auto& text = Label(scene, "txNoHp", box, {780, 160}, {0, 200}, "", 56);
    // The label is created empty because its text comes from the string slot chosen here, in the
    // current language.
    text.gameObject().AddComponent<TextToBeLocalized>().indexMapping = StringMapping::NoHpLeft;
    // Runs at once, during the build, so a callback may capture locals of the caller by reference.
    // It fills the space between the text at y 200 and the close button at -235.
    extra(box);
    PressButton(scene, "btClose", box, kButtonStyle, {0, -235}, kCloseColour, "OK", CloseOpenDialog);
    dialog.SetActive(false);
    return dialog;
}

// The order of the BuildDialog calls fixes the child index of each dialog. Putting another child
// under "Dialogs" ahead of them, or swapping the calls, would shift these indices.
DialogManager& BuildDialogs(engine::Scene& scene, GameObject& canvas) {
    GameObject& dialogs = Element(scene, "Dialogs", &canvas, kCoverScreen);
    auto& manager = dialogs.AddComponent<DialogManager>();
    // Child 0: no rewarded video available.
    BuildDialog(scene, dialogs, "NoHpDialog", [](GameObject&) {});
    // Child 1: a rewarded video can refill the HP.
    // The localized picture is the watch button's own face, so the button
    // says what it does in the player's language.
    BuildDialog(scene, dialogs, "NoHpVideoDialog", [&scene](GameObject& box) {
        // The outer callback may hold scene by reference because it runs during the build. The
        // press handler outlives the build, so it captures nothing. It requests the video first
        // and then closes the dialog, and the dialog closes even when there is no advert manager.
        auto watch = PressButton(scene, "btWatchVideo", box, kWatchButtonStyle, {0, 10}, {1, 1, 1, 1}, "", [] {
            if (auto* ads = AdManager::Instance()) ads->ShowRefillVideo();
            CloseOpenDialog();
        });
        watch.button.AddComponent<SpriteToBeLocalized>().indexMapping = SpriteMapping::AskForRewardedVideo;
    });
    return manager;
}

// Gives null in three cases: no popup host, no popup open, or an open popup of another type, since
// dynamic_cast yields null for a null pointer as well as for a mismatch. Callers must test the
// result.
AlertPopup* OpenAlert() {
    auto* popups = PopupManager::Instance();
    return popups ? dynamic_cast<AlertPopup*>(popups->PopupOpened()) : nullptr;
}

// The alert popup template. Its buttons reach the open popup through the
// popup host, which holds at most one, so copies need no rewiring.
GameObject& BuildAlertTemplate(engine::Scene& scene) {
    // Made as a template, not as a scene object: the popup host gets it in popupPrefabs and shows
    // copies.
    GameObject& popup = scene.CreateTemplate("AlertPopup");
    popup.AddComponent<engine::RectTransform>(kDialogSize, kUiMiddle, kUiMiddle);
    Picture(popup, kPanelColour, true);
    popup.AddComponent<engine::CanvasGroup>();
    auto& closing = popup.AddComponent<engine::Animator>();
    engine::AnimationClip close;
    close.length = 0.5f;
    // Fades the whole popup from opaque to clear over the full 0.5 s of the clip; the track's last
    // key must stay level with the clip's length so the popup ends invisible.
    close.tracks.push_back({engine::AnimationTrack::Property::Alpha, "", {{0.0f, 1.0f}, {0.5f, 0.0f}}});
    closing.AddState("Close", close);
    auto& alert = popup.AddComponent<AlertPopup>();
    alert.IsCancelable = true;
    alert.txBody = &Label(scene, "txBody", popup, {780, 300}, {0, 120}, "", 52);
    // Taking the address is sound although PressButton's result is a temporary: caption refers to
    // the text component in the scene, which outlives it.
    alert.txButton = &PressButton(scene, "btAction", popup, kButtonStyle, {0, -160}, kButtonColour, "", [] {
        if (auto* open = OpenAlert()) open->OnButtonPressed();
    }).caption;
    GameObject& closeButton =
        AnchoredElement(scene, "btClosePopup", &popup, {100, 100}, kTopRight, {-20, -20}, kTopRight);
    Picture(closeButton, kCloseColour, true);
    closeButton.AddComponent<engine::Button>();
    // The corner button is assembled by hand because its caption and size differ from the standard
    // style: a picture to hit, the button, then the click handler.
    closeButton.AddComponent<AnimatedButton>().onClick().Add([] {
        if (auto* open = OpenAlert()) open->OnCloseButtonPressed();
    });
    Label(scene, "txClosePopup", closeButton, {100, 100}, {0, 0}, "X", 56);
    return popup;
}

PopupManager& BuildPopups(engine::Scene& scene, GameObject& canvas) {
    // The host stays active; its background is shown and hidden with each popup.
    GameObject& host = Element(scene, "Popups", &canvas, kCoverScreen);
    auto& manager = host.AddComponent<PopupManager>();
    // A child of the host, so it can be switched on and off while the manager's own object stays
    // active.
    GameObject& background = Element(scene, "PopupBackground", &host, kCoverScreen);
    Picture(background, kDimColour, true);
    Fadeable(background);
    manager.background = &background;
    manager.popupPrefabs = {&BuildAlertTemplate(scene)};
    return manager;
}

}  // namespace

// Components are only created and wired here and awake later, so fields set after AddComponent are
// in place by then. The overlay canvas must exist before the gem, dialog and popup steps, which
// attach their objects to it.
HostPanels::Built HostPanels::Build(engine::Engine& engine, const GameSettings& settings, GameObject& canvas) {
    // A static that outlives the scene, so it is assigned for both modes: true for Jvm, false for
    // Emulator. Setting it first means nothing built below can see the value of an earlier scene.
    quillfern::core::JavaConfig::EMBEDDED_IN_JAVA = settings.host == HostMode::Jvm;
    engine::Scene& scene = engine.scene();
    Built built;

    GameObject& bridge = scene.CreateObject("JavaActivity");
    built.javaActivity = &bridge.AddComponent<quillfern::core::JavaActivity>();
    GameObject& receiver = scene.CreateObject(settings.hostReceiverName);
    built.functionCaller = &receiver.AddComponent<quillfern::core::OrvaneFunctionCaller>();

    GameObject& emulatorObject = scene.CreateObject("JavaActivityEmulator");
    auto& emulator = emulatorObject.AddComponent<quillfern::core::JavaActivityEmulator>();
    emulator.hasRewardedVideo = settings.emulatorRewardedVideo;
    emulator.isDoubleRewardPeriod = settings.emulatorDoubleReward;
    // Only the exact text "JP" selects Japan; anything else, including "jp" or an empty setting,
    // becomes US.
    emulator.country = settings.emulatorCountry == "JP" ? CountryIndex::JP : CountryIndex::US;
    built.emulator = &emulator;

    GameObject& ads = scene.CreateObject("AdManager");
    built.adManager = &ads.AddComponent<AdManager>();

    // Dialogs, popups and the waiting panel cover whatever the game's canvas shows.
    GameObject& overlay = scene.CreateObject("HostOverlayCanvas");
    overlay.AddComponent<engine::Canvas>().sortingOrder = kOverlaySortingOrder;

    // The builders write the panel pointer straight into built through their reference parameter
    // and return the manager.
    built.lifeManager = &BuildLives(scene, canvas, built.hpPanel);
    built.gemManager = &BuildGems(scene, canvas, overlay, built.gemPanel);
    built.dialogManager = &BuildDialogs(scene, overlay);
    built.popupManager = &BuildPopups(scene, overlay);
    return built;
}

}  // namespace scenes
