#include "app/GlBackends.h"

#if SWISH_HAVE_WINDOW
#include "engine/AudioBackend.h"
#include "engine/DeferredAudio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/gl/GlRenderer.h"
#include "engine/sdl/ImGuiImmediateGui.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/TtfGlyphSource.h"
#include "presentation/PlanarReflection.h"
#include "presentation/SoundLibrary.h"
#endif

#include <cctype>

namespace app {

#if SWISH_HAVE_WINDOW

namespace {

// Runs on the audio worker: the device, then the sounds synthesised ahead of
// their first play (the music loop starts with the first frame). The
// gameplay loop, which no scene starts, is not among them: made ahead it
// held 1.4 MB for nothing; it is made the first time something plays it.
std::unique_ptr<engine::AudioBackend> OpenAudio(std::string& why) {
    auto audio = engine::sdl::SdlMixerAudio::Open(why);
    if (audio) {
        for (const auto& clip : {SoundLibrary::MenuMusic(), SoundLibrary::Release(),
                                 SoundLibrary::Board(), SoundLibrary::Ring(), SoundLibrary::FloorBounce(),
                                 SoundLibrary::Goal()})
            clip->Prepare();
    }
    return audio;
}

// For the faces fontconfig cannot give: the host's font file, then the
// fonts shipped with the assets, in name order.
std::vector<engine::sdl::TtfGlyphSource::FontFile> FallbackFonts(const engine::Assets& assets) {
    std::vector<engine::sdl::TtfGlyphSource::FontFile> fonts;
    if (!assets.fontFile().empty()) fonts.push_back({assets.fontFile(), {}});
    for (const std::string& name : assets.List("fonts")) {
        std::string kind = name.size() > 4 ? name.substr(name.size() - 4) : std::string();
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (kind != ".ttf" && kind != ".otf" && kind != ".ttc") continue;
        engine::sdl::TtfGlyphSource::FontFile font;
        if (assets.Read(name, font.data, font.name)) fonts.push_back(std::move(font));
    }
    return fonts;
}

}  // namespace

// Keeps only a reference: the engine must outlive this object, whose destructor still calls it.
GlBackends::GlBackends(engine::Engine& engine) : engine_(engine) {}

std::unique_ptr<engine::DeferredAudio> GlBackends::OpenAudioLater() {
    // ImGui's set-up would write an SDL hint while the worker reads them: set it now.
    engine::sdl::ImGuiImmediateGui::SetHintsAhead();
    return std::make_unique<engine::DeferredAudio>(OpenAudio);
}

std::unique_ptr<GlBackends> GlBackends::Install(engine::Engine& engine, engine::DeferredAudio* audio, int samples,
                                                std::string& error) {
    std::unique_ptr<GlBackends> backends(new GlBackends(engine));
    backends->audio_ = audio;
    backends->glyphs_ = std::make_unique<engine::sdl::TtfGlyphSource>(
        [&engine](std::string_view line) { engine.log().Warning(line); }, FallbackFonts(engine.assets()));
    auto renderer = std::make_unique<engine::gl::GlRenderer>(*backends->glyphs_);
    if (!renderer->Init(samples, error)) return nullptr;
    engine.log().Write("drawing with " + renderer->description());
    renderer->SetReflectionTest([](const engine::GameObject& o) {
        const auto* mirror = o.GetComponent<PlanarReflection>();
        return mirror && mirror->isActiveAndEnabled();
    });
    backends->renderer_ = renderer.get();
    engine.SetRenderer(std::move(renderer));
    return backends;
}

void GlBackends::PollAudio() {
    if (audio_) audio_->Poll(engine_.log());
}

GlBackends::~GlBackends() {
    // Runs before the members are destroyed, so the renderer is out of the engine before glyphs_
    // goes.
    if (renderer_) engine_.SetRenderer(nullptr);
}

// Returns an empty string when no font file was found.
std::string GlBackends::firstFontFile() const {
    return glyphs_->files().empty() ? std::string() : glyphs_->files().front();
}

#endif

}  // namespace app
