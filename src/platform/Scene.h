#pragma once
// A scene owns its objects (in creation order) and knows its root objects (in sibling order).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Scene;
namespace detail {
struct Lifecycle;
// Engine::Reset, once no listed scene is left: ranks start again from 1.
void ResetSceneRanks();
// SceneManager, as a scene joins or leaves its loaded scenes.
void SetListed(Scene& scene, bool listed);
} // namespace detail

class Scene {
public:
    enum class Kind { Normal, DontDestroyOnLoad, Template };

    Scene(std::string name, int buildIndex, Kind kind = Kind::Normal);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    // Position in the build list; -1 for scenes loaded only by name and for the special scenes.
    int buildIndex() const { return _buildIndex; }
    Kind kind() const { return _kind; }
    // A live scene runs its objects' lifecycle; a scene under construction or a template space does not.
    bool isLive() const { return _live; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    const std::vector<GameObject*>& rootObjects() const { return _roots; }
    size_t rootCount() const { return _roots.size(); }
    // In SceneManager's loaded scenes (the scene under construction included, unloading ones not): what
    // the scene-wide queries look at.
    bool isListed() const { return _listed; }
    // Position of the scene among the loaded ones: load order, the never-unloaded scene last.
    uint64_t rank() const { return _rank; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend struct detail::Lifecycle;
    friend void detail::SetListed(Scene&, bool);

    std::string _name;
    int _buildIndex;
    Kind _kind;
    bool _live = false;
    bool _listed = false;
    uint64_t _rank;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};
