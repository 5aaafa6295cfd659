/*
 * Copies the tint afresh on every Update, and does nothing while renderer or material is absent.
 */
#include "scenes/TintView.h"

#include "engine/MeshRenderer.h"

namespace scenes {

void TintView::Update() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->material) return;
    renderer->material->SetColor("_Color", renderer->material->GetColor("_TintColor"));
}

}  // namespace scenes
