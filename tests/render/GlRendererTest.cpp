/*
 * Draws small scenes with the GL renderer and judges them by the pixels read back and by the
 * renderer's counters. A test builds its scene from a camera, a few quads and plain materials,
 * then calls Frame() for each picture it needs. Upload, vertex update and shader counts add up
 * from frame to frame, so tests compare them with an earlier reading, while triangle, opaque and
 * culled counts describe the last frame. RenderSettings is shared state: a test that changes it
 * puts it back with Reset().
 */
#include "RenderTestSupport.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/graphics/TrailRenderer.h"
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using rendertest::Near;
using rendertest::RenderTest;

namespace {
// A camera at (0, 0, -10) looking along +z, so the plane z = 0 fills a known part of the picture.
Camera* LookAlongZ(const Color& background = {0.0f, 0.0f, 0.0f, 1.0f}) {
    GameObject* go = GameObject::New("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetBackgroundColor(background);
    go->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    return camera;
}

// Places a square facing -z, so it is seen from LookAlongZ's camera and not from the far side. The
// scene owns the object; the returned pointer is good only while the object exists.
MeshRenderer* Quad(const std::string& name, const Vector3& position, float size,
                   std::shared_ptr<Material> material) {
    GameObject* go = GameObject::New(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Quad(size, size));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Unlit, so the colour reaches the picture as given and can be compared without working out any
// light.
std::shared_ptr<Material> Flat(const Color& c) {
    return Material::Create("Flat", Material::Shader::Unlit, c);
}

// Reads the pixel under a point from WorldToScreenPoint. In a picture 100 rows high, a screen y of
// 0 is row 99 and a y of 99.5 is row 0.
Bitmap::Pixel At(const Bitmap& image, const Vector3& screen) {
    // Screen points have their origin at the bottom-left; images at the top-left.
    return image.At(static_cast<int>(screen.x), image.height() - 1 - static_cast<int>(screen.y));
}

// Counts matches anywhere in the picture, for things whose exact place isn't known, such as
// particles, and for checking that nothing of a colour is left.
int CountNear(const Bitmap& image, float r, float g, float b, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Near(image.At(x, y), r, g, b, tolerance)) ++n;
    return n;
}
} // namespace

// ---- the view ----

TEST_F(RenderTest, ClearsToTheCameraBackground) {
    LookAlongZ({0.2f, 0.4f, 0.6f, 1.0f});
    Bitmap image = Frame();
    // The three channels differ, so a swapped order would show. The corner is read as well as the
    // middle because the clear must cover the whole picture.
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), 0.2f, 0.4f, 0.6f, 2));
    EXPECT_TRUE(Near(image.At(0, 0), 0.2f, 0.4f, 0.6f, 2));
}

TEST_F(RenderTest, WithoutACameraTheDefaultViewLooksDownTheRoadFromBehindAndAbove) {
    RenderSettings::SetBackgroundColor({0.1f, 0.1f, 0.1f, 1.0f});
    GameObject* box = GameObject::New("Box");
    box->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box());
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(Flat(Color::Red()));
    Bitmap image = Frame();
    // Reset comes before the checks, since a failed ASSERT leaves the test at once and would carry
    // the grey background into the next one.
    RenderSettings::Reset();
    const RenderView& view = renderer().lastView();
    EXPECT_GT(view.position.y, 0.0f);
    EXPECT_LT(view.position.z, 0.0f);
    Vector3 origin = view.WorldToScreenPoint(Vec3::zero, Width, Height);
    // The origin must lie in front of the camera before its screen position means anything.
    ASSERT_GT(origin.z, 0.0f);
    EXPECT_TRUE(Near(At(image, origin), 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(image.At(2, 2), 0.1f, 0.1f, 0.1f, 2));
}

