#pragma once
// The court's reflection setting that the first-run setup of GameSaveManager
// reads. It belongs to the arcade manager (MainGameManager, `_CheckReflection`
// and `_ReflectionObjects`), which this build does not contain; the scene
// points GameSaveManager at the arcade manager's copy once it exists. Entry 0
// of the list sits on the court surface, entry 1 on the area outside it, each
// on an object with a MeshRenderer.
#include <vector>

class PlanarReflection;

struct ReflectionSettings {
    bool _CheckReflection = false;
    std::vector<PlanarReflection*> _ReflectionObjects;
};
