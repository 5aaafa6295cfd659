/*
 * Runs an arcade game by polling from Update: the game-start event resets the state, TrackNewBall
 * adopts the newest ball, FollowThrows notices its launch, and the ball's contact reports end in
 * Judge, which scores it and sets the time of the next one. The flags running_, playStarted_,
 * paused_ and demo_ decide which of these steps run, and a demo frame skips the menu, the
 * countdown and the HUD altogether. A ball has to be marked thrown before it can be judged, and it
 * is judged once. nextBallAt_ and demoEndsAt_ are points in engine time, with a negative value
 * meaning that nothing is scheduled. OnGUI draws the buttons for the current menu state and calls
 * the same start, pause and toggle methods.
 */
#include "scenes/ArcadeDirector.h"

#include "arcade/EventManager.h"
#include "arcade/FlickHandler.h"
#include "arcade/FlickItemProvider.h"
#include "arcade/MainGameManager.h"
#include "arcade/ObjectShake.h"
#include "arcade/ParticleManager.h"
#include "arcade/PowerUpHandler.h"
#include "arcade/PowerUpsManager.h"
#include "arcade/RecordingManager.h"
#include "arcade/TimeManaging.h"
#include "arcade/UIManager.h"
#include "engine/Engine.h"
#include "engine/ImmediateGui.h"
#include "engine/RigidBody.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/SoundManager.h"
#include "scenes/ArcadeBall.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace scenes {

namespace {

using UIState = UIManager::UIState;

// Without a UIManager this reports the main menu, so callers need no null check of their own.
UIState MenuState() {
    UIManager* ui = UIManager::instance();
    return ui ? ui->uistate : UIState::MainMenuScreen;
}

void SetMenu(UIState state) {
    if (UIManager* ui = UIManager::instance()) ui->SetUIState(state);
}

// The index into these arrays is also the index into powerUps_ and the button row in
// SelectionScreen. FireballLive, HomeballLive and the i == 1 test in FollowPowerUps rely on
// Homeball being 0 and Fireball 1, so a new order has to be carried through to them.
constexpr gePowerUpType kTypes[2] = {gePowerUpType::Homeball, gePowerUpType::Fireball};
constexpr const char* kTypeLabels[2] = {"Homeball", "Fireball"};

}  // namespace

void ArcadeDirector::Start() {
    EventManager::Subscribe(EventManager::Event::OnGameStart,
                            EventManager::GameEvent::Of<&ArcadeDirector::OnGameStartEvent>(this));
    // With nothing stored the best is 0, so the first score above zero counts as a new best in
    // EndGame.
    best_ = ctx().prefs().GetInt("ArcadeBestScore", 0);
    if (PowerUpsManager* p = PowerUpsManager::instance())
        for (auto type : kTypes) p->ShopItemPurchase(type, kStartingCount);
    if (hud) hud->SetActive(false);
    if (resultPanel) resultPanel->SetActive(false);
}

// The handle is the only record of a live power-up; there is no separate flag to keep in step.
// Whoever ends a power-up must therefore reset its handle.
bool ArcadeDirector::FireballLive() const { return static_cast<bool>(powerUps_[1]); }
bool ArcadeDirector::HomeballLive() const { return static_cast<bool>(powerUps_[0]); }

// False until play has started, so a countdown is not read before its game has begun. With no
// countdown object the answer is also false, and the game goes on instead of ending at once.
bool ArcadeDirector::CountdownOver() const {
    const TimeManaging* countdown = TimeManaging::instance();
    return playStarted_ && countdown && countdown->_Countdown <= 0;
}

bool ArcadeDirector::CanPause() const { return running_ && playStarted_ && !paused_ && !CountdownOver(); }

// Update holds game over back while this is true, so a ball thrown just before the clock reaches
// zero can still score. A hanging ball does not count. The wait is bounded, because FollowThrows
// judges any throw after kGiveUpSeconds.
bool ArcadeDirector::BallInFlight() const {
    const engine::GameObject* ball = current_.get();
    if (!ball) return false;
    const auto* b = ball->GetComponent<ArcadeBall>();
    return b && b->thrown && !b->judged;
}