// Looking along +z, +x must show on the right and +y at the top (a left-handed view).
TEST_F(RenderTest, WorldAxesMapToTheScreenLikeALeftHandedView) {
    LookAlongZ();
    Quad("Right", {3.0f, 0.0f, 0.0f}, 1.0f, Flat(Color::Red()));
    Quad("Left", {-3.0f, 0.0f, 0.0f}, 1.0f, Flat(Color::Blue()));
    Quad("Up", {0.0f, 3.0f, 0.0f}, 1.0f, Flat(Color::Green()));
    Bitmap image = Frame();
    struct Case {
        Color color;
        int expectSide; // +1 right / top half, -1 left half
        bool vertical;
    };
    for (Case c :
         {Case{Color::Red(), +1, false}, Case{Color::Blue(), -1, false}, Case{Color::Green(), +1, true}}) {
        long sum = 0;
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Near(image.At(x, y), c.color.r, c.color.g, c.color.b, 8)) {
                    // Adds up signed distances from the middle of the picture. Image rows grow
                    // downwards, so the vertical one is Height / 2 - y, positive in the top half.
                    // Blue on the left gives a negative sum, which its expectSide of -1 turns
                    // positive.
                    sum += c.vertical ? (Height / 2 - y) : (x - Width / 2);
                    ++n;
                }
        // Without enough pixels a few stray ones could decide the side.
        ASSERT_GT(n, 50) << "colour " << c.color.r << c.color.g << c.color.b << " not drawn";
        EXPECT_GT(static_cast<long>(c.expectSide) * sum, 0);
    }
}

// The brain on the real camera shows the live virtual camera; the picture is drawn from there.
TEST_F(RenderTest, DrawsFromTheLiveVirtualCameraThroughTheBrain) {
    GameObject* main = LookAlongZ()->gameObject();
    main->transform()->SetPosition({0.0f, 50.0f, 0.0f}); // wherever it starts, the brain moves it
    main->AddComponent<CameraBrain>();
    auto virtualCamera = [](const char* name, Vector3 at, Vector3 forward, int priority) {
        GameObject* go = GameObject::New(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(Mathf::LookRotation(forward));
        auto* v = go->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    };
    virtualCamera("Front", {0.0f, 0.0f, -10.0f}, Vec3::forward, 20);
    VirtualCamera* side = virtualCamera("Side", {-10.0f, 0.0f, 0.0f}, Vec3::right, 10);
    Quad("Facing front", Vec3::zero, 2.0f, Flat(Color::Red()));
    // This picture is thrown away; the brain gets a frame to move the real camera from y = 50 to
    // the front view before anything is judged.
    Frame();
    Bitmap image = Frame();
    EXPECT_NEAR(glm::distance(renderer().lastView().position, Vector3(0.0f, 0.0f, -10.0f)), 0.0f, 1e-3f);
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f, 2));

    // Priority 30 beats the front camera's 20. At 60 frames a second the 150 frames below last 2.5
    // seconds, so the blend is over when the view is checked. Seen along +x, a quad in the plane z
    // = 0 has no width left.
    side->SetPriority(30); // a blend of two seconds, then the side view
    for (int i = 0; i < 150; ++i)
        image = Frame();
    EXPECT_NEAR(glm::distance(renderer().lastView().position, Vector3(-10.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_FALSE(Near(image.At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f, 40)) << "the quad is edge-on now";
}

// ---- lighting ----

TEST_F(RenderTest, LitSurfacesGetAmbientPlusTheDirectionalLightFacingThem) {
    LookAlongZ();
    RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1.0f});
    Quad("Wall", Vec3::zero, 4.0f, Material::Create("Wall", Material::Shader::Lit, Color::White()));
    GameObject* sun = GameObject::New("Sun");
    auto* light = sun->AddComponent<Light>();
    // On a white wall the head-on light adds 0.5 * 1 to the ambient 0.2, giving 0.7. From behind,
    // the cosine is negative and must count as zero, not darken the wall below 0.2.
    light->SetIntensity(0.5f);
    struct Case {
        Vector3 travels; // the light's direction
        float expected;
    };
    // The quad faces -z: light travelling +z hits it head on; light from behind leaves only the ambient.
    for (Case c : {Case{Vec3::forward, 0.7f}, Case{Vec3::back, 0.2f}}) {
        sun->transform()->SetRotation(Mathf::LookRotation(c.travels, Vec3::up));
        Bitmap image = Frame();
        EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), c.expected, c.expected, c.expected, 4))
            << "light along z " << c.travels.z << " gave " << int(image.At(Width / 2, Height / 2).r);
    }
    RenderSettings::Reset();
}

// ---- blended things ----

