/*
 * Draws each RenderView with OpenGL 3.3 core. Draw sets the viewport and clears, then lays down
 * opaque meshes, sky, blended meshes, blobs and lines, so that blended things land on what is
 * behind them. DrawMeshes first renders a depth map from the sun when the view wants shadows, then
 * culls and sorts the draws and picks a shader variant for each by a bit key. skyPending_ carries
 * the delayed sky from Clear to DrawMeshes or Draw, whichever reaches it first, and counting_
 * gathers draw calls until EndFrame publishes them. Construction, drawing and destruction all need
 * a current GL context.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"

namespace quill {

namespace {

// Shared by the lit meshes and the lines: fog by distance from the eye, as the scene sets it.
#define QUILL_FOG_GLSL                                                                        \
    "uniform int uFog;\n"                                                                     \
    "uniform int uFogMode;\n"    /* 0 linear, 1 exponential, 2 exponential^2 */               \
    "uniform vec3 uFogParams;\n" /* density, start, end */                                    \
    "uniform vec3 uFogColor;\n"                                                               \
    "vec3 applyFog(vec3 c, float d) {\n"                                                      \
    "  if (uFog == 0) return c;\n"                                                            \
    "  float f;\n"                                                                            \
    "  if (uFogMode == 0) f = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4);\n" \
    "  else if (uFogMode == 1) f = exp(-uFogParams.x * d);\n"                                 \
    "  else { float e = uFogParams.x * d; f = exp(-e * e); }\n"                               \
    "  return mix(uFogColor, c, clamp(f, 0.0, 1.0));\n"                                       \
    "}\n"

// The mesh shader is compiled per kind of surface (the defines below), so the software
// renderer runs no branch a surface does not need: LIT, TEX (an image), PATTERN (1 checker,
// 2 stripes: a texture name with no image), WATER, FADE (glows near the eye), BOXMAP (texture
// in metres over box faces) and SHADOWS.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST; /* scale xy, offset zw */
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
out vec3 vNormal;
out float vDepth;
out vec2 vUv;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vec4 eye = uView * world;
  vNormal = uNormalMatrix * aNormal;
  vec2 uv = aUv;
#if BOXMAP
  // Metres on the box's faces; walls measured up from y 0.
  vec3 scale = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
  vec3 p = aPos * scale;
  vec3 an = abs(aNormal);
  if (an.y >= an.x && an.y >= an.z) uv = p.xz;
  else if (an.x >= an.z) uv = vec2(p.z, world.y);
  else uv = vec2(p.x, world.y);
#endif
  vUv = uv * uTexST.xy + uTexST.zw;
  vDepth = length(eye.xyz);
  vWorld = world.xyz;
#if SHADOWS
  // Pushed out along the normal so a surface does not shadow itself.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowBias, 1.0);
#else
  vShadow = vec4(0.0);
#endif
  gl_Position = uProj * eye;
}
)";

// Has no #version line of its own because Variant puts one in front, followed by the defines. The
// colour is built in steps: material, texture or pattern, then light or water, with fog last so
// that far surfaces reach the fog colour however they are lit. A band is 1 where the fraction of x
// lies between 0.25 and 0.75; the checker takes the difference of two bands, which is 1 where
// exactly one of them is on.
const char* kMeshFs = QUILL_FOG_GLSL R"(
in vec3 vNormal;
in float vDepth;
in vec2 vUv;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uEye;
uniform float uTime;
out vec4 fragColor;
#if PATTERN
// Filtered by the screen-space footprint so far surfaces fade to the mean, not to noise.
float band(float x) {
  float w = max(fwidth(x), 1e-4);
  float f = fract(x);
  return clamp((min(f, 1.0 - f) - 0.25) / w + 0.5, 0.0, 1.0);
}
#endif
// The sun's share at this point: 1 lit, 0 in shadow; the filtered lookup softens the edge.
float sunlight() {
#if SHADOWS
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadowMap, p);
#else
  return 1.0;
