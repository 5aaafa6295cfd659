#pragma once
// How a robot player's finger reaches the game: through the mouse or as a
// touch (with no mouse event at all, as on a phone), and whether the first
// step of the drag lands in the press frame, as a quick flick's does when
// the platform batches a frame's events. Plain data.

namespace scenes {

struct SwipeHand {
    bool touch = false;
    bool moveInPressFrame = false;
};

}  // namespace scenes