// Half-transparent red in front of half-transparent blue in front of white: the result is the same
// whichever was made first, because blended things are drawn back to front.
TEST_F(RenderTest, BlendedSurfacesAreSortedBackToFront) {
    for (bool nearFirst : {true, false}) {
        // Starts each pass with an empty world, so the order of creation is the only difference
        // between the two pictures.
        Engine::Reset();
        LookAlongZ();
        Quad("Back wall", {0.0f, 0.0f, 10.0f}, 30.0f, Flat(Color::White()));
        auto red = Material::Create("Red", Material::Shader::Particle, {1.0f, 0.0f, 0.0f, 0.5f});
        auto blue = Material::Create("Blue", Material::Shader::Particle, {0.0f, 0.0f, 1.0f, 0.5f});
        if (nearFirst) {
            Quad("Near", {0.0f, 0.0f, 4.0f}, 6.0f, red);
            Quad("Far", {0.0f, 0.0f, 6.0f}, 20.0f, blue); // bigger, so its box reaches nearer
        } else {
            Quad("Far", {0.0f, 0.0f, 6.0f}, 20.0f, blue); // bigger, so its box reaches nearer
            Quad("Near", {0.0f, 0.0f, 4.0f}, 6.0f, red);
        }
        Bitmap image = Frame();
        // White under half blue is (0.5, 0.5, 1), and half red over that is (0.75, 0.25, 0.5).
        // Drawn the other way round it would be (0.5, 0.25, 0.75), far outside the tolerance.
        EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), 0.75f, 0.25f, 0.5f, 4))
            << (nearFirst ? "near made first" : "far made first");
    }
}

TEST_F(RenderTest, AFadedObstacleLetsWhatIsBehindItShowThrough) {
    LookAlongZ();
    Quad("Behind", {0.0f, 0.0f, 5.0f}, 8.0f, Flat(Color::Blue()));
    auto faded = Material::Create("Faded", Material::Shader::Transparent, {1.0f, 0.0f, 0.0f, 0.4f});
    RenderSettings::SetAmbientLight(Color::White()); // the faded surface shows its own colour at least
    Quad("Obstacle", Vec3::zero, 4.0f, faded);
    Bitmap image = Frame();
    Bitmap::Pixel p = image.At(Width / 2, Height / 2);
    // With alpha 0.4 the ambient light alone gives red 0.4, or 102 of 255, and the blue behind
    // keeps 0.6, or 153; both clear 80 with room to spare.
    EXPECT_GT(p.r, 80);
    EXPECT_GT(p.b, 80);
    // The renderer must read the shared material again for the next frame. At alpha 0 nothing of
    // the surface may remain, so the blue has to come back almost exact.
    faded->SetColor({1.0f, 0.0f, 0.0f, 0.0f});
    p = Frame().At(Width / 2, Height / 2);
    EXPECT_TRUE(Near(p, 0.0f, 0.0f, 1.0f, 2)) << "a fully faded obstacle must vanish";
    RenderSettings::Reset();
}

// ---- blend-shaped shells ----

TEST_F(RenderTest, AShellIsReshapedOnTheGpuOnlyWhenItsWeightsChange) {
    GameObject* cam = LookAlongZ()->gameObject();
    cam->transform()->SetPosition({0.0f, 0.25f, -5.0f});
    GameObject* shell = GameObject::New("Shell");
    auto* skinned = shell->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(MeshFactory::StackShell());
    skinned->SetSharedMaterial(Flat(Color::Green()));
    skinned->SetBlendShapeWeight(MeshFactory::ThicknessShape, 16.0f);

    Bitmap thin = Frame();
    // Read after the first frame, which has already sent the mesh and its starting shape. What
    // follows is measured against these two numbers.
    int updates = renderer().stats().vertexUpdates;
    int uploads = renderer().stats().meshUploads;
    Frame();
    Frame();
    EXPECT_EQ(renderer().stats().vertexUpdates, updates) << "unchanged weights must not re-send vertices";
    EXPECT_EQ(renderer().stats().meshUploads, uploads);

    // One changed weight must cost exactly one vertex update. The triangles stay as they are, so
    // the mesh upload count must not move.
    skinned->SetBlendShapeWeight(MeshFactory::GrowthShape, 60.0f);
    Bitmap grown = Frame();
    EXPECT_EQ(renderer().stats().vertexUpdates, updates + 1);
    EXPECT_EQ(renderer().stats().meshUploads, uploads)
        << "a weight change re-sends vertices, not the whole mesh";

    // A point beside the thin shell is covered once the shell has grown past it.
    const RenderView& view = renderer().lastView();
    Vector3 beside = view.WorldToScreenPoint({0.8f, 0.25f, 0.0f}, Width, Height);
    EXPECT_FALSE(Near(At(thin, beside), 0.0f, 1.0f, 0.0f, 40));
    EXPECT_TRUE(Near(At(grown, beside), 0.0f, 1.0f, 0.0f, 40));
}

