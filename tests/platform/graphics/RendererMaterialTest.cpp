/*
 * Checks who owns a material or mesh: renderers and filters point at shared assets until someone
 * asks for an own copy. Calling material(), materials() or mesh() makes that copy once and puts it
 * in the shared one's place, so later reads, shared getters included, return the copy. Setting a
 * shared asset again drops the copy. The tests follow this state through edits, Instantiate and
 * prefabs, and also cover render queues and the world bounds that a renderer takes from its
 * filter's mesh.
 */
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {
// Each test starts with one box piece drawn in a shared red material. The object and renderer are
// plain pointers that the fixture does not own; only the material is kept alive by it.
class RendererMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        _red = Material::Create("Red", Material::Shader::Lit, Color::Red());
        _go = GameObject::New("Piece");
        _go->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box());
        _renderer = _go->AddComponent<MeshRenderer>();
        _renderer->SetSharedMaterial(_red);
    }
    void TearDown() override { Engine::Reset(); }

    std::shared_ptr<Material> _red;
    GameObject* _go = nullptr;
    MeshRenderer* _renderer = nullptr;
};
} // namespace

TEST_F(RendererMaterialTest, MaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    // The first call copies the red material into the slot. The copy has its own id but the same
    // colour, and asking again returns the same pointer.
    auto instance = _renderer->material();
    ASSERT_NE(instance, _red);
    EXPECT_NE(instance->id(), _red->id());
    EXPECT_EQ(instance->name(), "Red (Instance)");
    EXPECT_EQ(instance->color(), Color::Red());
    EXPECT_EQ(_renderer->material(), instance);
    // The shared getter returns what the slot holds now, so after the copy it no longer gives the
    // red material.
    EXPECT_EQ(_renderer->sharedMaterial(), instance);
    EXPECT_TRUE(_renderer->isMaterialInstanced());

    instance->SetColor(Color::Green());
    EXPECT_EQ(_red->color(), Color::Red());
    EXPECT_EQ(_renderer->material()->color(), Color::Green());
}

TEST_F(RendererMaterialTest, SharedMaterialNeverCopiesAndChangesReachEveryUser) {
    auto* other = GameObject::New("Other")->AddComponent<MeshRenderer>();
    other->SetSharedMaterial(_red);
    // An edit through the shared getter changes the asset itself, so the other renderer turns blue
    // as well.
    _renderer->sharedMaterial()->SetColor(Color::Blue());
    EXPECT_EQ(_renderer->sharedMaterial(), _red);
    EXPECT_EQ(other->sharedMaterial()->color(), Color::Blue());
    EXPECT_FALSE(_renderer->isMaterialInstanced());
}

TEST_F(RendererMaterialTest, SettingASharedMaterialEndsTheInstance) {
    auto instance = _renderer->material();
    Ref<Material> weak(instance.get());
    // The test's own pointer has to go first; otherwise it would keep the instance alive and the
    // weak check below could not turn false.
    instance.reset();
    auto blue = Material::Create("Blue", Material::Shader::Unlit, Color::Blue());
    _renderer->SetSharedMaterial(blue);
    EXPECT_EQ(_renderer->sharedMaterial(), blue);
    EXPECT_FALSE(_renderer->isMaterialInstanced());
    EXPECT_FALSE(weak); // nobody holds the old instance: a tween on it would see it gone
    // The instance flag was cleared with the old copy, so this call makes a new one from blue and
    // leaves blue itself untouched.
    EXPECT_NE(_renderer->material(), blue);
    EXPECT_EQ(blue->color(), Color::Blue());
}

TEST_F(RendererMaterialTest, MaterialsInstancesEverySlotOnce) {
    auto blue = Material::Create("Blue");
    _renderer->SetSharedMaterials({_red, blue});
    auto all = _renderer->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(all[0], _red);
    EXPECT_NE(all[1], blue);
    // Equal lists here mean equal pointers: the second call copies nothing. The single getter
    // stands for slot 0.
    EXPECT_EQ(_renderer->materials(), all);
    EXPECT_EQ(_renderer->material(), all[0]);
    EXPECT_EQ(_renderer->sharedMaterials(), all);
}

TEST_F(RendererMaterialTest, ARendererWithoutMaterialGetsAWhiteInstance) {
    auto* bare = GameObject::New("Bare")->AddComponent<MeshRenderer>();
    // Reading the shared material creates nothing and gives null; only material() fills the empty
    // slot, which raises the count to 1.
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    auto m = bare->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color(), Color::White());
    EXPECT_EQ(bare->materialCount(), 1);
}

