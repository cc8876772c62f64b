// SDL events into engine input: one pointer from mouse and touch, without SDL's copies.
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

using platform::sdl::SdlInputTranslator;
using platform::sdl::TranslatedInput;
using Type = engine::PointerEvent::Type;

namespace {

// Zero-initialising the union leaves unset fields at 0. The default which of 0 stands for an
// ordinary mouse; tests pass SDL_TOUCH_MOUSEID to imitate the mouse events SDL synthesises from
// touches.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouse_move(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger coordinates are fractions from 0 to 1, not window units like the mouse helpers' integers.
// The default touch id only has to differ from SDL_MOUSE_TOUCHID, which marks a touch made from a
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// One translator serves a whole test, so fingers still down after run() can be asked for with
// fingers_down(); each test gets a fresh one.
struct Translate : ::testing::Test {
    SdlInputTranslator t;
    TranslatedInput out;
    // A high-density window: 540x960 window units, 1080x1920 pixels.
    void SetUp() override { t.set_sizes({540, 960}, {1080, 1920}); }
    // Clearing out first means the result holds this batch alone, while the translator keeps its
    // finger state from earlier batches.
    TranslatedInput run(std::initializer_list<SDL_Event> evs) {
        out.clear();
        for (const SDL_Event& e : evs) t.translate(e, out);
        return out;
    }
};

}  // namespace

// Both axes scale by 2 (1080/540 and 1920/960), so the press at (100, 200) must arrive at (200,
// 400) and the release at (110, 220) at (220, 440).
TEST_F(Translate, MouseClicksArePointerZeroInDrawablePixels) {
    auto r = run({mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200), mouse_move(110, 220), mouse_button(SDL_MOUSEBUTTONUP, 110, 220),
                  mouse_button(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT)});
    ASSERT_EQ(r.pointers.size(), 3u) << "the right button is not the pointer";
    EXPECT_EQ(r.pointers[0].type, Type::Down);
    EXPECT_EQ(r.pointers[0].position, glm::vec2(200.f, 400.f));
    EXPECT_EQ(r.pointers[1].type, Type::Move);
    EXPECT_EQ(r.pointers[2].type, Type::Up);
    EXPECT_EQ(r.pointers[2].position, glm::vec2(220.f, 440.f));
    for (auto& p : r.pointers) EXPECT_EQ(p.finger, 0);
}

// Seven events go in and three may come out. The synthetic press at (270, 240) lands on the same
// pixel as the finger at (0.5, 0.25), namely (540, 480), so the count is what exposes a duplicate.
TEST_F(Translate, ATouchArrivesOnceWhateverSdlCopies) {
    // SDL reports a finger and then its synthetic mouse copy; a mouse may also come back as a touch.
    auto r = run({finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f), mouse_button(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID),
                  mouse_move(280, 250, SDL_TOUCH_MOUSEID), finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f), finger(SDL_FINGERUP, 42, 0.5f, 0.5f),
                  mouse_button(SDL_MOUSEBUTTONUP, 280, 250, SDL_TOUCH_MOUSEID), finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(r.pointers.size(), 3u);
    EXPECT_EQ(r.pointers[0].type, Type::Down);
    EXPECT_EQ(r.pointers[0].position, glm::vec2(540.f, 480.f)) << "fractions of the drawable";
    EXPECT_EQ(r.pointers[1].type, Type::Move);
    EXPECT_EQ(r.pointers[2].type, Type::Up);
    EXPECT_EQ(t.fingers_down(), 0);
}

// Finger 900 takes 0 and 901 takes 1; lifting 900 frees 0, which 902 then takes. That leaves 901
// and 902 down, hence the final count of 2.
TEST_F(Translate, FingersGetTheLowestFreeNumber) {
    auto r =
        run({finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 901, 0.2f, 0.2f), finger(SDL_FINGERUP, 900, 0.1f, 0.1f),
             finger(SDL_FINGERDOWN, 902, 0.3f, 0.3f), finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f), finger(SDL_FINGERUP, 556, 0.3f, 0.3f)});
    ASSERT_EQ(r.pointers.size(), 4u) << "moves and lifts of fingers never seen landing are ignored";
    EXPECT_EQ(r.pointers[0].finger, 0);
    EXPECT_EQ(r.pointers[1].finger, 1);
    EXPECT_EQ(r.pointers[2].finger, 0);
    EXPECT_EQ(r.pointers[2].type, Type::Up);
    EXPECT_EQ(r.pointers[3].finger, 0) << "the freed number is reused";
    EXPECT_EQ(t.fingers_down(), 2);
}

// Of six key events four survive: F3 down, F3 up, Back and Escape. The repeated F3 and the q key
// leave no entry, so the indices below skip them.
TEST_F(Translate, KeysWindowAndQuit) {
    auto r = run({key(SDL_KEYDOWN, SDLK_F3), key(SDL_KEYDOWN, SDLK_F3, 1), key(SDL_KEYUP, SDLK_F3), key(SDL_KEYDOWN, SDLK_AC_BACK),
                  key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_q)});
    ASSERT_EQ(r.keys.size(), 4u) << "held-key repeats and keys the game does not use are dropped";
    EXPECT_EQ(r.keys[0].key, engine::keys::F3);
    EXPECT_TRUE(r.keys[0].down);
    EXPECT_FALSE(r.keys[1].down);
    EXPECT_EQ(r.keys[2].key, engine::keys::Back);
    EXPECT_EQ(r.keys[3].key, engine::keys::Escape);
    EXPECT_FALSE(r.quit);

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 720;
    resize.window.data2 = 1280;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    r = run({resize, quit});
    // This has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(r.resized);
    EXPECT_EQ(*r.resized, glm::ivec2(720, 1280));
    EXPECT_TRUE(r.quit);
}