TEST_F(RenderTest, AMeshIsUploadedOnceAndAgainOnlyWhenItsTrianglesChange) {
    LookAlongZ();
    auto* r = Quad("Quad", Vec3::zero, 2.0f, Flat(Color::White()));
    Frame();
    int uploads = renderer().stats().meshUploads;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(renderer().stats().meshUploads, uploads);
    Mesh* mesh = r->drawnMesh();
    // Keeps the first three indices, which is one triangle of the quad. The new list must cause
    // one more upload, and the frame's triangle count of 1 shows that the shorter list is the one
    // drawn.
    std::vector<uint32_t> one(mesh->GetTriangles().begin(), mesh->GetTriangles().begin() + 3);
    mesh->SetTriangles(one);
    Frame();
    EXPECT_EQ(renderer().stats().meshUploads, uploads + 1);
    EXPECT_EQ(renderer().stats().triangles, 1);
}

// ---- lines, trails, particles, sprites, labels ----

TEST_F(RenderTest, ALineIsDrawnAsARibbonThroughItsPoints) {
    LookAlongZ();
    auto* line = GameObject::New("Line")->AddComponent<LineRenderer>();
    // The line runs past both edges of the picture, so the columns near the left and right borders
    // must be covered too. It is only half a unit wide, which leaves the row at a quarter of the
    // height black.
    line->SetPositions({{-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}});
    line->SetWidth(0.5f);
    line->SetColor(Color::Green());
    line->SetSharedMaterial(Material::Create("Line", Material::Shader::Line, Color::White()));
    Bitmap image = Frame();
    for (int x : {10, Width / 2, Width - 10})
        EXPECT_TRUE(Near(image.At(x, Height / 2), 0.0f, 1.0f, 0.0f, 4));
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 4), 0.0f, 0.0f, 0.0f, 2));
}

TEST_F(RenderTest, ATrailFollowsAMovingObject) {
    LookAlongZ();
    GameObject* mover = GameObject::New("Mover");
    mover->transform()->SetPosition({-4.0f, 0.0f, 0.0f});
    auto* trail = mover->AddComponent<TrailRenderer>();
    // Start and end share one width and one colour, so the expected pixel doesn't depend on how
    // old that piece of trail is.
    trail->SetStartWidth(0.6f);
    trail->SetEndWidth(0.6f);
    trail->SetStartColor({1.0f, 0.0f, 1.0f, 1.0f});
    trail->SetEndColor({1.0f, 0.0f, 1.0f, 1.0f});
    trail->SetSharedMaterial(Material::Create("Trail", Material::Shader::Line, Color::White()));
    Bitmap image;
    // Nine frames carry the object from x = -4 to x = 4, one unit at a time. It passes x = -2 on
    // the third, so the last picture shows that point only if the trail stays behind the object.
    for (int i = 0; i <= 8; ++i) {
        mover->transform()->SetPosition({-4.0f + static_cast<float>(i), 0.0f, 0.0f});
        image = Frame();
    }
    const RenderView& view = renderer().lastView();
    Vector3 passed = view.WorldToScreenPoint({-2.0f, 0.0f, 0.0f}, Width, Height);
    // Three units above the path, well beyond the trail's half width of 0.3, so it must stay
    // clear.
    Vector3 ahead = view.WorldToScreenPoint({0.0f, 3.0f, 0.0f}, Width, Height);
    EXPECT_TRUE(Near(At(image, passed), 1.0f, 0.0f, 1.0f, 8));
    EXPECT_FALSE(Near(At(image, ahead), 1.0f, 0.0f, 1.0f, 40));
}

