/*
 * Assembles the finish wall and the end-game strip from game objects, meshes, triggers and
 * controllers. The floor tile, obstacle slot and cash pile are templates: a fill function builds
 * them once under a static Prefab, and later calls hand back the same root. AddFinishWall makes a
 * new wall per call and gives its EndGameController those templates, the obstacle colours, a
 * record sign and a jump pad. One floor box, sized from the tile length, carries the whole strip,
 * so tile meshes and floor must keep using the same constants. AddHighScoreSign stands apart and
 * uses none of the templates.
 */
#include "content/FinishWallBuilder.h"

#include "content/CourseBuilder.h"
#include "content/GameAssets.h"
#include "content/RopeView.h"
#include "core/GameLayers.h"
#include "course/JumpController.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "finale/EndGameObstacle.h"
#include "finale/HighScoreController.h"
#include "finale/MultiplierTileLight.h"
#include "platform/GameObject.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/ParticleSystemRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeCutter.h"
#include "platform/physics/RopeSolver.h"
#include "platform/physics/RopeUpdater.h"

#include <memory>

namespace FinishWallBuilder {

namespace {
// Length of a tile along z. It sizes the slab mesh and also the floor box in AddFinishWall, so
// both change together.
constexpr float TileLength = 13.0f;
// Distance of a post from the middle, 0.2 beyond the strip's half width of 3.5. The rope's ends
// and the panel's width are derived from it too.
constexpr float PostX = 3.7f;
// Height of the rope's two ends. Posts are made 0.4 taller, 4.0 in all, so that they stand out
// above the rope.
constexpr float RopeY = 3.6f;

GameObject* Child(const char* name, Transform* parent, const Vector3& local = Vec3::zero) {
    GameObject* go = GameObject::New(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

// Mesh and material are taken by value and moved on. A caller that passes one of its static meshes
// copies the pointer, so the static keeps its own hold and the geometry is shared.
MeshRenderer* AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// Triggers start a little above the floor: a trigger touching the floor's boxes would be tested
// against them on every physics step.
BoxCollider* AddTrigger(GameObject* go, const Vector3& size, const Vector3& centre) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(centre);
    return box;
}

// The text is left unset, because tile multipliers, obstacle numbers and the distance label get no
// text in this builder; callers with a fixed word set it on the returned component.
TextMesh* AddLabel(GameObject* go, float characterSize, const Color& colour) {
    auto* text = go->AddComponent<TextMesh>();
    text->SetAnchor(TextMesh::Anchor::MiddleCenter);
    text->SetAlignment(TextMesh::Alignment::Center);
    text->SetCharacterSize(characterSize);
    text->SetFontSize(48);
    text->SetColor(colour);
    return text;
}

// Where several renderers should use one material, the caller keeps the result and passes it on,
// as with postMaterial, green and white.
std::shared_ptr<Material> Shared(const char* name, const Color& colour) {
    return GameAssets::MakeMaterial(name, colour);
}

// Returns the root so that the call can initialise a static. That initialisation is what limits
// the fill to a single run, so calling Build outside one would add the children a second time.
GameObject* Build(Prefab& prefab, void (*fill)(GameObject* root)) {
    fill(prefab.root());
    return prefab.root();
}

void FillFloorTile(GameObject* root) {
    root->SetLayer(GameLayers::Road);
    static const auto slab = MeshFactory::RoadSlab(StripWidth, TileLength, 0.3f, 6.0f);
    static const auto stripe = MeshFactory::Box(Vector3(StripWidth, 0.04f, 0.5f));
    // The surface the runner stands on is one box under all tiles (on the tiles' holder): tiles with
    // boxes of their own would touch end to end, and touching boxes are tested on every physics step.
    AddMesh(root, slab, Shared("Strip Floor", Color(0.30f, 0.33f, 0.42f)));
    // Centre 0.25 and depth 0.5 put the stripe over z 0 to 0.5, the same stretch of the tile as
    // the trigger below.
    AddMesh(Child("Stripe", root->transform(), Vector3(0.0f, 0.02f, 0.25f)), stripe,
            Shared("Strip Stripe", Color(0.98f, 0.85f, 0.25f)));
    // The trigger has an object of its own because the root is on the Road layer and this box must
    // be on FinishGround. It spans y 0.2 to 4.0 and reaches 1 unit past the strip on either side.
    GameObject* trigger = Child("FinishGround", root->transform());
    trigger->SetLayer(GameLayers::FinishGround);
    AddTrigger(trigger, Vector3(StripWidth + 2.0f, 3.8f, 0.5f), Vector3(0.0f, 2.1f, 0.25f));
    root->AddComponent<MultiplierTileLight>();
    for (float x : {-1.9f, 1.9f}) {
        GameObject* label = Child("Multiplier", root->transform(), Vector3(x, 0.03f, 4.0f));
        // Turned by 90 degrees about x so that the text lies flat, 0.03 above the surface to keep
        // it from flickering against the slab.
        label->transform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        AddLabel(label, 0.15f, Color(1.0f, 1.0f, 1.0f, 0.9f));
    }
}

// Panel, rope, cutter, burst and controller hang under the Obstacle child, while the posts are
// children of the root. Moving or hiding the obstacle therefore leaves the posts standing.
void FillObstacleSlot(GameObject* root) {
    static const auto post = MeshFactory::Cylinder(0.14f, RopeY + 0.4f, 12);
    // The width is 2 * 3.7 - 0.6 = 6.8, which leaves 0.3 between the panel's edge and the axis of
    // the post on that side.
    static const auto panel = MeshFactory::Block(Vector3(2.0f * PostX - 0.6f, 3.1f, 0.35f));
    auto postMaterial = Shared("Strip Post", Color(0.9f, 0.9f, 0.95f));
    GameObject* obstacle = Child("Obstacle", root->transform());
    // The panel's renderer comes first: the strip colours the first mesh renderer of an obstacle.
    GameObject* body = Child("Panel", obstacle->transform(), Vector3(0.0f, 0.4f, 0.0f));
    AddMesh(body, panel, Shared("Strip Obstacle", Color::White()));
    // The number sits on the panel: hiding the label's parent on a hit takes the whole block away.
    AddLabel(Child("Number", body->transform(), Vector3(0.0f, 1.55f, -0.2f)), 0.16f, Color::White());
    AddTrigger(obstacle, Vector3(StripWidth + 2.0f, 2.8f, 0.6f), Vector3(0.0f, 1.6f, 0.0f));

    obstacle->AddComponent<RopeSolver>()->SetIterations(6);
    obstacle->AddComponent<RopeUpdater>();
    GameObject* ropeObject = Child("Rope", obstacle->transform());
    auto* rope = ropeObject->AddComponent<Rope>();
    // Both ends use the posts' PostX, and neither the obstacle nor the rope object is offset, so
    // the ends meet the posts. An offset on one of them would need the same shift here.
    rope->SetStartPoint(Vector3(-PostX, RopeY, 0.0f));
    rope->SetEndPoint(Vector3(PostX, RopeY, 0.0f));
    rope->SetElementCount(14);
    rope->SetNodeMass(0.1f);
    ropeObject->AddComponent<RopeView>();
    for (const char* name : {"Strand A", "Strand B", "Strand C"}) {
        auto* line = Child(name, ropeObject->transform())->AddComponent<LineRenderer>();
        line->SetWidth(0.16f);
        line->SetColor(Color(0.55f, 0.36f, 0.2f));
    }
    // The cut line: from the first marker, which drops through the rope, up to the second.
    GameObject* cutter = Child("Cutter", obstacle->transform(), Vector3(0.0f, RopeY, 0.0f));
    // With the cutter at 3.6 the markers start at heights 4.1 and 5.6. Both are above the rope's
    // ends, so the line between them does not cross the rope before the lower marker comes down.
    GameObject* low = Child("CutStart", cutter->transform(), Vector3(0.0f, 0.5f, 0.0f));
    GameObject* high = Child("CutEnd", cutter->transform(), Vector3(0.0f, 2.0f, 0.0f));
    auto* ropeCutter = cutter->AddComponent<RopeCutter>();
    ropeCutter->SetMarkers(low->transform(), high->transform());
    ropeCutter->SetRope(rope);

    GameObject* burst = Child("Burst", obstacle->transform(), Vector3(0.0f, 1.6f, -0.3f));
    auto* particles = burst->AddComponent<ParticleSystem>();
    auto& main = particles->main();
    main.duration = 0.5f;
    main.looping = false;
    main.startLifetime = {0.5f, 0.9f};
    main.startSpeed = {3.0f, 7.0f};
    main.startSize = {0.2f, 0.45f};
    main.gravityModifier = 1.2f;
    // World space leaves the flying particles where they are even if the obstacle they came from
    // moves on.
    main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // No steady emission: the effect is a single burst of 36 particles at time 0, and it does not
    // loop.
    particles->emission().rateOverTime = 0.0f;
    particles->emission().bursts.push_back({0.0f, 36});
    particles->shape().type = ParticleSystem::ShapeModule::Type::Sphere;
    particles->shape().radius = 0.8f;
    // Created directly, since Shared gives a Lit material and the burst needs the Particle shader.
    burst->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(
        Material::Create("Obstacle Burst", Material::Shader::Particle, Color::White()));
    // The template keeps the burst switched off; the controller below receives the object through
    // _explodeParticle.
    burst->SetActive(false);

    auto* controller = obstacle->AddComponent<EndGameObstacle>();
    controller->_explodeParticle = burst;

    for (float x : {-PostX, PostX})
        AddMesh(Child("Post", root->transform(), Vector3(x, (RopeY + 0.4f) * 0.5f, 0.0f)), post,
                postMaterial);
}

// The bundles are the root's only children, in the order left, middle, right. The trigger and
// controller are components of the root itself, so they do not shift the child indices.
void FillCashPile(GameObject* root) {
    // Used for both the mesh and the collider, so that a note's body matches what is drawn.
    static const Vector3 noteSize(0.62f, 0.22f, 0.34f);
    static const auto note = MeshFactory::Box(noteSize);
    auto green = Shared("Cash", Color(0.35f, 0.78f, 0.38f));
    // The pile's object stands 1 unit above the floor.
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        // Bundles hover a little over the floor and each other, so that still (kinematic) notes touch
        // nothing and cost the physics nothing until the pile is blown apart.
        GameObject* bundle = Child("Bundle", root->transform(), Vector3(x, -0.9f, 0.0f));
        // Three notes below, two above them and one on top. Layers are 0.34 apart and a note is
        // 0.22 high, which leaves 0.12 between layers. The lowest notes end at the bundle's own y
        // of -0.9, which is 0.1 above the floor for a root standing at 1.
        const Vector3 bricks[] = {{-0.37f, 0.11f, 0.0f},  {0.37f, 0.11f, 0.0f}, {0.0f, 0.11f, 0.46f},
                                  {-0.19f, 0.45f, 0.22f}, {0.2f, 0.45f, 0.22f}, {0.0f, 0.79f, 0.12f}};
        for (const Vector3& at : bricks) {
            GameObject* brick = Child("Note", bundle->transform(), at);
            AddMesh(brick, note, green);
            auto* box = brick->AddComponent<BoxCollider>();
            box->SetSize(noteSize);
            auto* body = brick->AddComponent<Rigidbody>();
            body->SetMass(0.5f);
            // A kinematic body ignores gravity and forces, so the stack keeps its shape until this
            // is switched off; the mass matters from then on.
            body->SetIsKinematic(true);
        }
    }
    // Measured from a root 1 unit up, the box covers heights 0.3 to 2.9 above the floor.
    AddTrigger(root, Vector3(StripWidth + 2.0f, 2.6f, 1.2f), Vector3(0.0f, 0.6f, 0.0f));
    root->AddComponent<EndGameCashController>();
}

GameObject* MakeRecordSign(Transform* parent) {
    // Works out to x -4.1, beside the strip on the opposite side from the distance sign of
    // AddHighScoreSign.
    GameObject* sign = Child("RecordSign", parent, Vector3(-StripWidth * 0.5f - 0.6f, 0.0f, 0.0f));
    static const auto pole = MeshFactory::Cylinder(0.08f, 3.4f, 10);
    static const auto board = MeshFactory::Block(Vector3(1.8f, 0.7f, 0.1f));
    AddMesh(Child("Pole", sign->transform(), Vector3(0.0f, 1.7f, 0.0f)), pole,
            Shared("Sign Pole", Color(0.85f, 0.85f, 0.9f)));
    AddMesh(Child("Board", sign->transform(), Vector3(0.0f, 3.0f, 0.0f)), board,
            Shared("Record Board", Color(0.92f, 0.2f, 0.3f)));
    // The text's z of -0.07 is 0.02 beyond half the board's depth of 0.1, on the side the runner
    // comes from, so the board does not cover it.
    AddLabel(Child("Label", sign->transform(), Vector3(0.0f, 3.35f, -0.07f)), 0.055f, Color::White())
        ->SetText("RECORD");
    return sign;
}

GameObject* MakeJumpPad(Transform* parent) {
    // The pad drops to local y -1.3 of its holder, which puts it on the floor.
    GameObject* holder = Child("JumpPadHolder", parent, Vector3(0.0f, 1.3f, 0.0f));
    // The pad waits 6 above its holder, 7.3 above the wall's base. Dropping to local -1.3 cancels
    // the holder's 1.3 and ends at height 0, so the two values must change together.
    GameObject* pad = Child("JumpPad", holder->transform(), Vector3(0.0f, 6.0f, 0.0f));
    static const auto ramp = MeshFactory::Block(Vector3(StripWidth - 1.0f, 0.35f, 1.6f));
    AddMesh(pad, ramp, Shared("Jump Pad", Color(0.98f, 0.62f, 0.12f)));
    AddTrigger(pad, Vector3(StripWidth + 2.0f, 2.0f, 1.6f), Vector3(0.0f, 1.0f, 0.0f));
    pad->AddComponent<JumpController>();
    // While inactive, the pad is neither drawn nor able to trigger a jump. The function returns
    // the pad and not its holder, because the pad is what gets switched on and moved.
    pad->SetActive(false);
    return pad;
}
} // namespace

GameObject* FloorTile() {
    // Must be declared before root: statics initialise in order, and Build needs the finished
    // prefab.
    static Prefab prefab("FinishGround");
    static GameObject* root = Build(prefab, FillFloorTile);
    return root;
}

GameObject* ObstacleSlot() {
    static Prefab prefab("FinishObstacle");
    static GameObject* root = Build(prefab, FillObstacleSlot);
    return root;
}

GameObject* CashPile() {
    static Prefab prefab("FinishCash");
    static GameObject* root = Build(prefab, FillCashPile);
    return root;
}

const std::vector<Color>& ObstacleColors() {
    // Deep enough that the white numbers read on every one of them.
    static const std::vector<Color> colours = {{0.95f, 0.30f, 0.35f},
                                               {0.96f, 0.52f, 0.12f},
                                               {0.12f, 0.66f, 0.66f},
                                               {0.25f, 0.45f, 0.92f},
                                               {0.62f, 0.34f, 0.9f}};
    return colours;
}

// The controller's fields are filled after AddComponent returns, so EndGameController must not
// rely on them while it is being added.
GameObject* AddFinishWall(float z, GameObject* runner) {
    GameObject* wall = GameObject::New("FinishWall");
    wall->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    AddTrigger(wall, Vector3(StripWidth + 4.0f, 5.8f, 1.0f), Vector3(0.0f, 3.1f, 0.0f));

    static const auto pillar = MeshFactory::Block(Vector3(0.6f, 4.0f, 0.6f));
    // Pillars stand at x -4.1 and 4.1 and are 0.6 wide, so their outer faces are 8.8 apart. The
    // beam's 7.0 + 1.8 matches that, and its y of 4.0 is the pillars' height.
    static const auto beam = MeshFactory::Block(Vector3(StripWidth + 1.8f, 0.9f, 0.6f));
    auto white = Shared("Finish Wall", Color(0.96f, 0.96f, 0.98f));
    for (float x : {-(StripWidth * 0.5f + 0.6f), StripWidth * 0.5f + 0.6f})
        AddMesh(Child("Pillar", wall->transform(), Vector3(x, 0.0f, 0.0f)), pillar, white);
    AddMesh(Child("Beam", wall->transform(), Vector3(0.0f, 4.0f, 0.0f)), beam,
            Shared("Finish Beam", Color(0.2f, 0.75f, 0.4f)));
    AddLabel(Child("Title", wall->transform(), Vector3(0.0f, 4.45f, -0.32f)), 0.09f, Color::White())
        ->SetText("FINISH");

    GameObject* floor = Child("FinishGrounds", wall->transform());
    floor->SetLayer(GameLayers::Road);
    // Room for 52 tiles, 676 units. A strip with more tiles needs a larger count here, or its end
    // has no floor box.
    constexpr float floorLength = 52 * TileLength;
    auto* ground = floor->AddComponent<BoxCollider>();
    ground->SetSize(Vector3(StripWidth, 0.3f, floorLength));
    // Half the thickness down and half the length forward: the top face is at y 0 and the box
    // starts at the wall's z.
    ground->SetCenter(Vector3(0.0f, -0.15f, floorLength * 0.5f));
    auto* controller = wall->AddComponent<EndGameController>();
    controller->_finishGroundHolder = floor->transform();
    // These three templates are shared by every wall in the process, so a change made to one of
    // them would carry over to walls built later.
    controller->_spawnFinishGround = FloorTile();
    controller->_finishObstacle = ObstacleSlot();
    controller->_finishCash = CashPile();
    controller->_obstacleColors = ObstacleColors();
    controller->_highScoreSign = MakeRecordSign(wall->transform())->transform();
    controller->_jumpObj = MakeJumpPad(wall->transform());
    if (runner) {
        // As a child of the runner the anchor travels 3.5 ahead of it. Without a runner,
        // _jumpAnchor keeps its default value.
        GameObject* anchor = Child("JumpPadAnchor", runner->transform(), Vector3(0.0f, 0.0f, 3.5f));
        controller->_jumpAnchor = anchor->transform();
    }
    return wall;
}

// Starts at z 0 and x 4.2. The label goes to HighScoreController, and no text is set here.
GameObject* AddHighScoreSign() {
    GameObject* sign = GameObject::New("HighScoreSign");
    sign->transform()->SetPosition(Vector3(StripWidth * 0.5f + 0.7f, 0.0f, 0.0f));
    static const auto pole = MeshFactory::Cylinder(0.08f, 2.6f, 10);
    static const auto board = MeshFactory::Block(Vector3(1.5f, 0.7f, 0.1f));
    AddMesh(Child("Pole", sign->transform(), Vector3(0.0f, 1.3f, 0.0f)), pole,
            Shared("Sign Pole", Color(0.85f, 0.85f, 0.9f)));
    AddMesh(Child("Board", sign->transform(), Vector3(0.0f, 2.3f, 0.0f)), board,
            Shared("Score Board", Color(0.15f, 0.2f, 0.35f)));
    TextMesh* label = AddLabel(Child("Label", sign->transform(), Vector3(0.0f, 2.65f, -0.07f)), 0.06f,
                               Color(1.0f, 0.9f, 0.3f));
    sign->AddComponent<HighScoreController>()->_highScoreText = label;
    return sign;
}

} // namespace FinishWallBuilder
