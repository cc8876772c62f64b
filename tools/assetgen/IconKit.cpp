/*
 * Draws the reusable pieces of the icons: the round badge, a bust's shoulders, weapons, a shield,
 * fire, and human, monster and animal heads. Each function paints straight onto the given Canvas
 * from back to front, so the order of its calls decides what overlaps what. The badge goes first,
 * because it leaves a clip on the canvas that trims later pieces to its face. Shapes are built in
 * absolute canvas units around x 128, or scaled from a centre and radius, or mapped from design
 * coordinates through P. Larger pieces reuse smaller ones, such as eyes, glowEyes and flame.
 */
#include "tools/assetgen/IconKit.h"

#include <vector>

namespace assetgen::kit {

// The radius has to match the 109 of the face painted in badge(); a larger one would let motifs
// spill over the inner ring.
Shape badgeInside() { return circle(kC, 109); }

// Concentric discs, each painted over the last, leave only rings showing: 5 units of ink (124 to
// 119), 8 of rim (119 to 111), 2 of ink (111 to 109), then the face. Call it before the motif,
// since it covers what lies beneath and sets the clip for what follows.
void badge(Canvas& c, const Palette& p) {
    // A clip left by an earlier badge would cut the outer rings away, as they reach past radius
    // 109.
    c.setClip(std::nullopt);
    c.fill(circle(kC, 124), kInk);
    c.fill(circle(kC, 119), linear({128, 8}, {128, 248}, lighten(p.rim, 0.35f), darken(p.rim, 0.3f)));
    c.fill(circle(kC, 111), kInk);
    c.fill(circle(kC, 109), radial({128, 96}, 150, p.inner, p.outer));
    // A soft sheen across the top keeps the badge from looking flat at small sizes.
    c.fill(intersect(circle(kC, 109), ellipse({128, 44}, {96, 50})), kWhite, 0.10f);
    // The clip stays set on return, so busts and necks may run past the face and still end cleanly
    // at its edge.
    c.setClip(badgeInside());
}

// hw is half the width and top the height of the shoulder line; y grows downwards. With hw 70 and
// top 180, the upper corners sit at x 84.6 and 171.4, and the outer ones at x 58 and 198, 40 units
// lower. The base at y 262 lies below the badge face, so the clip hides its flat edge.
void shoulders(Canvas& c, Rgba cloth, float hw, float top) {
    Shape s = smoothPolygon(
        {{128 - hw, 262}, {128 - hw, top + 40}, {128 - hw * 0.62f, top}, {128 + hw * 0.62f, top}, {128 + hw, top + 40}, {128 + hw, 262}},
        2);
    c.part(s, cloth);
}

// The glint goes up and to the right in both eyes, as if lit from one side. Its radius never drops
// below 1.2, so small eyes keep it: a size.x of 3 would give 1.05 and is raised, while 6 gives
// 2.1. Heads in profile pass the same point twice to get one eye.
void eyes(Canvas& c, V2 l, V2 r, V2 size, Rgba colour, bool glint) {
    for (V2 e : {l, r}) {
        c.fill(ellipse(e, size), colour);
        if (glint) c.fill(circle({e.x + size.x * 0.3f, e.y - size.y * 0.35f}, std::max(1.2f, size.x * 0.35f)), kWhite);
    }
}

// The halo reaches 2.6 times rad and fades to zero alpha of the same colour, so it has no visible
// edge. Each eye is finished before the next, so eyes closer than 3.6 rad would have the second
// halo tint the first core.
void glowEyes(Canvas& c, V2 l, V2 r, float rad, Rgba glow) {
    for (V2 e : {l, r}) {
        c.fill(circle(e, rad * 2.6f), radial(e, rad * 2.6f, withAlpha(glow, 0.7f), withAlpha(glow, 0.0f)));
        c.fill(circle(e, rad), lighten(glow, 0.5f));
    }
}

// b is where the shaft ends, not the point: the head reaches 30 units further. A spear pointing
// straight up with b at (128, 60) has its tip at (128, 30). a and b must differ, as the direction
// comes from their difference.
void spear(Canvas& c, V2 a, V2 b, Rgba shaft, Rgba tip) {
    const V2 d = norm(b - a), n = perp(d);
    c.part(capsule(a, b, 5.5f), shaft, 4);
    c.part(polygon({b + d * 30, b + n * 11 + d * 2, b - d * 10, b - n * 11 + d * 2}), tip, 4);
}

// tip is the blade's exact point and hilt the middle of the guard; grip and pommel reach 39 units
// behind it. w sets both the blade's width and the length of its taper. With w 14 and a blade of
// 100, the taper starts at 86 and the groove runs from 6 to 82. Keep the blade longer than w + 10,
// or the groove's ends swap over.
void sword(Canvas& c, V2 hilt, V2 tip, float w, Rgba blade, Rgba guard) {
    const V2 d = norm(tip - hilt), n = perp(d);
    const float half = w * 0.5f;
    c.part(polygon({hilt + n * half, tip - d * w + n * half, tip, tip - d * w - n * half, hilt - n * half}), blade, 4);
    c.fill(capsule(hilt + d * 6, tip - d * (w + 4), 1.6f), darken(blade, 0.25f), 0.8f);
    c.part(capsule(hilt - n * (w * 1.4f), hilt + n * (w * 1.4f), 5), guard, 4);
    c.part(capsule(hilt, hilt - d * 26, 5), kLeather, 4);
    c.part(circle(hilt - d * 32, 7), guard, 4);
}

// The head is centred 18 units short of b, so the handle shows through above it. side mirrors the
// blade across the handle: 1 puts it along n, -1 opposite.
void axe(Canvas& c, V2 a, V2 b, bool twin, Rgba head) {
    const V2 d = norm(b - a), n = perp(d);
    c.part(capsule(a, b, 6), kWood, 4);
    auto blade = [&](float side) {
        const V2 base = b - d * 18;
        return smoothPolygon({base + n * (side * 4) + d * 14, base + n * (side * 30) + d * 30, base + n * (side * 46) + d * 6,
                              base + n * (side * 30) - d * 30, base + n * (side * 4) - d * 18},
                             2);
    };
    c.part(blade(1), head, 4);
    // Insetting the blade by 5 before taking its outline gives a light line that follows the edge
    // from inside, like a bevel.
    c.fill(outlineOf(offset(blade(1), -5), 2.0f), lighten(head, 0.5f), 0.6f);
    if (twin) {
        c.part(blade(-1), head, 4);
        c.fill(outlineOf(offset(blade(-1), -5), 2.0f), lighten(head, 0.5f), 0.6f);
    }
    // Painted last so that the boss covers the inner ends of the blades, which start 4 units from
    // the handle's axis.
    c.part(circle(b - d * 18, 7), darken(head, 0.2f), 3);
}

// Angles are in radians, and since y grows downwards they increase clockwise on screen. The grip
// sits at the plain average of a0 and a1, so give them as one continuous range: -0.8 to 0.8 puts
// it at 0, but 5.5 to 0.8 would put it at 3.15, on the far side.
void bow(Canvas& c, V2 centre, float r, float a0, float a1, Rgba wood) {
    const V2 e0{centre.x + std::cos(a0) * r, centre.y + std::sin(a0) * r};
    const V2 e1{centre.x + std::cos(a1) * r, centre.y + std::sin(a1) * r};
    // The string goes first so that the wood covers its ends.
    c.fill(capsule(e0, e1, 1.8f), hex(0xf3ead2));
    c.part(arc(centre, r, 5.5f, a0, a1), wood, 4);
    const float mid = (a0 + a1) * 0.5f;
    c.part(circle({centre.x + std::cos(mid) * r, centre.y + std::sin(mid) * r}, 7), kLeather, 3);
}

// The two studs sit 8 units short of b and 0.9 r1 out to each side, so they stand proud of the
// edge: with r1 14 they are centred 12.6 out and reach 17.6.
void club(Canvas& c, V2 a, V2 b, Rgba colour, float r0, float r1) {
    c.part(taperedCapsule(a, b, r0, r1), colour, 4);
    const V2 d = norm(b - a), n = perp(d);
    for (float k : {-1.0f, 1.0f}) c.part(circle(b - d * 8 + n * (k * r1 * 0.9f), 5), lighten(colour, 0.3f), 3);
}

// s scales the whole shield around o, which spans 48 s above and 54 s below. shrink is in canvas
// units, so callers multiply it by s. The bottom point moves 1.4 times as far as the sides to keep
// the rim even along the slanted edges: at s 1 an inset of 8 lifts it from 54 to 42.8.
void heaterShield(Canvas& c, V2 o, float s, Rgba field, Rgba rim, Rgba emblem) {
    auto shape = [&](float shrink) {
        return smoothPolygon({{o.x - 44 * s + shrink, o.y - 48 * s + shrink},
                              {o.x + 44 * s - shrink, o.y - 48 * s + shrink},
                              {o.x + 42 * s - shrink, o.y + 4 * s},
                              {o.x, o.y + 54 * s - shrink * 1.4f},
                              {o.x - 42 * s + shrink, o.y + 4 * s}},
                             2);
    };
    c.part(shape(0), rim, 5);
    c.fill(shape(8 * s), shade(shape(8 * s), field));
    c.part(roundRect({o.x, o.y - 2 * s}, {6 * s, 32 * s}, 2), emblem, 3);
    c.part(roundRect({o.x, o.y - 14 * s}, {24 * s, 6 * s}, 2), emblem, 3);
}

// The flame stands on a base 0.6 r below o and rises 2.3 r, so its tip is 1.7 r above o and stays
// inside the halo of 1.9 r. Mind the order of colours: flame() takes the outer one first, this
// function the core first.
void fireOrb(Canvas& c, V2 o, float r, Rgba core, Rgba outer) {
    c.fill(circle(o, r * 1.9f), radial(o, r * 1.9f, withAlpha(outer, 0.55f), withAlpha(outer, 0)));
    flame(c, {o.x, o.y + r * 0.6f}, r * 2.3f, r * 1.05f, outer, core);
}

// base is near the foot of the flame, h the height above it and w half the width; the belly hangs
// 0.3 w lower. The left flank bends at 0.5 h and the right at 0.45 h, so the tongue is not quite
// symmetrical.
void flame(Canvas& c, V2 base, float h, float w, Rgba outer, Rgba inner) {
    auto tear = [&](float sc) {
        return smoothPolygon({{base.x, base.y - h * sc},
                              {base.x + w * 0.55f * sc, base.y - h * 0.45f * sc},
                              {base.x + w * sc, base.y - h * 0.05f * sc},
                              {base.x, base.y + w * 0.3f * sc},
                              {base.x - w * sc, base.y - h * 0.05f * sc},
                              {base.x - w * 0.55f * sc, base.y - h * 0.5f * sc}},
                             3);
    };
    c.part(tear(1.0f), outer, 4);
    // tear() already shrinks towards base, so the transform only lifts the inner tongue a little:
    // with h 50 it is 30 tall and raised by 1.
    c.fill(transformed(tear(0.6f), base, 1.0f, 0, {0, -h * 0.02f}),
           radial({base.x, base.y - h * 0.15f}, h * 0.6f, lighten(inner, 0.6f), inner));
}

// Every measure is a multiple of r, so the face keeps its proportions at any size. With r 40 the
// eyes sit 15.2 to each side and 4.8 below the centre, and the mouth 24.8 below. The ears are
// painted after the head and so lie over its edge.
void humanHead(Canvas& c, V2 at, float r, Rgba skin) {
    c.part(unite(circle(at, r), ellipse({at.x, at.y + r * 0.35f}, {r * 0.86f, r * 0.8f})), skin);
    c.part(ellipse({at.x - r * 0.98f, at.y + r * 0.12f}, {r * 0.16f, r * 0.24f}), skin, 4);
    c.part(ellipse({at.x + r * 0.98f, at.y + r * 0.12f}, {r * 0.16f, r * 0.24f}), skin, 4);
    eyes(c, {at.x - r * 0.38f, at.y + r * 0.12f}, {at.x + r * 0.38f, at.y + r * 0.12f}, {r * 0.11f, r * 0.15f});
    c.fill(capsule({at.x - r * 0.55f, at.y - r * 0.14f}, {at.x - r * 0.2f, at.y - r * 0.1f}, r * 0.06f), darken(skin, 0.55f));
    c.fill(capsule({at.x + r * 0.2f, at.y - r * 0.1f}, {at.x + r * 0.55f, at.y - r * 0.14f}, r * 0.06f), darken(skin, 0.55f));
    c.fill(capsule({at.x - r * 0.18f, at.y + r * 0.62f}, {at.x + r * 0.18f, at.y + r * 0.62f}, r * 0.05f), darken(skin, 0.5f));
}

void orcHead(Canvas& c, V2 at, float r, Rgba skin, Rgba eye) {
    // Pointed ears first so the head overlaps their base.
    for (float k : {-1.0f, 1.0f}) {
        c.part(polygon({{at.x + k * r * 0.75f, at.y - r * 0.15f},
                        {at.x + k * r * 1.55f, at.y - r * 0.5f},
                        {at.x + k * r * 0.85f, at.y + r * 0.35f}}),
               skin, 4);
    }
    // Skull and jaw are united before painting, so no seam shows where they meet.
    Shape headShape = unite(circle(at, r), roundRect({at.x, at.y + r * 0.62f}, {r * 1.02f, r * 0.55f}, r * 0.4f));
    c.part(headShape, skin);
    // Heavy brow: the orc's scowl is what reads at phone size.
    c.fill(polygon({{at.x - r * 0.75f, at.y - r * 0.18f},
                    {at.x + r * 0.75f, at.y - r * 0.18f},
                    {at.x + r * 0.6f, at.y + r * 0.08f},
                    {at.x, at.y - r * 0.02f},
                    {at.x - r * 0.6f, at.y + r * 0.08f}}),
           darken(skin, 0.45f));
    // No glint, because the ink pupils below take the middle of the eyes. The eyes start 0.1 r
    // below the centre, just under the brow's lower edge, so the scowl stays readable.
    eyes(c, {at.x - r * 0.36f, at.y + r * 0.2f}, {at.x + r * 0.36f, at.y + r * 0.2f}, {r * 0.14f, r * 0.1f}, eye, false);
    c.fill(circle({at.x - r * 0.36f, at.y + r * 0.2f}, r * 0.05f), kInk);
    c.fill(circle({at.x + r * 0.36f, at.y + r * 0.2f}, r * 0.05f), kInk);
    c.fill(ellipse({at.x, at.y + r * 0.45f}, {r * 0.2f, r * 0.13f}), darken(skin, 0.3f));
    c.fill(capsule({at.x - r * 0.5f, at.y + r * 0.85f}, {at.x + r * 0.5f, at.y + r * 0.85f}, r * 0.07f), darken(skin, 0.6f));
    // The tusks rise from 0.9 r to 0.45 r below the centre, leaning outwards, and come after the
    // mouth line so that they cross in front of it.
    for (float k : {-1.0f, 1.0f})
        c.part(taperedCapsule({at.x + k * r * 0.45f, at.y + r * 0.9f}, {at.x + k * r * 0.55f, at.y + r * 0.45f}, r * 0.12f, r * 0.04f),
               kBone, 3);
}

// The ear tips lie 2 r to each side, so the head is 4 r wide in all: r 40 needs 160 units. Ears
// come first and the head then covers their roots.
void goblinHead(Canvas& c, V2 at, float r, Rgba skin) {
    for (float k : {-1.0f, 1.0f}) {
        c.part(
            polygon(
                {{at.x + k * r * 0.7f, at.y - r * 0.25f}, {at.x + k * r * 2.0f, at.y - r * 0.55f}, {at.x + k * r * 0.8f, at.y + r * 0.4f}}),
            skin, 4);
        c.fill(polygon({{at.x + k * r * 0.85f, at.y - r * 0.15f},
                        {at.x + k * r * 1.65f, at.y - r * 0.42f},
                        {at.x + k * r * 0.9f, at.y + r * 0.2f}}),
               darken(skin, 0.25f));
    }
    c.part(unite(circle(at, r), ellipse({at.x, at.y + r * 0.45f}, {r * 0.8f, r * 0.65f})), skin);
    eyes(c, {at.x - r * 0.38f, at.y + r * 0.05f}, {at.x + r * 0.38f, at.y + r * 0.05f}, {r * 0.16f, r * 0.18f}, hex(0xfff04a), false);
    // The pupils sit 0.02 r inwards of the eye centres and slightly lower, which gives a faint
    // squint towards the nose.
    c.fill(circle({at.x - r * 0.36f, at.y + r * 0.08f}, r * 0.07f), kInk);
    c.fill(circle({at.x + r * 0.36f, at.y + r * 0.08f}, r * 0.07f), kInk);
    c.part(polygon({{at.x, at.y + r * 0.05f}, {at.x + r * 0.2f, at.y + r * 0.55f}, {at.x - r * 0.12f, at.y + r * 0.5f}}),
           darken(skin, 0.1f), 3);
    // A wide grin with teeth.
    Shape mouth =
        intersect(ellipse({at.x, at.y + r * 0.68f}, {r * 0.55f, r * 0.25f}), roundRect({at.x, at.y + r * 0.85f}, {r, r * 0.2f}, 1));
    // The mouth grown by 2.5 in ink, then the mouth itself on top, leaves an ink border. That
    // border is a fixed width and does not scale with r.
    c.fill(offset(mouth, 2.5f), kInk);
    c.fill(mouth, hex(0x5a1a1a));
    // Five teeth hang from the upper lip, 0.17 r apart and 0.14 r wide, leaving gaps of 0.03 r;
    // the outermost edges reach 0.41 r to each side.
    for (int i = -2; i <= 2; ++i)
        c.fill(polygon({{at.x + float(i) * r * 0.17f - r * 0.07f, at.y + r * 0.66f},
                        {at.x + float(i) * r * 0.17f + r * 0.07f, at.y + r * 0.66f},
                        {at.x + float(i) * r * 0.17f, at.y + r * 0.8f}}),
               kBone);
}

// Sockets must be inked before the glow, or they would hide it. The halo's radius is 2.6 times
// 0.09 r, about 0.23 r, so it fits within a socket of 0.28 r by 0.3 r and the light does not spill
// onto the bone.
void skull(Canvas& c, V2 at, float r, Rgba bone, Rgba glow) {
    c.part(unite(circle(at, r), roundRect({at.x, at.y + r * 0.85f}, {r * 0.62f, r * 0.42f}, r * 0.2f)), bone);
    for (float k : {-1.0f, 1.0f}) c.fill(ellipse({at.x + k * r * 0.4f, at.y + r * 0.15f}, {r * 0.28f, r * 0.3f}), kInk);
    glowEyes(c, {at.x - r * 0.38f, at.y + r * 0.2f}, {at.x + r * 0.38f, at.y + r * 0.2f}, r * 0.09f, glow);
    c.fill(polygon({{at.x, at.y + r * 0.42f}, {at.x + r * 0.12f, at.y + r * 0.66f}, {at.x - r * 0.12f, at.y + r * 0.66f}}), kInk);
    c.fill(capsule({at.x - r * 0.45f, at.y + r * 0.95f}, {at.x + r * 0.45f, at.y + r * 0.95f}, r * 0.035f), kInk);
    // Five upright strokes across the jaw line at 0.95 r mark out the teeth.
    for (int i = -2; i <= 2; ++i)
        c.fill(capsule({at.x + float(i) * r * 0.18f, at.y + r * 0.8f}, {at.x + float(i) * r * 0.18f, at.y + r * 1.1f}, r * 0.025f), kInk);
    c.fill(capsule({at.x - r * 0.55f, at.y - r * 0.55f}, {at.x - r * 0.2f, at.y - r * 0.75f}, r * 0.04f), darken(bone, 0.3f), 0.7f);
}

void horseHead(Canvas& c, V2 o, float s, Rgba coat, Rgba mane) {
    // P places points only, so lengths such as radii have to be multiplied by s by hand, here and
    // in the other animal heads.
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    c.part(smoothPolygon({p(112, 58), p(126, 86), p(154, 104), p(194, 166), p(214, 262), p(98, 262), p(106, 196), p(86, 174), p(54, 180),
                          p(34, 164), p(40, 134), p(78, 92), p(98, 74)},
                         2),
           coat);
    // Mane along the crest.
    for (int i = 0; i < 5; ++i) c.part(ellipse(p(140.0f + float(i) * 13, 98.0f + float(i) * 24), {14 * s, 24 * s}, -0.5f), mane, 4);
    // The ear follows the mane so that the first tuft does not cover it.
    c.part(polygon({p(100, 78), p(108, 44), p(122, 84)}), coat, 4);  // ear
    eyes(c, p(94, 112), p(94, 112), {6 * s, 7 * s});
    c.fill(ellipse(p(46, 160), {5 * s, 7 * s}, 0.3f), kInk);
    c.fill(capsule(p(52, 176), p(78, 172), 2.5f * s), darken(coat, 0.5f));
}

// A profile facing left. Ears are painted before the head, whose outline then hides their bases;
// the neck runs down to y 262 for the badge's clip to trim.
void wolfHead(Canvas& c, V2 o, float s, Rgba fur) {
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    c.part(polygon({p(98, 96), p(108, 42), p(136, 90)}), fur, 4);
    c.part(polygon({p(132, 92), p(152, 44), p(166, 102)}), fur, 4);
    c.part(smoothPolygon({p(176, 112), p(204, 262), p(86, 262), p(100, 196), p(70, 184), p(40, 178), p(24, 158), p(32, 140), p(66, 124),
                          p(96, 94), p(140, 86)},
                         2),
           fur);
    c.fill(smoothPolygon({p(40, 164), p(80, 164), p(104, 190), p(88, 206), p(60, 196)}, 2), lighten(fur, 0.45f));
    // Snarl: dark mouth line with fangs.
    c.fill(capsule(p(30, 166), p(86, 176), 3.5f * s), kInk);
    // The fangs hang 16 units from y 166 and are painted over the mouth line, so they break it up
    // instead of being crossed by it.
    for (float x : {42.0f, 66.0f}) c.fill(polygon({p(x, 166), p(x + 8, 166), p(x + 4, 182)}), kWhite);
    c.fill(ellipse(p(28, 146), {8 * s, 6 * s}), kInk);
    eyes(c, p(92, 122), p(92, 122), {7 * s, 5 * s}, hex(0xffd23a), false);
    c.fill(circle(p(93, 122), 2.5f * s), kInk);
    c.fill(capsule(p(80, 112), p(108, 118), 3 * s), darken(fur, 0.55f));
}

void boarHead(Canvas& c, V2 o, float s, Rgba hide) {
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    c.part(polygon({p(120, 96), p(140, 50), p(158, 100)}), hide, 4);
    c.part(
        smoothPolygon(
            {p(180, 110), p(210, 262), p(90, 262), p(96, 200), p(56, 188), p(26, 170), p(22, 140), p(50, 124), p(96, 96), p(140, 88)}, 2),
        hide);
    c.part(ellipse(p(28, 154), {14 * s, 20 * s}), lighten(hide, 0.25f), 4);  // snout disc
    c.fill(ellipse(p(25, 146), {3 * s, 4 * s}), kInk);
    c.fill(ellipse(p(25, 162), {3 * s, 4 * s}), kInk);
    // The tusk starts low on the jaw and narrows upwards from 7 to 2, passing in front of the
    // snout because it is painted after the head.
    c.part(taperedCapsule(p(62, 180), p(46, 128), 7 * s, 2 * s), kBone, 4);  // tusk
    // Bristles follow the back of the neck in steps of 12 across and 22 down, from (130, 88) to
    // (178, 176), each stroke pointing back and slightly up.
    for (int i = 0; i < 5; ++i)
        c.fill(capsule(p(130.0f + float(i) * 12, 88.0f + float(i) * 22), p(160.0f + float(i) * 12, 78.0f + float(i) * 22), 4 * s),
               darken(hide, 0.45f));
    eyes(c, p(92, 126), p(92, 126), {6 * s, 5 * s}, hex(0xff5a2a), false);
}

void rhinoHead(Canvas& c, V2 o, float s, Rgba hide) {
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    c.part(polygon({p(140, 86), p(150, 52), p(166, 92)}), hide, 4);
    c.part(
        smoothPolygon(
            {p(190, 110), p(214, 262), p(84, 262), p(90, 206), p(50, 196), p(22, 176), p(24, 146), p(60, 126), p(106, 96), p(150, 88)}, 2),
        hide);
    // Both horns come after the head so that their broad bases sit on the hide. The front one
    // rises 70 design units and the rear one 30.
    c.part(taperedCapsule(p(44, 140), p(30, 70), 16 * s, 3 * s), kBone, 4);  // the great horn
    c.part(taperedCapsule(p(84, 118), p(82, 88), 9 * s, 2 * s), kBone, 4);
    // Three folds in the hide behind the cheek, 14 units apart, each rising 10 units towards the
    // neck.
    for (int i = 0; i < 3; ++i)
        c.fill(capsule(p(110, 150.0f + float(i) * 14), p(150, 140.0f + float(i) * 14), 2.5f * s), darken(hide, 0.35f));
    eyes(c, p(104, 132), p(104, 132), {5 * s, 5 * s});
    c.fill(capsule(p(30, 178), p(70, 186), 3 * s), kInk);
}

// Painted from the far side forwards: horns, neck with lower jaw, belly, upper jaw, then teeth and
// eye. The two jaws are separate shapes so that the gap between them, roughly y 138 to 160 near
// the snout, reads as an open mouth.
void dragonHead(Canvas& c, V2 o, float s, Rgba scales, Rgba belly, Rgba horn, bool breath) {
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    // Horns swept back.
    c.part(taperedCapsule(p(150, 78), p(214, 30), 11 * s, 3 * s), horn, 4);
    c.part(taperedCapsule(p(130, 74), p(172, 22), 9 * s, 3 * s), horn, 4);
    // Neck and lower jaw, hanging open.
    c.part(smoothPolygon({p(196, 110), p(220, 262), p(112, 262), p(120, 180), p(100, 160), p(60, 170), p(36, 160), p(60, 146), p(110, 140)},
                         2),
           scales);
    c.fill(smoothPolygon({p(140, 190), p(172, 200), p(176, 262), p(130, 262)}, 2), belly);
    // Upper jaw and skull.
    c.part(smoothPolygon({p(26, 118), p(58, 98), p(110, 78), p(156, 76), p(198, 110), p(176, 140), p(110, 138), p(40, 136)}, 2), scales);
    c.part(polygon({p(104, 86), p(132, 58), p(142, 84)}), darken(scales, 0.15f), 4);  // brow crest
    // Upper teeth point down and lower ones up, meeting at y 148 but 8 units apart sideways. For x
    // 48 the tips are at 52 and 60, so the rows interlock.
    for (float x : {48.0f, 70.0f, 92.0f}) {
        c.fill(polygon({p(x, 136), p(x + 9, 136), p(x + 4, 148)}), kWhite);
        c.fill(polygon({p(x + 6, 160), p(x + 14, 158), p(x + 12, 148)}), kWhite);
    }
    c.fill(ellipse(p(34, 112), {4 * s, 3 * s}), kInk);
    eyes(c, p(118, 100), p(118, 100), {8 * s, 6 * s}, hex(0xffd23a), false);
    // A pupil much taller than wide makes a slit; its half height of 5 stays inside the eye's 6.
    c.fill(ellipse(p(119, 100), {2.2f * s, 5 * s}), kInk);
    if (breath) {
        // Fire may leave the badge face, so the clip is lifted. It is not put back: paint the
        // breath last, or set badgeInside() again before adding more.
        c.setClip(std::nullopt);
        // Each flame starts further from the mouth and is larger: the bases go from (28, 150) to
        // (8, 158) and the heights from 26 to 38, times s.
        for (int i = 0; i < 3; ++i) {
            const float k = float(i);
            flame(c, p(28 - k * 10, 150 + k * 4), (26 + k * 6) * s, (16 + k * 4) * s, kFire, kYellow);
        }
    }
}

// Seen from the front, so k mirrors the paired parts about x 128 and the two eyes get different
// points, unlike the heads in profile.
void elephantHead(Canvas& c, V2 o, float s, Rgba hide) {
    auto p = [&](float x, float y) { return P(o, s, x, y); };
    for (float k : {-1.0f, 1.0f})
        c.part(smoothPolygon({p(128 + k * 30, 80), p(128 + k * 104, 70), p(128 + k * 112, 150), p(128 + k * 80, 196), p(128 + k * 36, 160)},
                             2),
               hide);
    for (float k : {-1.0f, 1.0f})
        c.fill(
            smoothPolygon({p(128 + k * 44, 92), p(128 + k * 96, 86), p(128 + k * 100, 146), p(128 + k * 76, 178), p(128 + k * 46, 150)}, 2),
            mix(hide, hex(0xd98a8a), 0.35f));
    // The trunk goes before the head, which then covers its broad top; the creases and tusks
    // follow so that they lie over both.
    c.part(taperedCapsule(p(128, 150), p(120, 246), 24 * s, 12 * s), hide);  // trunk
    c.part(unite(circle(p(128, 110), 52 * s), ellipse(p(128, 150), {40 * s, 34 * s})), hide);
    for (int i = 0; i < 4; ++i) c.fill(capsule(p(108, 176.0f + float(i) * 16), p(140, 176.0f + float(i) * 16), 2 * s), darken(hide, 0.35f));
    for (float k : {-1.0f, 1.0f}) c.part(taperedCapsule(p(128 + k * 30, 168), p(128 + k * 66, 214), 9 * s, 3 * s), kBone, 4);
    eyes(c, p(100, 128), p(156, 128), {5 * s, 6 * s});
}

}  // namespace assetgen::kit
