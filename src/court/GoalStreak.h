#pragma once
// Goals in a row, shown and heard: from the third goal of a streak on, each
// goal pops a call-out ("3 in a row!") for `calloutTime` seconds with a
// sound, and the waiting ball (and the ball in flight) burns with a heat
// that grows with the streak, borrowed from the special ball's flames. A miss
// (the score returning to 0) ends the streak and puts the heat out.
//
// Presentation only: it watches ScoreManager's score (a rise is a goal) and
// the ball GameSystem holds, and changes nothing the game depends on. The
// heat is a particle system on every ball (`kHeatName`), emitting nothing
// until a streak is on; its particles come from its own random source, and
// where frames show nothing it is left unlit.
// Each change of the streak from 3 on, and its end, writes a "streak" trace
// event. Main thread, frame tick.
#include "engine/Component.h"

#include <string>

namespace engine {
class Text;
}

class GoalStreak : public engine::Behaviour<GoalStreak> {
public:
    static constexpr int kCalloutFrom = 3;
    static constexpr int kHottest = 8;  // the heat grows no further past this streak
    static constexpr const char* kHeatName = "Heat";

    engine::Text* txCallout = nullptr;  // set in the scene; hidden between call-outs
    float calloutTime = 1.2f;

    int streak() const { return streak_; }
    // What the call-out says for a streak, in the active language.
    static std::string CalloutText(int streak, bool japanese);
    // The heat's emission for a streak: none below kCalloutFrom.
    static float HeatRate(int streak);
    static float HeatSize(int streak);

protected:
    void Start() override;
    void Update() override;

private:
    void Heat();
    void Emit();

    int streak_ = 0;
    int lastScore_ = 0;
    float shownFor_ = -1.0f;  // negative while hidden
};
