/*
 * Asks the scene to keep this object across scene changes.
 */
#include "presentation/DDOL.h"

#include "engine/Scene.h"

void DDOL::Awake() { scene().KeepAcrossScenes(&gameObject()); }
