#include "engine/render/GLShader.h"

namespace eng {

std::string WithVersion(const char* body, bool fragment, ShaderDialect dialect) {
    std::string s;
    if (dialect == ShaderDialect::Es300) {
        s = "#version 300 es\n";
        // GLSL ES gives fragment shaders no default float precision, so bodies that declare floats
        // would not compile there without this; sampler2D would otherwise default to lowp.
        s += fragment ? "precision highp float;\nprecision mediump sampler2D;\n"
                      : "precision highp float;\n";
    } else {
        s = "#version 330 core\n";
    }
    // The #version directive has to come before any code, so the body is appended last.
    s += body;
    return s;
}

namespace {
GLuint Compile(GLenum type, const std::string& src, std::string* error) {
    GLuint sh = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(sh, 1, &p, nullptr);
    glCompileShader(sh);
    GLint ok = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A log longer than 2047 characters is cut off; the zero fill keeps the buffer a valid
        // string even if nothing is written.
        char log[2048] = {};
        glGetShaderInfoLog(sh, sizeof log, nullptr, log);
        if (error)
            *error =
                std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(sh);
        return 0;
    }
    return sh;
}
}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, ShaderDialect dialect,
                    std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(vertexBody, false, dialect), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, WithVersion(fragmentBody, true, dialect), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Detached, the shaders go at once: the driver kept their compiled code
    // beside the program's for as long as they stayed attached.
    glDetachShader(prog, vs);
    glDetachShader(prog, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(prog, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link: ") + log;
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

namespace shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// One directional light over a sky/ground ambient, plus a rim of light
// along the silhouette (uRim, 0 for none) that lifts rounded toys off a
// background of the same colour: the cartoon look.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform float uRim;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    if (uUnlit > 0.5) {
        fragColor = uColor;
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos - vWorld);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = uColor.rgb * (ambient + uLightColor * diffuse);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    c += uRim * edge * edge * edge * (0.4 + 0.6 * uColor.rgb) * uAmbientSky;
    fragColor = vec4(c, uColor.a);
}
)";

// Draws without vertex attributes: vertex ids 0, 1, 2 give p = (0,0), (2,0), (0,2), which land at
// (-1,-1), (3,-1), (-1,3). That single triangle covers the whole screen. z equals w, so the sky
// sits at the far end of the depth range.
const char* const kSkyVertex = R"(
out float vT;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vT = p.y;  // 0 at the bottom edge, 1 at the top
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in float vT;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, clamp(vT, 0.0, 1.0));
}
)";

// Sprites, text and billboards share one program so that a screen of widgets
// goes out in few draw calls: aMode picks the sprite page or the text page.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out float vMode;
void main() {
    vUV = aUV;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Both pages are sampled for each fragment and vMode (0 or 1) selects one. The vertex colour
// arrives with straight alpha, so its rgb is multiplied by alpha to match the premultiplied pages:
// white at alpha 0.5 becomes (0.5, 0.5, 0.5, 0.5). The output is therefore premultiplied too.
const char* const kQuadFragment = R"(
in vec2 vUV;
in vec4 vColor;
in float vMode;
uniform sampler2D uSprites;
uniform sampler2D uText;
out vec4 fragColor;
void main() {
    vec4 s = texture(uSprites, vUV);
    vec4 t = texture(uText, vUV);
    // Pages hold premultiplied colour, so edges blend without dark fringes.
    fragColor = mix(s, t, vMode) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace shaders
}  // namespace eng
