#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RecordingAudio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct AudioTest : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("pl_audio_" + std::to_string(::getpid()));
    Engine engine;
    headless::Runner runner{engine};
    headless::RecordingAudio* rec = nullptr;

    AudioTest() {
        std::filesystem::create_directories(root / "Audio");
        // Half a second of silence at 22.05 kHz.
        std::ofstream(root / "Audio" / "beep.wav", std::ios::binary) << encode_wav(std::vector<std::int16_t>(11025, 0), 22050, 1);
        resources::set_content_root(root);
        AudioClip::clear_cache();
        auto r = std::make_unique<headless::RecordingAudio>(&engine);
        rec = r.get();
        engine.service<AudioSystem>().set_backend(std::move(r));
    }
    ~AudioTest() override {
        resources::set_content_root({});
        AudioClip::clear_cache();
        std::filesystem::remove_all(root);
    }
};

TEST_F(AudioTest, SourcePlaysStopsAndRunsOutAfterItsClipLength) {
    auto* src = engine.create("SoundPlayer")->add_component<AudioSource>();
    src->set_clip("Audio/beep");
    EXPECT_FLOAT_EQ(src->clip->length(), 0.5f);
    src->set_volume(0.8f);
    src->play();
    EXPECT_TRUE(src->is_playing());
    runner.run_frames(29);
    EXPECT_TRUE(src->is_playing());
    runner.step();
    EXPECT_FALSE(src->is_playing());  // 30 frames at 60 fps: the half second is over

    src->play_one_shot(src->clip, 0.5f);
    EXPECT_EQ(src->one_shots_playing(), 1);
    src->set_volume(0.25f);
    src->stop();
    ASSERT_GE(rec->log().size(), 4u);
    EXPECT_EQ(rec->log()[0].action, "play");
    EXPECT_FLOAT_EQ(rec->log()[0].volume, 0.8f);
    EXPECT_EQ(rec->log()[0].clip, "Audio/beep");
    EXPECT_FLOAT_EQ(rec->log()[1].volume, 0.4f);  // one-shot: source volume times its scale
    EXPECT_EQ(rec->log()[2].action, "volume");
    EXPECT_FLOAT_EQ(rec->log()[2].volume, 0.25f);  // the playing voice follows the volume at once
    EXPECT_EQ(rec->count("stop"), 2);
}

TEST_F(AudioTest, PauseHoldsThePositionAndLoopsPlayOn) {
    auto* src = engine.create("BgMusicPlayer")->add_component<AudioSource>();
    src->set_clip("Audio/beep");
    src->play();
    runner.run_frames(15);
    src->pause();
    EXPECT_FALSE(src->is_playing());
    runner.run_frames(100);
    src->resume();
    EXPECT_TRUE(src->is_playing());
    runner.run_frames(14);
    EXPECT_TRUE(src->is_playing());
    runner.step();
    EXPECT_FALSE(src->is_playing());
    src->loop = true;
    src->play();
    runner.run_frames(600);
    EXPECT_TRUE(src->is_playing());
    EXPECT_EQ(rec->count("play"), 2);
    EXPECT_TRUE(rec->log()[rec->log().size() - 1].loop);
}

// A refusing backend: what a mixer does with every channel busy.
struct RefusingAudio : AudioBackend {
    bool play(VoiceId, const std::shared_ptr<const AudioClip>&, float, bool) override { return false; }
    void set_volume(VoiceId, float) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}
};

// The music rotation waits on is_playing: it must read the same with or without a sound device,
// and only a backend that refuses a voice makes it read as silent.
TEST_F(AudioTest, VoicesRunTheirLengthWithoutABackendAndNotWhenRefused) {
    struct Case {
        const char* name;
        std::unique_ptr<AudioBackend> backend;
        bool plays;
    };
    Case cases[3] = {{"recording", nullptr, true}, {"none", nullptr, true}, {"refusing", std::make_unique<RefusingAudio>(), false}};
    cases[0].backend = std::make_unique<headless::RecordingAudio>(&engine);
    for (auto& c : cases) {
        engine.service<AudioSystem>().set_backend(std::move(c.backend));
        auto* src = engine.create(std::string("Player ") + c.name)->add_component<AudioSource>();
        src->set_clip("Audio/beep");
        src->play();
        src->play_one_shot(src->clip);
        EXPECT_EQ(src->is_playing(), c.plays) << c.name;
        EXPECT_EQ(src->one_shots_playing(), c.plays ? 1 : 0) << c.name;
        runner.run_frames(30);
        EXPECT_FALSE(src->is_playing()) << c.name;
        EXPECT_EQ(src->one_shots_playing(), 0) << c.name;
    }
}

