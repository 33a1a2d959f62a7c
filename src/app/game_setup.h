// Puts the game onto an engine: registers the game's component types, installs
// the scene list from the content and makes the persistent game manager, so any
// backend (window or headless) starts the same game.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace trovik::app {

// Registers every component type the authored scenes may name.
void RegisterGameComponents();

// An engine running the game on the given content: components registered, the
// build list read from "Scenes/BuildSettings.json", the game manager created.
// The first scene is not loaded yet (see StartGame).
std::unique_ptr<Engine> CreateGameEngine(EngineConfig config, EngineServices services);

// Loads build index 0, the start-up scene, as a launch does. False when the
// content has no scenes (the game manager still starts on the next frame).
bool StartGame(Engine& engine);

}  // namespace trovik::app