TEST_F(RendererMaterialTest, InstantiateSharesSharedMaterialsAndCopiesInstances) {
    auto blue = Material::Create("Blue");
    _renderer->SetSharedMaterials({_red, blue});
    // Leaves one slot of each sort, so a single Instantiate shows both rules: instances are
    // copied, shared materials are passed on.
    _renderer->material()->SetColor(Color::Green()); // slot 0 becomes an instance, slot 1 stays shared

    GameObject* copy = Instantiate(_go);
    auto* twin = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->sharedMaterials()[1], blue);
    EXPECT_FALSE(twin->isMaterialInstanced(1));
    auto twinInstance = twin->sharedMaterials()[0];
    EXPECT_NE(twinInstance, _renderer->sharedMaterials()[0]);
    EXPECT_TRUE(twin->isMaterialInstanced(0));
    EXPECT_EQ(twinInstance->color(), Color::Green());
    // Editing the twin's material must not reach the original's, which shows that the two
    // instances are separate objects.
    twinInstance->SetColor(Color::Yellow());
    EXPECT_EQ(_renderer->material()->color(), Color::Green());
    EXPECT_EQ(twin->material(), twinInstance); // already its own: no second copy
    EXPECT_EQ(_red->color(), Color::Red());
}

TEST_F(RendererMaterialTest, InstantiatingAPrefabKeepsSharingItsMaterial) {
    Prefab prefab("Piece");
    prefab.root()->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box());
    prefab.root()->AddComponent<MeshRenderer>()->SetSharedMaterial(_red);
    auto* a = Instantiate(prefab.root())->GetComponent<MeshRenderer>();
    auto* b = Instantiate(prefab.root())->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->sharedMaterial(), _red);
    EXPECT_EQ(b->sharedMaterial(), _red);
    EXPECT_EQ(a->meshFilter()->sharedMesh(), b->meshFilter()->sharedMesh());
    EXPECT_EQ(a->meshFilter(), a->GetComponent<MeshFilter>()); // each copy finds its own filter
    // Only the first copy gets its own material here. The second still reads the shared red one,
    // so neither it nor the prefab's material changes.
    a->material()->SetColor(Color::Blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());
}

TEST_F(RendererMaterialTest, MaterialQueueAndBlendingFollowTheShader) {
    struct Case {
        Material::Shader shader;
        bool transparent;
        int queue;
    };
    const Case cases[] = {
        {Material::Shader::Lit, false, Material::Geometry},
        {Material::Shader::Unlit, false, Material::Geometry},
        {Material::Shader::Transparent, true, Material::Transparent},
        {Material::Shader::Particle, true, Material::Transparent},
        {Material::Shader::Line, true, Material::Transparent},
    };
    for (const Case& c : cases) {
        Material m("M", c.shader);
        EXPECT_EQ(m.isTransparent(), c.transparent);
        EXPECT_EQ(m.renderQueue(), c.queue);
        // An explicit queue overrides the one that follows from the shader, and -1 removes the
        // override, so the shader's default comes back.
        m.SetRenderQueue(Material::Overlay);
        EXPECT_EQ(m.renderQueue(), Material::Overlay);
        m.SetRenderQueue(-1);
        EXPECT_EQ(m.renderQueue(), c.queue);
    }
}

TEST_F(RendererMaterialTest, MeshFilterOwnMeshIsCopiedOnceAndCopiedWithTheFilter) {
    auto* filter = _go->GetComponent<MeshFilter>();
    auto shared = filter->sharedMesh();
    // Works like material(): the first call copies the shared mesh, and from then on both getters
    // return the copy.
    auto own = filter->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(filter->mesh(), own);
    EXPECT_EQ(filter->sharedMesh(), own);
    own->Clear();
    // Emptying the copy leaves the shared box whole: 6 faces with 4 corners each make 24 vertices,
    // since corners are not shared between faces.
    EXPECT_EQ(shared->vertexCount(), 24);

    // Copying an object whose filter has its own mesh gives the twin another mesh of its own, so
    // the two can be edited apart.
    auto* twin = Instantiate(_go)->GetComponent<MeshFilter>();
    EXPECT_TRUE(twin->hasOwnMesh());
    EXPECT_NE(twin->sharedMesh(), own);
    // Setting the shared mesh again ends ownership, and copies made after this share it once more.
    filter->SetSharedMesh(shared);
    EXPECT_FALSE(filter->hasOwnMesh());
    EXPECT_EQ(Instantiate(_go)->GetComponent<MeshFilter>()->sharedMesh(), shared);
}

TEST_F(RendererMaterialTest, MeshRendererBoundsAreTheMeshBoxInWorldSpace) {
    _go->transform()->SetPosition(Vector3(0, 5, 0));
    _go->transform()->SetRotation(Mathf::Euler(0, 90, 0));
    // The mesh is replaced after the renderer was made, so the bounds have to come from what the
    // filter holds now. The box is 4 by 1 by 2.
    _go->GetComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box(Vector3(4, 1, 2)));
    Bounds b = _renderer->bounds();
    EXPECT_NEAR(b.center.y, 5.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f); // turned a quarter: x and z swap
    EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
    Destroy(_go->GetComponent<MeshFilter>());
    // Destruction is deferred, so the filter is only gone after the flush. The renderer must then
    // cope without one: no mesh and bounds of zero size.
    Engine::FlushDestroyed();
    EXPECT_EQ(_renderer->drawnMesh(), nullptr);
    EXPECT_EQ(_renderer->bounds().size(), Vec3::zero);
}