TEST_F(RenderTest, ParticlesShowAsSoftSpotsOfTheirColour) {
    LookAlongZ();
    GameObject* go = GameObject::New("Puff");
    auto* system = go->AddComponent<ParticleSystem>();
    // With no play on awake and a rate of zero, nothing appears by itself. The count of zero
    // before Emit then proves that the yellow pixels afterwards come from the 20 particles; a
    // start speed of zero gives them no motion of their own.
    system->main().playOnAwake = false;
    system->main().startSpeed = 0.0f;
    system->main().startSize = 1.5f;
    system->main().startColor = Color::Yellow();
    system->emission().rateOverTime = 0.0f;
    system->shape().radius = 2.0f;
    auto* pr = go->AddComponent<ParticleSystemRenderer>();
    pr->SetSharedMaterial(Material::Create("Puff", Material::Shader::Particle, Color::White()));
    EXPECT_EQ(CountNear(Frame(), 1.0f, 0.92f, 0.016f), 0);
    system->Emit(20);
    EXPECT_GT(CountNear(Frame(), 1.0f, 0.92f, 0.016f), 100);
}

TEST_F(RenderTest, ASpriteDrawsItsImageTintedByItsColour) {
    LookAlongZ();
    auto picture = std::make_shared<Texture2D>(4, 4, Color::White());
    GameObject* go = GameObject::New("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->SetSize({3.0f, 3.0f});
    sprite->SetColor({1.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 1.0f, 0.0f, 1.0f, 2));
    picture->SetPixel(0, 0, Color::Black()); // a changed picture is uploaded again
    // Read after SetPixel but before the frame, because the upload happens when the sprite is next
    // drawn. The expected step is exactly one.
    int uploads = renderer().stats().textureUploads;
    Frame();
    EXPECT_EQ(renderer().stats().textureUploads, uploads + 1);
}

TEST_F(RenderTest, AWorldLabelDrawsItsTextAtItsObject) {
    LookAlongZ();
    GameObject* go = GameObject::New("Label");
    go->transform()->SetPosition({2.0f, 2.0f, 0.0f});
    auto* label = go->AddComponent<TextMesh>();
    label->SetColor(Color::White());
    label->SetFontSize(20); // two units per line
    label->SetText("88");
    Bitmap image = Frame();
    // The two glyphs fit in a 3 x 2.5 unit box around the object; nothing white lies outside it.
    const RenderView& view = renderer().lastView();
    // The two corners of the box are projected to the screen, so the check follows the camera
    // instead of relying on fixed pixel positions.
    Vector3 lo =
        view.WorldToScreenPoint(go->transform()->position() - Vector3(1.5f, 1.25f, 0.0f), Width, Height);
    Vector3 hi =
        view.WorldToScreenPoint(go->transform()->position() + Vector3(1.5f, 1.25f, 0.0f), Width, Height);
    int white = 0, elsewhere = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (Near(image.At(x, y), 1.0f, 1.0f, 1.0f, 40)) {
                // Turns the image row into a screen height, because lo and hi count from the
                // bottom. One white pixel outside the box is enough to fail the test.
                int sy = Height - 1 - y;
                bool inside = x >= lo.x && x <= hi.x && sy >= lo.y && sy <= hi.y;
                (inside ? white : elsewhere)++;
            }
    EXPECT_GT(white, 500);
    EXPECT_EQ(elsewhere, 0);
    // An emptied label must draw nothing at all, not its last text.
    label->SetText("");
    EXPECT_EQ(CountNear(Frame(), 1.0f, 1.0f, 1.0f), 0);
}

// ---- renderer kinds ----

namespace {
// A renderer type the renderer was never told about.
class UnknownRenderer final : public Renderer {
public:
    Bounds localBounds() const override { return {}; }
};
} // namespace

TEST_F(RenderTest, ARendererOfAKindWithoutADrawFunctionIsSkippedWithOneWarning) {
    LookAlongZ();
    GameObject::New("Odd")->AddComponent<UnknownRenderer>();
    GameObject::New("Odd too")->AddComponent<UnknownRenderer>();
    Quad("Known", {0.0f, 0.0f, 0.0f}, 2.0f, Flat(Color::Red()));
    // Capturing starts before the first frame, as the warning is expected there and not again. Two
    // objects over two frames give four occasions to warn, and one warning may come of them.
    Debug::Capture log;
    Bitmap image = Frame();
    Frame();
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f)) << "the known kinds still draw";
    // Only the known quad counts as drawn; the two odd renderers must not be included.
    EXPECT_EQ(renderer().stats().opaqueItems, 1);
    EXPECT_EQ(log.Count(Debug::Level::Warning), 1u) << "one warning per kind, not per renderer or frame";
    EXPECT_TRUE(log.Contains(Debug::Level::Warning, "UnknownRenderer"));
}