// StartDemo raises the same event with demo_ already set, and this test keeps the demo from
// starting a scored game.
void ArcadeDirector::OnGameStartEvent() {
    if (!demo_) StartGame();
}

void ArcadeDirector::StartGame() {
    // The hanging ball of an earlier game goes before the new one comes.
    if (engine::GameObject* old = current_.get()) scene().Destroy(old);
    // Reset at once rather than waiting for the destruction, so the old ball can no longer be
    // followed or judged as the current one.
    current_.reset();
    score_ = 0;
    running_ = true;
    playStarted_ = false;
    paused_ = false;
    nextBallAt_ = -1;
    if (PowerUpsManager* p = PowerUpsManager::instance())
        for (int i = 0; i < 2; ++i) {
            powerUps_[i].reset();
            if (!p->IsSelected(kTypes[i]) || p->GetPowerupCount(kTypes[i], 0) <= 0) continue;
            // The call's result is not used here, so the created object is recognised by the
            // handler instance changing. If the instance is the same as before, the handle stays
            // empty and the power-up does not count as live.
            PowerUpHandler* before = PowerUpHandler::instance();
            p->GeneratePowerUp(kTypes[i]);
            PowerUpHandler* made = PowerUpHandler::instance();
            if (made && made != before) powerUps_[i] = &made->gameObject();
            // The new total is passed, not the amount used: with 3 held the call gets 2.
            p->ShopItemPurchase(kTypes[i], p->GetPowerupCount(kTypes[i], 0) - 1);
        }
    if (hud) hud->SetActive(true);
    if (resultPanel) resultPanel->SetActive(false);
    // Values that can never be shown, so UpdateHud rewrites every text on its next run: seconds
    // and a fresh score are never negative, and the power-up line is either empty or begins with a
    // label, never "-".
    shownSeconds_ = shownScore_ = -1;
    shownPowerUp_ = "-";
    UpdateHud();
}

// Safe to call repeatedly, since a ball already tracked returns early. The destroyPending test
// matters after StartGame has reset current_: the provider may still point at the old ball, which
// would otherwise be adopted again.
void ArcadeDirector::TrackNewBall() {
    FlickItemProvider* provider = FlickItemProvider::instance();
    engine::GameObject* ball = provider ? provider->mgGeneratedFlickItem : nullptr;
    if (!ball || ball == current_.get() || ball->destroyPending()) return;
    current_ = ball;
    // Update compares this with the current frame to let one frame pass before play starts.
    trackedFrame_ = ctx().time().frameCount;
    if (MainGameManager* m = MainGameManager::instance()) m->_GeneratedBalls.emplace_back(ball);
    if (auto* b = ball->GetComponent<ArcadeBall>()) {
        b->director = this;
        b->ringCentre = ringCentre;
        // The hanging ball shows whether a Fireball is live now; whether the throw scores as one
        // is decided later, in FollowThrows.
        if (b->fire) b->fire->SetActive(FireballLive());
    }
}

// The schedule is cleared first so that one judgement brings one ball. Tracking follows in the
// same frame, so the ball has its director and ring centre before any contact can report.
void ArcadeDirector::NextBall() {
    nextBallAt_ = -1;
    if (MainGameManager* m = MainGameManager::instance()) m->GenerateBasketBalls(true);
    TrackNewBall();
}

// Detects the launch by looking at the ball each frame and, from the next frame on, watches for a
// throw that never gets judged.
void ArcadeDirector::FollowThrows() {
    engine::GameObject* ball = current_.get();
    if (!ball) return;
    auto* b = ball->GetComponent<ArcadeBall>();
    if (!b || b->judged) return;
    if (!b->thrown) {
        const auto* body = ball->GetComponent<engine::RigidBody>();
        // The name "FlickedBall" is the sign of a player's throw. A waiting ball is kinematic, so
        // in the demo a body that is no longer kinematic counts as launched too.
        const bool flicked = ball->name() == "FlickedBall";
        if (!flicked && !(demo_ && body && !body->isKinematic())) return;
        b->thrown = true;
        b->thrownAt = ctx().time().time;
        // Both power-ups are sampled at the moment of the throw, so one that ends while the ball
        // is in the air does not change how that ball flies or scores.
        b->fireball = !demo_ && FireballLive();
        b->homing = flicked && HomeballLive();
        return;
    }
    // A ball thrown at 10.0 s and still unjudged after 18.0 s is a miss. Judge has to come before
    // Destroy, because it compares the ball with current_ to decide whether to schedule the next
    // one.
    if (ctx().time().time - b->thrownAt > kGiveUpSeconds) {
        ctx().log().Write("Unjudged");
        Judge(*b, false);
        scene().Destroy(ball);
    }
}

