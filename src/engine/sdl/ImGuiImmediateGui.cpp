#include "engine/sdl/ImGuiImmediateGui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdio>

namespace engine::sdl {

void ImGuiImmediateGui::SetHintsAhead() { SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"); }

ImGuiImmediateGui::ImGuiImmediateGui(SDL_Window* window, void* glContext, int screenHeight,
                                     const std::string& fontFile)
    : screenHeight_(screenHeight) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI persists between runs
    if (fontFile.empty() || !io.Fonts->AddFontFromFileTTF(fontFile.c_str(), 26.0f)) io.FontGlobalScale = 2.0f;
    ImGui::StyleColorsDark();
    // Drawn over a moving court: opaque buttons and plates, so nothing of the
    // scene or the user interface under them shows through.
    ImGuiStyle& style = ImGui::GetStyle();
    for (ImGuiCol c : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive, ImGuiCol_WindowBg})
        style.Colors[c].w = 1.0f;
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // Its shader and font texture now, at start-up, rather than in the first frame.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

ImGuiImmediateGui::~ImGuiImmediateGui() {
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiImmediateGui::BeginFrame() {
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
    widgets_ = 0;
    ++passes_;
    std::erase_if(pressed_, [this](const Pending& p) { return p.pass < passes_; });
}

void ImGuiImmediateGui::Draw() {
    if (!inFrame_) return;
    ImGui::Render();
    inFrame_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiImmediateGui::Place(const Rect& rect, bool plate) {
    if (!inFrame_) return false;
    char name[32];
    std::snprintf(name, sizeof name, "##gui%d", widgets_++);
    // The display may be scaled against the drawable (high-DPI): ImGui works in window points.
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const float sx = scale.x > 0 ? scale.x : 1.0f, sy = scale.y > 0 ? scale.y : 1.0f;
    ImGui::SetNextWindowPos({rect.x / sx, (static_cast<float>(screenHeight_) - rect.y - rect.height) / sy});
    ImGui::SetNextWindowSize({rect.width / sx, rect.height / sy});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration |
                     // A label's plate takes no input and never rises over the buttons drawn after it.
                     (plate ? ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBringToFrontOnFocus
                            : ImGuiWindowFlags_NoBackground) |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar(2);
    return true;
}

bool ImGuiImmediateGui::Button(const Rect& rect, std::string_view label) {
    if (!Place(rect)) return false;
    scratch_.assign(label);
    bool pressed = ImGui::Button(scratch_.c_str(), ImGui::GetContentRegionAvail());
    ImGui::End();
    for (auto it = pressed_.begin(); it != pressed_.end(); ++it)
        if (it->pass == passes_ && it->label == label) {
            pressed_.erase(it);
            pressed = true;
            break;
        }
    return pressed;
}

void ImGuiImmediateGui::Label(const Rect& rect, std::string_view text) {
    if (!Place(rect)) return;
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::End();
}

void ImGuiImmediateGui::Plate(const Rect& rect) {
    if (!Place(rect, true)) return;
    ImGui::End();
}

}  // namespace engine::sdl
