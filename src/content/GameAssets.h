#pragma once
// The game's shared assets, made once per process: materials (also registered as the "StackColors" and
// "PenTipMats" resource folders), meshes and the templates that courses copy.
#include <memory>
#include <vector>

#include "platform/Math.h"

class GameObject;
class Material;
class Mesh;

namespace GameAssets {
// Registers the resource folders; safe to call more than once.
void Register();

const std::vector<std::shared_ptr<Material>>& StackColors();
const std::vector<std::shared_ptr<Material>>& PenTipMaterials();
std::shared_ptr<Material> MakeMaterial(const char* name, const Color& colour);

std::shared_ptr<Mesh> ShellMesh();
std::shared_ptr<Mesh> PenTipMesh();

// Templates (inactive, outside every scene).
GameObject* StackPiece();
GameObject* CoinEffect();
} // namespace GameAssets
