#pragma once
// The OpenGL entry points: libepoxy on the desktop, WebGL2 (OpenGL ES 3.0) in
// the browser. Everything the renderer calls exists in both.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