// Ends each power-up whose clock has run out. The handle is reset together with the Destroy call,
// so FireballLive and HomeballLive turn false in this frame. Update calls FollowThrows first, so a
// throw noticed in the frame of expiry still gets the power-up.
void ArcadeDirector::FollowPowerUps() {
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* o = powerUps_[i].get();
        if (!o) continue;
        const auto* h = o->GetComponent<PowerUpHandler>();
        // The clock's first tick sets _Countdown; before it the power-up has just begun.
        if (!h || h->_Countdowntime <= 0 || h->_Countdown > 0) continue;
        scene().Destroy(o);
        powerUps_[i].reset();
        // A ball already thrown burns on until it is judged; the one still hanging goes out.
        if (i == 1)
            if (engine::GameObject* ball = current_.get())
                if (auto* b = ball->GetComponent<ArcadeBall>(); b && b->fire && !b->thrown) b->fire->SetActive(false);
    }
}

void ArcadeDirector::Update() {
    if (demo_) {
        FollowThrows();
        // demoEndsAt_ stays negative until Judge sets it, so the demo lasts until its ball is
        // judged and a short pause after that.
        if (demoEndsAt_ >= 0 && ctx().time().time >= demoEndsAt_) EndDemo();
        return;
    }
    FollowMenu();
    ShowBallBeforeStart();
    if (!running_) return;
    auto& input = ctx().input();
    // The press is consumed only when it leads to a pause or a resume. CanPause is false while
    // paused, hence the separate test of paused_.
    if (input.GetBackDown() && (paused_ || CanPause())) {
        input.UseBack();
        paused_ ? Resume() : Pause();
    }
    TrackNewBall();  // "TaptoStart" made the first ball in the menu's pass, after the game start
    if (!playStarted_) {
        // The frame after it was made, the ball hangs in place.
        if (current_ && trackedFrame_ < ctx().time().frameCount) {
            playStarted_ = true;
            EventManager::OnStartGamePlayTrigger();
        }
        return;
    }
    FollowThrows();
    FollowPowerUps();
    // A ball that went without being judged (destroyed while it hung) is replaced, so play never stalls.
    if (!paused_ && !current_ && nextBallAt_ < 0 && !CountdownOver()) nextBallAt_ = ctx().time().time + kNextBallDelay;
    if (!paused_ && nextBallAt_ >= 0 && ctx().time().time >= nextBallAt_ && !CountdownOver()) NextBall();
    if (CountdownOver() && !BallInFlight()) EndGame();
    UpdateHud();
}

