#pragma once
// OpenGL through libepoxy on the desktop; WebGL2, which is OpenGL ES 3.0, in
// the browser. The renderer keeps to the calls both have.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
