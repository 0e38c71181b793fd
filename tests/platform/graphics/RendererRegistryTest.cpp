/*
 * Checks the global lists of enabled renderers and lights, which tell what takes part in a frame.
 * A component is listed while it is enabled and its object is active in the hierarchy, and the
 * order is that of creation, not of enabling. Destroyed components stay listed until the frame
 * ends, and prefab templates are never listed. The tests compare whole lists, so a wrong order
 * fails as well as a wrong member. The small number that identifies each renderer type is checked
 * too.
 */
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/SpriteRenderer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
// The lists are global, so the engine is reset around each test; a renderer left from another test
// would show up in the exact comparisons.
class RendererRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // Returns a copy, so each call is a snapshot that later changes do not touch.
    static std::vector<Renderer*> Enabled() { return Renderer::enabledRenderers(); }
};
} // namespace

TEST_F(RendererRegistryTest, ListsEnabledRenderersInCreationOrder) {
    auto* a = GameObject::New("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::New("B")->AddComponent<SkinnedMeshRenderer>();
    auto* c = GameObject::New("C")->AddComponent<LineRenderer>();
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{a, b, c}));

    b->SetEnabled(false);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{a, c}));
    b->SetEnabled(true); // back in its creation place, not at the end
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{a, b, c}));

    // Deactivating the object has the same effect on the list as disabling the renderer, and again
    // the place is kept on return.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{b, c}));
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{a, b, c}));
}

TEST_F(RendererRegistryTest, DeactivatingAParentRemovesTheWholeSubtree) {
    GameObject* root = GameObject::New("Root");
    auto* top = root->AddComponent<MeshRenderer>();
    auto* child = GameObject::New("Child", root->transform())->AddComponent<SpriteRenderer>();
    auto* grandchild = GameObject::New("Grandchild", child->transform())->AddComponent<MeshRenderer>();
    // Disabled by its own flag while its parents are active, so the later reactivation of the root
    // must not switch it back on.
    grandchild->SetEnabled(false);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{top, child}));
    root->SetActive(false);
    EXPECT_TRUE(Enabled().empty());
    root->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{top, child})); // the disabled one stays out
}

TEST_F(RendererRegistryTest, DestroyedRenderersLeaveAtTheEndOfTheFrame) {
    GameObject* a = GameObject::New("A");
    a->AddComponent<MeshRenderer>();
    auto* b = GameObject::New("B")->AddComponent<MeshRenderer>();
    GameObject* c = GameObject::New("C");
    auto* cRenderer = c->AddComponent<MeshRenderer>();
    // One call destroys a whole object, the other only a component, so object C must still be
    // found after the step while its renderer is gone.
    Destroy(a);
    Destroy(cRenderer);
    EXPECT_EQ(Enabled().size(), 3u); // still drawn this frame
    // The step ends the frame, and only then do both destroyed renderers leave the list.
    Engine::Step(1.0f / 60);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{b}));
    EXPECT_NE(GameObject::Find("C"), nullptr);
}

TEST_F(RendererRegistryTest, CopiesAndTemplatesAndUnloadedScenes) {
    Prefab prefab("Template");
    prefab.root()->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Enabled().empty()); // templates never draw
    auto* first = GameObject::New("First")->AddComponent<MeshRenderer>();
    auto* copy = Instantiate(prefab.root())->GetComponent<MeshRenderer>();
    auto* copyOfFirst = Instantiate(first)->GetComponent<MeshRenderer>();
    // The template's renderer was created before the first object, yet its copy comes after it: a
    // copy gets a creation number of its own instead of taking over its source's.
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{first, copy, copyOfFirst}));
    EXPECT_LT(first->creationOrder(), copyOfFirst->creationOrder());

    SceneManager::SetBuildList({{"Empty", [](Scene&) {}}});
    SceneManager::LoadScene(0);
    // Checked after a full step, when the empty scene has replaced the old one and its renderers
    // are gone. The pointers above must not be used from here on.
    Engine::Step(1.0f / 60);
    EXPECT_TRUE(Enabled().empty());
}

TEST_F(RendererRegistryTest, RenderersAddedToAnInactiveObjectJoinWhenItActivates) {
    GameObject* go = GameObject::New("Later");
    go->SetActive(false);
    // Adding a renderer to an inactive object does not list it; the activation below does.
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Enabled().empty());
    go->SetActive(true);
    EXPECT_EQ(Enabled(), (std::vector<Renderer*>{r}));
}

TEST_F(RendererRegistryTest, LightsHaveTheirOwnRegistry) {
    GameObject* sun = GameObject::New("Sun");
    auto* light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.9f, 0.8f));
    // Negative intensity is clamped to 0 rather than stored.
    light->SetIntensity(-3);
    EXPECT_EQ(light->intensity(), 0.0f);
    // The light shines along its forward axis, and 90 degrees about x turns +z into -y.
    sun->transform()->SetRotation(Mathf::Euler(90, 0, 0));
    EXPECT_NEAR(light->direction().y, -1.0f, 1e-5f); // pointing down
    auto* second = GameObject::New("Fill")->AddComponent<Light>();
    EXPECT_EQ(Light::enabledLights(), (std::vector<Light*>{light, second}));
    light->SetEnabled(false);
    EXPECT_EQ(Light::enabledLights(), (std::vector<Light*>{second}));
    // The first light is only disabled and the second is destroyed, so the list empties for two
    // different reasons once the step has ended the frame.
    Destroy(second->gameObject());
    Engine::Step(1.0f / 60);
    EXPECT_TRUE(Light::enabledLights().empty());
    EXPECT_TRUE(Renderer::enabledRenderers().empty());
}

TEST_F(RendererRegistryTest, RenderersOfOneTypeShareOneKindNumberAndCopiesKeepIt) {
    auto* mesh = GameObject::New("Mesh")->AddComponent<MeshRenderer>();
    auto* otherMesh = GameObject::New("Other")->AddComponent<MeshRenderer>();
    auto* skin = GameObject::New("Skin")->AddComponent<SkinnedMeshRenderer>();
    auto* line = GameObject::New("Line")->AddComponent<LineRenderer>();
    // The copy is read through a base pointer below, which shows that the kind does not depend on
    // the static type.
    auto* copy = Instantiate(mesh->gameObject())->GetComponent<MeshRenderer>();
    Renderer* base = copy; // the kind is the object's own type, whatever the pointer says
    EXPECT_EQ(mesh->kind(), otherMesh->kind());
    EXPECT_EQ(base->kind(), mesh->kind());
    EXPECT_EQ(mesh->kind(), Renderer::KindOf<MeshRenderer>());
    EXPECT_EQ(skin->kind(), Renderer::KindOf<SkinnedMeshRenderer>());
    std::vector<int> kinds = {mesh->kind(), skin->kind(), line->kind()};
    // std::unique only drops equal neighbours, so the numbers are sorted first; the end iterator
    // comes back unchanged only if no two are equal.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(std::unique(kinds.begin(), kinds.end()), kinds.end()) << "different types need different kinds";
    for (int k : kinds) {
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 64) << "kinds index a table: they stay small";
    }
}
