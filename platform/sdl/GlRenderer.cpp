/*
 * Turns a frame's draw list into OpenGL calls that run on desktop GL and GLES alike. The
 * constructor compiles four programs and builds the shared quad; models, pictures and view targets
 * are made on first use and kept in Gpu. A frame draws each named view into its own texture, then
 * the main world, then the UI, which can show those views as pictures. World instances are batched
 * by model, with blended shadows and particles left for last; UI vertices collect in g.ui and are
 * drawn when the texture or clip changes. Both passes add to mStats, which render resets.
 */
#include "platform/sdl/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Pose.h"
#include "engine/render/UiGeometry.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextCache.h"

#include <epoxy/gl.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <unordered_map>

namespace platform::sdl {

using namespace engine::render;

namespace {

// Every shader body below uses only what both desktop GL 3.3 core and GLES 3.0 have; the header is
// the one difference. ES wants default precisions: high for the vertex stage's positions and the
// instance texture's texel indices.
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// The instance texture serves as one long array wrapped every 1024 texels, and texel() in kModelVs
// spells that width out, so the two have to change together. Texel 2050, for example, sits at
// column 2 of row 2.
constexpr int kInstTexWidth = 1024;
// Texels one instance takes. The shader gets this as uStride and finds tint and flash by counting
// back from the end, so anything added has to go in before them or move those offsets.
constexpr int kStride = kPivotCount * 3 + 2;  // pivot rows, tint, flash

// GL 3.3 and GLES 3.0 have no base instance: gl_InstanceID starts at 0 in each draw, so uBase adds
// the index of the run's first instance. With uBase 10, instance 2 reads from texel 12 * uStride.
// Each pivot's matrix comes as three rows, hence the dot products in place of a matrix multiply.
// uInst is declared highp because GLES samplers default to lowp, too coarse for world positions.
const char* kModelVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPivot;
uniform highp sampler2D uInst;
uniform int uBase;
uniform int uStride;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
out float vFlash;
vec4 texel(int i) { return texelFetch(uInst, ivec2(i % 1024, i / 1024), 0); }
void main() {
    int b = (uBase + gl_InstanceID) * uStride;
    int p = b + int(aPivot + 0.5) * 3;
    vec4 r0 = texel(p), r1 = texel(p + 1), r2 = texel(p + 2);
    vec4 lp = vec4(aPos, 1.0);
    vec3 w = vec3(dot(r0, lp), dot(r1, lp), dot(r2, lp));
    vNormal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
    vColor = aColor * texel(b + uStride - 2);
    vFlash = texel(b + uStride - 1).x;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

const char* kModelFs = R"(
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in float vFlash;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    float d = max(dot(n, -uLightDir), 0.0);
    // Sky light from above, a little bounce from the ground below: low-poly faces stay readable.
    float hemi = 0.75 + 0.35 * n.y;
    vec3 c = vColor.rgb * (uAmbient * hemi + uLightColor * d * 0.8);
    c = mix(c, vec3(1.0), clamp(vFlash, 0.0, 1.0));
    oColor = vec4(c, vColor.a);
}
)";

// aBlob holds a centre and, in w, a radius that stretches the quad flat in x and z. The 0.02 lift
// keeps the shadow off the plane of the ground, where the two would flicker through each other in
// the depth test.
const char* kBlobVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aCorner;
    vec3 p = aBlob.xyz + vec3(aCorner.x * aBlob.w, 0.02, aCorner.y * aBlob.w);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kBlobFs = R"(
precision mediump float;
in vec2 vUv;
layout(location = 0) out vec4 oColor;
void main() {
    float a = (1.0 - smoothstep(0.25, 1.0, length(vUv))) * 0.38;
    oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// uRight and uUp are the camera's own axes, so the quad faces the viewer. Corners run from -1 to
// 1, which makes aPoint.w half the side: size 0.2 gives a quad 0.4 across.
const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPoint;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aCorner;
    vColor = aColor;
    vec3 p = aPoint.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPoint.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    float a = 1.0 - smoothstep(0.2, 1.0, length(vUv));
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Takes pixels counted from the top left and flips y, since clip space points up. On a 540 by 960
// screen the point (270, 240) becomes (0, 0.5).
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGrey;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vGrey;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGrey = aGrey;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Grey is worked out after the tint, so a greyed item keeps the brightness of its tinted colour,
// and alpha is left as it was. Plain fills come through here as well: they sample the white texel,
// which leaves just vColor.
const char* kUiFs = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vGrey;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor;
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(g), clamp(vGrey, 0.0, 1.0));
    oColor = c;
}
)";

// GLSL wants #version ahead of everything else, so the header goes in as the first of two strings
// and the body follows. A failed compile throws with the driver's log and the given name, which
// tells which program the shader belongs to.
GLuint compile(GLenum type, const char* body, const char* name) {
    GLuint s = glCreateShader(type);
    const char* src[2] = {epoxy_is_desktop_gl() ? kDesktopHeader : kEsHeader, body};
    glShaderSource(s, 2, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader ") + name + " does not compile: " + log);
    }
    return s;
}

