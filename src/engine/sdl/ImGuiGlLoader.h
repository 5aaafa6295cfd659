#pragma once
// Included ahead of ImGui's OpenGL 3 backend, which is built once for both
// kinds of context: the GL functions come from libepoxy like the renderer's,
// and the backend is built as for OpenGL ES 3.0, whose subset desktop 3.3
// core runs too (no glPolygonMode, which ES lacks and a call to would fail).
#include <epoxy/gl.h>

#define IMGUI_IMPL_OPENGL_ES3
#undef GL_POLYGON_MODE
// The ES 3 header the backend then includes would declare the functions
// epoxy already gives.
#define __gles2_gl3_h_ 1
