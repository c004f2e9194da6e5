#pragma once
// Shader programs. Sources are written once, without a version line; the
// loader puts "#version 330 core" in front for desktop GL, or
// "#version 300 es" and default precisions for GLES 3 / WebGL2.

#include <string>

#include "engine/render/GL.h"

namespace eng {

enum class ShaderDialect { Desktop330, Es300 };

std::string WithVersion(const char* body, bool fragment, ShaderDialect dialect);
// 0 plus the compile or link log in `error` on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, ShaderDialect dialect,
                    std::string* error);

namespace shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
}  // namespace shaders

}  // namespace eng