#endif
}
void main() {
  vec3 c = uColor.rgb;
  float alpha = uColor.a;
  vec2 uv = vUv;
#if WATER
  uv += vec2(uTime * 0.013, uTime * 0.007);
#endif
#if TEX
  vec4 t = texture(uTex, uv);
  c *= t.rgb;
  alpha *= t.a;
#elif PATTERN == 1
  float k = abs(band(vUv.x * 4.0) - band(vUv.y * 4.0));
  c *= mix(0.78, 1.0, k);
#elif PATTERN == 2
  c *= mix(0.55, 1.0, band(vUv.y * 2.0));
#endif
#if WATER
  // Small moving waves tilt the normal; the sky shows at grazing angles, the sun glints.
  vec2 w = vWorld.xz;
  float tm = uTime;
  vec3 n = normalize(vec3(0.07 * cos(w.x * 0.31 + tm * 1.3) + 0.05 * cos(w.x * 0.83 - w.y * 0.57 + tm * 2.1),
                     1.0,
                     0.07 * sin(w.y * 0.37 + tm * 1.1) + 0.05 * sin(w.y * 1.07 + w.x * 0.49 + tm * 1.7)));
  vec3 v = normalize(uEye - vWorld);
  float fres = 0.12 + 0.7 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
  float sun = sunlight();
  c = mix(c * (uAmbient + uSunColor * 0.6 * sun), vec3(0.62, 0.75, 0.88), fres);
  vec3 h = normalize(uSunDir + v);
  c += uSunColor * pow(max(dot(n, h), 0.0), 160.0) * 1.5 * sun;
  alpha = max(alpha, fres);
#elif LIT
  vec3 n = normalize(vNormal);
  c *= uAmbient + uSunColor * (max(dot(n, uSunDir), 0.0) * sunlight());
#endif
#if FADE
  alpha *= smoothstep(3.0, 16.0, vDepth);
#endif
  fragColor = vec4(applyFog(c, vDepth), alpha);
}
)";

// The sun's depth pass: depth only.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPos, 1.0); }
)";
// Empty because the shadow framebuffer has no colour attachment; depth is written without the
// shader's help.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// One triangle over the whole screen, at the far plane.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the screen point on the far plane into a world direction and mixes colours by its height.
// At y = 0 it is pure horizon, upward it blends to the zenith, and downward it is fully ground
// from y = -1/6, where -y * 6 reaches 1. The two powers of the sun's cosine give a tight disc and
// a wide, faint glow.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTint;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  vec3 zenith = vec3(0.24, 0.45, 0.78);
  vec3 horizon = vec3(0.74, 0.82, 0.90);
  vec3 ground = vec3(0.36, 0.34, 0.32);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(horizon, zenith, pow(y, 0.6))
                    : mix(horizon, ground, clamp(-y * 6.0, 0.0, 1.0));
  float sun = max(dot(dir, uSunDir), 0.0);
  c += vec3(1.0, 0.95, 0.8) * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.15);
  fragColor = vec4(c * uTint, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. DrawLines and DrawBlobs both use
// this program.
const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec4 vColor;
out float vDepth;
void main() {
  vColor = aColor;
  vDepth = length(aPos - uEye);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The version line stands before the fog text because GLSL wants it first. Fog touches only the
// colour, so the alpha of a fading edge is kept.
const char* kLineFs = "#version 330 core\n" QUILL_FOG_GLSL R"(
in vec4 vColor;
in float vDepth;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uTint;
  fragColor = vec4(applyFog(c.rgb, vDepth), c.a);
}
)";

// rfind from position 0 can match only at the start of the name, so this is a prefix test. A
// missing material counts as lit.
bool IsUnlit(const Material* m) {
    return m && (m->shader.rfind("Unlit/", 0) == 0 || m->shader.rfind("Sprites/", 0) == 0);
}

// Either sign is enough: a material with alpha 1 but queue 3000 is still blended. The answer
// decides draw order, depth writes and whether the mesh casts a shadow; a missing material is
// opaque.
bool IsTransparent(const Material* m) {
    return m && (m->color.a < 1 || m->renderQueue >= 3000);
}