// ---- shaders ----

TEST_F(RenderTest, ShadersAlsoBuildAsGlslEs300) {
    // epoxy_gl_version() returns ten times the major number plus the minor, so 43 means 4.3. From
    // that version on desktop GL accepts GLSL ES 3.00; an older one needs the extension, and
    // without it the test is skipped.
    int major = epoxy_gl_version() / 10, minor = epoxy_gl_version() % 10;
    if (!(major > 4 || (major == 4 && minor >= 3)) && !epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this GL cannot compile GLSL ES 3.00";
    // Each source is built twice, plain and with TEXTURED defined, because the two variants
    // compile different code and an error may sit in just one of them.
    for (const auto& source : detail::RendererShaderSources())
        for (const char* header : {"#version 300 es\n", "#version 300 es\n#define TEXTURED 1\n"}) {
            ShaderProgram program;
            std::string error;
            EXPECT_TRUE(program.Build(source.vertex, source.fragment, error, header))
                << source.name << " with " << header << error;
        }
}

// The window's first frame waits for no shader it does not draw with. (The renderer is shared by the tests
// of one process, so this holds only when it runs first: each test runs in a process of its own in the
// suite.)
TEST_F(RenderTest, AShaderVariantIsBuiltTheFirstTimeAFrameDrawsWithIt) {
    if (renderer().stats().shaderVariants > 0) GTEST_SKIP() << "an earlier test in this process drew already";
    LookAlongZ();
    Frame();
    EXPECT_EQ(renderer().stats().shaderVariants, 0) << "an empty frame needs no shader";
    Quad("Flat", {0.0f, 0.0f, 0.0f}, 2.0f, Flat(Color::Red()));
    Bitmap flat = Frame();
    EXPECT_EQ(renderer().stats().shaderVariants, 1);
    EXPECT_TRUE(Near(flat.At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f));
    // The flat quad is still in the scene, so this frame draws with both shaders. The count rises
    // by one, not two, because the flat variant is reused.
    Quad("Lit", {3.0f, 0.0f, 0.0f}, 1.0f, Material::Create("Lit", Material::Shader::Lit, Color::White()));
    Frame();
    EXPECT_EQ(renderer().stats().shaderVariants, 2);
    Frame();
    EXPECT_EQ(renderer().stats().shaderVariants, 2) << "built once";
}

TEST_F(RenderTest, ABrokenShaderReportsTheCompilerLog) {
    ShaderProgram program;
    std::string error;
    // The fragment source is valid and the vertex source uses an undeclared name, so the message
    // must name the vertex stage. The header argument is left at its default.
    EXPECT_FALSE(program.Build("void main() { gl_Position = vec4(undefinedThing); }",
                               "out vec4 c; void main() { c = vec4(1.0); }", error));
    EXPECT_FALSE(program.valid());
    EXPECT_NE(error.find("vertex shader"), std::string::npos) << error;
}

// ---- back faces ----

// Meshes are drawn one-sided: only faces turned towards the camera. Every generated mesh must therefore
// show its lit front faces from any side, and so must a copy wound the other way round (every triangle
// reversed, normals kept), whose winding the renderer reads from its normals.
TEST_F(RenderTest, GeneratedMeshesShowTheirFrontFacesFromEverySide) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    const Case meshes[] = {
        {"box", MeshFactory::Box()},
        {"cylinder", MeshFactory::Cylinder(0.5f, 1.0f)},
        {"sphere", MeshFactory::Sphere()},
        {"gate", MeshFactory::Gate(2.0f, 1.5f)},
        {"pen body", MeshFactory::PenBody(1.0f)},
        {"pen tip", MeshFactory::PenTip()},
        {"road", MeshFactory::RoadSlab(2.0f, 2.0f, 0.3f)},
        {"cash", MeshFactory::CashPile()},
    };
    // From the front, the back, above and the right. The eye above is moved 0.01 along z because
    // looking straight down would line the view up with the up axis and leave LookAt without a
    // clear roll.
    const Vector3 eyes[] = {{0, 0.5f, -6}, {0, 0.5f, 6}, {0, 6, 0.01f}, {6, 0.5f, 0}};
    for (const Case& c : meshes)
        for (bool reversed : {false, true}) {
            std::shared_ptr<Mesh> mesh = c.mesh;
            if (reversed) {
                // Works on a copy, so the mesh in the table keeps its own winding.
                mesh = std::make_shared<Mesh>(*c.mesh);
                std::vector<uint32_t> tris = mesh->triangles();
                // Swapping the last two indices turns a triangle (a, b, c) into (a, c, b), which
                // reverses its winding and leaves the vertices and normals alone.
                for (size_t t = 0; t + 2 < tris.size(); t += 3)
                    std::swap(tris[t + 1], tris[t + 2]);
                // The reversed list goes back as a single sub-mesh, to match the one material set
                // below.
                mesh->SetSubMeshCount(1);
                mesh->SetTriangles(tris);
            }
            for (const Vector3& eye : eyes) {
                Engine::Reset();
                RenderSettings::SetAmbientLight({0.1f, 0.1f, 0.1f, 1.0f});
                GameObject* cam = LookAlongZ()->gameObject();
                cam->transform()->SetPosition(eye);
                cam->transform()->LookAt(Vec3::zero);
                GameObject* sun = GameObject::New("Sun");
                sun->AddComponent<Light>()->SetIntensity(0.9f);
                // With the light along the view, a face turned to the camera is also turned to the
                // light. A back face gets only the ambient 0.1, about 25 of 255, and that gap is
                // what the average below detects.
                sun->transform()->SetRotation(
                    cam->transform()->rotation()); // shines the way the camera looks
                GameObject* go = GameObject::New("Mesh");
                go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
                go->AddComponent<MeshRenderer>()->SetSharedMaterial(
                    Material::Create("White", Material::Shader::Lit, Color::White()));
                Bitmap image = Frame();
                long sum = 0;
                int n = 0;
                for (int y = 0; y < Height; ++y)
                    for (int x = 0; x < Width; ++x) {
                        Bitmap::Pixel p = image.At(x, y);
                        // The background is black and an ambient-only face is about 25, so 12
                        // separates mesh from background and still counts wrongly shown back
                        // faces.
                        if (p.r > 12) {
                            sum += p.r;
                            ++n;
                        }
                    }
                ASSERT_GT(n, 500) << c.name << (reversed ? " wound the other way" : "") << " from " << eye.x
                                  << "," << eye.y << "," << eye.z;
                // The ASSERT above guarantees that n isn't zero. Head-on faces reach 0.1 + 0.9, or
                // 255, while a picture of back faces would average about 25.
                EXPECT_GT(sum / n, 110) << c.name << (reversed ? " wound the other way" : "")
                                        << ": back faces shown (only ambient light) from " << eye.x << ","
                                        << eye.y << "," << eye.z;
            }
        }
    RenderSettings::Reset();
}

