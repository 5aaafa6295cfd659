// Once the compiler's memory is released, programs built before still draw
// and a program built afterwards builds and draws like them (the compiler
// makes what it needs again), on a desktop and an ES context.
#include "engine/gl/EglOffscreenContext.h"
#include "engine/gl/FrameTarget.h"
#include "engine/gl/GlShader.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Fills a small target with `program` and `color`; the middle pixel read back.
std::array<std::uint8_t, 4> Fill(const engine::gl::GlShader& program, const float* color) {
    engine::gl::FrameTarget target(false);
    target.Resize(8, 8, 1);
    glViewport(0, 0, 8, 8);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    program.Use();
    glUniform4fv(program.Uniform("uColor"), 1, color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    std::array<std::uint8_t, 4> pixel{};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glDeleteVertexArrays(1, &vao);
    return pixel;
}

class GlShaderCompilerRelease : public ::testing::TestWithParam<engine::GlApi> {};

TEST_P(GlShaderCompilerRelease, ProgramsBuiltBeforeAndAfterDrawAlike) {
    std::string why;
    auto context = engine::gl::EglOffscreenContext::Open(GetParam(), why);
    if (!context) GTEST_SKIP() << why;
    const float magenta[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    const std::array<std::uint8_t, 4> expected{255, 0, 255, 255};
    engine::gl::GlShader before;
    ASSERT_TRUE(before.Build(kVertex, kFragment, why)) << why;
    EXPECT_EQ(Fill(before, magenta), expected);
    engine::gl::GlShader::ReleaseCompiler();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(Fill(before, magenta), expected);
    engine::gl::GlShader after;
    ASSERT_TRUE(after.Build(kVertex, kFragment, why, "#define BUILT_AFTER 1\n")) << why;
    EXPECT_EQ(Fill(after, magenta), expected);
    engine::gl::GlShader::ReleaseCompiler();  // twice in a row changes nothing
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Apis, GlShaderCompilerRelease, ::testing::Values(engine::GlApi::Desktop, engine::GlApi::Es),
                         [](const auto& info) { return std::string(engine::NameOf(info.param)); });

}  // namespace