GLuint program(const char* vs, const char* fs, const char* name) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader ") + name + " does not link: " + log);
    }
    return p;
}

struct ModelGpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indices = 0;
    float blob_radius = 0.3f;
};

struct PackedVertex {
    float pos[3];
    float normal[3];
    std::uint8_t color[4];
    float pivot;
};

struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    glm::ivec2 size{0};
};

}  // namespace

// The GL names and scratch storage behind the renderer. The vectors are refilled for each pass but
// keep their capacity, so a steady scene stops allocating for them. instRows is the height
// allotted to instTex and only grows. white is a single texel that takes the place of a missing
// picture, so untextured and textured items share one program.
struct GlRenderer::Gpu {
    GLuint modelProg = 0, blobProg = 0, particleProg = 0, uiProg = 0;
    GLuint instTex = 0;
    int instRows = 0;
    GLuint quadVbo = 0;
    GLuint blobVao = 0, blobInst = 0;
    GLuint particleVao = 0, particleInst = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint white = 0;
    std::unordered_map<ModelId, ModelGpu> models;
    std::unordered_map<std::string, GLuint> textures;
    std::unordered_map<std::string, Target> targets;
    std::vector<float> texels;
    std::vector<glm::vec4> blobs;
    std::vector<Particle> particles;
    std::vector<float> particleData;
    std::vector<UiVertex> ui;
    std::array<ModelId, 3> projectileModels{kNoModel, kNoModel, kNoModel};
    bool projectilesLoaded = false;
};

namespace {

ModelGpu upload_model(const Model& m) {
    ModelMesh mesh = build_model_mesh(m);
    std::vector<PackedVertex> verts;
    verts.reserve(mesh.vertices.size());
    for (const auto& v : mesh.vertices) {
        PackedVertex p{};
        for (int k = 0; k < 3; ++k) {
            p.pos[k] = v.position[k];
            p.normal[k] = v.normal[k];
        }
        for (int k = 0; k < 4; ++k) p.color[k] = static_cast<std::uint8_t>(std::clamp(v.color[k], 0.f, 1.f) * 255.f + 0.5f);
        p.pivot = static_cast<float>(v.pivot);
        verts.push_back(p);
    }
    ModelGpu g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    // The element buffer binding belongs to the vertex array, so it is made while g.vao is bound
    // and must not be undone before glBindVertexArray(0).
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, pivot)));
    glBindVertexArray(0);
    g.indices = static_cast<GLsizei>(mesh.indices.size());
    glm::vec3 ext = m.bounds_max - m.bounds_min;
    // A little over half the wider ground extent, so the shadow shows from under the model: a box
    // 0.4 by 0.6 gives 0.33. The floor of 0.15 keeps thin models from losing theirs.
    g.blob_radius = std::max(0.15f, 0.55f * std::max(ext.x, ext.z));
    return g;
}

// A null `rgba` reserves storage without filling it, which is how view targets are made. The
// filter has to be set because no mipmaps are uploaded and GL's default minifying filter needs
// them; without it the texture would be incomplete. The new texture is left bound.
GLuint make_texture(int w, int h, const void* rgba, bool linear) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A camera-facing quad's corners, shared by blobs and particles.
constexpr float kQuad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

// Attribute 0 steps per corner, and the `vec4s` attributes after it step per instance through the
// divisor of 1. Two vec4s, as for particles, make a stride of 32 bytes with offsets 0 and 16. The
// vertex array remembers the buffer `inst`, so later passes just refill that buffer.
void setup_instanced_quad(GLuint quadVbo, GLuint& vao, GLuint& inst, int vec4s) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &inst);
    glBindBuffer(GL_ARRAY_BUFFER, inst);
    for (int i = 0; i < vec4s; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(1 + i));
        glVertexAttribPointer(static_cast<GLuint>(1 + i), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(vec4s * 16),
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(i * 16)));
        glVertexAttribDivisor(static_cast<GLuint>(1 + i), 1);
    }
    glBindVertexArray(0);
}

}  // namespace

