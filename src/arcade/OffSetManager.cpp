/*
 * Slides a material's texture by a fixed step per tick, starting from a zero offset.
 */
#include "arcade/OffSetManager.h"

void OffSetManager::Start() {
    if (_mMyMaterial) _mMyMaterial->SetTextureOffset("_MainTex", {0, 0});
}

void OffSetManager::Update() {
    mfXoffset += _fSpeedX;
    mfYoffset += _fSpeedY;
    if (_mMyMaterial) _mMyMaterial->SetTextureOffset("_MainTex", {mfXoffset, mfYoffset});
    // At a speed of 0.25 the offsets shown are 0.25, 0.5, 0.75, 1, then 0.25 again.
    if (mfXoffset >= 1.0f) mfXoffset = 0;
    if (mfYoffset >= 1.0f) mfYoffset = 0;
}