// Compares each value with the one last shown and sets a text only on a change, which keeps an
// ordinary frame free of text updates.
void ArcadeDirector::UpdateHud() {
    // Until play starts (and its countdown with it) the clock shows the game's full length.
    const TimeManaging* countdown = playStarted_ ? TimeManaging::instance() : nullptr;
    float left = 0.0f;
    if (countdown) left = countdown->_Countdown;
    else if (const MainGameManager* m = MainGameManager::instance(); m && m->_TimeManager)
        if (const auto* t = m->_TimeManager->GetComponent<TimeManaging>()) left = t->_Count;
    // Rounded up, so 9.2 shows 10 and 0.01 still shows 1; zero appears only when the time is
    // really over.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left)));
    if (timeText && seconds != shownSeconds_) {
        // Must be read before shownSeconds_ is overwritten. Only a step down ticks: the reset
        // value -1 is never above the new number, so the first display of a game is silent.
        const bool tick = shownSeconds_ > seconds && countdown;
        shownSeconds_ = seconds;
        timeText->SetText("Time " + std::to_string(seconds));
        // The last ten seconds turn the clock red and tick, the last three on a rising note.
        const bool last = countdown && seconds <= kLastSeconds;
        timeText->color = last ? kLastSecondsColour : engine::Color{1, 1, 1, 1};
        // Seconds 10 to 4 pass 0, then 3, 2 and 1 pass 1, 2 and 3 for the rising note. Zero makes
        // no tick.
        if (last && tick && seconds > 0)
            if (SoundManager* s = SoundManager::Instance()) s->CountDownSoundEvent(seconds > 3 ? 0 : 4 - seconds);
    }
    std::string live;
    for (int i = 0; i < 2; ++i)
        if (const engine::GameObject* o = powerUps_[i].get())
            if (const auto* handler = o->GetComponent<PowerUpHandler>()) {
                // Until the handler's clock has ticked once its _Countdown is not set, so the full
                // length is shown instead of a brief "0 s".
                const float left = handler->_Countdowntime > 0 ? handler->_Countdown : handler->_Count;
                live = std::string(kTypeLabels[i]) + " " + std::to_string(static_cast<int>(std::ceil(std::max(0.0f, left)))) + " s";
            }
    if (powerUpText && live != shownPowerUp_) {
        shownPowerUp_ = live;
        powerUpText->SetText(live);
        if (powerUpPanel) powerUpPanel->SetActive(!live.empty());
    }
    if (scoreText && score_ != shownScore_) {
        shownScore_ = score_;
        scoreText->SetText("Score " + std::to_string(score_));
    }
}

// The one place where a ball gets its verdict, and the first call wins: a ball that went through
// the ring and then lands comes here again from OnFloor, returns at once and stays a goal.
void ArcadeDirector::Judge(ArcadeBall& ball, bool goal) {
    if (ball.judged) return;
    ball.judged = true;
    ball.goal = goal;
    // Steering stops with the verdict, so the ball falls freely from here.
    ball.homing = false;
    // The demo shows a goal but scores nothing; the trace says what counted.
    const int points = (!goal || demo_) ? 0 : (ball.fireball ? kFireballPoints : kGoalPoints);
    score_ += points;
    ctx().log().Write(goal ? "Goal" : "Miss");
    auto& trace = ctx().trace();
    if (trace.enabled()) trace.Emit("judged", {{"goal", goal}, {"point", points}});
    // The result stays on view for 1.5 s before Update ends the demo; no next ball is scheduled.
    if (demo_) {
        demoEndsAt_ = ctx().time().time + 1.5;
        return;
    }
    // Only the current ball of a running game brings a successor, so a late verdict on an older
    // ball cannot add an extra one. The delay counts from the verdict, not from the removal of the
    // judged ball.
    if (running_ && &ball.gameObject() == current_.get()) nextBallAt_ = ctx().time().time + kNextBallDelay;
}

// The tests stand before the effects because Judge alone would stop a second score but not a
// second burst and sound.
void ArcadeDirector::OnGoal(ArcadeBall& ball) {
    if (ball.judged || !ball.thrown) return;
    if (ParticleManager* p = ParticleManager::instance()) p->GoalEffectParticle(ringCentre);
    if (SoundManager* s = SoundManager::Instance()) s->GoalSouneEvent();
    Judge(ball, true);
}

// Reacts to the first contact only, so later bounces neither sound nor schedule another removal.
// An unthrown ball gets no verdict but is removed as well, after which Update notices the empty
// handle and schedules a replacement.
void ArcadeDirector::OnFloor(ArcadeBall& ball) {
    if (ball.touchedFloor) return;
    ball.touchedFloor = true;
    if (SoundManager* s = SoundManager::Instance()) s->BallBounceSoundEvent(0.3f);
    if (ball.thrown) Judge(ball, false);
    scene().Destroy(&ball.gameObject(), kRemoveAfterFloor);
}

// Plays effects only and changes nothing about the ball or the score, so it may run many times for
// one throw.
void ArcadeDirector::OnRim(ArcadeBall& ball, engine::Vec3 point, bool board) {
    (void)ball;
    if (ParticleManager* p = ParticleManager::instance()) p->GlowEffectParticle(point, engine::Quat{1, 0, 0, 0});
    if (net)
        if (auto* shake = net->GetComponent<ObjectShake>()) shake->DoShake();
    if (SoundManager* s = SoundManager::Instance()) board ? s->BoardHittingSoundEvent() : s->RingHittingSoundEvent();
}