GlRenderer::GlRenderer(SdlWindow& window, ModelLibrary& models, std::filesystem::path contentDir)
    : mWindow(window), mModels(models), mContent(std::move(contentDir)), mGpu(std::make_unique<Gpu>()) {
    Gpu& g = *mGpu;
    g.modelProg = program(kModelVs, kModelFs, "model");
    g.blobProg = program(kBlobVs, kBlobFs, "blob shadow");
    g.particleProg = program(kParticleVs, kParticleFs, "particle");
    g.uiProg = program(kUiVs, kUiFs, "ui");

    // instTex gets a name but no storage yet: instRows is 0 and draw_world needs at least one row,
    // so the first pass allots it.
    glGenTextures(1, &g.instTex);
    glGenBuffers(1, &g.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    setup_instanced_quad(g.quadVbo, g.blobVao, g.blobInst, 1);
    setup_instanced_quad(g.quadVbo, g.particleVao, g.particleInst, 2);

    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glGenBuffers(1, &g.uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    const auto st = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, st, reinterpret_cast<void*>(offsetof(UiVertex, grey)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    g.white = make_texture(1, 1, white, false);
    mText = std::make_unique<TextCache>(mContent / "Fonts/DejaVuSans.ttf", mContent / "Fonts/DejaVuSans-Bold.ttf");
}

// Has to run while the GL context is still current. A picture that failed to load is stored under
// g.white's name, so that name may be deleted more than once; GL skips names that no longer exist.
GlRenderer::~GlRenderer() {
    Gpu& g = *mGpu;
    mText.reset();
    for (auto& [id, m] : g.models) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : g.textures) glDeleteTextures(1, &t);
    for (auto& [k, t] : g.targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    GLuint bufs[] = {g.quadVbo, g.blobInst, g.particleInst, g.uiVbo};
    glDeleteBuffers(4, bufs);
    GLuint vaos[] = {g.blobVao, g.particleVao, g.uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint texs[] = {g.instTex, g.white};
    glDeleteTextures(2, texs);
    for (GLuint p : {g.modelProg, g.blobProg, g.particleProg, g.uiProg}) glDeleteProgram(p);
}

glm::ivec2 GlRenderer::screen_size() const { return mWindow.drawable_size(); }

glm::vec2 GlRenderer::measure_text(std::string_view text, float size, bool bold) const {
    // Measured at the canvas's own scale so the answer is the same on every screen.
    glm::ivec2 px = mText->measure(text, static_cast<int>(size + 0.5f), bold);
    return {static_cast<float>(px.x), static_cast<float>(px.y)};
}

// Gives the GL texture for a picture path: white for an empty one, a view's colour target after
// "view:", otherwise a PNG loaded on first use. A view not rendered yet also comes back white but
// is not cached, so it appears as soon as its target exists.
unsigned GlRenderer::texture(const std::string& path) {
    Gpu& g = *mGpu;
    if (path.empty()) return g.white;
    if (path.rfind("view:", 0) == 0) {
        auto it = g.targets.find(path.substr(5));
        return it == g.targets.end() ? g.white : it->second.color;
    }
    if (auto it = g.textures.find(path); it != g.textures.end()) return it->second;
    GLuint t = g.white;
    // Picture paths come from content data; keep them inside the content folder.
    if (path.find("..") == std::string::npos && path.front() != '/') {
        std::filesystem::path file = mContent / (path + ".png");
        int w = 0, h = 0, n = 0;
        std::uint8_t* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (px) {
            t = make_texture(w, h, px, true);
            stbi_image_free(px);
        } else {
            engine::log::warn("picture ", file.string(), " could not be read: ", stbi_failure_reason());
        }
    } else {
        engine::log::warn("picture path \"", path, "\" is not inside the content folder");
    }
    // Failures are stored too, as white, so a bad path is tried and warned about once rather than
    // every frame.
    g.textures.emplace(path, t);
    return t;
}

// Expects the caller to have bound and cleared the framebuffer and set a viewport of `size`.
// Opaque models go first with depth writes on; shadows and particles then blend over them.
// Counters are added to, not set, because one frame runs this for each view and again for the main
// world.
void GlRenderer::draw_world(const World& world, glm::ivec2 size, bool withShadows) {
    Gpu& g = *mGpu;
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.f;
    const glm::mat4 vp = world.camera.view_projection(aspect);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind outward by the right-hand rule in a left-handed world: on screen that is
    // clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Projectiles are models too, turned along their flight.
    if (!g.projectilesLoaded) {
        // Set before the loads, so a model that fails is not tried again each frame. Its slot
        // stays kNoModel and projectiles of that kind are skipped below. The order of `paths` has
        // to follow the values of the projectile's kind, which indexes the array.
        g.projectilesLoaded = true;
        const char* paths[3] = {"Models/Projectiles/Arrow", "Models/Projectiles/FireBall", "Models/Projectiles/Shell"};
        for (int i = 0; i < 3; ++i) {
            try {
                g.projectileModels[static_cast<size_t>(i)] = mModels.load(paths[i]);
            } catch (const ModelError& e) {
                engine::log::warn(e.what());
            }
        }
    }
    std::vector<const ModelInstance*> order;
    order.reserve(world.models.size() + world.projectiles.size());
    std::vector<ModelInstance> shots;
    shots.reserve(world.projectiles.size());
    for (const auto& p : world.projectiles) {
        ModelId id = g.projectileModels[static_cast<size_t>(p.kind)];
        if (id == kNoModel) continue;
        ModelInstance mi;
        mi.model = id;
        // A zero direction cannot be normalized, so such a projectile points along +z. One flying
        // nearly straight up or down needs another up vector, as the look rotation breaks down
        // when both lie on one line.
        glm::vec3 d = glm::length(p.direction) > 1e-6f ? glm::normalize(p.direction) : glm::vec3(0, 0, 1);
        glm::vec3 up = std::abs(d.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        mi.world = glm::translate(glm::mat4(1.f), p.position) * glm::mat4_cast(glm::quatLookAtLH(d, up));
        mi.shadow = false;
        shots.push_back(mi);
    }
    for (const auto& m : world.models)
        if (m.model != kNoModel && m.model < mModels.size()) order.push_back(&m);
    for (const auto& m : shots) order.push_back(&m);
    // Equal models have to lie side by side, as each run becomes one instanced draw. The stable
    // sort keeps list order within a model, so overlapping instances do not trade places from
    // frame to frame.
    std::stable_sort(order.begin(), order.end(), [](const ModelInstance* a, const ModelInstance* b) { return a->model < b->model; });

    // Every instance's pivot matrices go into one float texture the vertex shader reads.
    g.texels.assign(order.size() * kStride * 4, 0.f);
    g.blobs.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        const ModelInstance& mi = *order[i];
        const Model& model = mModels.get(mi.model);
        auto mats = pose_matrices(model, compute_pose(model.rig, model.attack, mi.pose));
        float* t = &g.texels[i * kStride * 4];
        for (int p = 0; p < kPivotCount; ++p) {
            glm::mat4 m = mi.world * mats[static_cast<size_t>(p)];
            // glm stores columns, m[c][r], while the shader wants rows, so the copy transposes.
            // The fourth row of an affine matrix is 0, 0, 0, 1 and is left out, which saves a
            // texel per pivot.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) t[(p * 3 + r) * 4 + c] = m[c][r];
        }
        for (int c = 0; c < 4; ++c) t[(kStride - 2) * 4 + c] = mi.tint[c];
        t[(kStride - 1) * 4] = mi.flash;
        if (withShadows && mi.shadow) {
            // A model is uploaded when first drawn, further down, so on its first frame it has no
            // measured radius and takes 0.3. The length of the world matrix's first column is the
            // instance's scale: at scale 2 and model scale 1, a radius of 0.33 gives a shadow of
            // 0.66.
            auto it = g.models.find(mi.model);
            float r = it != g.models.end() ? it->second.blob_radius : 0.3f;
            float s = glm::length(glm::vec3(mi.world[0]));
            g.blobs.emplace_back(glm::vec3(mi.world[3]), r * s * model.scale);
        }
    }
    // Rounds up to whole rows, since the upload below reads full rows: 2500 texels need 3, and the
    // resize pads the data to 3072. With nothing to draw, one row of zeros still goes up.
    int texelCount = static_cast<int>(order.size()) * kStride;
    int rows = std::max(1, (texelCount + kInstTexWidth - 1) / kInstTexWidth);
    g.texels.resize(static_cast<size_t>(rows) * kInstTexWidth * 4, 0.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.instTex);
    // Doubling keeps a growing army from reallocating the texture every frame: with 5 rows held
    // and 6 needed, it goes to 10. The new storage is empty, but the rows this pass reads are
    // uploaded next. Filtering has to be nearest, because GLES 3.0 does not filter RGBA32F and
    // would treat the texture as incomplete.
    if (rows > g.instRows) {
        g.instRows = std::max(rows, g.instRows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstTexWidth, g.instRows, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kInstTexWidth, rows, GL_RGBA, GL_FLOAT, g.texels.data());

    glUseProgram(g.modelProg);
    glUniform1i(glGetUniformLocation(g.modelProg, "uInst"), 0);
    glUniform1i(glGetUniformLocation(g.modelProg, "uStride"), kStride);
    glUniformMatrix4fv(glGetUniformLocation(g.modelProg, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    glm::vec3 ld = glm::normalize(world.light.direction);
    glUniform3fv(glGetUniformLocation(g.modelProg, "uLightDir"), 1, glm::value_ptr(ld));
    glUniform3fv(glGetUniformLocation(g.modelProg, "uLightColor"), 1, glm::value_ptr(glm::vec3(world.light.color)));
    glUniform3fv(glGetUniformLocation(g.modelProg, "uAmbient"), 1, glm::value_ptr(glm::vec3(world.light.ambient)));
    GLint baseLoc = glGetUniformLocation(g.modelProg, "uBase");
    // `i` to `j` is a run of one model. For models A, A, B this draws two instances from base 0,
    // then one from base 2; the base is what leads the shader to the run's own texels.
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && order[j]->model == order[i]->model) ++j;
        ModelId id = order[i]->model;
        auto it = g.models.find(id);
        if (it == g.models.end()) it = g.models.emplace(id, upload_model(mModels.get(id))).first;
        glBindVertexArray(it->second.vao);
        glUniform1i(baseLoc, static_cast<GLint>(i));
        glDrawElementsInstanced(GL_TRIANGLES, it->second.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++mStats.draw_calls;
        mStats.instances += static_cast<int>(j - i);
        mStats.triangles += it->second.indices / 3 * static_cast<int>(j - i);
        i = j;
    }

    glEnable(GL_BLEND);
    // Depth is still tested, so a nearer model hides a shadow or spark, but not written, so
    // blended quads do not cut holes in each other. Culling goes off so that a quad shows
    // whichever way its corners wind on screen.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (withShadows && world.blob_shadows && !g.blobs.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(g.blobProg);
        glUniformMatrix4fv(glGetUniformLocation(g.blobProg, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glBindBuffer(GL_ARRAY_BUFFER, g.blobInst);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.blobs.size() * sizeof(glm::vec4)), g.blobs.data(), GL_STREAM_DRAW);
        glBindVertexArray(g.blobVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(g.blobs.size()));
        ++mStats.draw_calls;
    }

    g.particles.clear();
    for (const auto& b : world.particles) simulate_burst(b, g.particles);
    mStats.particles += static_cast<int>(g.particles.size());
    if (!g.particles.empty()) {
        glUseProgram(g.particleProg);
        glUniformMatrix4fv(glGetUniformLocation(g.particleProg, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glm::vec3 right = world.camera.rotation * glm::vec3(1, 0, 0), up = world.camera.rotation * glm::vec3(0, 1, 0);
        glUniform3fv(glGetUniformLocation(g.particleProg, "uRight"), 1, glm::value_ptr(right));
        glUniform3fv(glGetUniformLocation(g.particleProg, "uUp"), 1, glm::value_ptr(up));
        glBindVertexArray(g.particleVao);
        // Smoke and frost chips first, glowing sparks on top.
        for (bool additive : {false, true}) {
            g.particleData.clear();
            for (const auto& p : g.particles) {
                if (p.additive != additive) continue;
                // Eight floats per particle, matching the two vec4s set up for particleVao; the
                // instance count below divides by the same 8.
                g.particleData.insert(g.particleData.end(),
                                      {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
            }
            if (g.particleData.empty()) continue;
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glBindBuffer(GL_ARRAY_BUFFER, g.particleInst);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.particleData.size() * sizeof(float)), g.particleData.data(),
                         GL_STREAM_DRAW);
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(g.particleData.size() / 8));
            ++mStats.draw_calls;
        }
    }
    // glClear leaves depth alone while the mask is off, so without this the next target would keep
    // its old depth.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Layers by drawing order alone, with no depth test: world billboards, unit bars, floating
// numbers, then the screen's items. `bb` is the world whose camera places the first two; without
// one they are left out. The helpers below append pixel-space triangles to g.ui, and a run sharing
// one texture and clip costs one draw call.
void GlRenderer::draw_ui(const RenderList& list, const World* bb, glm::ivec2 size) {
    Gpu& g = *mGpu;
    const glm::vec2 screen(size);
    const CanvasMetrics cm = CanvasMetrics::for_screen(screen);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.uiProg);
    glUniform2f(glGetUniformLocation(g.uiProg, "uScreen"), screen.x, screen.y);
    glUniform1i(glGetUniformLocation(g.uiProg, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.uiVao);

    GLuint bound = 0;
    g.ui.clear();
    auto flush = [&] {
        if (g.ui.empty()) return;
        // Bound here rather than in `use`, because texture() can bind another one while loading a
        // picture with vertices still waiting.
        glBindTexture(GL_TEXTURE_2D, bound);
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.ui.size() * sizeof(UiVertex)), g.ui.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.ui.size()));
        ++mStats.draw_calls;
        g.ui.clear();
    };
    auto use = [&](GLuint tex) {
        if (tex != bound) {
            flush();
            bound = tex;
        }
    };
    // Items are laid out in canvas units; geometry is scaled to pixels here. What hangs from the
    // world was placed by its own screen pixels (no shift); the screen's UI and the floating numbers
    // stand on the canvas, which a screen wider than 9:16 shows in a centred column.
    float shift = 0.f;
    // Converts only the vertices from `start` on; earlier ones are in pixels already and would be
    // scaled twice. Callers have to take `start` after `use`, as a texture change flushes and
    // empties g.ui. `shift` is read at the time of the call, so changing it later moves nothing
    // already converted.
    auto to_pixels = [&](size_t start) {
        for (size_t i = start; i < g.ui.size(); ++i) g.ui[i].position = g.ui[i].position * cm.scale + glm::vec2(shift, 0.f);
    };
    auto emit = [&](UiItem it) {
        GLuint tex = texture(it.texture);
        if (it.texture.rfind("view:", 0) == 0) {  // render targets are stored bottom row first
            it.uv.y = 1.f - it.uv.y;
            it.uv.w = 1.f - it.uv.w;
        }
        use(tex);
        size_t start = g.ui.size();
        append_ui_geometry(it, g.ui);
        to_pixels(start);
    };
    // `maxWidthPx` > 0: the line's box. Layout measured the line at the canvas's own scale; hinted
    // at a smaller pixel size it can come out a little wider, and is then narrowed to its box
    // rather than let out of it.
    auto text = [&](const std::string& s, glm::vec2 anchorPx, float sizeCanvas, Color color, TextAlign align, bool bold, Color outline,
                    float maxWidthPx) {
        // Asks for glyphs at their final pixel size, so text need not be stretched: size 28 at
        // scale 0.75 asks for 21 pixels.
        const TextCache::Entry* e = mText->get(s, static_cast<int>(sizeCanvas * cm.scale + 0.5f), bold);
        if (!e) return;
        glm::vec2 wh(static_cast<float>(e->width), static_cast<float>(e->height));
        if (maxWidthPx > 0.f && wh.x > maxWidthPx + 1.f) wh *= maxWidthPx / wh.x;
        float x = align == TextAlign::Left ? anchorPx.x : align == TextAlign::Center ? anchorPx.x - wh.x * 0.5f : anchorPx.x - wh.x;
        float y = anchorPx.y - wh.y * 0.5f;
        use(e->texture);
        auto quad = [&](glm::vec2 o, Color c) {
            UiItem q;
            // Text is placed in pixels, but to_pixels multiplies by the scale, so the rectangle is
            // divided by it first.
            q.rect = {(x + o.x) / cm.scale, (y + o.y) / cm.scale, wh.x / cm.scale, wh.y / cm.scale};
            q.color = c;
            size_t start = g.ui.size();
            append_ui_geometry(q, g.ui);
            to_pixels(start);
        };
        // A dark rim keeps numbers readable over a bright battlefield.
        if (outline.a > 0.f) {
            float d = std::max(1.f, wh.y * 0.06f);
            for (glm::vec2 o : {glm::vec2(-d, 0), glm::vec2(d, 0), glm::vec2(0, -d), glm::vec2(0, d)}) quad(o, outline);
        }
        quad({0.f, 0.f}, color);
    };

    // World-space bars and labels first, under the screen's own UI.
    if (bb) {
        const float aspect = screen.y > 0 ? screen.x / screen.y : 1.f;
        (void)aspect;
        for (const auto& b : bb->billboards) {
            if (b.kind == Billboard::Kind::Picture) {
                // The picture's corners as the camera sees them, drawn upright over their span.
                glm::vec2 lo(1e9f), hi(-1e9f);
                bool seen = true;
                for (const glm::vec3 corner : {b.world_position - b.half_right - b.half_up, b.world_position + b.half_right - b.half_up,
                                               b.world_position + b.half_right + b.half_up, b.world_position - b.half_right + b.half_up}) {
                    const glm::vec3 cs = bb->camera.world_to_screen(corner, screen);
                    // Points behind the camera project to meaningless places, so one such corner
                    // drops the whole picture.
                    if (cs.z <= 0.f) seen = false;
                    lo = glm::min(lo, glm::vec2(cs));
                    hi = glm::max(hi, glm::vec2(cs));
                }
                if (!seen) continue;
                UiItem pic;
                pic.rect = {lo.x / cm.scale, lo.y / cm.scale, (hi.x - lo.x) / cm.scale, (hi.y - lo.y) / cm.scale};
                pic.texture = b.picture;
                pic.color = b.picture_color;
                emit(pic);
                continue;
            }
            glm::vec3 s = bb->camera.world_to_screen(b.world_position, screen);
            if (s.z <= 0.f) continue;
            glm::vec2 p = glm::vec2(s) + b.offset * cm.scale;
            if (b.kind == Billboard::Kind::Bar) {
                UiItem back;
                back.rect = {p.x / cm.scale - b.size.x * 0.5f, p.y / cm.scale - b.size.y * 0.5f, b.size.x, b.size.y};
                back.color = b.back_color;
                emit(back);
                UiItem fill = back;
                // The margin is a fifth of the height but at most 2 canvas units: a bar 6 high
                // gets 1.2 and leaves a fill of 3.6, one 20 high gets 2.
                float inset = std::min(2.f, b.size.y * 0.2f);
                fill.rect = {back.rect.x + inset, back.rect.y + inset, back.rect.w - 2 * inset, back.rect.h - 2 * inset};
                fill.kind = UiKind::Fill;
                fill.fill = b.fill;
                fill.color = b.fill_color;
                emit(fill);
            } else {
                text(b.text, p, b.text_size, b.text_color, b.align, true, Color(0.f, 0.f, 0.f, 0.75f), 0.f);
            }
        }
    }

    // Short texts from the glyph atlas: every one of them in the same texture, so a battle's
    // numbers cost one draw call however many there are. Position and size in pixels.
    const TextCache::Atlas* atlas = mText->ascii_atlas(true);
    auto atlas_text = [&](const char* s, glm::vec2 centrePx, float heightPx, Color color, Color outline, TextAlign align) {
        if (!atlas || heightPx < 1.f) return;
        // Scales the atlas's one glyph size to the height asked; with a 32-pixel line, 16-pixel
        // text has k = 0.5. Characters the atlas lacks are skipped in the width sum and in `run`
        // alike, so the two agree and alignment holds.
        const float k = heightPx / static_cast<float>(atlas->line);
        float width = 0.f;
        for (const char* c = s; *c; ++c)
            if (const auto* gl = atlas->find(*c)) width += static_cast<float>(gl->w) * k;
        const float x0 = align == TextAlign::Left ? centrePx.x : align == TextAlign::Right ? centrePx.x - width : centrePx.x - width * 0.5f;
        const float y0 = centrePx.y - heightPx * 0.5f;
        use(atlas->texture);
        auto run = [&](glm::vec2 o, Color c) {
            float x = x0 + o.x;
            for (const char* ch = s; *ch; ++ch) {
                const auto* gl = atlas->find(*ch);
                if (!gl) continue;
                const float w = static_cast<float>(gl->w) * k;
                UiItem q;
                q.rect = {x / cm.scale, (y0 + o.y) / cm.scale, w / cm.scale, heightPx / cm.scale};
                const float aw = static_cast<float>(atlas->width), ah = static_cast<float>(atlas->height);
                q.uv = {static_cast<float>(gl->x) / aw, static_cast<float>(gl->y) / ah, static_cast<float>(gl->x + gl->w) / aw,
                        static_cast<float>(gl->y + atlas->line) / ah};
                q.color = c;
                const size_t start = g.ui.size();
                append_ui_geometry(q, g.ui);
                to_pixels(start);
                x += w;
            }
        };
        if (outline.a > 0.f) {
            const float d = std::max(1.f, heightPx * 0.06f);
            for (glm::vec2 o : {glm::vec2(-d, 0), glm::vec2(d, 0), glm::vec2(0, -d), glm::vec2(0, d)}) run(o, outline);
        }
        run({0.f, 0.f}, color);
    };

    // The bars of the battle's units, in world units over each unit: all of them first in the plain
    // texture, then all their level badges from the atlas, so the draw calls do not grow with the army.
    if (bb && !bb->bars.empty()) {
        const glm::vec3 right = bb->camera.rotation * glm::vec3(1.f, 0.f, 0.f);
        struct Badge {
            glm::vec2 at;
            float height;
            int level;
        };
        std::vector<Badge> badges;
        for (const WorldBar& b : bb->bars) {
            const glm::vec3 c = bb->camera.world_to_screen(b.world_position, screen);
            if (c.z <= 0.f) continue;
            // Width on screen comes from projecting a point half a bar to the camera's right, so
            // bars shrink with distance. A bar 1 wide and 0.15 high whose half spans 20 pixels is
            // 40 by 6; the floor of 2 pixels keeps far ones visible.
            const glm::vec3 e = bb->camera.world_to_screen(b.world_position + right * (0.5f * b.width), screen);
            const float halfW = glm::length(glm::vec2(e) - glm::vec2(c));
            const float w = 2.f * halfW;
            const float h = std::max(2.f, w * b.height / std::max(b.width, 1e-3f));
            UiItem back;
            back.rect = {(c.x - halfW) / cm.scale, (c.y - 0.5f * h) / cm.scale, w / cm.scale, h / cm.scale};
            back.color = b.back_color;
            emit(back);
            const float inset = std::min(1.f, h * 0.2f);
            UiItem fill = back;
            fill.rect = {back.rect.x + inset / cm.scale, back.rect.y + inset / cm.scale, back.rect.w - 2.f * inset / cm.scale,
                         back.rect.h - 2.f * inset / cm.scale};
            fill.kind = UiKind::Fill;
            fill.fill = b.fill;
            fill.color = b.fill_color;
            emit(fill);
            // A negative sub_fill means no second bar. Otherwise a strip half as high hangs right
            // under the first, its fill without an inset.
            if (b.sub_fill >= 0.f) {
                UiItem sub = back;
                sub.rect.y = back.rect.y + back.rect.h;
                sub.rect.h = back.rect.h * 0.5f;
                emit(sub);
                sub.kind = UiKind::Fill;
                sub.fill = b.sub_fill;
                sub.color = b.sub_color;
                emit(sub);
            }
            // The badge's right edge ends one pixel left of the bar, with text 1.8 times the bar's
            // height: 10.8 pixels for a bar of 6, and at least 7. A badge of zero or less is not
            // shown.
            if (b.badge > 0) badges.push_back({{c.x - halfW - 1.f, c.y}, std::max(7.f, h * 1.8f), b.badge});
        }
        for (const Badge& bd : badges) {
            char digits[12];
            std::snprintf(digits, sizeof digits, "%d", bd.level);
            atlas_text(digits, bd.at, bd.height, Color(1.f), Color(0.f, 0.f, 0.f, 0.75f), TextAlign::Right);
        }
    }
    // Floating numbers over the world and under the screen's own UI.
    shift = cm.left;
    for (const ScreenNumber& n : list.numbers)
        atlas_text(n.text.data(), n.position * cm.scale, n.size * cm.scale, n.color, n.outline, TextAlign::Center);

    std::vector<Rect> clips;
    // The waiting vertices belong to the old clip, so they are drawn before the scissor box
    // changes. With y counted from the bottom, at scale 1 on a 960-pixel screen a clip at y 100
    // and 200 high starts at 660.
    auto apply_clip = [&] {
        flush();
        if (clips.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const Rect& r = clips.back();
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes count from the bottom-left pixel.
        glScissor(static_cast<GLint>(r.x * cm.scale + shift), static_cast<GLint>(screen.y - (r.y + r.h) * cm.scale),
                  static_cast<GLsizei>(r.w * cm.scale + 0.5f), static_cast<GLsizei>(r.h * cm.scale + 0.5f));
    };
    for (const UiItem& it : list.ui.items) {
        switch (it.kind) {
            case UiKind::PushClip:
                // A nested clip is cut down to its parent, so a child cannot draw outside it, and
                // popping brings back the parent's box as it was.
                clips.push_back(clips.empty() ? it.rect : intersect(clips.back(), it.rect));
                apply_clip();
                break;
            case UiKind::PopClip:
                if (!clips.empty()) clips.pop_back();
                apply_clip();
                break;
            case UiKind::Text: {
                const Rect& r = it.rect;
                float ax = it.align == TextAlign::Left ? r.x : it.align == TextAlign::Center ? r.x + r.w * 0.5f : r.x + r.w;
                text(it.text, glm::vec2(ax, r.y + r.h * 0.5f) * cm.scale, it.text_size, it.color, it.align, it.bold, it.outline,
                     r.w * cm.scale);
                break;
            }
            case UiKind::Quad:
                // A plain colour over the whole canvas is a backdrop (a page's ground, a popup's
                // dimming): on a screen wider than the canvas it goes on to the screen's edges, so
                // the world does not show undimmed at the sides of a popup.
                if (cm.left > 0.f && it.texture.empty() && it.rect.x <= 0.5f && it.rect.x + it.rect.w >= kCanvasWidth - 0.5f &&
                    it.rect.y <= 0.5f && it.rect.y + it.rect.h >= cm.height - 0.5f) {
                    UiItem wide = it;
                    // Reaches the edges once the shift is added: with left 100 and scale 2, x goes
                    // from 0 to -50 canvas units, which is -100 pixels, and the shift of 100
                    // brings it to 0.
                    wide.rect.x -= cm.left / cm.scale;
                    wide.rect.w += 2.f * cm.left / cm.scale;
                    emit(wide);
                } else {
                    emit(it);
                }
                break;
            default:
                emit(it);
                break;
        }
    }
    // The last batch needs the clip still in force. The scissor is switched off afterwards because
    // it limits glClear too, and one left on would keep parts of the next frame from being
    // cleared.
    flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::render(const RenderList& list) {
    Gpu& g = *mGpu;
    mStats = {};
    // The menus' 3D viewers first, each into its own texture.
    for (const auto& v : list.views) {
        Target& t = g.targets[v.name];
        // Targets are reused while their size holds. A resize frees the old objects first; a new
        // entry has fbo 0 and nothing to free. Depth can be a renderbuffer because no shader
        // samples it.
        if (t.size != v.size) {
            if (t.fbo) {
                glDeleteFramebuffers(1, &t.fbo);
                glDeleteTextures(1, &t.color);
                glDeleteRenderbuffers(1, &t.depth);
            }
            t.size = v.size;
            t.color = make_texture(v.size.x, v.size.y, nullptr, true);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, v.size.x, v.size.y);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, v.size.x, v.size.y);
        const Color& c = v.world.clear_color;
        // A view keeps its own clear alpha, so one cleared to 0 lets the UI behind show through;
        // the main screen below is cleared opaque.
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_world(v.world, v.size, v.world.blob_shadows);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glm::ivec2 size = screen_size();
    glViewport(0, 0, size.x, size.y);
    const Color& c = list.world.clear_color;
    glClearColor(c.r, c.g, c.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_world(list.world, size, true);
    draw_ui(list, &list.world, size);
    mStats.ui_items = static_cast<int>(list.ui.items.size());
    mText->end_frame();
}

// Reads the back buffer, whose contents are undefined after a swap, so it has to be called between
// render and the swap. The result is tightly packed RGBA, top row first.
Image GlRenderer::capture() const {
    glm::ivec2 s = screen_size();
    Image img;
    img.width = s.x;
    img.height = s.y;
    img.rgba.resize(static_cast<size_t>(s.x) * static_cast<size_t>(s.y) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // OpenGL hands the bottom row first; pictures and screen coordinates start at the top.
    const size_t row = static_cast<size_t>(s.x) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle: of 5 rows, 0 with 4 and 1 with 3, while row 2
    // stays.
    for (int y = 0; y < s.y / 2; ++y) {
        std::uint8_t* a = &img.rgba[static_cast<size_t>(y) * row];
        std::uint8_t* b = &img.rgba[static_cast<size_t>(s.y - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // Blending leaves uneven alpha in the framebuffer, which would show as see-through spots in
    // the saved picture.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool GlRenderer::screenshot(const std::filesystem::path& file, std::string& error) const {
    Image img = capture();
    if (img.width <= 0 || img.height <= 0) {
        error = "nothing has been rendered";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        error = file.string() + ": the picture could not be written";
        return false;
    }
    return true;
}

}  // namespace platform::sdl
