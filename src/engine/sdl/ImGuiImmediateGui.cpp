#include "engine/sdl/ImGuiImmediateGui.h"

#include "engine/gl/GlShader.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>

namespace engine::sdl {

void ImGuiImmediateGui::SetHintsAhead() { SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1"); }

ImGuiImmediateGui::ImGuiImmediateGui(SDL_Window* window, void* glContext, int screenHeight,
                                     const std::string& fontFile)
    : screenHeight_(screenHeight) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI persists between runs
    if (fontFile.empty() || !io.Fonts->AddFontFromFileTTF(fontFile.c_str(), 26.0f)) io.FontGlobalScale = 2.0f;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init(gl::GlShader::VersionLine());
    // The glyphs are laid out now; the shader and the font texture wait for
    // the first widget: a scene that never shows one (the court) never has them.
    // The atlas is never built again, so the font file's bytes (0.76 MB) go at
    // once; its pixels stay until the texture holds them.
    io.Fonts->Build();
    io.Fonts->ClearInputData();
}

void ImGuiImmediateGui::MakeDeviceObjects() {
    if (deviceObjects_) return;
    deviceObjects_ = true;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGuiIO& io = ImGui::GetIO();
    // The frame's background and foreground lists began before the texture
    // existed: they draw with it from here.
    for (ImDrawList* list : {ImGui::GetBackgroundDrawList(), ImGui::GetForegroundDrawList()}) {
        list->PopTextureID();
        list->PushTextureID(io.Fonts->TexID);
    }
}

ImGuiImmediateGui::~ImGuiImmediateGui() {
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

void ImGuiImmediateGui::BeginFrame() {
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    if (deviceObjects_ && !fontSourcesFreed_) {
        // The texture holds the glyphs: the pixels it was made from are not
        // needed again. Freed between frames, while ImGui lets the atlas change.
        ImGui::GetIO().Fonts->ClearTexData();
        fontSourcesFreed_ = true;
    }
    if (deviceObjects_) ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
    widgets_ = 0;
    style_ = {};
    ++passes_;
    std::erase_if(pressed_, [this](const Pending& p) { return p.pass < passes_; });
}

void ImGuiImmediateGui::Draw() {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    inFrame_ = false;
    if (deviceObjects_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool ImGuiImmediateGui::Place(const Rect& rect, std::string_view text) {
    if (!inFrame_) return false;
    ImGui::SetCurrentContext(context_);
    MakeDeviceObjects();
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
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PopStyleVar(2);
    // A widget window's name is its place in the pass, so its window object (and scale) carries over
    // from whatever widget had that place last frame: start from 1 every time.
    ImGui::SetWindowFontScale(1.0f);
    if (style_.textHeight > 0) {
        const float base = ImGui::GetFontSize();
        float scale = base > 0 ? style_.textHeight / sy / base : 1.0f;
        const float width = ImGui::CalcTextSize(text.data(), text.data() + text.size(), true).x * scale;
        const float room = rect.width / sx * 0.9f;
        if (width > room && width > 0) scale *= room / width;
        ImGui::SetWindowFontScale(scale);
    }
    return true;
}

bool ImGuiImmediateGui::Button(const Rect& rect, std::string_view label) {
    if (!Place(rect, label)) return false;
    scratch_.assign(label);
    // Opaque enough to read over the white backboard; a chosen toggle in a warm colour.
    const ImVec4 idle = style_.highlight ? ImVec4{0.85f, 0.45f, 0.05f, 0.95f} : ImVec4{0.13f, 0.30f, 0.55f, 0.92f};
    const ImVec4 hover = style_.highlight ? ImVec4{0.95f, 0.55f, 0.10f, 1.0f} : ImVec4{0.18f, 0.40f, 0.70f, 0.95f};
    const ImVec4 active = style_.highlight ? ImVec4{1.0f, 0.65f, 0.20f, 1.0f} : ImVec4{0.10f, 0.22f, 0.42f, 1.0f};
    ImGui::PushStyleColor(ImGuiCol_Button, idle);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hover);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, active);
    bool pressed = ImGui::Button(scratch_.c_str(), ImGui::GetContentRegionAvail());
    ImGui::PopStyleColor(3);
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
    if (!Place(rect, text)) return;
    if (style_.backdrop) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        ImGui::GetWindowDrawList()->AddRectFilled(at, {at.x + size.x, at.y + size.y}, IM_COL32(10, 14, 24, 215),
                                                  size.y * 0.15f);
        // The text in the middle of its panel.
        const ImVec2 t = ImGui::CalcTextSize(text.data(), text.data() + text.size());
        ImGui::SetCursorPos({std::max(0.0f, (size.x - t.x) * 0.5f), std::max(0.0f, (size.y - t.y) * 0.5f)});
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::End();
}

void ImGuiImmediateGui::Plate(const Rect& rect) {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    MakeDeviceObjects();
    // In the background list: under every widget window, taking no input and never rising over them.
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const float sx = scale.x > 0 ? scale.x : 1.0f, sy = scale.y > 0 ? scale.y : 1.0f;
    const ImVec2 at{rect.x / sx, (static_cast<float>(screenHeight_) - rect.y - rect.height) / sy};
    ImGui::GetBackgroundDrawList()->AddRectFilled(at, {at.x + rect.width / sx, at.y + rect.height / sy},
                                                  IM_COL32(10, 14, 24, 255));
}

}  // namespace engine::sdl