// Textures are not shipped; a material naming one gets a pattern that shows its tiling and
// its scrolling offset. Roads, lines, belts and arrows read as stripes, the rest as a checker.
int PatternOf(const Material* m) {
    // The results are the numbers the PATTERN define uses: 0 for no pattern, 1 for the checker, 2
    // for stripes.
    if (!m || m->mainTexture.empty()) return 0;
    std::string n = m->mainTexture;
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold
    // for non-ASCII bytes, hence the cast.
    for (char& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The words match anywhere in the lowered name, so "Airline" contains "line" and gets stripes
    // too.
    for (const char* w : {"road", "line", "stripe", "arrow", "belt", "track", "lane"})
        if (n.find(w) != std::string::npos) return 2;
    return 1;
}

// How a material maps its texture: shaders named "Quill/Surface" (and the water) lay it in
// metres over a box's faces, the rest use the mesh's own coordinates.
bool BoxMapped(const Material* m) {
    return m && (m->shader == "Quill/Surface" || m->shader == "Quill/Water");
}
bool IsWater(const Material* m) {
    return m && m->shader == "Quill/Water";
}

// A draw's bounding sphere in world space, from its mesh's bounds.
struct Sphere {
    Vector3 centre;
    float radius = 0;
};
// Uses the longest of the matrix's three axis columns as the scale, so the sphere still encloses a
// mesh stretched unevenly along its own axes. A unit cube has a radius of about 0.87; scaled by
// (1, 4, 1) it gets about 3.46. The draw must have a mesh.
Sphere BoundsOf(const RenderView::Draw& d) {
    const Bounds& b = d.mesh->bounds;
    const Matrix4x4& m = d.model;
    auto column = [&](int c) { return Vector3{m(0, c), m(1, c), m(2, c)}.magnitude(); };
    const float scale = std::max({column(0), column(1), column(2)});
    return {m.MultiplyPoint(b.center), b.extents.magnitude() * scale};
}

// The six planes of a clip matrix (a x + b y + c z + d >= 0 inside), unnormalised.
struct Frustum {
    float p[6][4];
    // Each plane is the matrix's w row plus or minus its x, y or z row, because a point is inside
    // when -w <= x <= w, and likewise for y and z. So i = 0 and 1 give left and right, 2 and 3
    // bottom and top, 4 and 5 near and far.
    explicit Frustum(const Matrix4x4& clip) {
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = (i % 2) ? -1.0f : 1.0f;
            float len = 0;
            for (int c = 0; c < 4; ++c) p[i][c] = clip(3, c) + sign * clip(row, c);
            len = std::sqrt(p[i][0] * p[i][0] + p[i][1] * p[i][1] + p[i][2] * p[i][2]);
            // Dividing by the normal's length turns the plane's value into a true distance, which
            // Sees can compare with a radius. A zero normal is left alone to avoid dividing by
            // zero.
            if (len > 0)
                for (float& v : p[i]) v /= len;
        }
    }
    // Rejects a sphere only when it lies wholly outside one plane. A sphere near a corner can pass
    // although it is out of view, which costs a needless draw but not a missing one.
    bool Sees(const Sphere& s) const {
        for (const auto& q : p)
            if (q[0] * s.centre.x + q[1] * s.centre.y + q[2] * s.centre.z + q[3] < -s.radius)
                return false;
        return true;
    }
};

// The inverse transpose keeps normals at right angles to their surface under uneven scale: with
// scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the stretched edge (2,
// -1, 0). The output goes column by column, as glUniformMatrix3fv reads it without transposing.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 n = model.inverse().transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

}  // namespace

Vector3 GlRenderBackend::SunDirection() {
    return Light::DefaultSunDirection();
}

namespace {
// Views made by hand (tests, tools) carry no sun: the default one shines then.
Vector3 SunOf(const RenderView& v) {
    return v.sunDirection.sqrMagnitude() > 0 ? v.sunDirection : Light::DefaultSunDirection();
}
// Decided by the direction, as in SunOf, so a black sun that has a direction stays dark instead of
// turning into the default light.
Color SunColourOf(const RenderView& v) {
    return v.sunDirection.sqrMagnitude() > 0 ? v.sunColor : Light::kDefaultSunColor;
}
}  // namespace

