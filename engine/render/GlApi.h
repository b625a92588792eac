// GlApi: the OpenGL entry points the renderer draws with, on each platform. The desktop loads
// OpenGL 3.3 core through libepoxy; the web build draws through WebGL2, which emscripten offers as
// OpenGL ES 3.0. The renderer uses only what both have, and writes its shaders once in GLSL 3.30:
// ShaderSourceForPlatform gives them the ES 3.00 version line and default precisions in the browser.
// Two WebGL2 rules the desktop does not enforce, followed everywhere: a buffer keeps the kind of the
// first target it is bound to (an index buffer is only ever bound as an index buffer), and the
// default framebuffer is not multisampled (the scene is drawn and resolved off-screen).
#pragma once

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace ry {

// Whether the context is OpenGL ES (the browser) rather than desktop OpenGL.
constexpr bool kGlesContext =
#ifdef __EMSCRIPTEN__
    true;
#else
    false;
#endif

// The shader text to compile here: the source as written on the desktop; in the browser its
// "#version 330 core" line becomes "#version 300 es" with high default precisions.
inline std::string ShaderSourceForPlatform(const char* source) {
    std::string text(source);
    if (!kGlesContext)
        return text;
    static constexpr char kDesktop[] = "#version 330 core";
    static constexpr char kEs[] =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;";
    if (text.compare(0, sizeof(kDesktop) - 1, kDesktop) == 0)
        text.replace(0, sizeof(kDesktop) - 1, kEs);
    return text;
}

}  // namespace ry