TEST_F(RenderTest, AOneSidedQuadIsNotDrawnFromBehind) {
    Camera* camera = LookAlongZ();
    Quad("Quad", Vec3::zero, 4.0f, Flat(Color::Red()));
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 1.0f, 0.0f, 0.0f, 2));
    // Moves to the other side and looks back at the quad, which still faces -z. The middle must
    // then show the black background.
    camera->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    camera->transform()->LookAt(Vec3::zero);
    EXPECT_TRUE(Near(Frame().At(Width / 2, Height / 2), 0.0f, 0.0f, 0.0f, 2));
}

// A mesh given more vertices (its triangles untouched) is drawn from the new vertex data.
TEST_F(RenderTest, AMeshThatGainsVerticesIsDrawnWithThem) {
    LookAlongZ();
    auto* r = Quad("Quad", Vec3::zero, 2.0f, Flat(Color::White()));
    Mesh* mesh = r->drawnMesh();
    Frame();
    std::vector<Vector3> vertices;
    for (Vector3 v : mesh->vertices())
        vertices.push_back(v + Vector3(0.0f, 3.0f, 0.0f)); // moved up...
    for (Vector3 v : mesh->vertices())
        vertices.push_back(v); // ...and grown
    // The triangles' indices still point at the first half of the list, the copies moved up by 3.
    // The quad must therefore appear around y = 3 and be gone from the origin; the old vertices at
    // the end belong to no triangle.
    mesh->SetVertices(vertices);
    // The added vertices need normals as well, and the renderer takes the winding from them.
    mesh->RecalculateNormals();
    Bitmap image = Frame();
    const RenderView& view = renderer().lastView();
    EXPECT_TRUE(
        Near(At(image, view.WorldToScreenPoint({0.0f, 3.0f, 0.0f}, Width, Height)), 1.0f, 1.0f, 1.0f, 2));
    EXPECT_TRUE(Near(At(image, view.WorldToScreenPoint(Vec3::zero, Width, Height)), 0.0f, 0.0f, 0.0f, 2));
}

