// The headless stand-ins: what a runner installs, and how each answers.
#include "engine/audio/AudioSystem.h"
#include "engine/core/UrlOpener.h"
#include "engine/render/RenderList.h"
#include "engine/ui/TextMeasure.h"
#include "platform/headless/FixedTextMeasure.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/NullAudio.h"
#include "platform/headless/NullRenderer.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/RecordingUrlBackend.h"

#include <gtest/gtest.h>

using namespace engine;

// A runner makes any engine a headless one: every device seam gets its stand-in.
TEST(HeadlessServices, ARunnerInstallsAStandInForEveryDeviceSeam) {
    Engine e;
    headless::Runner runner(e);
    EXPECT_NE(dynamic_cast<headless::NullAudio*>(e.service<AudioSystem>().backend()), nullptr);
    EXPECT_NE(dynamic_cast<headless::RecordingUrlBackend*>(e.service<UrlOpener>().backend()), nullptr);
    ASSERT_TRUE(e.service<ui::TextMeasure>().installed());
    EXPECT_EQ(e.service<ui::TextMeasure>().measure("Gold", 40.f, false), headless::fixed_text_size("Gold", 40.f, false));
}

// Lowest priority: what the test put in first stays.
TEST(HeadlessServices, WhatWasInstalledBeforeStays) {
    Engine e;
    auto audio = std::make_unique<headless::RecordingAudio>(&e);
    AudioBackend* rec = audio.get();
    e.service<AudioSystem>().set_backend(std::move(audio));
    e.service<ui::TextMeasure>().set([](std::string_view, float size, bool) { return glm::vec2(size); });
    headless::install_services(e);
    EXPECT_EQ(e.service<AudioSystem>().backend(), rec);
    EXPECT_EQ(e.service<ui::TextMeasure>().measure("anything", 7.f, false), glm::vec2(7.f));
    EXPECT_NE(e.service<UrlOpener>().backend(), nullptr);
}

TEST(FixedTextMeasure, CountsCharactersAndLines) {
    struct Case {
        const char* text;
        bool bold;
        glm::vec2 size;  // at font size 10
    };
    const Case cases[] = {
        {"", false, {0.f, 12.f}},
        {"Gold", false, {22.f, 12.f}},
        {"Gold", true, {23.2f, 12.f}},
        {"Épée", false, {22.f, 12.f}},             // code points, not bytes
        {"Win\nAll stars", false, {49.5f, 24.f}},  // the widest line, two lines high
    };
    for (const Case& c : cases) {
        const glm::vec2 s = headless::fixed_text_size(c.text, 10.f, c.bold);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.text;
        EXPECT_FLOAT_EQ(s.y, c.size.y) << c.text;
    }
}

// The null renderer batches as the desktop one does: one draw per model kind, whatever the count.
TEST(NullRenderer, CountsOneDrawPerModelKind) {
    headless::NullRenderer r({320, 480});
    render::RenderList list;
    for (int i = 0; i < 9; ++i) {
        render::ModelInstance m;
        m.model = static_cast<render::ModelId>(1 + i % 3);
        list.world.models.push_back(m);
    }
    list.ui.items.resize(2);
    r.render(list);
    EXPECT_EQ(r.screen_size(), glm::ivec2(320, 480));
    EXPECT_EQ(r.last_frame().draw_calls, 3);
    EXPECT_EQ(r.last_frame().instances, 9);
    EXPECT_EQ(r.last_frame().ui_items, 2);
    EXPECT_EQ(r.measure_text("Gold", 10.f, true), headless::fixed_text_size("Gold", 10.f, true));
}