// Voices are numbered by the engine, so a backend put in mid-run never sees an id that already
// meant another sound.
TEST_F(AudioTest, VoiceIdsStayUniqueAcrossABackendChange) {
    auto& audio = engine.service<AudioSystem>();
    auto clip = AudioClip::load("Audio/beep");
    const VoiceId first = audio.play(clip, 1.f, false);
    ASSERT_EQ(rec->log().size(), 1u);
    EXPECT_EQ(rec->log()[0].voice, first);
    auto second = std::make_unique<headless::RecordingAudio>(&engine);
    headless::RecordingAudio* after = second.get();
    audio.set_backend(std::move(second));
    const VoiceId next = audio.play(clip, 1.f, false);
    EXPECT_NE(first, 0u);
    EXPECT_NE(next, first);
    ASSERT_EQ(after->log().size(), 1u);
    EXPECT_EQ(after->log()[0].voice, next);
}

// A battle's hits come by the dozen: a clip sounds with a few voices at most, and one more takes the
// place of the oldest, so the mix never holds twenty copies of one sword.
TEST_F(AudioTest, OneClipSoundsWithAFewVoicesAndANewOneStopsTheOldest) {
    std::ofstream(root / "Audio" / "horn.wav", std::ios::binary) << encode_wav(std::vector<std::int16_t>(11025, 0), 22050, 1);
    auto& audio = engine.service<AudioSystem>();
    ASSERT_EQ(audio.max_voices_per_clip, 4);
    auto hit = AudioClip::load("Audio/beep");
    auto horn = AudioClip::load("Audio/horn");
    const VoiceId music = audio.play(horn, 1.f, true);
    std::vector<VoiceId> hits(6);
    for (VoiceId& v : hits) v = audio.play(hit, 1.f, false);
    EXPECT_EQ(audio.voices_of(*hit), 4);
    EXPECT_EQ(audio.voices_of(*horn), 1) << "another clip keeps its voice";
    EXPECT_TRUE(audio.is_sounding(music));
    // The two oldest hits were stopped, in the order they started, and nothing else was.
    std::vector<VoiceId> stopped;
    for (const auto& e : rec->log())
        if (e.action == "stop") stopped.push_back(e.voice);
    EXPECT_EQ(stopped, (std::vector<VoiceId>{hits[0], hits[1]}));
    EXPECT_FALSE(audio.is_sounding(hits[0]));
    EXPECT_FALSE(audio.is_sounding(hits[1]));
    for (std::size_t i = 2; i < hits.size(); ++i) EXPECT_TRUE(audio.is_sounding(hits[i])) << i;

    // Voices that ran out free their places: after the half second four new hits stop nothing.
    runner.run_frames(30);
    EXPECT_EQ(audio.voices_of(*hit), 0);
    for (int i = 0; i < 4; ++i) audio.play(hit, 1.f, false);
    EXPECT_EQ(rec->count("stop"), 2);
    EXPECT_EQ(audio.voices_of(*hit), 4);

    // A source's one-shot taken by a newer voice no longer counts as playing.
    auto* src = engine.create("Troop")->add_component<AudioSource>();
    src->play_one_shot(hit);
    EXPECT_EQ(src->one_shots_playing(), 1);
    for (int i = 0; i < 4; ++i) audio.play(hit, 1.f, false);
    EXPECT_EQ(src->one_shots_playing(), 0);

    // No limit: every voice sounds.
    audio.max_voices_per_clip = 0;
    for (int i = 0; i < 6; ++i) audio.play(hit, 1.f, false);
    EXPECT_EQ(audio.voices_of(*hit), 10);
}

TEST_F(AudioTest, BadClipsAreNamedInTheError) {
    std::ofstream(root / "Audio" / "broken.wav", std::ios::binary) << "RIFF1234WAVEjunk";
    try {
        AudioClip::load("Audio/broken");
        FAIL() << "broken header accepted";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("Audio/broken"), std::string::npos) << e.what();
    }
    try {
        AudioClip::load("Audio/missing");
        FAIL() << "missing clip accepted";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("Audio/missing"), std::string::npos) << e.what();
    }
    std::string eightBit = encode_wav({0, 0}, 8000, 1);
    eightBit[34] = 8;
    EXPECT_THROW(AudioClip::from_wav(eightBit, "x.wav"), AudioError);
}

}  // namespace