void ArcadeDirector::EndGame() {
    // The state is cleared before the event goes out, so a listener that asks playing() already
    // gets false.
    running_ = false;
    playStarted_ = false;
    nextBallAt_ = -1;
    EventManager::OnGameOverTrigger();
    for (auto& p : powerUps_) p.reset();  // game over destroyed them
    MainGameManager* manager = MainGameManager::instance();
    if (manager) manager->UpadateGameOverCount(1);
    // Strictly greater, so equalling the best plays the ordinary sound and writes nothing to the
    // preferences.
    const bool newBest = score_ > best_;
    if (newBest) {
        best_ = score_;
        ctx().prefs().SetInt("ArcadeBestScore", best_);
    }
    if (SoundManager* s = SoundManager::Instance()) newBest ? s->InappPurchaseSoundEvent() : s->SessionOverSoundEvent();
    if (pausedPanel) pausedPanel->SetActive(false);
    // A power-up whose count is used up cannot stay selected.
    if (PowerUpsManager* p = PowerUpsManager::instance())
        for (auto type : kTypes)
            if (p->IsSelected(type) && p->GetPowerupCount(type, 0) <= 0) p->AddPowerUp(type);
    if (hud) hud->SetActive(false);
    if (resultText)
        resultText->SetText("Score " + std::to_string(score_) + "\n" + (newBest ? "New best!" : "Best " + std::to_string(best_)));
    if (resultPanel) resultPanel->SetActive(true);
}

// paused_ is set before the event and before FollowThrows. pausedAt_ is kept so Resume can move
// every pending time by the length of the pause.
void ArcadeDirector::Pause() {
    if (!CanPause()) return;
    paused_ = true;
    pausedAt_ = ctx().time().time;
    EventManager::OnPauseTrigger();
    if (pausedPanel) pausedPanel->SetActive(true);
    // A throw accepted in this frame was finished by the pause: follow it, then hold it in the air.
    FollowThrows();
    if (engine::GameObject* ball = current_.get())
        if (auto* b = ball->GetComponent<ArcadeBall>(); b && b->thrown && !b->judged) b->Freeze();
}

// Undoes Pause and shifts the stored times. A ball thrown at 20 s and paused from 21 s to 30 s
// gets thrownAt 29, so it has used 1 s of its 8 s limit, as before the pause.
void ArcadeDirector::Resume() {
    if (!paused_) return;
    paused_ = false;
    const double pause = ctx().time().time - pausedAt_;
    EventManager::OnResumeTrigger();
    if (pausedPanel) pausedPanel->SetActive(false);
    if (engine::GameObject* ball = current_.get())
        if (auto* b = ball->GetComponent<ArcadeBall>()) {
            b->Thaw();
            if (b->thrown) b->thrownAt += pause;  // time held in the air is not flight time
        }
    // Keeps the rest of the delay: a ball due 0.2 s after the pause began comes 0.2 s after the
    // resume.
    if (nextBallAt_ >= 0) nextBallAt_ += pause;
    if (playStarted_ && !CountdownOver())
        if (FlickHandler* flick = FlickHandler::instance()) flick->SetEnabled(true);
}

// Everything the demo needs is checked before the first change, so a refused start leaves the
// scene as it was.
void ArcadeDirector::StartDemo() {
    RecordingManager* rec = RecordingManager::instance();
    MainGameManager* manager = MainGameManager::instance();
    if (!rec || !manager || !rec->GameCamera) return;
    if (engine::GameObject* old = current_.get()) scene().Destroy(old);
    current_.reset();
    // Has to be set before OnGameStartTrigger, whose listener here would otherwise start a real
    // game.
    demo_ = true;
    demoEndsAt_ = -1;
    // Remembered because the demo moves the camera mark; EndDemo puts it back.
    markPosition_ = rec->GameCamera->position();
    markRotation_ = rec->GameCamera->rotation();
    EventManager::OnGameStartTrigger();
    manager->GenerateBasketBalls(true);
    TrackNewBall();
    rec->SetBallPosition = true;
    rec->StartRoutine(rec->WaitTime(1.5f));
}

