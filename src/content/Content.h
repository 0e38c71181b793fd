#pragma once
// Registers the build list (boot scene, shared scene, levels) and the resource folders.
void RegisterContent();
