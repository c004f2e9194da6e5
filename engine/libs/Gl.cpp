// libepoxy, opened with the first GL call. Its header calls every GL
// function through a pointer of its own (glClear is epoxy_glClear); the
// pointers the renderer uses are defined here instead, each first aimed at a
// stand-in that opens the library, takes all of epoxy's pointers and makes the
// call. Nothing headless calls GL, so headless runs never map the library.
// A GL function the renderer starts to use needs its line in the list (the
// link names it when it is missing: "undefined symbol: epoxy_glFoo").
// The browser has WebGL through its own header and compiles none of this.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

// clang-format off
#define COWBELL_GL_FUNCTIONS(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindBuffer) \
    X(glBindFramebuffer) \
    X(glBindRenderbuffer) \
    X(glBindTexture) \
    X(glBindVertexArray) \
    X(glBlendFunc) \
    X(glBlitFramebuffer) \
    X(glBufferData) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glCompileShader) \
    X(glCopyTexSubImage2D) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glDeleteBuffers) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteRenderbuffers) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDeleteVertexArrays) \
    X(glDepthFunc) \
    X(glDepthMask) \
    X(glDetachShader) \
    X(glDisable) \
    X(glDrawArrays) \
    X(glDrawElements) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glFramebufferRenderbuffer) \
    X(glFramebufferTexture2D) \
    X(glGenBuffers) \
    X(glGenFramebuffers) \
    X(glGenRenderbuffers) \
    X(glGenTextures) \
    X(glGenVertexArrays) \
    X(glGetError) \
    X(glGetIntegerv) \
    X(glGetProgramInfoLog) \
    X(glGetProgramiv) \
    X(glGetShaderInfoLog) \
    X(glGetShaderiv) \
    X(glGetString) \
    X(glGetUniformLocation) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glReadPixels) \
    X(glRenderbufferStorageMultisample) \
    X(glScissor) \
    X(glShaderSource) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glTexSubImage2D) \
    X(glUniform1f) \
    X(glUniform1i) \
    X(glUniform3fv) \
    X(glUniform4fv) \
    X(glUniformMatrix3fv) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttribPointer) \
    X(glViewport)
// clang-format on

namespace eng::gl {
namespace {

void* g_epoxy = nullptr;

[[noreturn]] void Fatal(const std::string& why) {
    Log::Error("OpenGL cannot be used: " + why);
    std::abort();
}

void* Symbol(const char* name) {
    void* s = dlsym(g_epoxy, name);
    if (!s) Fatal(std::string("no ") + name + " in libepoxy.so.0");
    return s;
}

void Open();

// The stand-in a pointer starts as: the first call through any of them
// replaces them all with epoxy's own (which find the driver's on their
// first call), then goes on through the new one.
template <auto* Slot, class F>
struct FirstCall;
template <auto* Slot, class R, class... A>
struct FirstCall<Slot, R(EPOXY_CALLSPEC*)(A...)> {
    static R EPOXY_CALLSPEC Call(A... a) {
        Open();
        return (*Slot)(a...);
    }
};

}  // namespace
}  // namespace eng::gl

extern "C" {
#define COWBELL_GL_SLOT(name)             \
    decltype(epoxy_##name) epoxy_##name = \
        &eng::gl::FirstCall<&epoxy_##name, decltype(epoxy_##name)>::Call;
COWBELL_GL_FUNCTIONS(COWBELL_GL_SLOT)
#undef COWBELL_GL_SLOT

int epoxy_gl_version(void) {
    eng::gl::Open();
    static const auto real =
        reinterpret_cast<decltype(&::epoxy_gl_version)>(eng::gl::Symbol("epoxy_gl_version"));
    return real();
}
}

namespace eng::gl {
namespace {

void Open() {
    if (g_epoxy) return;
    g_epoxy = dlopen("libepoxy.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!g_epoxy) {
        const char* e = dlerror();
        Fatal(e ? e : "cannot load libepoxy.so.0");
    }
#define COWBELL_GL_TAKE(name) \
    epoxy_##name = *static_cast<decltype(epoxy_##name)*>(Symbol("epoxy_" #name));
    COWBELL_GL_FUNCTIONS(COWBELL_GL_TAKE)
#undef COWBELL_GL_TAKE
}

}  // namespace
}  // namespace eng::gl

#endif  // __EMSCRIPTEN__
