/*
 * Lays out a fixed demonstration scene that exercises lit, transparent, line, skinned, sprite,
 * text and particle rendering together with a canvas HUD. Register hands Build to the
 * SceneManager, and Build makes the 3D world first and the HUD second; neither half passes
 * anything to the other. Small helpers create an object with its components and return it, so the
 * builders can adjust it afterwards. The level, progress and money shown are literals, not read
 * from any game state. Meshes and materials are shared between repeated objects, while what
 * differs per object, such as position or blend weights, is set on the object.
 */
#include "content/RenderDemoScene.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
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
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/NestedShellCulling.h"

#include <memory>
#include <string>

namespace {
constexpr float RoadWidth = 5.0f;
constexpr float RoadPiece = 10.0f;
constexpr int RoadPieces = 7;
// Blend shape weight, not a length in world units. A tenth of it is also the growth step from one
// shell to the next.
constexpr float ShellThickness = 16.0f;

// The shell loops in BuildWorld count to a literal 6, as does the material array, so the number of
// colours here must change together with them.
const Color ShellColors[] = {
    {0.93f, 0.20f, 0.22f}, {1.00f, 0.55f, 0.10f}, {0.98f, 0.86f, 0.15f},
    {0.22f, 0.78f, 0.35f}, {0.20f, 0.50f, 0.95f}, {0.62f, 0.30f, 0.86f},
};

// The position is local to parent, so without a parent it is the world position. Mesh and material
// are taken by value and moved on: a caller that passes a named pointer keeps its own reference
// and can use it again, as the road pieces do.
GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position,
                       Transform* parent = nullptr) {
    GameObject* go = GameObject::New(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// The weights belong to the renderer and not to the mesh, which lets many objects share one mesh
// and still have different girths. The mesh is set first because the shape indices refer to its
// shapes. No position is set, so the object stays at its parent's origin.
SkinnedMeshRenderer* ShapedObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                                  std::shared_ptr<Material> material, float thickness, float growth,
                                  Transform* parent) {
    GameObject* go = GameObject::New(name, parent);
    auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(std::move(mesh));
    skinned->SetSharedMaterial(std::move(material));
    skinned->SetBlendShapeWeight(MeshFactory::ThicknessShape, thickness);
    skinned->SetBlendShapeWeight(MeshFactory::GrowthShape, growth);
    return skinned;
}

// Paints a gold disc with a darker rim on a texture that starts out fully transparent.
std::shared_ptr<Texture2D> CoinTexture() {
    constexpr int Size = 64;
    auto texture = std::make_shared<Texture2D>(Size, Size, Color::Clear());
    texture->SetName("Coin");
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Maps pixel centres to -1..1, symmetric about the middle: x = 0 gives -0.984 and x =
            // 63 gives 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / Size * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / Size * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Outside the disc the pixel keeps the clear fill. The corner pixel, with r about
            // 1.39, is skipped.
            if (r > 1.0f) continue;
            float shade = r > 0.78f ? 0.78f : 1.0f;
            texture->SetPixel(x, y, Color(1.0f * shade, 0.80f * shade, 0.12f * shade, 1.0f));
        }
    return texture;
}

// Both anchors are the same point, so size is the rectangle's real size and position runs from
// that point to its centre. Anchored at the top with y = -170 and height 150, the label panel
// covers 95 to 245 units below the top edge.
RectTransform* UiRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                      Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The text ignores raycasts, so a label lying over a button does not take its taps. Centring is
// only the starting value; the money label replaces it through the returned pointer.
Text* UiText(RectTransform* rt, const std::string& text, int fontSize, const Color& color) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