GlRenderBackend::GlRenderBackend() {
    sky_ = std::make_unique<GlProgram>("Skybox/Procedural", kSkyVs, kSkyFs);
    line_ = std::make_unique<GlProgram>("Sprites/Default (lines)", kLineVs, kLineFs);
    depth_ = std::make_unique<GlProgram>("Shadow depth", kDepthVs, kDepthFs);
    // Looked up once here because ShadowPass sets it for every caster.
    depthModel_ = depth_->Uniform("uLightModel");
    // The plain lit surface up front: a broken shader shows at start, not mid-game.
    Variant(kLit);
    // The core profile needs a vertex array bound for any draw; the sky makes its corners from
    // gl_VertexID, so it gets one without attributes.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, a stride of 28 bytes: position first, colour from byte 12.
    // DrawLines and DrawBlobs fill the buffer in this layout and divide by 7 to count vertices, so
    // all three places must change together.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

GlRenderBackend::~GlRenderBackend() {
    // The shadow objects are made by the first ShadowPass and are still 0 if none ran.
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::BeginFrame(int64_t) {
    counting_ = 0;
    glViewport(0, 0, Screen::width, Screen::height);
    // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise it
    // could clear only a corner, or leave the old depths in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // With no camera the screen is black, as an empty scene shows it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::Clear(const RenderView& view) {
    glDepthMask(GL_TRUE);
    switch (view.clearFlags) {
        case CameraClearFlags::Skybox:
            if (view.skybox) {
                // The sky goes in after the opaque meshes, only where they left the far
                // plane: most of the screen is not shaded twice.
                glClear(GL_DEPTH_BUFFER_BIT);
                // DrawMeshes draws the sky before its first blended mesh, or Draw does so
                // afterwards if there was none. Colour is not cleared because the sky fills the
                // pixels the opaque meshes leave.
                skyPending_ = true;
                break;
            }
            [[fallthrough]];  // no sky material: the background colour
        case CameraClearFlags::SolidColor: {
            const Color c = view.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Keeps the colours already on screen and lets this view's meshes cover them whatever
            // their distance.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderBackend::DrawSky(const RenderView& view) {
    skyPending_ = false;
    glEnable(GL_DEPTH_TEST);
    // The sky triangle lies at depth 1, the same value the buffer was cleared to, so a plain
    // GL_LESS would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    // Undoes projection and view together, so the shader can go from a screen point straight to a
    // world point.
    const Matrix4x4 inv = (view.projection * view.view).inverse();
    const Vector3 eye = view.view.inverse().GetPosition();
    const Vector3 sun = SunOf(view);
    // Needs a skybox: Clear sets skyPending_ only when the view has one, and both callers check
    // that flag.
    const Color tint = view.skybox->color;
    glUniformMatrix4fv(sky_->Uniform("uInvViewProj"), 1, GL_FALSE, inv.data());
    glUniform3f(sky_->Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(sky_->Uniform("uTint"), tint.r, tint.g, tint.b);
    glUniform3f(sky_->Uniform("uSunDir"), sun.x, sun.y, sun.z);
    glBindVertexArray(emptyVao_);
    // The corners (-1, -1), (3, -1) and (-1, 3) make one triangle that covers the whole -1 to 1
    // square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counting_;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Sets uniforms on the program in use, so p.Use() has to come first. The mode is sent as the
// enum's number, so FogMode's order must match the 0, 1, 2 in the shader. With linear fog from 0
// to 300, a point at 75 gets f = 225 / 300 = 0.75: three quarters its own colour, one quarter fog.
void GlRenderBackend::SetFog(GlProgram& p, const RenderView& v) {
    glUniform1i(p.Uniform("uFog"), v.fog ? 1 : 0);
    glUniform1i(p.Uniform("uFogMode"), int(v.fogMode));
    glUniform3f(p.Uniform("uFogParams"), v.fogDensity, v.fogStartDistance, v.fogEndDistance);
    glUniform3f(p.Uniform("uFogColor"), v.fogColor.r, v.fogColor.g, v.fogColor.b);
}

namespace {
// The opaque draws the eye (or the sun) sees, nearest state changes first: texture, then mesh.
bool Opaque(const RenderView::Draw& d) {
    // Only the first material decides, here as in DrawMeshes.
    const Material* m = d.materials.empty() ? nullptr : d.materials[0].get();
    return !IsTransparent(m);
}
}  // namespace

// The last element of a perspective projection is 0 and that of an orthographic one is 1, which is
// how the two are told apart.
bool GlRenderBackend::WantsShadows(const RenderView& view) const {
    // Perspective views over the whole screen: the minimap's overhead view has none.
    return shadows && view.projection(3, 3) == 0 && view.viewportWidth == 0 &&
           !view.draws.empty();
}

// Renders the depth of the opaque casters as seen from the sun into shadowTex_ and leaves the
// matching world-to-clip matrix in shadowMatrix_, which DrawMeshes hands to the shaders. It
// changes the viewport, scissor and culling, so the caller has to set its own again.
void GlRenderBackend::ShadowPass(const RenderView& view) {
    GLint previous = 0;
    // Remembered and bound again at the end, so that the view may be drawn into a framebuffer
    // other than the default one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    if (!shadowFbo_) {
        glGenTextures(1, &shadowTex_);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // In this mode a lookup returns the result of the depth comparison instead of the depth,
        // as sampler2DShadow expects, and linear filtering blends neighbouring results into a soft
        // edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
        // Without a colour attachment both buffers are set to none; otherwise the framebuffer
        // could count as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // A square of the ground around where the camera looks, seen from the sun; its centre is
    // snapped to whole texels so still shadows do not crawl as the camera moves.
    const Matrix4x4 camToWorld = view.view.inverse();
    const Vector3 eye = camToWorld.GetPosition();
    // The camera looks along its own -z, so the third column is negated.
    Vector3 forward{-camToWorld(0, 2), -camToWorld(1, 2), -camToWorld(2, 2)};
    Vector3 flat{forward.x, 0, forward.z};
    // A camera looking straight up or down has no horizontal direction to normalise, so a fixed
    // one is used.
    flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vector3::forward();
    // Moves the centre ahead by a little over half the map's half width, so that more of the map
    // lies in front of the camera than behind it.
    Vector3 focus = eye + flat * (kShadowHalf * 0.55f);
    focus.y = 0;
    const Vector3 toSun = SunOf(view).normalized();
    // LookAt needs an up vector that is not parallel to the view direction, and with the sun
    // almost overhead the world's up would be.
    const Vector3 up = std::fabs(toSun.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // Placed at the origin, the light's view only rotates; the map's position comes from the Ortho
    // bounds below. The z flip turns the engine's +z forward into the -z that GL looks along.
    const Matrix4x4 lightView =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::LookAt(Vector3::zero(), toSun * -1.0f, up).inverse();
    Vector3 f = lightView.MultiplyPoint(focus);
    // The world size of one shadow texel. Rounding down to whole multiples moves the map in texel
    // steps: with a texel of 0.1, an x of 3.27 becomes 3.2.
    const float texel = 2 * kShadowHalf / kShadowSize;
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    // The depth range is centred on the focus and reaches kShadowDepth toward the sun and as far
    // beyond. The near value may be negative, which an orthographic projection allows.
    const Matrix4x4 proj = Matrix4x4::Ortho(f.x - kShadowHalf, f.x + kShadowHalf, f.y - kShadowHalf,
                                            f.y + kShadowHalf, -f.z - kShadowDepth,
                                            -f.z + kShadowDepth);
    shadowMatrix_ = proj * lightView;
    // Casters are tested against the sun's box, not the camera's frustum, because a mesh out of
    // view can still throw its shadow into it.
    const Frustum box(shadowMatrix_);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: thin boxes and open models still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, by slope and by a fixed step, so that rounding
    // does not make lit surfaces shadow themselves. uShadowBias helps against the same thing on
    // the receiving side.
    glPolygonOffset(1.5f, 3.0f);
    depth_->Use();
    // Remembers the array last bound, so a run of draws with one mesh binds it once.
    const unsigned* boundVao = nullptr;
    for (const RenderView::Draw& d : view.draws) {
        if (!Opaque(d) || !d.castShadows) continue;
        if (!box.Sees(BoundsOf(d))) continue;
        const GlMeshCache::Entry* e = meshes_.Get(d.mesh);
        if (!e) continue;
        const Matrix4x4 m = shadowMatrix_ * d.model;
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, m.data());
        if (boundVao != &e->vao) {
            glBindVertexArray(e->vao);
            boundVao = &e->vao;
        }
        glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
        ++counting_;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// Builds the shader for a key on first request and keeps it, so the first view with a new
// combination pays for a compile. GlProgram throws on a compile or link error before anything is
// stored under the key.
GlRenderBackend::MeshVariant& GlRenderBackend::Variant(int key) {
    auto it = variants_.find(key);
    if (it != variants_.end()) return it->second;
    std::string defines = "#version 330 core\n";
    auto define = [&](const char* name, int value) {
        defines += std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    // The & binds tighter than ?:, so each line tests one bit. A key of kLit | kStripes gives LIT
    // 1, PATTERN 2 and 0 for the rest.
    define("LIT", key & kLit ? 1 : 0);
    define("TEX", key & kTex ? 1 : 0);
    define("PATTERN", key & kChecker ? 1 : key & kStripes ? 2 : 0);
    define("WATER", key & kWater ? 1 : 0);
    define("FADE", key & kFade ? 1 : 0);
    define("BOXMAP", key & kBoxMap ? 1 : 0);
    define("SHADOWS", key & kShadowed ? 1 : 0);
    MeshVariant v;
    v.program = std::make_unique<GlProgram>("Standard #" + std::to_string(key),
                                            (defines + kMeshVs).c_str(),
                                            (defines + kMeshFs).c_str());
    GlProgram& p = *v.program;
    // Filled by position, so this list must follow the order of U's fields. Uniforms that a
    // variant does not use come back as -1, which GL ignores when they are set.
    v.u = {p.Uniform("uModel"),      p.Uniform("uView"),      p.Uniform("uProj"),
           p.Uniform("uNormalMatrix"), p.Uniform("uColor"),   p.Uniform("uTexST"),
           p.Uniform("uTex"),        p.Uniform("uSunDir"),    p.Uniform("uSunColor"),
           p.Uniform("uAmbient"),    p.Uniform("uEye"),       p.Uniform("uTime"),
           p.Uniform("uShadowMap"),  p.Uniform("uShadowBias"), p.Uniform("uShadowMatrix")};
    return variants_.emplace(key, std::move(v)).first->second;
}

// Works in three steps: collect the visible draws in items_, sort them, then draw while skipping
// state changes that would repeat the current one. With no draws it returns at once and leaves a
// pending sky to Draw.
void GlRenderBackend::DrawMeshes(const RenderView& view) {
    if (view.draws.empty()) return;
    const bool shadowed = WantsShadows(view);
    if (shadowed) ShadowPass(view);
    // Back on the view's part of the screen.
    if (view.viewportWidth > 0 && view.viewportHeight > 0) {
        glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
        glEnable(GL_SCISSOR_TEST);
    } else {
        glViewport(0, 0, view.pixelWidth, view.pixelHeight);
    }

    // What the camera sees. The software renderer is bound by the pixels it shades, so opaque
    // draws go front to back (hidden pixels then fail the depth test before shading), with the
    // big flat ground layers last, top layer first; blended ones follow in their order.
    const Frustum frustum(view.projection * view.view);
    const Vector3 eye = view.view.inverse().GetPosition();
    // The member's storage is reused, so the list stops allocating once it has grown to the
    // largest view.
    std::vector<Item>& items = items_;
    items.clear();
    for (size_t i = 0; i < view.draws.size(); ++i) {
        const RenderView::Draw& d = view.draws[i];
        if (!d.mesh) continue;
        const Sphere sphere = BoundsOf(d);
        if (!frustum.Sees(sphere)) continue;
        // Serves both the size cut below and the sorting. At a distance of 1000 the cut drops
        // spheres with a radius under 0.8.
        const float distance = (sphere.centre - eye).magnitude();
        // Smaller than a pixel or so: not worth shading.
        if (sphere.radius < distance * 0.0008f) continue;
        const Material* m = d.materials.empty() ? nullptr : d.materials[0].get();
        const unsigned tex = m && !m->mainTexture.empty() ? textures_.Get(m->mainTexture) : 0;
        // Collects the shader features this draw needs. A "Quill/Surface" material with no texture
        // name, opaque and in a shadowed view, gets kLit | kBoxMap | kShadowed.
        int key = 0;
        if (!IsUnlit(m)) key |= kLit;
        // A texture id other than 0 wins; at 0 the name picks a pattern instead, so TEX and
        // PATTERN are not both set.
        if (tex) key |= kTex;
        else if (const int pattern = PatternOf(m)) key |= pattern == 1 ? kChecker : kStripes;
        if (IsWater(m)) key |= kWater;
        // Blended unlit surfaces fade near the eye: the shader makes them invisible within 3 units
        // and leaves them at full strength from 16.
        if (IsTransparent(m) && IsUnlit(m)) key |= kFade;
        if (BoxMapped(m)) key |= kBoxMap;
        // Surfaces that take no sunlight skip the shadow lookup.
        if (shadowed && (key & (kLit | kWater))) key |= kShadowed;
        const Bounds wb = d.mesh->bounds.Transformed(d.model);
        // Flat means under 1 high in total, with a radius over 20. Such layers sort by the negated
        // height of their top: tops at 0.1 and 0 give -0.1 and 0, so the upper layer is drawn
        // first and hides the lower one. Heights and distances do not mix, because the comparison
        // separates flat items before it looks at order.
        const bool flat = wb.extents.y < 0.5f && sphere.radius > 20;
        items.push_back({i, key, tex, flat ? -(wb.center.y + wb.extents.y) : distance,
                         !IsTransparent(m), flat, m ? m->renderQueue : 2000});
    }
    // Opaque items come first, by queue, then upright before flat, then by order: crates at 30 and
    // 5 and the ground, all in one queue, are drawn as 5, 30, ground. Two blended items compare as
    // equal, so the stable sort leaves them in the order of view.draws.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.opaque != b.opaque) return a.opaque;
        if (!a.opaque) return false;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.flat != b.flat) return b.flat;
        return a.order < b.order;
    });

    // A new number for each view marks the per-view uniforms of all programs as out of date.
    ++viewSerial_;
    const Vector3 sun = SunOf(view);
    const Color sunColour = SunColourOf(view);
    // Unit 1 holds the shadow map and unit 0 the surface texture. Unit 0 is made active last
    // because the loop binds its textures there.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from outside; the view matrix keeps that on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // No item has a blend state or key of -1, so the first one drawn sets both.
    int blendState = -1;
    int currentKey = -1;
    MeshVariant* v = nullptr;
    unsigned boundTex = ~0u;
    const GlMeshCache::Entry* boundMesh = nullptr;
    for (const Item& item : items) {
        if (!item.opaque && skyPending_) {
            // Behind everything blended: the sky, then the blended meshes over it.
            DrawSky(view);
            // DrawSky bound its own program and vertex array and switched blending off, so what
            // the loop remembers of them is dropped. It bound no texture, so boundTex still holds.
            currentKey = -1;
            blendState = -1;
            boundMesh = nullptr;
        }
        const RenderView::Draw& d = view.draws[item.index];
        const GlMeshCache::Entry* e = meshes_.Get(d.mesh);
        if (!e) continue;
        if (item.key != currentKey) {
            v = &Variant(item.key);
            v->program->Use();
            currentKey = item.key;
            // Uniform values stay with their program, so coming back to a variant within the same
            // view needs no second upload.
            if (v->viewSerial != viewSerial_) {
                // This view's uniforms, once per program.
                v->viewSerial = viewSerial_;
                const U& u = v->u;
                glUniformMatrix4fv(u.view, 1, GL_FALSE, view.view.data());
                glUniformMatrix4fv(u.proj, 1, GL_FALSE, view.projection.data());
                glUniform3f(u.sunDir, sun.x, sun.y, sun.z);
                glUniform3f(u.sunColor, sunColour.r, sunColour.g, sunColour.b);
                glUniform3f(u.ambient, view.ambientLight.r, view.ambientLight.g,
                            view.ambientLight.b);
                glUniform3f(u.eye, eye.x, eye.y, eye.z);
                glUniform1f(u.time, float(Time::time));
                glUniform1i(u.tex, 0);
                glUniform1i(u.shadowMap, 1);
                // One texel is 2 * kShadowHalf / kShadowSize wide, so this offset is 1.25 texels
                // and scales with the map's settings.
                glUniform1f(u.shadowBias, 2.5f * kShadowHalf / kShadowSize);
                glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix_.data());
                SetFog(*v->program, view);
            }
        }
        const U& u = v->u;
        const Material* m = d.materials.empty() ? nullptr : d.materials[0].get();
        const Color c = m ? m->color : Color::white();
        const int blend = item.opaque ? 0 : 1;
        if (blend != blendState) {
            if (blend) {
                glEnable(GL_BLEND);
                // Alpha has its own source factor of 1 so that the framebuffer stays opaque: 0.5
                // drawn over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 =
                // 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
                // Blended meshes are tested against depth but do not write it, so they do not cut
                // out other blended things drawn later behind them.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            blendState = blend;
        }
        float normal[9];
        NormalMatrix(d.model, normal);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, d.model.data());
        glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal);
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        if (item.tex != boundTex) {
            glBindTexture(GL_TEXTURE_2D, item.tex);
            boundTex = item.tex;
        }
        // Tiling and offset count only when a texture is named; otherwise the coordinates pass
        // through unchanged.
        if (m && !m->mainTexture.empty())
            glUniform4f(u.texST, m->mainTextureScale.x, m->mainTextureScale.y,
                        m->mainTextureOffset.x, m->mainTextureOffset.y);
        else
            glUniform4f(u.texST, 1, 1, 0, 0);
        // A mirrored object (negative scale) turns its faces inside out.
        glFrontFace(d.model.determinant() < 0 ? GL_CCW : GL_CW);
        if (e != boundMesh) {
            glBindVertexArray(e->vao);
            boundMesh = e;
        }
        glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
        ++counting_;
    }
    // The last item may have been blended or mirrored, so the states the next pass or clear relies
    // on are put back.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Turns each line into a triangle strip with two vertices per point, one to either side. The
// ribbon depends on where the eye is, so it is rebuilt on the CPU for every view.
void GlRenderBackend::DrawLines(const RenderView& view) {
    if (view.lines.empty()) return;
    const Vector3 eye = view.view.inverse().GetPosition();
    const Matrix4x4 vp = view.projection * view.view;
    line_->Use();
    glUniformMatrix4fv(line_->Uniform("uViewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(line_->Uniform("uEye"), eye.x, eye.y, eye.z);
    SetFog(*line_, view);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    std::vector<float> data;
    for (const RenderView::Line& l : view.lines) {
        std::vector<Vector3> pts = l.points;
        // Repeating the first point closes the loop. With only two points the way back would cover
        // the same segment again.
        if (l.loop && pts.size() > 2) pts.push_back(pts.front());
        const size_t n = pts.size();
        std::vector<float> along(n, 0);
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).magnitude();
        // Needs at least one point; BuildView passes on only lines with two or more. If all points
        // coincide the total is 0, and 1 takes its place to avoid dividing by zero.
        const float length = along.back() > 0 ? along.back() : 1;
        data.clear();
        for (size_t i = 0; i < n; ++i) {
            // Runs from the previous point to the next, clamped at the ends, so a joint's
            // direction takes in both of its segments.
            const Vector3 tangent = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
            // Ribbons face the eye: their width lies across both the line and the view ray.
            Vector3 side = Vector3::Cross(tangent, eye - pts[i]).normalized();
            const float t = along[i] / length;
            // Width and colour follow the distance along the line, not the point's index. For
            // points at 0, 1 and 4 with widths 2 to 1, the middle one has t = 0.25, a width of
            // 1.75 and a half of 0.875.
            const float half = 0.5f * (l.startWidth + (l.endWidth - l.startWidth) * t);
            const Color c = Color::LerpUnclamped(l.startColor, l.endColor, t);
            for (float s : {-half, half}) {
                const Vector3 p = pts[i] + side * s;
                data.insert(data.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
            }
        }
        const Color tint = l.material ? l.material->color : Color::white();
        glUniform4f(line_->Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        // One call per line, because a shared strip would join the end of one line to the start of
        // the next.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(data.size() / 7));
        ++counting_;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Batches all blobs into one call through the line program and buffer, with black vertices and a
// white tint.
void GlRenderBackend::DrawBlobs(const RenderView& view) {
    if (view.blobs.empty()) return;
    const Vector3 eye = view.view.inverse().GetPosition();
    line_->Use();
    const Matrix4x4 vp = view.projection * view.view;
    glUniformMatrix4fv(line_->Uniform("uViewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(line_->Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform4f(line_->Uniform("uTint"), 1, 1, 1, 1);
    SetFog(*line_, view);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha factors keep what the framebuffer holds, so blobs darken the colour only.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    // Pulled toward the eye so the ground under it does not fight it for depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -4);
    constexpr int kRim = 20;
    std::vector<float> data;
    for (const RenderView::Blob& b : view.blobs) {
        const Vector3 n = b.normal.sqrMagnitude() > 0 ? b.normal.normalized() : Vector3::up();
        // u across, w along: the forward direction laid flat on the ground.
        Vector3 w = b.forward - n * Vector3::Dot(b.forward, n);
        // A forward that is zero or parallel to the normal leaves nothing on the ground. Any
        // direction will do then, so the normal is crossed with an axis that is not close to it.
        if (w.sqrMagnitude() < 1e-6f)
            w = Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::forward());
        w = w.normalized();
        const Vector3 u = Vector3::Cross(n, w);
        // Only a length beyond the radius stretches the disc: radius 1 and length 3 give an
        // ellipse reaching 3 along w and 1 along u, while length 0.5 leaves a circle.
        const float stretch = b.length > b.radius ? b.length / b.radius : 1;
        const Vector3 c = b.centre + n * 0.02f;
        // Two rings: a dark core and a rim that fades out, as triangles.
        auto ring = [&](int i, float r) {
            // The index wraps, so the last wedge ends exactly on the first vertex: 20 % 20 = 0.
            // Each step is 18 degrees.
            const float a = 2 * 3.14159265f * float(i % kRim) / kRim;
            return c + (u * std::cos(a) + w * (std::sin(a) * stretch)) * r;
        };
        auto put = [&](const Vector3& p, float alpha) {
            data.insert(data.end(), {p.x, p.y, p.z, 0, 0, 0, alpha});
        };
        const float inner = b.radius * 0.55f;
        for (int i = 0; i < kRim; ++i) {
            // Each step adds nine vertices: a core triangle at full opacity and two triangles from
            // the inner ring to the rim, where alpha reaches 0. Twenty steps make 180 vertices per
            // blob.
            put(c, b.opacity);
            put(ring(i, inner), b.opacity);
            put(ring(i + 1, inner), b.opacity);
            put(ring(i, inner), b.opacity);
            put(ring(i, b.radius), 0);
            put(ring(i + 1, b.radius), 0);
            put(ring(i, inner), b.opacity);
            put(ring(i + 1, b.radius), 0);
            put(ring(i + 1, inner), b.opacity);
        }
    }
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(data.size() / 7));
    ++counting_;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Order matters here: the blended passes mix with what is already in the framebuffer and write no
// depth, so the opaque meshes and the sky have to be down before them.
void GlRenderBackend::Draw(const RenderView& view) {
    if (view.skip) return;
    // A view may cover only part of the screen (the map's corner); clears stay inside it.
    const bool part = view.viewportWidth > 0 && view.viewportHeight > 0;
    if (part) {
        glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    } else {
        glViewport(0, 0, view.pixelWidth, view.pixelHeight);
    }
    Clear(view);
    DrawMeshes(view);
    // Still pending when no blended mesh was reached in DrawMeshes, which includes a view without
    // draws.
    if (skyPending_) DrawSky(view);
    DrawBlobs(view);
    DrawLines(view);
    // Left on, the scissor would clip later views that cover the whole screen.
    if (part) glDisable(GL_SCISSOR_TEST);
}

// The published count covers all views of the frame, with shadow casters and sky included.
// Sweeping here frees the buffers of vanished meshes once per frame, after the last draw.
void GlRenderBackend::EndFrame() {
    drawCalls_ = counting_;
    meshes_.Sweep();
}

}  // namespace quill
