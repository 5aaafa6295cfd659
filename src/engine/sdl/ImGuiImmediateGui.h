#pragma once
// ImmediateGui on Dear ImGui: each Button or Label is a borderless ImGui
// window placed on its rectangle (screen pixels, origin bottom-left, turned
// to ImGui's top-left origin here). The window runner calls BeginFrame()
// before Engine::Frame (whose OnGUI pass adds the widgets) and the renderer
// calls Draw() as its overlay, into the frame being drawn. Needs the
// window's GL context current; main thread only. Each has an ImGui context
// of its own, made current by each of its calls, so games with a window of
// their own in one process (driven by one thread in turn) keep theirs apart.
#include "engine/ImmediateGui.h"

#include <string>
#include <vector>

struct SDL_Window;
struct ImGuiContext;

namespace engine::sdl {

class ImGuiImmediateGui : public ImmediateGui {
public:
    // `fontFile` (a TTF, may be empty) replaces ImGui's small bitmap font.
    ImGuiImmediateGui(SDL_Window* window, void* glContext, int screenHeight, const std::string& fontFile);
    ~ImGuiImmediateGui() override;
    ImGuiImmediateGui(const ImGuiImmediateGui&) = delete;
    // Sets, ahead of the constructor, the SDL hint that ImGui's set-up sets,
    // so that the set-up finds it set and changes nothing: then it may run
    // while another thread opens the audio device, which reads SDL's hints.
    static void SetHintsAhead();
    ImGuiImmediateGui& operator=(const ImGuiImmediateGui&) = delete;

    void SetScreenHeight(int pixels) { screenHeight_ = pixels; }
    void BeginFrame();
    void Draw();

    // A scripted press between frames: the first button drawn with that
    // label in the next pass reports true, as if clicked; a press whose pass
    // drew no such button is dropped (scripted window runs).
    void Press(std::string label) { pressed_.push_back({std::move(label), passes_ + 1}); }

    bool Button(const Rect& rect, std::string_view label) override;
    void Label(const Rect& rect, std::string_view text) override;
    void Plate(const Rect& rect) override;

private:
    // Opens the widget's window on `rect` with the style's text size, shrunk
    // so that `text` fits its width.
    bool Place(const Rect& rect, std::string_view text);
    // The shader and the font texture, made the first time a widget is placed.
    void MakeDeviceObjects();
    ImGuiContext* context_ = nullptr;
    bool deviceObjects_ = false;
    bool fontSourcesFreed_ = false;
    int screenHeight_;
    int widgets_ = 0;  // this frame's, for unique window names
    bool inFrame_ = false;
    std::string scratch_;
    struct Pending {
        std::string label;
        long pass;
    };
    std::vector<Pending> pressed_;
    long passes_ = 0;
};

}  // namespace engine::sdl