// A mesh wholly outside the view is left out of the frame; one with any part inside is drawn, and the box
// that decides it follows the vertices as they are now (not bounds the mesh was given).
TEST_F(RenderTest, OnlyMeshesWhollyOutsideTheViewAreLeftOut) {
    LookAlongZ();
    struct Case {
        const char* what;
        Vector3 position;
        float size;
        bool culled;
    };
    // The last case has its centre at x = 30, outside the view, but spans -10 to 70 and so covers
    // the middle. A test of centres alone would wrongly drop it.
    const Case cases[] = {
        {"in the middle of the view", {0.0f, 0.0f, 0.0f}, 2.0f, false},
        {"far off to the right", {60.0f, 0.0f, 0.0f}, 2.0f, true},
        {"above the view", {0.0f, 40.0f, 0.0f}, 2.0f, true},
        {"behind the camera", {0.0f, 0.0f, -20.0f}, 2.0f, true},
        {"beyond the far plane", {0.0f, 0.0f, 5000.0f}, 2.0f, true},
        {"off to the side but wide enough to reach in", {30.0f, 0.0f, 0.0f}, 80.0f, false},
    };
    for (const Case& c : cases) {
        auto* r = Quad(c.what, c.position, c.size, Flat(Color::Green()));
        Bitmap image = Frame();
        EXPECT_EQ(renderer().stats().culledItems, c.culled ? 1 : 0) << c.what;
        // The picture is checked together with the counter, so a quad counted as culled but still
        // drawn fails, and so does one drawn without being visible.
        EXPECT_EQ(CountNear(image, 0.0f, 1.0f, 0.0f, 4) > 0, !c.culled) << c.what;
        // The extra frame after Destroy lets the quad leave the scene, so the next case counts
        // only its own.
        Destroy(r->gameObject());
        Frame();
    }

    // Moved into the view by its vertices alone: drawn, although its stated bounds still lie off screen.
    auto* r = Quad("Moved in", {0.0f, 0.0f, 0.0f}, 2.0f, Flat(Color::Green()));
    Mesh* mesh = r->drawnMesh();
    std::vector<Vector3> away;
    for (Vector3 v : mesh->vertices())
        away.push_back(v + Vector3(60.0f, 0.0f, 0.0f));
    mesh->SetVertices(away);
    // Here the stated bounds agree with the moved vertices, around x = 60, and the quad is culled.
    // This is the box kept as stale for the second half.
    mesh->RecalculateBounds();
    Frame();
    ASSERT_EQ(renderer().stats().culledItems, 1);
    const Bounds stale = mesh->bounds();
    std::vector<Vector3> back;
    for (Vector3 v : away)
        back.push_back(v - Vector3(60.0f, 0.0f, 0.0f));
    mesh->SetVertices(back);
    // Set after the vertices, so the stated box stays at x from 59 to 61 while the vertices span
    // -1 to 1. Culling by the stated box would drop a quad that is in plain view.
    mesh->SetBounds(stale);
    Bitmap image = Frame();
    EXPECT_EQ(renderer().stats().culledItems, 0);
    EXPECT_GT(CountNear(image, 0.0f, 1.0f, 0.0f, 4), 0);
}