// Raises game over directly instead of calling EndGame, so the best score, the result panel and
// the game-over count stay untouched.
void ArcadeDirector::EndDemo() {
    demo_ = false;
    demoEndsAt_ = -1;
    EventManager::OnGameOverTrigger();
    if (RecordingManager* rec = RecordingManager::instance()) {
        rec->SetBallPosition = false;
        rec->Throwball = false;
        if (rec->GameCamera) rec->GameCamera->SetPositionAndRotation(markPosition_, markRotation_);
    }
    // Comes after the game-over event, so the main menu replaces whatever screen that event led
    // to.
    SetMenu(UIState::MainMenuScreen);
}

// AddPowerUp works as a toggle: the same call selects and deselects. With room for one, Homeball
// selected and Fireball pressed, the first call takes Homeball out and the last one puts Fireball
// in.
void ArcadeDirector::TogglePowerUp(int i) {
    PowerUpsManager* p = PowerUpsManager::instance();
    if (!p) return;
    // Selecting needs a count held and room in the selection; deselecting never does. A refusal says why.
    const bool selected = p->IsSelected(kTypes[i]);
    if (!selected && HeldCount(i) <= 0) {
        Refuse(std::string("No ") + kTypeLabels[i] + " left");
        return;
    }
    if (!selected && static_cast<int>(p->_SelectedPowerups.size()) >= p->_Carrycount) {
        // Gives the other index only because there are exactly two kinds.
        const int other = 1 - i;
        if (p->_Carrycount == 1 && p->IsSelected(kTypes[other])) {
            // One a game: choosing the other one swaps them.
            p->AddPowerUp(kTypes[other]);
        } else {
            Refuse("No room for another power-up");
            return;
        }
    }
    p->AddPowerUp(kTypes[i]);
}

// A new refusal replaces the old one and restarts the 2 s, during which OnGUI shows the text.
void ArcadeDirector::Refuse(std::string why) {
    refusal_ = std::move(why);
    refusedUntil_ = ctx().time().time + 2.0;
}

// An entry that is missing or not available counts as 0, so the button refuses it just like a
// used-up one.
int ArcadeDirector::HeldCount(int i) const {
    const PowerUpsManager* p = PowerUpsManager::instance();
    if (!p) return 0;
    for (const auto& e : p->_TotalPowerups)
        if (e._Poweruptype == kTypes[i] && e._isAvailable) return e._Count;
    return 0;
}

// Called every frame: it makes one preview when the loading screen appears and removes it on any
// other screen. If the provider or the mark is missing, it simply tries again in the next frame.
void ArcadeDirector::ShowBallBeforeStart() {
    const bool want = MenuState() == UIState::LoadingScreen && !demo_;
    if (!want) {
        if (engine::GameObject* p = preview_.get()) scene().Destroy(p);
        preview_.reset();
        return;
    }
    if (preview_) return;
    const FlickItemProvider* provider = FlickItemProvider::instance();
    const engine::GameObject* mark = scene().Find("Main Camera2");
    if (!provider || !provider->_FlickItem || !mark) return;
    // Where the game's first ball will hang, but not a ball to take: no tag, no name the flick looks for.
    engine::GameObject& p = scene().Instantiate(*provider->_FlickItem, mark->transform().position() - engine::Vec3{0, 0.75f, 0},
                                                mark->transform().rotation());
    p.SetName("BallPreview");
    p.SetTag("Untagged");
    preview_ = &p;
}

void ArcadeDirector::Click() {
    if (SoundManager* s = SoundManager::Instance()) s->ButtonClickSoundEvent();
}

// Only changes made by the menu's own buttons are listed. "Start" and "Play again" also change the
// state but click in OnGUI, so including them would sound twice.
void ArcadeDirector::FollowMenu() {
    // The menu's own buttons ("Play", "Back", "TaptoStart") click too: each shows as its state change.
    const UIState now = MenuState();
    const bool pressed = (shownMenu_ == UIState::SelectionScreen &&
                          (now == UIState::LoadingScreen || now == UIState::MainMenuScreen)) ||
                         (shownMenu_ == UIState::LoadingScreen && now == UIState::GamePlayScreen);
    if (pressed) Click();
    shownMenu_ = now;
}

