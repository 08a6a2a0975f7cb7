/*
 * Paints views into the bound framebuffer between BeginFrame, which blanks the screen, and
 * EndFrame, which publishes the draw count and drops dead meshes. For each view, Draw sets the
 * viewport, then runs Clear, DrawMeshes, DrawBlobs and DrawLines in that order. Opaque meshes fill
 * the depth buffer; blobs and lines test against it without writing to it. Those two also share a
 * program and a vertex buffer, which is refilled for each upload. Passes that turn depth writes
 * off turn them on again, because glClear obeys the depth mask.
 */
#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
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

// vDepth is the straight distance from the eye, not the depth along the view axis, so fog on an
// object stays the same when the camera only turns.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST; /* scale xy, offset zw */
out vec3 vNormal;
out float vDepth;
out vec2 vUv;
void main() {
  vec4 eye = uView * (uModel * vec4(aPos, 1.0));
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vDepth = length(eye.xyz);
  gl_Position = uProj * eye;
}
)";

// Pattern first, then light, then fog, so distant surfaces reach the pure fog colour however they
// are lit; alpha is not fogged. The normal is normalized again because interpolation shortens it.
// With linear fog from 10 to 50, a point at distance 30 gets f = 20 / 40 = 0.5, half its own
// colour and half fog.
const char* kMeshFs = "#version 330 core\n" QUILL_FOG_GLSL R"(
in vec3 vNormal;
in float vDepth;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLit;
uniform int uPattern; /* 0 plain, 1 checker, 2 stripes: stand-ins for named textures */
out vec4 fragColor;
// Filtered by the screen-space footprint so far surfaces fade to the mean, not to noise.
float band(float x) {
  float w = max(fwidth(x), 1e-4);
  float f = fract(x);
  return clamp((min(f, 1.0 - f) - 0.25) / w + 0.5, 0.0, 1.0);
}
void main() {
  vec3 c = uColor.rgb;
  if (uPattern == 1) {
    float k = abs(band(vUv.x * 4.0) - band(vUv.y * 4.0));
    c *= mix(0.78, 1.0, k);
  } else if (uPattern == 2) {
    c *= mix(0.55, 1.0, band(vUv.y * 2.0));
  }
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    c *= uAmbient + uSunColor * max(dot(n, uSunDir), 0.0);
  }
  fragColor = vec4(applyFog(c, vDepth), uColor.a);
}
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

// Takes each pixel's point on the far plane back to world space, divides by w and subtracts the
// eye to get the view ray. Its height picks the colour: the ground tone is complete at y = -1/6,
// where -y * 6 reaches 1. The high power of the sun term makes a small disc, the low one a wide
// glow. The tint scales all of it.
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

// Points arrive in world space already, so there is no model matrix, and the fog distance is
// measured straight from uEye.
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

// uTint stays in the program between draws, so DrawLines and DrawBlobs each set their own.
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

// rfind with position 0 can match only at the start, so this is a prefix test. With no material a
// mesh is lit.
bool IsUnlit(const Material* m) {
    return m && (m->shader.rfind("Unlit/", 0) == 0 || m->shader.rfind("Sprites/", 0) == 0);
}

// With no material a mesh is opaque.
bool IsTransparent(const Material* m) {
    return m && (m->color.a < 1 || m->renderQueue >= 3000);
}

// Textures are not shipped; a material naming one gets a pattern that shows its tiling and
// its scrolling offset. Roads, lines, belts and arrows read as stripes, the rest as a checker.
int PatternOf(const Material* m) {
    if (!m || m->mainTexture.empty()) return 0;
    std::string n = m->mainTexture;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    // The words match anywhere in the name: "Dirt_Road" gives 2, "Grass" gives 1.
    for (const char* w : {"road", "line", "stripe", "arrow", "belt", "track", "lane"})
        if (n.find(w) != std::string::npos) return 2;
    return 1;
}

