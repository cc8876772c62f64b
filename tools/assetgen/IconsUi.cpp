// Interface pieces: nine-slice panels and buttons, stars, lock, cooldown mask, health bars, the
// portrait frame and the small glyphs of the menus. Nine-slice sources shade only by distance to
// the edge (and along the top and bottom strips), so stretching the middle never smears a gradient.
#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/IconKit.h"

namespace assetgen {

using namespace kit;

namespace {

// Draws the interface pictures and lists them with their output paths and descriptions. Small
// builders each return a finished canvas: some take colours, so that one routine serves several
// variants, while the glyph symbols are built as plain shapes that a shared routine outlines and
// shades. makeUiPieces calls the builders and fixes the order and naming of the result. Nothing is
// shared between the pieces apart from constants such as this slice size, so each can be changed
// alone as long as it stays inside its canvas and, for panels and buttons, respects the borders.
constexpr int kSlice = 96;  // nine-slice sources: 96 x 96, 24 px borders

// Nests rounded rectangles from the outside in: shadow, ink, rim, a dark groove and the body, each
// covering the middle of the one before. The ink corner starts at x 2 with radius 21 and so ends
// at x 23, just inside the 24 px border; a larger radius would be stretched with the middle.
std::shared_ptr<Canvas> panel(Rgba body, Rgba rim) {
    auto c = std::make_shared<Canvas>(kSlice, kSlice);
    const V2 o{48, 48};
    c->fill(roundRect({48, 50}, {47, 46}, 22), kInk, 0.35f);  // soft bottom shadow
    c->fill(roundRect(o, {46, 45}, 21), kInk);
    c->fill(roundRect(o, {43, 42}, 18), rim);
    c->fill(roundRect(o, {37, 36}, 13), kInk, 0.6f);
    c->fill(roundRect(o, {35, 34}, 12), body);
    // The highlight covers y 13 to 19, inside the top border, so it grows in width but never in
    // height when the panel is stretched.
    c->fill(roundRect({48, 16}, {34, 3}, 2), kWhite, 0.18f);
    return c;
}

// The lip and the face are the same size, with the face 8 px higher. That leaves a darker strip
// from y 83 to 91, within the bottom border, which gives the button its thickness.
std::shared_ptr<Canvas> button(Rgba body) {
    auto c = std::make_shared<Canvas>(kSlice, kSlice);
    c->fill(roundRect({48, 52}, {46, 42}, 22), kInk);
    c->fill(roundRect({48, 54}, {43, 37}, 19), darken(body, 0.38f));  // the lip
    c->fill(roundRect({48, 46}, {43, 37}, 19), body);
    c->fill(roundRect({48, 22}, {35, 8}, 7), lighten(body, 0.45f), 0.75f);
    return c;
}

// Both states share the outline and the outer and inner stars, so switching between the two
// pictures does not shift anything on screen. Only the colours differ, plus the glint on the lit
// one.
std::shared_ptr<Canvas> starIcon(bool lit) {
    auto c = std::make_shared<Canvas>(128, 128);
    Shape s = star({64, 68}, 58, 27, 5);
    c->fill(offset(s, 5), kInk);
    if (lit) {
        c->fill(s, radial({56, 50}, 70, hex(0xfff4a0), hex(0xf0a81c)));
        c->fill(star({64, 68}, 34, 16, 5), hex(0xffe36a), 0.7f);
        c->fill(ellipse({46, 46}, {9, 5}, -0.6f), kWhite, 0.85f);
    } else {
        c->fill(s, radial({56, 50}, 70, hex(0x6a6e7a), hex(0x3a3d46)));
        c->fill(star({64, 68}, 34, 16, 5), hex(0x2c2e36), 0.6f);
    }
    return c;
}

std::shared_ptr<Canvas> lockIcon() {
    auto c = std::make_shared<Canvas>(128, 128);
    // All the ink of the shackle is laid before its metal. Drawing each piece with its own outline
    // would leave ink lines where the arc meets the legs. Widths 9 and 5 leave a 4 px outline.
    c->fill(arc({64, 52}, 26, 9, kPi, 2 * kPi), kInk);
    c->fill(arc({64, 52}, 26, 5, kPi, 2 * kPi), hex(0xc4ccd6));
    c->fill(capsule({38, 52}, {38, 66}, 9), kInk);
    c->fill(capsule({90, 52}, {90, 66}, 9), kInk);
    c->fill(capsule({38, 52}, {38, 66}, 5), hex(0xc4ccd6));
    c->fill(capsule({90, 52}, {90, 66}, 5), hex(0xc4ccd6));
    // The body starts at y 54 and is drawn after the legs, which reach down to y 66 and beyond, so
    // it hides their rounded ends.
    c->part(roundRect({64, 86}, {40, 32}, 8), hex(0xf0be36), 5);
    c->fill(circle({64, 80}, 8), kInk);
    c->fill(roundRect({64, 94}, {3.5f, 10}, 2), kInk);
    return c;
}

std::shared_ptr<Canvas> cooldownMask() {
    // The cooldown counter fills this radially over its button; dark and see-through.
    auto c = std::make_shared<Canvas>(128, 128);
    // Nothing is drawn outside the disc, so the corners stay transparent; radius 63 leaves a 1 px
    // margin.
    c->fill(circle({64, 64}, 63), hex(0x000000), 0.62f);
    return c;
}

// With background set, top and bottom are ignored and a fixed dark trough is drawn inside a 2 px
// ink edge. Otherwise the two colours form a vertical gradient under a thin highlight. Both
// variants have the same outer shape, so a fill covers its background exactly.
std::shared_ptr<Canvas> bar(Rgba top, Rgba bottom, bool background) {
    auto c = std::make_shared<Canvas>(64, 16);
    if (background) {
        c->fill(roundRect({32, 8}, {32, 8}, 7), kInk);
        c->fill(roundRect({32, 8}, {30, 6}, 5), hex(0x3a2226));
    } else {
        c->fill(roundRect({32, 8}, {32, 8}, 7), linear({0, 0}, {0, 16}, top, bottom));
        c->fill(roundRect({32, 4.5f}, {29, 2}, 1.5f), kWhite, 0.35f);
    }
    return c;
}

// Only rings and studs are painted, so the centre stays see-through for the portrait beneath.
std::shared_ptr<Canvas> portraitFrame() {
    auto c = std::make_shared<Canvas>(256, 256);
    c->fill(ring(kC, 114, 12), kInk);
    c->fill(ring(kC, 114, 9), linear({128, 0}, {128, 256}, hex(0xffe27a), hex(0xa46e12)));
    c->fill(ring(kC, 110, 1.5f), hex(0xfff4c0), 0.8f);
    for (int i = 0; i < 4; ++i) {
        // Puts the studs on the diagonals: i = 0 gives -π/4, which is about (209, 47), the upper
        // right. Passing the same angle to the square turns it to face the centre.
        const float a = float(i) * kPi / 2 - kPi / 4;
        const V2 p{128 + std::cos(a) * 114, 128 + std::sin(a) * 114};
        c->part(regular(p, 14, 4, a), hex(0xf0be36), 4);
        c->fill(circle(p, 5), hex(0xd8281c));
    }
    return c;
}

// Glyphs: white shapes with an ink outline and a soft shadow, to sit on any button colour.
std::shared_ptr<Canvas> glyph(const Shape& s) {
    auto c = std::make_shared<Canvas>(128, 128);
    c->shadow(offset(s, 6), {0, 4}, 4, 0.35f);
    c->fill(offset(s, 6), kInk);
    c->fill(s, linear({0, 20}, {0, 108}, kWhite, hex(0xd6dde6)));
    return c;
}

Shape speaker() { return unite(roundRect({34, 64}, {12, 16}, 3), polygon({{40, 50}, {66, 28}, {66, 100}, {40, 78}})); }

Shape noteShape() {
    return unite({circle({42, 92}, 14), circle({92, 80}, 14), capsule({54, 92}, {54, 32}, 4.5f), capsule({104, 80}, {104, 22}, 4.5f),
                  polygon({{50, 28}, {108, 16}, {108, 34}, {50, 46}})});
}

// The teeth reach from 30 to 50 px from the centre, so their roots are buried in the 36 px disc
// and the union shows no gaps. When glyph grows the shape by 6 px, the 15 px hole narrows to about
// 9.
Shape gear() {
    Shape teeth = circle({64, 64}, 36);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        teeth = unite(teeth, roundRect({64 + std::cos(a) * 40, 64 + std::sin(a) * 40}, {10, 8}, 2, a));
    }
    return subtract(teeth, circle({64, 64}, 15));
}

Shape cross() { return unite(roundRect({64, 64}, {44, 11}, 10, kPi / 4), roundRect({64, 64}, {44, 11}, 10, -kPi / 4)); }

Shape slash() { return roundRect({64, 64}, {54, 7}, 6, kPi / 4); }

// The arc starts at the left, passes over the top and stops just short of straight down, at about
// (68, 72). The first capsule begins close enough to overlap that end, and the second carries the
// stem to y 86.
Shape questionMark() {
    return unite({arc({64, 48}, 24, 10, -kPi, kPi * 0.45f), capsule({72, 70}, {64, 80}, 10), capsule({64, 80}, {64, 86}, 10),
                  circle({64, 108}, 11)});
}

std::shared_ptr<Canvas> unknownTroop() {
    auto c = std::make_shared<Canvas>(256, 256);
    badge(*c, greyPal());
    // The clip is dropped before the enlarged glyph is pasted on the badge.
    c->setClip(std::nullopt);
    // Scaling from 128 to 200 also thickens the outline from 6 to about 9 px. The left offset of
    // 28 is (256 - 200) / 2, which centres it horizontally.
    auto q = glyph(questionMark())->resized(200, 200);
    c->blit(q, 28, 30);
    return c;
}

// Derives its shades from the one colour given: a light-to-dark gradient, a darker inner field and
// a pale line. The line's half-width of 68 is midway between the gradient's 74 and the field's 62.
std::shared_ptr<Canvas> cardBackground(Rgba col) {
    auto c = std::make_shared<Canvas>(160, 224);
    c->fill(roundRect({80, 112}, {78, 110}, 14), kInk);
    c->fill(roundRect({80, 112}, {74, 106}, 11), linear({0, 0}, {0, 224}, lighten(col, 0.3f), darken(col, 0.35f)));
    c->fill(roundRect({80, 112}, {62, 94}, 8), darken(col, 0.45f), 0.35f);
    c->stroke(roundRect({80, 112}, {68, 100}, 9), 2, lighten(col, 0.6f), 0.8f);
    return c;
}

}  // namespace