void ArcadeDirector::OnGUI(engine::ImmediateGui& gui) {
    const int sw = ctx().screenWidth(), sh = ctx().screenHeight();
    const float w = static_cast<float>(sw), h = static_cast<float>(sh);
    // Sized in the menu's reference units, like its own column, so everything keeps its share of the screen.
    const float ui = UIManager::ReferenceScale(sw, sh);
    const float bw = std::floor(w / 3.0f), bh = std::round(UIManager::kButtonHeight * ui), gap = std::round(8.0f * ui);
    const float text = bh * UIManager::kTextShare;
    const engine::ImmediateGui::Style button{text, false, false};
    const engine::ImmediateGui::Style note{text * 0.8f, false, true};
    // The director's column: the middle of the screen under the hoop, clear of the menu's own column at the left.
    auto at = [&](int row) { return engine::Rect{(w - bw) * 0.5f, h * 0.5f - static_cast<float>(row) * (bh + gap), bw, bh}; };
    auto line = [&](int row) {
        return engine::Rect{gap, h * 0.5f - static_cast<float>(row) * (bh + gap), w - 2 * gap, bh * 0.8f};
    };
    gui.SetStyle(button);
    switch (MenuState()) {
        case UIState::MainMenuScreen:
            // No title or buttons during a demo, so it cannot be started a second time.
            if (demo_) break;
            gui.SetStyle(note);
            gui.Label({(w - 2 * bw) * 0.5f, h * 0.5f + bh + gap, 2 * bw, bh}, "SWISH ARCADE");
            gui.SetStyle(button);
            if (gui.Button(at(0), "Start")) {
                Click();
                SetMenu(UIState::SelectionScreen);
            }
            if (gui.Button(at(1), "Demo")) {
                Click();
                StartDemo();
            }
            break;
        case UIState::SelectionScreen:
            if (PowerUpsManager* p = PowerUpsManager::instance()) {
                for (int i = 0; i < 2; ++i) {
                    // The style stays in force until the next SetStyle, so it is set again for
                    // each button; its second field lights the selected one.
                    gui.SetStyle({text, p->IsSelected(kTypes[i]), false});
                    if (gui.Button(at(i), kTypeLabels[i])) {
                        Click();
                        TogglePowerUp(i);
                    }
                    engine::Rect r = at(i);
                    r.x += bw + gap;
                    r.width = w - r.x - gap;
                    gui.SetStyle(note);
                    gui.Label(r, std::to_string(HeldCount(i)) + " left");
                }
                gui.SetStyle(note);
                gui.Label(line(2), "Homeball: every throw finds the ring, 15 s");
                gui.Label(line(3), "Fireball: a burning ball, 3 a goal, 15 s");
                if (ctx().time().time < refusedUntil_) gui.Label(line(4), refusal_);
            }
            break;
        case UIState::LoadingScreen:
            // The start where the eye is, between the ball and the hoop, as well as in the menu's column.
            if (gui.Button({(w - 1.5f * bw) * 0.5f, h * 0.42f - 0.75f * bh, 1.5f * bw, 1.5f * bh}, "TaptoStart"))
                if (UIManager* menu = UIManager::instance()) menu->TapToStart();
            gui.SetStyle(note);
            gui.Label({bw + gap, h - bh - gap, w - bw - 2 * gap, bh * 0.8f}, "Then flick the ball up at the hoop");
            break;
        case UIState::GamePlayScreen:
            // CanPause comes before the Button call, so the button is not even drawn when a pause
            // would be refused.
            if (!demo_ && CanPause() && gui.Button({w - bw * 0.5f - gap, h - bh - gap, bw * 0.5f, bh}, "Pause")) {
                Click();
                Pause();
            }
            break;
        case UIState::PauseScreen:
            if (gui.Button(at(0), "Resume")) {
                Click();
                Resume();
            }
            break;
        case UIState::GameOverScreen:
            if (gui.Button(at(1), "Play again")) {
                Click();
                // Hidden here because StartGame hides it only after the selection and loading
                // screens, where the old result would still be in view.
                if (resultPanel) resultPanel->SetActive(false);
                SetMenu(UIState::SelectionScreen);
            }
            break;
        default:
            break;
    }
    // Restores the default style, so nothing drawn later inherits the last one set here.
    gui.SetStyle({});
}

}  // namespace scenes
