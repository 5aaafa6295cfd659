#pragma once
// What a run with a picture asks of OpenGL: the kind of context and the
// samples per pixel. The defaults let the driver decide.
namespace engine {

enum class GlApi {
    Auto,     // desktop OpenGL 3.3 core where the driver gives one, else OpenGL ES 3.0
    Desktop,  // desktop OpenGL 3.3 core only
    Es,       // OpenGL ES 3.0 only (what phones have)
};

struct RenderOptions {
    GlApi api = GlApi::Auto;
    // Samples per pixel of the drawing framebuffer; 0: chosen by the renderer
    // (one on a software rasteriser, where four cost two to three times the
    // frame, four on a GPU).
    int samples = 0;
};

inline const char* NameOf(GlApi api) {
    switch (api) {
        case GlApi::Desktop: return "desktop";
        case GlApi::Es: return "es";
        case GlApi::Auto: break;
    }
    return "auto";
}

}  // namespace engine