// The paths are the names under which the pictures are delivered, so renaming one changes the
// output. The sizes in the descriptions are typed by hand and must be kept in step with the
// builders.
std::vector<Picture> makeUiPieces() {
    std::vector<Picture> out;
    auto add = [&](std::string path, std::string description, std::shared_ptr<Canvas> c) {
        out.push_back({std::move(path), std::move(description), std::move(c)});
    };
    add("Sprites/UI/panel_blue", "nine-slice panel, 96x96 with 24 px borders: blue body, steel rim", panel(hex(0x2a4f92), hex(0xaab6c4)));
    add("Sprites/UI/panel_dark", "nine-slice panel, 96x96 with 24 px borders: dark body, gold rim", panel(hex(0x262a38), hex(0xd9a62e)));
    add("Sprites/UI/panel_cream", "nine-slice panel, 96x96 with 24 px borders: parchment body, wood rim",
        panel(hex(0xf1e2bd), hex(0x9a6a36)));
    // The name serves as both the path suffix and the end of the description, so a new colour
    // needs only a new entry here.
    const struct {
        const char* name;
        uint32_t rgb;
    } buttons[] = {{"green", 0x4cbf3a}, {"blue", 0x3a86e0}, {"orange", 0xf2a12a}, {"red", 0xe0463a}, {"grey", 0x8a8f9a}};
    for (const auto& b : buttons)
        add(std::string("Sprites/UI/button_") + b.name, std::string("nine-slice button, 96x96 with 24 px borders: ") + b.name,
            button(hex(b.rgb)));
    add("Sprites/UI/star_on", "result / stage star, lit (128x128)", starIcon(true));
    add("Sprites/UI/star_off", "result / stage star, unlit slot (128x128)", starIcon(false));
    add("Sprites/UI/lock", "padlock for locked troops, portals and stages (128x128)", lockIcon());
    add("Sprites/UI/cooldown_mask", "radial cooldown cover: dark see-through disc (128x128)", cooldownMask());
    add("Sprites/UI/healthbar_bg", "health bar background, 64x16, nine-slice with 7 px ends", bar({}, {}, true));
    add("Sprites/UI/healthbar_fill_green", "health bar fill of the player's side, 64x16", bar(hex(0x8af05a), hex(0x2e9a22), false));
    add("Sprites/UI/healthbar_fill_red", "health bar fill of the enemy side, 64x16", bar(hex(0xff7a5a), hex(0xb0201c), false));
    add("Sprites/UI/portrait_frame", "gold ring frame over a round portrait, transparent centre (256x256)", portraitFrame());
    add("Sprites/UI/icon_pause", "pause glyph (128x128)", glyph(unite(roundRect({44, 64}, {12, 40}, 5), roundRect({84, 64}, {12, 40}, 5))));
    // The triangle is grown by 6 px before glyph adds its own 6 px of ink, which makes the white
    // area itself larger.
    add("Sprites/UI/icon_play", "play / fight glyph (128x128)", glyph(offset(polygon({{40, 26}, {104, 64}, {40, 102}}), 6)));
    add("Sprites/UI/icon_back", "back arrow glyph (128x128)",
        glyph(unite(polygon({{16, 64}, {60, 22}, {60, 106}}), roundRect({80, 64}, {32, 14}, 6))));
    add("Sprites/UI/icon_close", "close (X) glyph (128x128)", glyph(cross()));
    add("Sprites/UI/icon_settings", "settings gear glyph (128x128)", glyph(gear()));
    // Two arcs, 0.8 radians to either side of the rightward direction, centred on the speaker's
    // right edge at x 66. The outer one ends at x 112, which leaves room for the outline.
    Shape waves = unite(arc({66, 64}, 22, 6, -0.8f, 0.8f), arc({66, 64}, 40, 6, -0.8f, 0.8f));
    add("Sprites/UI/icon_sound_on", "sound effects on: speaker with waves (128x128)", glyph(unite(speaker(), waves)));
    // The bar is merged with the speaker before outlining, so the two share one contour and no ink
    // separates them where they cross.
    add("Sprites/UI/icon_sound_off", "sound effects off: speaker struck through (128x128)", glyph(unite(speaker(), slash())));
    add("Sprites/UI/icon_music_on", "music on: two notes (128x128)", glyph(noteShape()));
    add("Sprites/UI/icon_music_off", "music off: two notes struck through (128x128)", glyph(unite(noteShape(), slash())));
    add("Sprites/UI/troop_unknown", "portrait shown before an Infinity roll: a question mark (256x256)", unknownTroop());
    const struct {
        const char* name;
        uint32_t rgb;
    } rarities[] = {{"green", 0x46b03a}, {"blue", 0x3a7ee0}, {"yellow", 0xf0b42a}, {"purple", 0x9a4ad8}};
    for (const auto& r : rarities)
        add(std::string("Sprites/UI/card_bg_") + r.name, std::string("chest card background by rarity, 160x224: ") + r.name,
            cardBackground(hex(r.rgb)));
    return out;
}

}  // namespace assetgen
