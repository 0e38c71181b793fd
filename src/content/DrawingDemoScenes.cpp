/*
 * Builds four drawing scenes in code and registers each under its name. A builder sets up camera,
 * light and floor, then a screen canvas with a drawing pad, gives the pad a stroke template, and
 * connects a scene-specific component to the pad's callbacks and to the buttons. Callbacks hold
 * their targets as Ref and look them up when called, so a callback whose target has gone does
 * nothing. Stroke and shoe templates are static and outlive a scene, while the scene objects are
 * created anew each time a builder runs.
 */
#include "content/DrawingDemoScenes.h"

#include "content/GameAssets.h"
#include "drawing/CanvasLine.h"
#include "drawing/ChangeDemoScene.h"
#include "drawing/DrawWalls.h"
#include "drawing/DrawingBoard.h"
#include "drawing/MeshDrawCanvas.h"
#include "drawing/MeshMaker.h"
#include "drawing/PhysicsDrawer.h"
#include "drawing/Walker.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace DrawingDemoScenes {

namespace {

const Color Sky(0.80f, 0.88f, 0.96f);
const Color Ink(0.10f, 0.11f, 0.16f);
const Color Accent(1.0f, 0.55f, 0.12f);
// World units per canvas unit of a stroke: a stroke across the pad is a few units long in the world.
constexpr float StrokeScale = 0.01f;

// With equal anchors, size is the real size in canvas units and position is the offset of the
// centre from the anchor. With different anchors the rect stretches between them and size is added
// to that span, so a zero size fills it exactly: {0.04, 0.03} to {0.96, 0.62} covers 92% of the
// parent's width and 59% of its height.
RectTransform* UiRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                      Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Stretches over the whole parent, so the text centres itself whatever size the parent has.
Text* Label(Transform* parent, const std::string& text, int fontSize, const Color& colour) {
    RectTransform* rt = UiRect("Label", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetFontStyle(Text::FontStyle::Bold);
    // Without this the text would take the pointer press meant for the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

// The name is used twice, as the object's name and as the visible caption. One anchor serves as
// both minimum and maximum, so the size is absolute and does not follow the parent.
Button* AddButton(Transform* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                  const Color& colour, std::function<void()> onClick) {
    RectTransform* rt = UiRect(name, parent, anchor, anchor, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    // The sprite is made at the button's own size, which keeps the 28-unit corners from being
    // stretched.
    image->SetSprite(SpriteFactory::RoundedRect(static_cast<int>(size.x), static_cast<int>(size.y), 28.0f));
    image->SetColor(colour);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick().AddListener(std::move(onClick));
    Label(rt->transform(), name, 44, Color::White());
    return button;
}

void WorldBasics(const Vector3& cameraAt, const Vector3& lookAt) {
    RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.58f, 1.0f});
    RenderSettings::SetBackgroundColor(Sky);
    GameObject* cameraObject = GameObject::New("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(55.0f);
    camera->SetBackgroundColor(Sky);
    // The position must be set before LookAt, which works out the direction from where the camera
    // stands.
    cameraObject->transform()->SetPosition(cameraAt);
    cameraObject->transform()->LookAt(lookAt);
    GameObject* sun = GameObject::New("Sun");
    sun->AddComponent<Light>()->SetIntensity(1.0f);
    sun->transform()->SetRotation(Mathf::Euler(55.0f, -35.0f, 0.0f));
}

// The slab is 0.2 thick around y, so a y of -0.1 puts its upper face at height 0.
GameObject* Floor(float y, bool solid) {
    GameObject* floor = GameObject::New("Floor");
    floor->transform()->SetPosition({0.0f, y, 0.0f});
    floor->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box({16.0f, 0.2f, 16.0f}));
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(
        GameAssets::MakeMaterial("Demo Floor", Color(0.34f, 0.39f, 0.50f)));
    // Same size as the mesh, so bodies come to rest on the visible surface. Only the physics scene
    // asks for it.
    if (solid) floor->AddComponent<BoxCollider>()->SetSize({16.0f, 0.2f, 16.0f});
    return floor;
}

// The strip every stroke builds: a MeshMaker at the world origin. Made once per name and kept for the
// process, like every template.
GameObject* StrokeTemplate(const char* name, Vector2 size, Vector3 offset, const Color& colour) {
    static std::map<std::string, std::unique_ptr<Prefab>> made;
    // The subscript inserts an empty pointer for a new name, and the reference lets the code below
    // fill that same slot. For a name already made, the size, offset and colour passed in are
    // ignored, so strokes that should look different need different names.
    std::unique_ptr<Prefab>& prefab = made[name];
    if (prefab) return prefab->root();
    prefab = std::make_unique<Prefab>(name);
    auto* maker = prefab->root()->AddComponent<MeshMaker>();
    maker->size = size;
    maker->upside = Vector3(0.0f, 1.0f, 0.0f);
    maker->offset = offset;
    maker->material = GameAssets::MakeMaterial(name, colour);
    return prefab->root();
}

// The screen canvas with the pad area (lower part of the screen, lightly tinted so the world shows
// through) and the row of scene buttons along the top.
MeshDrawCanvas* Pad(const char* current, float padTop = 0.78f) {
    GameObject* ui = GameObject::New("Demo Canvas");
    auto* canvas = ui->AddComponent<Canvas>();
    canvas->SetMatchWidthOrHeight(0.5f);
    Transform* root = canvas->rectTransform()->transform();

    RectTransform* area = UiRect("Pad", root, {0.04f, 0.03f}, {0.96f, padTop}, {0, 0}, {0, 0});
    auto* areaImage = area->gameObject()->AddComponent<Image>();
    areaImage->SetSprite(SpriteFactory::RoundedRect(400, 500, 24.0f));
    areaImage->SetColor({1.0f, 1.0f, 1.0f, 0.18f});
    auto* pad = area->gameObject()->AddComponent<MeshDrawCanvas>();
    // At 0.01 a stroke 600 canvas units long becomes 6 world units.
    pad->meshMakerDistanceScale = StrokeScale;
    pad->lineColor = Ink;

    const char* scenes[] = {PadScene, WalkerScene, WallsScene, PhysicsScene};
    const char* titles[] = {"Pad", "Walker", "Walls", "Physics"};
    for (int i = 0; i < 4; ++i) {
        // Wrapping one side in std::string compares the characters; comparing the two const char
        // pointers would only compare addresses. The result changes the colour alone, and the
        // current scene's button keeps its listener.
        const bool here = std::string(scenes[i]) == current;
        // The scene changer sits on an object of its own, so the button reaches it through a Ref
        // rather than as a sibling component.
        auto* change = GameObject::New("Change")->AddComponent<ChangeDemoScene>();
        change->loadScene = scenes[i];
        Ref<ChangeDemoScene> target = change;
        // Centres lie 205 units apart, at 130, 335, 540 and 745 from the left edge. With a width
        // of 190 that leaves gaps of 15, and the row ends at 840.
        AddButton(root, titles[i], {0.0f, 1.0f}, {130.0f + 205.0f * static_cast<float>(i), -90.0f},
                  {190.0f, 110.0f}, here ? Accent : Color(0.25f, 0.45f, 0.85f), [target] {
                      if (ChangeDemoScene* c = target.Get()) c->LoadScene();
                  });
    }
    auto* back = GameObject::New("Back")->AddComponent<ChangeDemoScene>();
    back->loadScene = "Boot";
    Ref<ChangeDemoScene> backTarget = back;
    // Anchored to the top right corner, hence the negative x: the button spans 30 to 210 units
    // from the right edge.
    AddButton(root, "Game", {1.0f, 1.0f}, {-120.0f, -90.0f}, {180.0f, 110.0f}, Color(0.2f, 0.7f, 0.35f),
              [backTarget] {
                  if (ChangeDemoScene* c = backTarget.Get()) c->LoadScene();
              });
    return pad;
}

// Builds a track, a fill and a caption to the left. The y is measured from the parent's top edge,
// so rows further down have more negative values, and the 90-unit shift to the right makes room
// for the caption.
Slider* BoardSlider(Transform* parent, const std::string& name, float y, const Color& fill, float max,
                    float value) {
    RectTransform* rt = UiRect(name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, {90.0f, y}, {620.0f, 56.0f});
    auto* track = rt->gameObject()->AddComponent<Image>();
    track->SetSprite(SpriteFactory::RoundedRect(620, 56, 24.0f));
    track->SetColor({0.85f, 0.86f, 0.9f, 1.0f});
    RectTransform* fillArea = UiRect("Fill Area", rt->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* fillRect = UiRect("Fill", fillArea->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fillImage = fillRect->gameObject()->AddComponent<Image>();
    fillImage->SetColor(fill);
    // The fill lies over the track, so it must let presses through to the slider.
    fillImage->SetRaycastTarget(false);
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fillRect);
    // The maximum goes first, so that a start value such as 26 is already within range when it is
    // set.
    slider->SetMaxValue(max);
    // Sets the start value without raising onValueChanged.
    slider->SetValueWithoutNotify(value);
    // Centred 90 units left of the track's left edge and 160 wide, so it ends 10 units short of
    // the track.
    RectTransform* caption =
        UiRect("Caption", rt->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {-90.0f, 0.0f}, {160.0f, 56.0f});
    Label(caption->transform(), name, 36, Ink);
    return slider;
}

void BuildPad(Scene&) {
    WorldBasics({0.0f, 9.0f, -6.0f}, {0.0f, 0.0f, 1.0f});
    Floor(-0.2f, false);
    // The pad stops at 0.62 to leave the space above it for the board, which starts at 0.64.
    MeshDrawCanvas* pad = Pad(PadScene, 0.62f);
    pad->meshMakerObject = StrokeTemplate("Pad Stroke", {0.06f, 0.06f}, {0.0f, 0.0f, 0.0f}, Accent);

    // The board becomes a sibling of the pad under the canvas root, so its anchors are fractions
    // of the same area as the pad's.
    Transform* root = pad->transform()->parent();
    RectTransform* boardRect = UiRect("Board", root, {0.04f, 0.64f}, {0.96f, 0.88f}, {0, 0}, {0, 0});
    auto* boardImage = boardRect->gameObject()->AddComponent<Image>();
    boardImage->SetSprite(SpriteFactory::RoundedRect(500, 230, 16.0f));
    boardImage->SetColor({1.0f, 1.0f, 1.0f, 0.92f});
    auto* board = boardRect->gameObject()->AddComponent<DrawingBoard>();
    board->drawCanvas = pad;
    Transform* b = boardRect->transform();
    // The colour sliders start at the pad's own line colour, Ink, on a scale of 255: 0.10 gives
    // 25.5, rounded to 26, 0.11 gives 28 and 0.16 gives 41. Change them together with Ink, or the
    // board and the pad start out with different colours.
    board->r = BoardSlider(b, "R", -50.0f, {0.9f, 0.25f, 0.25f, 1.0f}, 255.0f, 26.0f);
    board->g = BoardSlider(b, "G", -115.0f, {0.25f, 0.75f, 0.3f, 1.0f}, 255.0f, 28.0f);
    board->b = BoardSlider(b, "B", -180.0f, {0.25f, 0.45f, 0.9f, 1.0f}, 255.0f, 41.0f);
    board->a = BoardSlider(b, "A", -245.0f, {0.5f, 0.5f, 0.55f, 1.0f}, 255.0f, 255.0f);
    board->width = BoardSlider(b, "W", -310.0f, {0.2f, 0.2f, 0.25f, 1.0f}, 1.0f, 0.5f);
    RectTransform* swatch =
        UiRect("Colour", b, {0.0f, 1.0f}, {0.0f, 1.0f}, {80.0f, -120.0f}, {110.0f, 110.0f});
    board->colorDisplay = swatch->gameObject()->AddComponent<Image>();
    board->colorDisplay.Get()->SetSprite(SpriteFactory::Circle(128));
    board->colorDisplay.Get()->SetRaycastTarget(false);
    RectTransform* widthDot =
        UiRect("Width", b, {0.0f, 1.0f}, {0.0f, 1.0f}, {80.0f, -290.0f}, {80.0f, 80.0f});
    auto* dot = widthDot->gameObject()->AddComponent<Image>();
    dot->SetSprite(SpriteFactory::Circle(128));
    dot->SetColor(Ink);
    dot->SetRaycastTarget(false);
    board->widthDisplay = widthDot;
    Ref<DrawingBoard> boardRef = board;
    // One handler serves all five sliders. It drops the new value and only tells the board that
    // something changed. The listeners are added after the start values are in place.
    for (const Ref<Slider>& s : {board->r, board->g, board->b, board->a, board->width})
        s.Get()->onValueChanged().AddListener([boardRef](float) {
            if (DrawingBoard* d = boardRef.Get()) d->SettingsChanged();
        });
    // The board hears of a line only when it is finished; the start of a stroke is not reported to
    // it.
    pad->finishCallback.AddListener([boardRef](MeshMaker* m, CanvasLine* l) {
        if (DrawingBoard* d = boardRef.Get()) d->NewLineCreated(m, l);
    });
    AddButton(b, "Clear", {1.0f, 0.0f}, {-120.0f, 60.0f}, {190.0f, 90.0f}, Color(0.85f, 0.3f, 0.3f),
              [boardRef] {
                  if (DrawingBoard* d = boardRef.Get()) d->Clear();
              });
}

void BuildWalker(Scene&) {
    WorldBasics({14.0f, 5.0f, -3.0f}, {0.0f, 3.0f, 0.0f});
    Floor(0.0f, false);
    GameObject* body = GameObject::New("Walker Body");
    body->transform()->SetPosition({0.0f, 4.2f, 0.0f});
    body->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box({0.6f, 1.2f, 1.6f}));
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(GameAssets::MakeMaterial("Walker Body", Accent));
    auto* walker = body->AddComponent<Walker>();
    walker->spinSpeed = 120.0f;
    // The sign of x decides which of the walker's two hub fields is filled. At 0.45 from the
    // centre the hubs stand 0.15 outside the body, which is 0.6 wide.
    for (float x : {-0.45f, 0.45f}) {
        GameObject* hub = GameObject::New(x < 0 ? "Left Hub" : "Right Hub", body->transform());
        hub->transform()->SetLocalPosition({x, -0.3f, 0.0f});
        if (x < 0)
            walker->l = hub->transform();
        else
            walker->r = hub->transform();
    }
    static Prefab shoe("Shoe");
    // The static prefab survives a scene change, so the check keeps a second visit from adding the
    // mesh components again.
    if (shoe.root()->GetComponent<MeshFilter>() == nullptr) {
        shoe.root()->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box({0.3f, 0.2f, 0.5f}));
        shoe.root()->AddComponent<MeshRenderer>()->SetSharedMaterial(
            GameAssets::MakeMaterial("Shoe", Color(0.2f, 0.2f, 0.25f)));
    }
    walker->shoe = shoe.root();

    // A low pad leaves more than half of the screen height for watching the walker.
    MeshDrawCanvas* pad = Pad(WalkerScene, 0.42f);
    pad->meshMakerObject =
        StrokeTemplate("Walker Stroke", {0.08f, 0.08f}, {0.0f, 0.0f, 0.0f}, Color(0.25f, 0.45f, 0.85f));
    Ref<Walker> walkerRef = walker;
    // The walker needs both ends of a stroke, so start and finish are each passed on to it.
    pad->startCallback.AddListener([walkerRef](MeshMaker* m, CanvasLine* l) {
        if (Walker* w = walkerRef.Get()) w->LineStarted(m, l);
    });
    pad->finishCallback.AddListener([walkerRef](MeshMaker* m, CanvasLine* l) {
        if (Walker* w = walkerRef.Get()) w->LineCreated(m, l);
    });
}

void BuildWalls(Scene&) {
    WorldBasics({0.0f, 8.0f, -7.0f}, {0.0f, 0.0f, 0.5f});
    Floor(-0.1f, false);
    MeshDrawCanvas* pad = Pad(WallsScene);
    // The section is much taller than it is wide, so a stroke stands up as a wall.
    pad->meshMakerObject =
        StrokeTemplate("Wall", {0.08f, 0.5f}, {0.0f, 0.5f, 0.0f}, Color(0.55f, 0.6f, 0.7f));
    auto* walls = GameObject::New("Walls")->AddComponent<DrawWalls>();
    Ref<DrawWalls> wallsRef = walls;
    pad->startCallback.AddListener([wallsRef](MeshMaker* m, CanvasLine* l) {
        if (DrawWalls* w = wallsRef.Get()) w->LineStart(m, l);
    });
    pad->finishCallback.AddListener([wallsRef](MeshMaker* m, CanvasLine* l) {
        if (DrawWalls* w = wallsRef.Get()) w->LineEnded(m, l);
    });
    // Shares the pad's parent and is added after it, so the button lies on top of the pad's lower
    // edge.
    AddButton(pad->transform()->parent(), "Clear", {0.5f, 0.0f}, {0.0f, 120.0f}, {260.0f, 110.0f},
              Color(0.85f, 0.3f, 0.3f), [wallsRef] {
                  if (DrawWalls* w = wallsRef.Get()) w->Clear();
              });
}

void BuildPhysics(Scene&) {
    WorldBasics({0.0f, 9.0f, -9.0f}, {0.0f, 1.0f, 0.0f});
    // The floor is solid here because the strokes become bodies that must land on it.
    Floor(-0.1f, true);
    MeshDrawCanvas* pad = Pad(PhysicsScene);
    // Strokes appear in the air and fall to the floor once made physical.
    pad->meshMakerObject = StrokeTemplate("Falling Stroke", {0.12f, 0.12f}, {0.0f, 3.0f, 0.0f}, Accent);
    auto* drawer = GameObject::New("Physics Drawer")->AddComponent<PhysicsDrawer>();
    Ref<PhysicsDrawer> drawerRef = drawer;
    // Only the start is passed on. Nothing here makes a stroke physical until Drop is pressed, so
    // several can be drawn and released together.
    pad->startCallback.AddListener([drawerRef](MeshMaker* m, CanvasLine* l) {
        if (PhysicsDrawer* d = drawerRef.Get()) d->LineStart(m, l);
    });
    Transform* root = pad->transform()->parent();
    // Drop and Clear are centred 150 units either side of the middle; at 260 wide they leave a gap
    // of 40.
    AddButton(root, "Drop", {0.5f, 0.0f}, {-150.0f, 120.0f}, {260.0f, 110.0f}, Color(0.25f, 0.45f, 0.85f),
              [drawerRef] {
                  if (PhysicsDrawer* d = drawerRef.Get()) d->MakePhysical();
              });
    AddButton(root, "Clear", {0.5f, 0.0f}, {150.0f, 120.0f}, {260.0f, 110.0f}, Color(0.85f, 0.3f, 0.3f),
              [drawerRef] {
                  if (PhysicsDrawer* d = drawerRef.Get()) d->Clear();
              });
}

} // namespace

// Only hands over the builders, and nothing is built until a scene is loaded. The names are the
// same constants the button row uses, so the two cannot drift apart.
void Register() {
    SceneManager::AddScene(PadScene, BuildPad);
    SceneManager::AddScene(WalkerScene, BuildWalker);
    SceneManager::AddScene(WallsScene, BuildWalls);
    SceneManager::AddScene(PhysicsScene, BuildPhysics);
}

} // namespace DrawingDemoScenes
