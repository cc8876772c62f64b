/*
 * Creates each of the two players only if it has no live instance. The audio source is added
 * before the manager, so SoundMng finds it in on_start instead of adding another.
 */
#include "game/services/SoundPlayers.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/services/BgMusicMng.h"
#include "game/services/SoundMng.h"

void EnsureSoundPlayers(engine::Engine& e) {
    if (!SoundMng::Instance()) {
        engine::Entity* s = e.create(std::string(SoundMng::OBJECT_NAME));
        s->add_component<engine::AudioSource>();
        s->add_component<SoundMng>();
    }
    if (!BgMusicMng::Instance()) {
        engine::Entity* m = e.create(std::string(BgMusicMng::OBJECT_NAME));
        m->add_component<engine::AudioSource>()->loop = true;
        m->add_component<BgMusicMng>();
    }
}