void BuildWorld() {
    RenderSettings::SetAmbientLight({0.45f, 0.47f, 0.55f, 1.0f});
    RenderSettings::SetBackgroundColor({0.53f, 0.75f, 0.95f, 1.0f});

    GameObject* cameraObject = GameObject::New("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    // The same colour as in RenderSettings above; the camera holds its own, so change both
    // together.
    camera->SetBackgroundColor({0.53f, 0.75f, 0.95f, 1.0f});
    cameraObject->transform()->SetPosition({0.0f, 5.0f, -6.5f});
    // Must follow SetPosition, because the direction is worked out from where the camera stands.
    // It drops 4 over a distance of 10.5, a view about 21 degrees downwards.
    cameraObject->transform()->LookAt({0.0f, 1.0f, 4.0f});

    GameObject* sun = GameObject::New("Sun");
    sun->AddComponent<Light>()->SetIntensity(1.0f);
    sun->transform()->SetRotation(Mathf::Euler(50.0f, -30.0f, 0.0f));

    auto roadA = Material::Create("Road", Material::Shader::Lit, {0.36f, 0.38f, 0.42f, 1.0f});
    auto roadB = Material::Create("Road Alt", Material::Shader::Lit, {0.42f, 0.44f, 0.48f, 1.0f});
    auto roadMesh = MeshFactory::RoadSlab(RoadWidth, RoadPiece, 0.3f);
    // The step equals the length given to the slab, so the pieces join without gaps or overlap.
    // They are placed at z = -10, 0, … 50 in alternating colours, which makes the joints visible.
    for (int i = 0; i < RoadPieces; ++i)
        MeshObject("Road " + std::to_string(i), roadMesh, i % 2 ? roadB : roadA,
                   {0.0f, 0.0f, -10.0f + static_cast<float>(i) * RoadPiece});

    auto laneMaterial = Material::Create("Lane", Material::Shader::Line, {1.0f, 1.0f, 1.0f, 0.85f});
    // Lines at x = -0.83 and 0.83 split the 5 wide road into three lanes of about 1.67. They lie
    // at y = 0.02 so as not to share a plane with the ground at 0.
    for (float x : {-RoadWidth / 6.0f, RoadWidth / 6.0f}) {
        auto* lane = GameObject::New("Lane")->AddComponent<LineRenderer>();
        lane->SetPositions({{x, 0.02f, -8.0f}, {x, 0.02f, 55.0f}});
        lane->SetWidth(0.08f);
        lane->SetSharedMaterial(laneMaterial);
    }

    // The runner: the tip on the road, the barrel above it, the shells wrapped around the barrel.
    GameObject* runner = GameObject::New("Runner");
    // One growth step beyond the outermost shell, whose index is ShellCount - 1, so the tip is
    // shaped wider than the whole stack.
    float outerGrowth = static_cast<float>(RenderDemoScene::ShellCount) * ShellThickness / 10.0f;
    ShapedObject("PenTip", MeshFactory::PenTip(),
                 Material::Create("Pen Tip", Material::Shader::Lit, {0.15f, 0.15f, 0.2f}), ShellThickness,
                 outerGrowth, runner->transform());
    auto* body = MeshObject("PenBody", MeshFactory::PenBody(2.2f),
                            Material::Create("Pen", Material::Shader::Lit, {0.95f, 0.95f, 0.9f}),
                            {0.0f, MeshFactory::PenTipHeight, 0.0f}, runner->transform());
    GameObject* holder = GameObject::New("StackHolder", runner->transform());
    holder->transform()->SetLocalPosition({0.0f, MeshFactory::PenTipHeight, 0.0f});
    // Stretches the shells threefold along the barrel and leaves their girth to the blend weights.
    // Everything parented to the holder inherits this.
    holder->transform()->SetLocalScale({1.0f, 3.0f, 1.0f});
    holder->AddComponent<NestedShellCulling>();
    auto shellMesh = MeshFactory::StackShell();
    std::shared_ptr<Material> shellMaterials[6];
    for (int c = 0; c < 6; ++c)
        shellMaterials[c] =
            Material::Create("Stack " + std::to_string(c), Material::Shader::Lit, ShellColors[c]);
    // Each shell grows by 1.6 more than the one inside it: shell 0 has weight 0, shell 5 has 8,
    // and shell 6 has 9.6 and starts again with the first colour.
    for (int i = 0; i < RenderDemoScene::ShellCount; ++i)
        ShapedObject("Shell " + std::to_string(i), shellMesh, shellMaterials[i % 6], ShellThickness,
                     static_cast<float>(i) * ShellThickness / 10.0f, holder->transform());
    (void)body;

    // A child of the runner and not of the holder, whose threefold scale would stretch the digits.
    GameObject* count = GameObject::New("StackLabel", runner->transform());
    count->transform()->SetLocalPosition({0.0f, 3.9f, 0.0f});
    auto* label = count->AddComponent<TextMesh>();
    label->SetText(std::to_string(RenderDemoScene::ShellCount));
    label->SetCharacterSize(0.1f);
    label->SetFontSize(70);
    label->SetColor(Color::White());

    auto faded =
        Material::Create("Faded Obstacle", Material::Shader::Transparent, {0.95f, 0.25f, 0.25f, 0.45f});
    // The transparent block stands nearer to the camera than the opaque objects below, which
    // follow at z = 11, 17 and 24.
    MeshObject("FadedObstacle", MeshFactory::Block({1.4f, 1.6f, 0.6f}), faded, {1.4f, 0.0f, 7.0f});
    MeshObject("Obstacle", MeshFactory::Block({1.4f, 1.2f, 0.6f}),
               Material::Create("Obstacle", Material::Shader::Lit, {0.25f, 0.3f, 0.85f}),
               {-1.4f, 0.0f, 11.0f});
    MeshObject("Gate", MeshFactory::Gate(4.4f, 3.0f),
               Material::Create("Gate", Material::Shader::Lit, {0.95f, 0.6f, 0.1f}), {0.0f, 0.0f, 17.0f});
    MeshObject("CashPile", MeshFactory::CashPile(),
               Material::Create("Cash", Material::Shader::Lit, {0.3f, 0.75f, 0.35f}), {0.0f, 0.0f, 24.0f});

    GameObject* coin = GameObject::New("Coin");
    coin->transform()->SetPosition({1.6f, 1.4f, 4.0f});
    auto* sprite = coin->AddComponent<SpriteRenderer>();
    sprite->SetSprite(CoinTexture());
    // Square like the texture, which keeps the coin round.
    sprite->SetSize({0.7f, 0.7f});

    GameObject* sparks = GameObject::New("Sparks");
    sparks->transform()->SetPosition({-1.5f, 0.3f, 5.0f});
    // A quarter turn about x, so that the sparks' cone opens upwards instead of along the road.
    sparks->transform()->SetRotation(Mathf::Euler(-90.0f, 0.0f, 0.0f));
    auto* system = sparks->AddComponent<ParticleSystem>();
    system->main().startLifetime = {0.8f, 1.4f};
    system->main().startSpeed = {1.0f, 2.0f};
    system->main().startSize = {0.15f, 0.3f};
    system->main().startColor = {1.0f, 0.75f, 0.2f, 1.0f};
    system->main().gravityModifier = 0.2f;
    // With lifetimes of 0.8 to 1.4 s, about 33 sparks are alive at a time once the flow is steady
    // (30 * 1.1).
    system->emission().rateOverTime = 30.0f;
    system->shape().angle = 20.0f;
    system->shape().radius = 0.2f;
    auto* particles = sparks->AddComponent<ParticleSystemRenderer>();
    particles->SetSharedMaterial(Material::Create("Sparks", Material::Shader::Particle, Color::White()));
}

void BuildHud() {
    GameObject* hud = GameObject::New("HUD");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->SetMatchWidthOrHeight(0.5f);
    Transform* root = canvas->rectTransform()->transform();

    RectTransform* panel = UiRect("LabelPanel", root, {0.5f, 1.0f}, {0.0f, -170.0f}, {560.0f, 150.0f});
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->SetColor({0.97f, 0.97f, 0.95f, 1.0f});
    panelImage->SetRaycastTarget(false);
    RectTransform* labelRect = RectTransform::Create("LevelLabel", panel->transform());
    // Anchors on opposite corners with a zero size delta make the label fill its panel and follow
    // its size.
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    labelRect->SetAnchoredPosition({0.0f, 0.0f});
    UiText(labelRect, "LEVEL 1", 96, {0.08f, 0.08f, 0.1f, 1.0f})->SetFontStyle(Text::FontStyle::Bold);

    RectTransform* bar = UiRect("ProgressBar", root, {0.5f, 1.0f}, {0.0f, -300.0f}, {760.0f, 44.0f});
    auto* barImage = bar->gameObject()->AddComponent<Image>();
    barImage->SetColor({0.15f, 0.15f, 0.2f, 0.6f});
    barImage->SetRaycastTarget(false);
    RectTransform* fill = RectTransform::Create("ProgressFill", bar->transform());
    fill->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // With stretched anchors the delta is added to the parent's size: 760 by 44 becomes 748 by 32,
    // leaving a border of the bar visible.
    fill->SetSizeDelta({-12.0f, -12.0f});
    fill->SetAnchoredPosition({0.0f, 0.0f});
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->SetColor({0.3f, 0.85f, 0.4f, 1.0f});
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetFillOrigin(Image::OriginHorizontal::Left);
    // The rectangle keeps its full width and only its left 60 percent is drawn, about 449 of 748
    // units.
    fillImage->SetFillAmount(0.6f);
    fillImage->SetRaycastTarget(false);

    RectTransform* button = UiRect("PlayButton", root, {0.5f, 0.0f}, {0.0f, 260.0f}, {640.0f, 190.0f});
    auto* buttonImage = button->gameObject()->AddComponent<Image>();
    buttonImage->SetColor({1.0f, 0.55f, 0.12f, 1.0f});
    // The button's image is the one image in this HUD whose raycast target is not switched off,
    // since it has to receive the tap. No click handler is attached here.
    button->gameObject()->AddComponent<Button>();
    RectTransform* buttonText = RectTransform::Create("PlayButtonText", button->transform());
    buttonText->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    buttonText->SetSizeDelta({0.0f, 0.0f});
    buttonText->SetAnchoredPosition({0.0f, 0.0f});
    UiText(buttonText, "TAP TO PLAY", 84, Color::White());

    RectTransform* money = UiRect("MoneyLabel", root, {1.0f, 1.0f}, {-190.0f, -60.0f}, {340.0f, 90.0f});
    UiText(money, "1.2K", 72, Color::White())->SetAlignment(Text::Alignment::MiddleRight);
}
} // namespace

// Creates no objects itself; it only makes Build known under Name, so it has to run before the
// scene is requested by that name.
void RenderDemoScene::Register() {
    SceneManager::AddScene(Name, Build);
}

// The scene argument goes unused because objects are made through GameObject::New and
// RectTransform::Create, which are given no scene.
void RenderDemoScene::Build(Scene&) {
    BuildWorld();
    BuildHud();
}
