#pragma once
// Shared pieces of the 256 x 256 icons: faction palettes, the round badge every portrait sits on,
// and the parts (heads, weapons, beasts) the portraits are built from. Coordinates are pixels of
// the 256 canvas, y down.
#include <cmath>

#include "tools/assetgen/Raster.h"

namespace assetgen::kit {

constexpr int kIcon = 256;
inline const V2 kC{128, 128};
inline const Rgba kInk = hex(0x17141c);

struct Palette {
    Rgba inner, outer, rim;
};
inline Palette humanPal() { return {hex(0x5d9cf0), hex(0x183a86), hex(0xc4ced9)}; }
inline Palette orcPal() { return {hex(0x79b04a), hex(0x213f17), hex(0xa4522a)}; }
inline Palette deadPal() { return {hex(0x9467d0), hex(0x261640), hex(0xdcd3ba)}; }
inline Palette junglePal() { return {hex(0xebbd62), hex(0x2e6a28), hex(0xb27a26)}; }
inline Palette raiderPal() { return {hex(0xd37a44), hex(0x55200f), hex(0x85868e)}; }
inline Palette bossPal() { return {hex(0xe0513c), hex(0x3a0a0c), hex(0xe9b934)}; }
inline Palette greyPal() { return {hex(0x8a8d96), hex(0x3a3c44), hex(0x9a9ca4)}; }

// Common colours.
inline const Rgba kSteel = hex(0xc3ccd6), kIron = hex(0x6d7380), kGold = hex(0xf0be36), kWood = hex(0x8d5a2c), kLeather = hex(0x6e4a2a),
                  kBone = hex(0xe9dfc3), kWhite = hex(0xffffff), kSkin = hex(0xf2c48f), kHumanBlue = hex(0x2f63c0),
                  kOrcSkin = hex(0x7fb446), kRust = hex(0xb0552b), kViolet = hex(0x9b62dc), kGlow = hex(0xd9a6ff),
                  kOchreSkin = hex(0xb97538), kLeaf = hex(0x4f9d34), kFeatherRed = hex(0xd8412c), kYellow = hex(0xf2c640),
                  kFire = hex(0xff8a1e);

// The round badge: dark outline, rim, radial background; sets the clip that crops busts.
void badge(Canvas& c, const Palette& p);
Shape badgeInside();

// Shoulders of a bust, cropped by the badge.
void shoulders(Canvas& c, Rgba cloth, float halfWidth = 80, float top = 166);
void eyes(Canvas& c, V2 left, V2 right, V2 size, Rgba colour = kInk, bool glint = true);
void glowEyes(Canvas& c, V2 left, V2 right, float r, Rgba glow);

// Weapons and props. Directions run from the grip (a) to the business end (b).
void spear(Canvas& c, V2 a, V2 b, Rgba shaft = kWood, Rgba tip = kSteel);
void sword(Canvas& c, V2 hilt, V2 tip, float width = 16, Rgba blade = kSteel, Rgba guard = kGold);
void axe(Canvas& c, V2 a, V2 b, bool doubleBlade, Rgba head = kIron);
void bow(Canvas& c, V2 centre, float r, float a0, float a1, Rgba wood = kWood);
void club(Canvas& c, V2 a, V2 b, Rgba colour = kWood, float r0 = 7, float r1 = 18);
void heaterShield(Canvas& c, V2 centre, float scale, Rgba field, Rgba rim, Rgba emblem);
void fireOrb(Canvas& c, V2 centre, float r, Rgba core, Rgba outer);
void flame(Canvas& c, V2 base, float h, float w, Rgba outer, Rgba inner);

// Heads.
void humanHead(Canvas& c, V2 at, float r, Rgba skin = kSkin);
void orcHead(Canvas& c, V2 at, float r, Rgba skin = kOrcSkin, Rgba eye = kYellow);
void goblinHead(Canvas& c, V2 at, float r, Rgba skin);
void skull(Canvas& c, V2 at, float r, Rgba bone = kBone, Rgba glow = kGlow);

// Beasts in profile facing left (the rider's mounts and the boss drakes).
void horseHead(Canvas& c, V2 off, float scale, Rgba coat, Rgba mane);
void wolfHead(Canvas& c, V2 off, float scale, Rgba fur);
void boarHead(Canvas& c, V2 off, float scale, Rgba hide);
void rhinoHead(Canvas& c, V2 off, float scale, Rgba hide);
void dragonHead(Canvas& c, V2 off, float scale, Rgba scales, Rgba belly, Rgba horn, bool breath);
void elephantHead(Canvas& c, V2 off, float scale, Rgba hide);

// Helpers for placing points of a design drawn around (0,0) .. (256,256).
inline V2 P(V2 off, float s, float x, float y) { return {off.x + x * s, off.y + y * s}; }
inline V2 norm(V2 v) {
    const float l = std::max(length(v), 1e-6f);
    return {v.x / l, v.y / l};
}
inline V2 perp(V2 v) { return {-v.y, v.x}; }

}  // namespace assetgen::kit
