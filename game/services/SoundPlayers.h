#pragma once
// The players of sound and music are kept across scenes; the first scene that runs makes them.
namespace engine {
class Engine;
}

void EnsureSoundPlayers(engine::Engine& e);