// The inverse transpose keeps normals at right angles to surfaces under uneven scale. A model
// scaled by (2, 1, 1) gives the diagonal (0.5, 1, 1); the shader then restores unit length.
// Written column by column, as glUniformMatrix3fv reads it with GL_FALSE.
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
Color SunColourOf(const RenderView& v) {
    // The direction decides here as well, so direction and colour come from the same source, and a
    // view's black sun stays black.
    return v.sunDirection.sqrMagnitude() > 0 ? v.sunColor : Light::kDefaultSunColor;
}
}  // namespace

// Needs a current GL context, and lets GlProgram's exception through if a shader fails to build.
GlRenderBackend::GlRenderBackend() {
    mesh_ = std::make_unique<GlProgram>("Standard", kMeshVs, kMeshFs);
    sky_ = std::make_unique<GlProgram>("Skybox/Procedural", kSkyVs, kSkyFs);
    line_ = std::make_unique<GlProgram>("Sprites/Default (lines)", kLineVs, kLineFs);
    // The core profile refuses to draw with no vertex array bound. The sky makes its vertices from
    // gl_VertexID, so it binds this one, which has no attributes.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Seven floats a vertex, xyz then rgba: 28 bytes, with the colour at byte 12. DrawLines and
    // DrawBlobs must fill the buffer in this layout.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// The programs and the mesh cache are members and go after this body, so the context must outlast
// the whole object.
GlRenderBackend::~GlRenderBackend() {
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderBackend::BeginFrame(int64_t) {
    counting_ = 0;
    glViewport(0, 0, Screen::width, Screen::height);
    // glClear obeys both the scissor box and the depth mask, so they are reset before it.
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
                // Depth alone is cleared, since the sky triangle paints the colour of the whole
                // view.
                glClear(GL_DEPTH_BUFFER_BIT);
                // With the depth test off GL writes no depth either, so the sky leaves the cleared
                // depth as it is and meshes draw over it.
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                sky_->Use();
                const Matrix4x4 inv = (view.projection * view.view).inverse();
                // The inverse of the view matrix places the camera in the world, so its
                // translation is the eye.
                const Vector3 eye = view.view.inverse().GetPosition();
                const Vector3 sun = SunOf(view);
                const Color tint = view.skybox->color;
                glUniformMatrix4fv(sky_->Uniform("uInvViewProj"), 1, GL_FALSE, inv.data());
                glUniform3f(sky_->Uniform("uEye"), eye.x, eye.y, eye.z);
                glUniform3f(sky_->Uniform("uTint"), tint.r, tint.g, tint.b);
                glUniform3f(sky_->Uniform("uSunDir"), sun.x, sun.y, sun.z);
                glBindVertexArray(emptyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ++counting_;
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
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// The program must already be in use. The number behind fogMode goes straight to the shader, so
// the enum's values have to agree with the 0, 1 and 2 tested in applyFog.
void GlRenderBackend::SetFog(GlProgram& p, const RenderView& v) {
    glUniform1i(p.Uniform("uFog"), v.fog ? 1 : 0);
    glUniform1i(p.Uniform("uFogMode"), int(v.fogMode));
    glUniform3f(p.Uniform("uFogParams"), v.fogDensity, v.fogStartDistance, v.fogEndDistance);
    glUniform3f(p.Uniform("uFogColor"), v.fogColor.r, v.fogColor.g, v.fogColor.b);
}

// Draws run in the order the view lists them; nothing is sorted here. A blended mesh therefore
// mixes only with what came before it, so anything meant to show through it has to be listed
// earlier.
void GlRenderBackend::DrawMeshes(const RenderView& view) {
    if (view.draws.empty()) return;
    mesh_->Use();
    glUniformMatrix4fv(mesh_->Uniform("uView"), 1, GL_FALSE, view.view.data());
    glUniformMatrix4fv(mesh_->Uniform("uProj"), 1, GL_FALSE, view.projection.data());
    const Vector3 sun = SunOf(view);
    const Color sunColour = SunColourOf(view);
    glUniform3f(mesh_->Uniform("uSunDir"), sun.x, sun.y, sun.z);
    glUniform3f(mesh_->Uniform("uSunColor"), sunColour.r, sunColour.g, sunColour.b);
    glUniform3f(mesh_->Uniform("uAmbient"), view.ambientLight.r, view.ambientLight.g,
                view.ambientLight.b);
    SetFog(*mesh_, view);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces in exactly the same place the later one shows.
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from outside; the view matrix keeps that on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (const RenderView::Draw& d : view.draws) {
        // The first sight of a mesh uploads it here. Get leaves vertex array 0 bound after an
        // upload, which is why the entry's own array is bound only just before its draw.
        const GlMeshCache::Entry* e = meshes_.Get(d.mesh);
        if (!e) continue;
        // The first material covers the whole mesh.
        const Material* m = d.materials.empty() ? nullptr : d.materials[0].get();
        const Color c = m ? m->color : Color::white();
        const bool blend = IsTransparent(m);
        if (blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // A see-through surface that wrote depth would hide meshes drawn later behind it.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        float normal[9];
        NormalMatrix(d.model, normal);
        glUniformMatrix4fv(mesh_->Uniform("uModel"), 1, GL_FALSE, d.model.data());
        glUniformMatrix3fv(mesh_->Uniform("uNormalMatrix"), 1, GL_FALSE, normal);
        glUniform4f(mesh_->Uniform("uColor"), c.r, c.g, c.b, c.a);
        glUniform1i(mesh_->Uniform("uLit"), IsUnlit(m) ? 0 : 1);
        const int pattern = PatternOf(m);
        glUniform1i(mesh_->Uniform("uPattern"), pattern);
        // A pattern other than 0 means PatternOf found a material with a texture name, so m is not
        // null in this branch.
        if (pattern != 0)
            glUniform4f(mesh_->Uniform("uTexST"), m->mainTextureScale.x, m->mainTextureScale.y,
                        m->mainTextureOffset.x, m->mainTextureOffset.y);
        else
            glUniform4f(mesh_->Uniform("uTexST"), 1, 1, 0, 0);
        // A mirrored object (negative scale) turns its faces inside out.
        glFrontFace(d.model.determinant() < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(e->vao);
        // The cache uploads the indices as 32-bit ints; nullptr is offset 0 in the index buffer
        // recorded by the vertex array.
        glDrawElements(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr);
        ++counting_;
    }
    // The last mesh may have been blended, which leaves depth writes off.
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

// Builds each line as a triangle strip with two vertices per point, one on each side, and draws it
// with its own tint.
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
    // Lines are hidden by nearer meshes but leave no depth, so overlapping ribbons blend instead
    // of cutting each other out.
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    std::vector<float> data;
    for (const RenderView::Line& l : view.lines) {
        std::vector<Vector3> pts = l.points;
        // The first point is repeated to close the loop. Two points would only run back over the
        // same segment.
        if (l.loop && pts.size() > 2) pts.push_back(pts.front());
        const size_t n = pts.size();
        std::vector<float> along(n, 0);
        // Running length from the start, so width and colour change with distance and not with
        // point count. Points at 0, 3 and 4 get t = 0, 0.75 and 1.
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).magnitude();
        // If all points coincide the length is 0; dividing by 1 instead gives t = 0 throughout.
        const float length = along.back() > 0 ? along.back() : 1;
        data.clear();
        for (size_t i = 0; i < n; ++i) {
            // From the previous point to the next, which turns the ribbon evenly at a bend. The
            // two ends use their single neighbour.
            const Vector3 tangent = (pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0]);
            // Ribbons face the eye: their width lies across both the line and the view ray.
            Vector3 side = Vector3::Cross(tangent, eye - pts[i]).normalized();
            const float t = along[i] / length;
            // Half the width, as each side moves out by this much: from width 1 to 2, t = 0.75
            // gives 0.5 * 1.75 = 0.875.
            const float half = 0.5f * (l.startWidth + (l.endWidth - l.startWidth) * t);
            const Color c = Color::LerpUnclamped(l.startColor, l.endColor, t);
            // The sides alternate in the same order at each point, which is the zigzag a triangle
            // strip needs.
            for (float s : {-half, half}) {
                const Vector3 p = pts[i] + side * s;
                data.insert(data.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
            }
        }
        const Color tint = l.material ? l.material->color : Color::white();
        glUniform4f(line_->Uniform("uTint"), tint.r, tint.g, tint.b, tint.a);
        // glBufferData replaces the whole store, so draws already issued keep the data they were
        // given.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(data.size() / 7));
        ++counting_;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Gathers the shadows of a view into one list of triangles and draws them with a single call.
void GlRenderBackend::DrawBlobs(const RenderView& view) {
    if (view.blobs.empty()) return;
    const Vector3 eye = view.view.inverse().GetPosition();
    line_->Use();
    const Matrix4x4 vp = view.projection * view.view;
    glUniformMatrix4fv(line_->Uniform("uViewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(line_->Uniform("uEye"), eye.x, eye.y, eye.z);
    // White leaves the vertex colours alone and replaces the tint of the last line drawn.
    glUniform4f(line_->Uniform("uTint"), 1, 1, 1, 1);
    SetFog(*line_, view);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The vertex colour is black, so without fog blending simply darkens what is there: opacity
    // 0.4 leaves 60 percent. GL_ZERO and GL_ONE keep the target's alpha unchanged.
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
        // A forward direction along the normal has nothing left once flattened, so an axis at
        // right angles to the normal replaces it. Testing n.x keeps the cross product away from a
        // nearly parallel pair, whose result would be close to zero.
        if (w.sqrMagnitude() < 1e-6f)
            w = Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::forward());
        w = w.normalized();
        // n and w are unit vectors at right angles, so u is one too and needs no normalizing.
        const Vector3 u = Vector3::Cross(n, w);
        // Never below 1: length 3 with radius 1.5 stretches the blob to twice its size along w,
        // while a shorter length leaves it round.
        const float stretch = b.length > b.radius ? b.length / b.radius : 1;
        const Vector3 c = b.centre + n * 0.02f;
        // Two rings: a dark core and a rim that fades out, as triangles.
        auto ring = [&](int i, float r) {
            // The modulo brings step 20 back to exactly the angle of step 0, so the ring closes
            // without a crack.
            const float a = 2 * 3.14159265f * float(i % kRim) / kRim;
            return c + (u * std::cos(a) + w * (std::sin(a) * stretch)) * r;
        };
        auto put = [&](const Vector3& p, float alpha) {
            data.insert(data.end(), {p.x, p.y, p.z, 0, 0, 0, alpha});
        };
        // Full opacity reaches 55 percent of the radius; from there it falls to 0 at the edge.
        const float inner = b.radius * 0.55f;
        for (int i = 0; i < kRim; ++i) {
            // Each step adds three triangles: a wedge of the core, then two that fill the rim
            // beside it. Twenty steps of nine vertices make 180 per blob. Their winding does not
            // matter, as culling is off.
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
    // The offset would otherwise also shift the line ribbons, which are filled triangles and come
    // next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderBackend::Draw(const RenderView& view) {
    if (view.skip) return;
    // A view may cover only part of the screen (the map's corner); clears stay inside it.
    const bool part = view.viewportWidth > 0 && view.viewportHeight > 0;
    // The viewport alone does not limit glClear; the scissor box does.
    if (part) {
        glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    } else {
        glViewport(0, 0, view.pixelWidth, view.pixelHeight);
    }
    // Clear comes first because it may wipe colour and depth. Blobs follow the meshes, whose depth
    // they need, and lines come last so they blend over the shadows.
    Clear(view);
    DrawMeshes(view);
    DrawBlobs(view);
    DrawLines(view);
    if (part) glDisable(GL_SCISSOR_TEST);
}

void GlRenderBackend::EndFrame() {
    // The count covers the sky, meshes, lines and blob batches of all views since BeginFrame;
    // plain clears add nothing. drawCalls() keeps this figure while the next frame is being
    // counted.
    drawCalls_ = counting_;
    // Runs once a frame, after the views are drawn, so entries that Get returned during Draw are
    // no longer in use.
    meshes_.Sweep();
}

}  // namespace quill
