// Item icons, boss portraits, skill and order buttons, boosters, formations, commanders and chests.
#include <cmath>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/IconKit.h"
#include "tools/assetgen/IconsTroops.h"

namespace assetgen {

using namespace kit;

namespace {

// Paints the 256 x 256 pictures for items, bosses, skill buttons, boosters, formations, commanders
// and chests, and hands them back as one list of path, description and canvas. Each picture
// function takes a new canvas, straight from here or through bossBadge() or skillFrame(), and
// paints it back to front, so the order of the calls decides what covers what. The badge and the
// button frame also leave a clip on the canvas, so they have to come before the artwork they crop.
// makeIcons() at the end runs every picture function and pairs its ids with names.
std::shared_ptr<Canvas> blank() { return std::make_shared<Canvas>(kIcon, kIcon); }

// --- Items.
void coin(Canvas& c, V2 o, float r) {
    c.part(circle(o, r), hex(0xd79a1e));
    c.fill(circle(o, r - 6), radial({o.x - r * 0.3f, o.y - r * 0.3f}, r * 1.5f, hex(0xffe27a), hex(0xe0a420)));
    c.stroke(circle(o, r - 13), 3, hex(0xb97d12));
    // Two equal stars, the light one moved 1.5 px up and left, so a thin dark edge shows at the
    // lower right and the star looks raised.
    c.fill(star(o, r * 0.5f, r * 0.22f, 5), hex(0xc48414));
    c.fill(star({o.x - 1.5f, o.y - 1.5f}, r * 0.5f, r * 0.22f, 5), hex(0xffe9a0));
}

std::shared_ptr<Canvas> gold() {
    auto c = blank();
    // Stacked from the bottom up: the edges lie at y 196, 182, 168 and 154, each with its lighter
    // face 4 px higher. Counting the other way would let lower coins cover the ones above them.
    for (int i = 0; i < 4; ++i) {  // a short stack behind
        c->part(ellipse({164, 196.0f - float(i) * 14}, {62, 20}), hex(0xd79a1e), 5);
        c->fill(ellipse({164, 192.0f - float(i) * 14}, {54, 14}), hex(0xf7cc4a));
    }
    // Drawn after the stack, because the big coin reaches x 188 and has to hide the stack's left
    // part, which starts at x 102.
    coin(*c, {104, 128}, 84);
    c->fill(star({58, 74}, 16, 4, 4), kWhite, 0.9f);
    return c;
}

// Outline of a cut gem around o: 140 s wide, from 68 s above o to 78 s below. At s = 1.35 and o =
// (128, 120) it spans x 33.5 to 222.5 and y 28.2 to 225.3. gemFacets() repeats these corner
// offsets, so a change here has to be made there too.
Shape gemShape(V2 o, float s) {
    return polygon({{o.x - 70 * s, o.y - 30 * s},
                    {o.x - 36 * s, o.y - 68 * s},
                    {o.x + 36 * s, o.y - 68 * s},
                    {o.x + 70 * s, o.y - 30 * s},
                    {o.x, o.y + 78 * s}});
}

// Lays tinted facets over the base shape: a light crown, a slightly lighter middle, a dark right
// side and a bright triangle on top of the crown. The lower left facet has no call of its own; it
// is the base colour left uncovered.
void gemFacets(Canvas& c, V2 o, float s, Rgba base) {
    c.part(gemShape(o, s), base, 6);
    c.fill(
        polygon({{o.x - 70 * s, o.y - 30 * s}, {o.x + 70 * s, o.y - 30 * s}, {o.x + 36 * s, o.y - 68 * s}, {o.x - 36 * s, o.y - 68 * s}}),
        lighten(base, 0.35f));
    c.fill(polygon({{o.x - 36 * s, o.y - 30 * s}, {o.x + 36 * s, o.y - 30 * s}, {o.x, o.y + 78 * s}}), lighten(base, 0.15f));
    c.fill(polygon({{o.x + 36 * s, o.y - 30 * s}, {o.x + 70 * s, o.y - 30 * s}, {o.x, o.y + 78 * s}}), darken(base, 0.2f));
    c.fill(polygon({{o.x - 18 * s, o.y - 68 * s}, {o.x + 18 * s, o.y - 68 * s}, {o.x, o.y - 30 * s}}), lighten(base, 0.55f));
    // A polygon of two points, used as a plain line along the widest part, where crown and point
    // meet.
    c.stroke(polygon({{o.x - 70 * s, o.y - 30 * s}, {o.x + 70 * s, o.y - 30 * s}}), 2.5f, darken(base, 0.35f));
    c.fill(star({o.x - 40 * s, o.y - 46 * s}, 16 * s, 4 * s, 4), kWhite, 0.95f);
}

std::shared_ptr<Canvas> gem() {
    auto c = blank();
    gemFacets(*c, {128, 120}, 1.35f, hex(0x2cc9e8));
    return c;
}

std::shared_ptr<Canvas> book() {
    auto c = blank();
    // Pages, cover and spine share the tilt value 0.12 so that they stay parallel; change it in
    // all three. The pages go first and sit 12 px right and 8 px lower, so only their right and
    // bottom edges show past the cover.
    c->part(roundRect({134, 134}, {78, 96}, 10, 0.12f), hex(0xf3e7c8), 6);  // pages
    c->part(roundRect({122, 126}, {78, 96}, 12, 0.12f), hex(0x2f63c0), 6);  // cover
    c->part(roundRect({68, 118}, {14, 94}, 6, 0.12f), hex(0x1e4490), 4);    // spine
    c->part(circle({128, 126}, 34), kGold, 5);
    c->part(star({128, 126}, 22, 9, 5), hex(0xfff2b0), 3);
    // k mirrors the gold corner pieces. For k = -1 the points are (52, 38), (72, 36) and (52, 62),
    // for k = 1 they are (192, 38), (172, 36) and (196, 62).
    for (float k : {-1.0f, 1.0f}) c->part(polygon({{122 + k * 70, 38}, {122 + k * 50, 36}, {124 + k * 72, 62}}), kGold, 3);
    return c;
}

std::shared_ptr<Canvas> troopCard(int troopId) {
    auto c = blank();
    c->part(roundRect({128, 128}, {86, 114}, 16, -0.08f), hex(0xf0be36), 6);
    c->fill(roundRect({128, 128}, {74, 102}, 10, -0.08f), linear({128, 20}, {128, 236}, hex(0x3c78d8), hex(0x1a3878)));
    // The portrait is scaled to 150 px and placed at x 53, which centres it (53 + 150 + 53 = 256).
    // It ends at y 190, above the gold plate around y 212. The portrait itself is not tilted with
    // the card.
    auto portrait = drawTroop(troopId, false)->resized(150, 150);
    c->blit(portrait, 53, 40);
    c->part(roundRect({128, 212}, {54, 12}, 6, -0.08f), hex(0xf0be36), 4);
    return c;
}

std::shared_ptr<Canvas> infinityGem() {
    auto c = blank();
    const V2 o{128, 128};
    c->fill(circle(o, 118), radial(o, 118, withAlpha(hex(0xd08cff), 0.6f), withAlpha(hex(0xd08cff), 0)));
    c->part(regular(o, 96, 6), hex(0x8a3cd8), 6);
    c->fill(regular(o, 66, 6), lighten(hex(0x8a3cd8), 0.25f));
    // Six bevel facets fill the band between radius 66 and 96. They start at the top (-90 degrees)
    // and run clockwise, as y points down. Facets 0 to 2 on the right are lightened by 0.3, 0.2
    // and 0.1; facets 3 to 5 on the left are darkened by 0.1, 0.2 and 0.3.
    for (int i = 0; i < 6; ++i) {
        const float a0 = -kPi / 2 + float(i) * kPi / 3, a1 = a0 + kPi / 3;
        c->fill(polygon({{o.x + std::cos(a0) * 96, o.y + std::sin(a0) * 96},
                         {o.x + std::cos(a1) * 96, o.y + std::sin(a1) * 96},
                         {o.x + std::cos(a1) * 66, o.y + std::sin(a1) * 66},
                         {o.x + std::cos(a0) * 66, o.y + std::sin(a0) * 66}}),
                i < 3 ? lighten(hex(0x8a3cd8), 0.1f * float(3 - i)) : darken(hex(0x8a3cd8), 0.1f * float(i - 2)));
    }
    // The infinity sign: two loops.
    Shape loops = unite(ring({104, 128}, 22, 7), ring({152, 128}, 22, 7));
    // The ring centres are 48 px apart and the radii add up to 44, so it is the thickness of the
    // bands that joins the loops. They are united before being grown by 4 px, which gives one ink
    // outline around the whole sign instead of an ink line through the crossing.
    c->fill(offset(loops, 4), kInk);
    c->fill(loops, hex(0xfff2ff));
    c->fill(star({84, 70}, 16, 4, 4), kWhite);
    return c;
}

// --- Bosses: the five orc portraits on a red badge with a gold rim.
std::shared_ptr<Canvas> bossBadge() {
    auto c = blank();
    badge(*c, bossPal());
    return c;
}

std::shared_ptr<Canvas> orcAxe() {
    auto c = bossBadge();
    // The axe goes in before the shoulders and head, so the orc hides the middle of the shaft and
    // the blades show above him.
    axe(*c, {128, 250}, {128, 40}, true);
    shoulders(*c, kRust, 96, 166);
    c->part(ellipse({52, 190}, {34, 26}), kIron, 5);
    c->part(ellipse({204, 190}, {34, 26}), kIron, 5);
    orcHead(*c, {128, 126}, 46);
    // The helmet is the top half of a circle: the circle spans y 62 to 162, the rectangle ends at
    // y 112, and their overlap is a dome with a flat lower edge at y 112. orcHogRider() and
    // knightBurst() cut their helmets the same way.
    Shape dome = intersect(circle({128, 112}, 50), roundRect({128, 62}, {52, 50}, 0));
    c->part(dome, kIron);
    return c;
}

std::shared_ptr<Canvas> orcBerserker() {
    auto c = bossBadge();
    // The two axes are mirror images about x = 128 (196 and 60, 66 and 190), so moving one means
    // moving the other. Shoulders and strap then cover the crossing.
    axe(*c, {196, 246}, {66, 50}, false);
    axe(*c, {60, 246}, {190, 50}, false);
    shoulders(*c, kOrcSkin, 92, 168);
    c->part(capsule({60, 170}, {196, 236}, 8), kLeather, 4);
    orcHead(*c, {128, 124}, 46, hex(0x8ec44e), hex(0xff4a2a));
    for (float k : {-1.0f, 1.0f}) c->fill(capsule({128 + k * 14, 116}, {128 + k * 40, 150}, 4), hex(0xc8201c));  // war paint
    // A crest of five spikes, each 10 px wide and 11 px from the next. The i % 2 term lifts every
    // second tip from y 50 to y 42 for a ragged edge.
    for (int i = 0; i < 5; ++i)
        c->part(polygon({{106.0f + float(i) * 11, 86}, {116.0f + float(i) * 11, 86}, {111.0f + float(i) * 11, 50.0f - float(i % 2) * 8}}),
                hex(0xc8201c), 3);
    return c;
}

std::shared_ptr<Canvas> orcHogRider() {
    auto c = bossBadge();
    // The rider comes first so that the boar's head overlaps him and he appears to sit behind it.
    orcHead(*c, {174, 82}, 32);
    Shape dome = intersect(circle({174, 72}, 36), roundRect({174, 40}, {40, 32}, 0));
    c->part(dome, kRust);
    boarHead(*c, {-6, 28}, 0.9f, hex(0x6a4a3a));
    return c;
}

std::shared_ptr<Canvas> orcTank() {
    auto c = bossBadge();
    shoulders(*c, kIron, 100, 160);
    // k mirrors the armour left and right of x = 128. For k = 1 the spikes stand on x 184 to 202
    // and 210 to 228; for k = -1 the same distances run to the left.
    for (float k : {-1.0f, 1.0f}) {
        c->part(ellipse({128 + k * 70, 184}, {42, 32}), hex(0x5a5f6a), 5);
        for (int i = 0; i < 2; ++i)
            c->part(
                polygon(
                    {{128 + k * (56 + float(i) * 26), 160}, {128 + k * (64 + float(i) * 26), 124}, {128 + k * (74 + float(i) * 26), 162}}),
                kSteel, 3);
    }
    c->part(roundRect({128, 120}, {52, 58}, 22), hex(0x5a5f6a));  // full helmet
    c->fill(roundRect({128, 116}, {36, 6}, 2), kInk);
    // The eyes have to follow the ink slit: they are centred on its y of 116, and their radius of
    // 4 fits in its half height of 6.
    glowEyes(*c, {112, 116}, {144, 116}, 4, hex(0xff5a2a));
    for (int i = 0; i < 4; ++i) c->fill(capsule({110.0f + float(i) * 12, 136}, {110.0f + float(i) * 12, 160}, 2.5f), kInk);
    c->part(polygon({{108, 66}, {128, 30}, {148, 66}}), kSteel, 4);
    for (float k : {-1.0f, 1.0f}) c->part(taperedCapsule({128 + k * 44, 86}, {128 + k * 76, 54}, 9, 2), kBone, 4);
    // The tusks are drawn after the helmet because they start at y 176, just inside its lower edge
    // at y 178, and rise over its front.
    for (float k : {-1.0f, 1.0f}) c->part(taperedCapsule({128 + k * 20, 176}, {128 + k * 26, 150}, 6, 2), kBone, 3);
    return c;
}

std::shared_ptr<Canvas> orcDrakeFly() {
    auto c = bossBadge();
    // Here k is a step from 0 to 1, not a mirror sign. The second wing starts 20 px further right
    // and its tip drops from (232, 40) to (226, 70), so it reads as a nearer, smaller wing.
    for (float k : {0.0f, 1.0f}) {  // wings behind
        c->part(polygon({{150 + k * 20, 150}, {232 - k * 6, 40 + k * 30}, {214, 120 + k * 10}, {236, 150}}), hex(0x4a6a2a), 4);
    }
    dragonHead(*c, {0, 10}, 0.9f, hex(0x5f9a34), hex(0xd8d49a), kBone, false);
    // Unlike the hog rider, this orc is drawn after his mount and sits on top of it.
    orcHead(*c, {178, 74}, 22);
    return c;
}

// --- Skills, orders and boosters: square buttons.
std::shared_ptr<Canvas> skillFrame(Rgba top, Rgba bottom) {
    // The border comes from stacked rounded squares, each smaller than the last: half sizes 122,
    // 117, 106 and 104. That leaves 5 px of ink, 11 px of gold and 2 px of ink around the panel.
    // The corner radii shrink along with them to keep the bands about even.
    auto c = blank();
    c->fill(roundRect({128, 128}, {122, 122}, 40), kInk);
    c->fill(roundRect({128, 128}, {117, 117}, 36), linear({128, 8}, {128, 248}, hex(0xf7d77a), hex(0xa46e12)));
    c->fill(roundRect({128, 128}, {106, 106}, 28), kInk);
    c->fill(roundRect({128, 128}, {104, 104}, 27), linear({128, 24}, {128, 232}, top, bottom));
    // The gloss is an ellipse reaching down to y 90, cut to the panel's shape so that it does not
    // spill onto the gold border.
    c->fill(intersect(roundRect({128, 128}, {104, 104}, 27), ellipse({128, 40}, {100, 50})), kWhite, 0.12f);
    // Set last, once the border is finished. It limits what callers draw to the panel, x and y 24
    // to 232, and some of them rely on it: shieldGlow() and speedLines() are given sizes that run
    // past the edge.
    c->setClip(roundRect({128, 128}, {104, 104}, 27));
    return c;
}

// The arrow is 52 s wide and runs from 30 s above o to 28 s below it, so o is close to its middle.
void arrowUp(Canvas& c, V2 o, float s, Rgba col) {
    c.part(polygon({{o.x, o.y - 30 * s},
                    {o.x + 26 * s, o.y},
                    {o.x + 11 * s, o.y},
                    {o.x + 11 * s, o.y + 28 * s},
                    {o.x - 11 * s, o.y + 28 * s},
                    {o.x - 11 * s, o.y},
                    {o.x - 26 * s, o.y}}),
           col, 5);
}

void lightningBolt(Canvas& c, V2 o, float s) {
    c.part(polygon({{o.x + 14 * s, o.y - 92 * s},
                    {o.x - 40 * s, o.y + 8 * s},
                    {o.x - 4 * s, o.y + 8 * s},
                    {o.x - 22 * s, o.y + 92 * s},
                    {o.x + 42 * s, o.y - 14 * s},
                    {o.x + 6 * s, o.y - 14 * s},
                    {o.x + 30 * s, o.y - 92 * s}}),
           hex(0xfff06a), 6);
}

void snowflake(Canvas& c, V2 o, float r) {
    // The whole flake is drawn in ink first and then again, thinner, in pale blue. Doing both
    // colours arm by arm would let the ink of a later arm cut across the pale arms already drawn
    // near the centre.
    for (int k = 0; k < 2; ++k) {
        const float w = k == 0 ? 12.0f : 7.0f;
        const Rgba col = k == 0 ? kInk : hex(0xe8fbff);
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * kPi / 3;
            const V2 d{std::cos(a), std::sin(a)};
            c.fill(capsule(o, o + d * r, w * 0.5f), col);
            // Each arm has a pair of twigs at half and at three quarters of its length, turned 0.8
            // radians to either side. For r = 82 they start 41 and 61.5 px from the centre and are
            // 24.6 px long, which keeps them inside the arm's tip.
            for (float t : {0.5f, 0.75f}) {
                const V2 m = o + d * (r * t);
                for (float side : {-1.0f, 1.0f}) c.fill(capsule(m, m + rotate(d, side * 0.8f) * (r * 0.3f), w * 0.45f), col);
            }
        }
    }
    c.part(regular(o, r * 0.22f, 6), hex(0xbff4ff), 4);
}

void shieldGlow(Canvas& c, V2 o, float s) {
    // The glow fades to zero alpha of the same colour, so it has no visible rim. knightShield()
    // passes s = 1.2, a radius of 115.2, which is wider than the panel's half size of 104.
    c.fill(circle(o, 96 * s), radial(o, 96 * s, withAlpha(hex(0xfff4a0), 0.8f), withAlpha(hex(0xfff4a0), 0)));
    heaterShield(c, o, s * 1.2f, kHumanBlue, kSteel, kGold);
}

// o is the object that seems to move, not the middle of the lines. The three bars run from len to
// 0.35 len left of it, which leaves a gap. With o.x = 96 and len = 80 they cover x 16 to 68, and
// the part left of x 24 falls outside the panel.
void speedLines(Canvas& c, V2 o, float len) {
    for (int i = 0; i < 3; ++i)
        c.fill(capsule({o.x - len, o.y + float(i - 1) * 22}, {o.x - len * 0.35f, o.y + float(i - 1) * 22}, 5), kWhite, 0.85f);
}

void portalRing(Canvas& c, V2 o, float r) {
    c.fill(circle(o, r), radial(o, r, hex(0xe6c6ff), hex(0x6a2ab8)));
    // The narrower violet stroke lies on top of the wider ink one, so dark edges remain along it.
    c.stroke(circle(o, r), 10, kInk);
    c.stroke(circle(o, r), 5, hex(0xb88cff));
    c.fill(ring(o, r * 0.55f, 4), kWhite, 0.5f);
}

std::shared_ptr<Canvas> knightBurst() {
    auto c = skillFrame(hex(0x5d9cf0), hex(0x183a86));
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column (x 72 or 184) and the integer division i / 2 the row (y 82 or
        // 182). Each helmet ends 4 px above the head's centre, which leaves the eyes, 4 px below
        // it, free.
        const V2 at{72.0f + float(i % 2) * 112, 82.0f + float(i / 2) * 100};
        c->part(circle(at, 30), kSkin, 4);
        c->part(intersect(circle({at.x, at.y - 4}, 33), roundRect({at.x, at.y - 30}, {36, 26}, 0)), kSteel, 4);
        eyes(*c, {at.x - 10, at.y + 4}, {at.x + 10, at.y + 4}, {3.5f, 4.5f});
    }
    c->part(star({128, 128}, 34, 14, 4), hex(0xfff06a), 5);
    return c;
}

std::shared_ptr<Canvas> knightShield() {
    auto c = skillFrame(hex(0x5d9cf0), hex(0x183a86));
    shieldGlow(*c, {128, 126}, 1.2f);
    return c;
}

std::shared_ptr<Canvas> mageLightning() {
    auto c = skillFrame(hex(0x6a4ad8), hex(0x1c1250));
    c->fill(circle({128, 128}, 96), radial({128, 128}, 96, withAlpha(hex(0xfff6a0), 0.6f), withAlpha(hex(0xfff6a0), 0)));
    lightningBolt(*c, {128, 128}, 1.0f);
    return c;
}

std::shared_ptr<Canvas> mageFrost() {
    auto c = skillFrame(hex(0x6ad0f8), hex(0x14508a));
    snowflake(*c, {128, 128}, 82);
    return c;
}

std::shared_ptr<Canvas> spawnSpeed() {
    auto c = skillFrame(hex(0xb07af0), hex(0x3a1a78));
    portalRing(*c, {140, 140}, 66);
    arrowUp(*c, {140, 140}, 1.3f, hex(0x8aff6a));
    speedLines(*c, {96, 140}, 80);
    return c;
}

std::shared_ptr<Canvas> attackSpeed() {
    auto c = skillFrame(hex(0xf29a3a), hex(0x7a2a0c));
    sword(*c, {176, 196}, {92, 50}, 20);
    speedLines(*c, {112, 168}, 80);
    for (int i = 0; i < 2; ++i)
        c->part(polygon({{176.0f + float(i) * 26, 76},
                         {200.0f + float(i) * 26, 100},
                         {176.0f + float(i) * 26, 124},
                         {166.0f + float(i) * 26, 124},
                         {190.0f + float(i) * 26, 100},
                         {166.0f + float(i) * 26, 76}}),
                hex(0xfff06a), 4);
    return c;
}

std::shared_ptr<Canvas> orderAttack() {
    auto c = skillFrame(hex(0xe0513c), hex(0x5a0c0c));
    sword(*c, {196, 200}, {64, 56}, 20);
    sword(*c, {60, 200}, {192, 56}, 20);
    return c;
}

std::shared_ptr<Canvas> orderDefend() {
    auto c = skillFrame(hex(0x5d9cf0), hex(0x183a86));
    heaterShield(*c, {128, 124}, 1.45f, kHumanBlue, kSteel, kGold);
    return c;
}

// Draws the picture for one booster type, then adds the green arrow that all of them share.
// makeIcons() passes 0 to 5; type 5 has no case of its own and lands in default, as would any
// other number. The order of the cases has to match boosterNames.
std::shared_ptr<Canvas> booster(int type) {
    auto c = skillFrame(hex(0x7ad070), hex(0x1a5a22));
    switch (type) {
        case 0:
            sword(*c, {110, 206}, {110, 52}, 22);
            break;  // attack
        case 1:
            heaterShield(*c, {112, 128}, 1.15f, kHumanBlue, kSteel, kGold);
            break;  // defence
        case 2: {   // move speed: a winged boot
            c->part(smoothPolygon({{80, 60}, {130, 60}, {132, 150}, {190, 170}, {194, 206}, {70, 206}}, 1), kLeather);
            for (int i = 0; i < 3; ++i) c->part(ellipse({150.0f + float(i) * 8, 80.0f + float(i) * 18}, {30, 9}, -0.4f), kWhite, 4);
            speedLines(*c, {76, 170}, 60);
            break;
        }
        case 3:  // attack speed
            sword(*c, {150, 200}, {96, 56}, 20);
            speedLines(*c, {84, 150}, 64);
            break;
        case 4:  // archer attack
            // The angles 2.2 and 4.08 lie evenly around pi, so the bow bulges to the left. The
            // arrow is a spear() that points up and to the left.
            bow(*c, {170, 128}, 80, 2.2f, 4.08f);
            spear(*c, {150, 204}, {92, 60}, kWood, kSteel);
            break;
        default:  // archer range: bow and a target
            c->part(circle({170, 90}, 40), kWhite, 5);
            c->fill(circle({170, 90}, 28), hex(0xd8412c));
            c->fill(circle({170, 90}, 16), kWhite);
            c->fill(circle({170, 90}, 7), hex(0xd8412c));
            bow(*c, {120, 150}, 70, 2.2f, 4.08f);
            break;
    }
    arrowUp(*c, {196, 190}, 1.0f, hex(0x8aff6a));
    return c;
}

// --- Formations: troop tokens in the formation's shape, seen from above.
void token(Canvas& c, V2 o, float r, Rgba col) {
    c.part(circle(o, r), col, 4);
    c.fill(circle({o.x - r * 0.3f, o.y - r * 0.3f}, r * 0.35f), kWhite, 0.5f);
}

// The top of the picture is the side of the enemy, so shields, reach arcs and spears lie above
// their tokens. Ids 0 to 2 have cases and anything else becomes the phalanx; the order has to
// match formNames in makeIcons().
std::shared_ptr<Canvas> formation(int id) {
    auto c = skillFrame(hex(0xe8d7a6), hex(0xa8864a));
    const Rgba blue = kHumanBlue;
    switch (id) {
        case 0:  // shield wall: one front rank of shields with a rank behind
            for (int i = 0; i < 5; ++i) token(*c, {48.0f + float(i) * 40, 150}, 15, blue);
            for (int i = 0; i < 5; ++i) c->part(roundRect({48.0f + float(i) * 40, 116}, {19, 12}, 4), kSteel, 4);
            arrowUp(*c, {128, 206}, 0.8f, hex(0x4a6a8a));
            break;
        case 1:  // wedge: an arrowhead pointing at the enemy
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k <= row; ++k) token(*c, {128.0f + (float(k) - float(row) * 0.5f) * 42, 66.0f + float(row) * 40}, 15, blue);
            break;
        case 2:  // skirmish line: a loose line with reach arcs
            for (int i = 0; i < 4; ++i) {
                const V2 o{50.0f + float(i) * 52, 150.0f + float(i % 2) * 26};
                c->fill(arc(o, 36, 3, 3.6f, 5.8f), hex(0x4a6a8a), 0.8f);
                token(*c, o, 14, blue);
            }
            break;
        default:  // phalanx: a dense block with spears forward
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 4; ++k) {
                    const V2 o{68.0f + float(k) * 40, 104.0f + float(r) * 40};
                    // Only the front row gets spears, 54 px long. Each is drawn before its token,
                    // which covers the lower end.
                    if (r == 0) c->part(capsule({o.x, o.y}, {o.x, o.y - 54}, 3), kSteel, 3);
                    token(*c, o, 15, blue);
                }
            c->part(star({128, 222}, 16, 7, 5), kGold, 3);
            break;
    }
    return c;
}

// --- Commanders.
std::shared_ptr<Canvas> commanderKnight() {
    auto c = blank();
    // The colours are in Palette order: inner, outer, rim. The badge has to come first, as the
    // cape runs down to y 262, beyond the canvas, and relies on being cropped.
    badge(*c, {hex(0xf2cc5a), hex(0x7a4a0c), hex(0xc4ced9)});
    c->part(polygon({{20, 262}, {40, 150}, {216, 150}, {236, 262}}), hex(0xb0201c));  // cape
    shoulders(*c, kSteel, 84, 168);
    c->part(circle({128, 206}, 18), kGold, 4);
    c->part(roundRect({128, 120}, {46, 52}, 24), kSteel);  // great helm
    c->fill(roundRect({128, 116}, {34, 5}, 2), kInk);
    c->fill(roundRect({128, 132}, {4, 14}, 2), kInk);
    c->part(ellipse({128, 60}, {12, 26}), hex(0xd8281c), 4);
    // The gold band comes after the plume and covers its foot, so the plume seems to grow out of
    // the helmet.
    c->part(roundRect({128, 86}, {48, 5}, 2), kGold, 3);
    return c;
}

std::shared_ptr<Canvas> commanderMage() {
    auto c = blank();
    badge(*c, {hex(0xb07af0), hex(0x2a0c5a), hex(0xe9b934)});
    c->part(capsule({206, 250}, {206, 80}, 6), kWood, 4);
    c->part(regular({206, 62}, 22, 4), hex(0x6ad0f8), 4);
    shoulders(*c, hex(0x5a2aa8), 84, 168);
    c->part(roundRect({128, 200}, {12, 60}, 4), kGold, 4);
    c->part(smoothPolygon({{72, 96}, {184, 96}, {176, 180}, {80, 180}}, 2), hex(0x4a1a90));  // hood
    // A dark oval larger than the face, drawn between hood and head, leaves a ring of shadow
    // around the face.
    c->fill(ellipse({128, 128}, {40, 42}), hex(0x1a0a30));
    humanHead(*c, {128, 132}, 31);
    c->part(smoothPolygon({{86, 98}, {170, 98}, {150, 60}, {128, 24}, {106, 60}}, 1), hex(0x5a2aa8), 5);
    // Added last so that the glow lies over the face and the hood's peak.
    glowEyes(*c, {116, 136}, {140, 136}, 2.5f, hex(0x6ad0f8));
    return c;
}

// --- Chests.
std::shared_ptr<Canvas> chest(bool rare) {
    auto c = blank();
    const Rgba wood = rare ? hex(0x6a2aa8) : kWood;
    const Rgba band = rare ? kGold : kIron;
    if (rare) c->fill(circle({128, 140}, 120), radial({128, 140}, 120, withAlpha(hex(0xffe27a), 0.6f), withAlpha(hex(0xffe27a), 0)));
    c->part(roundRect({128, 176}, {96, 54}, 10), wood);
    c->part(smoothPolygon({{32, 130}, {36, 84}, {80, 56}, {176, 56}, {220, 84}, {224, 130}}, 2), lighten(wood, 0.1f));
    // The bands run from y 62 to 238 across lid and body, so they come after both. The bar over
    // the seam and then the lock go on top of them.
    for (float x : {62.0f, 194.0f}) c->part(roundRect({x, 150}, {10, 88}, 3), band, 4);
    c->part(roundRect({128, 130}, {98, 8}, 3), band, 4);
    c->part(roundRect({128, 146}, {18, 22}, 5), kGold, 4);
    c->fill(circle({128, 142}, 5), kInk);
    c->fill(roundRect({128, 152}, {2.5f, 6}, 1), kInk);
    if (rare) {
        c->part(star({52, 60}, 16, 6, 4), kWhite, 3);
        c->part(star({210, 48}, 12, 5, 4), kWhite, 3);
    }
    return c;
}

}  // namespace

// Builds the full list in a fixed order. Each picture function is called anew for every entry, so
// no two entries share a canvas.
std::vector<Picture> makeIcons() {
    std::vector<Picture> out;
    auto add = [&](std::string path, std::string description, std::shared_ptr<Canvas> c) {
        out.push_back({std::move(path), std::move(description), std::move(c)});
    };
    add("UI/ItemsIcon/icon_gold", "coins (item 0): a big gold coin before a stack", gold());
    add("UI/ItemsIcon/icon_gem", "cash / gems (item 1): a cut turquoise gem", gem());
    add("UI/ItemsIcon/icon_book", "books (item 2): a blue book with a gold star", book());
    // The index is also the troop id given to troopCard(), so the names have to stay in the order
    // of those ids. The item number in the text is 3 + i, giving items 3 to 7, between the book
    // (2) and the Infinity gem (8).
    const char* cardNames[5] = {"spearman", "archer", "swordman", "horseman", "mage"};
    for (int i = 0; i < 5; ++i)
        add(std::string("UI/ItemsIcon/icon_card_") + cardNames[i],
            "troop card (item " + std::to_string(3 + i) + "): a card framing the " + cardNames[i] + " portrait", troopCard(i));
    add("UI/ItemsIcon/icon_infinity_gem", "Infinity gem (item 8): a violet hexagonal gem with the infinity sign", infinityGem());

    add("Charactors/Orcs/Icon/Orc_axe", "boss 0 and 1 portrait: orc chieftain with a double axe", orcAxe());
    add("Charactors/Orcs/Icon/Orc_Berserker", "boss 2 portrait: war-painted orc berserker with two axes", orcBerserker());
    add("Charactors/Orcs/Icon/Orc_hogRider", "boss 3 portrait: orc on a tusked war boar", orcHogRider());
    add("Charactors/Orcs/Icon/Orc_tank", "boss 4 portrait: orc in full spiked iron armour", orcTank());
    add("Charactors/Orcs/Icon/Orc_DrakeFly", "boss 5 portrait: orc riding a green winged drake", orcDrakeFly());

    add("Sprites/Skills/knight_troop_burst", "knight skill 1: every portal sends 4 extra troops", knightBurst());
    add("Sprites/Skills/knight_shield", "knight skill 2: every troop is immune to damage for 2.5 s", knightShield());
    add("Sprites/Skills/mage_lightning", "mage skill 1: aimed lightning", mageLightning());
    add("Sprites/Skills/mage_frost", "mage skill 2: aimed frost blast", mageFrost());
    add("Sprites/Skills/spawn_speed", "spawn-speed skill: portals spawn twice as fast", spawnSpeed());
    add("Sprites/Skills/attack_speed", "attack-speed skill: troops attack 50% faster", attackSpeed());
    add("Sprites/Skills/order_attack", "attack order: crossed swords", orderAttack());
    add("Sprites/Skills/order_defend", "defend order: shield", orderDefend());

    const char* boosterNames[6] = {"attack", "defence", "move speed", "attack speed", "archer attack", "archer range"};
    // The loop number is at once the file name, the number in the description and the type passed
    // to booster(). Reordering the names alone would leave the wrong text on a picture.
    for (int t = 0; t < 6; ++t)
        add("Sprites/Boosters/" + std::to_string(t), std::string("battle booster ") + std::to_string(t) + ": " + boosterNames[t],
            booster(t));

    const char* formNames[4] = {"Shield Wall", "Wedge", "Skirmish Line", "Phalanx"};
    for (int f = 0; f < 4; ++f)
        add("Sprites/Formations/" + std::to_string(f), std::string("formation ") + std::to_string(f) + ": " + formNames[f], formation(f));

    add("Sprites/Commanders/0", "commander 0: the knight in a great helm and red cape", commanderKnight());
    add("Sprites/Commanders/1", "commander 1: the hooded mage with a crystal staff", commanderMage());
    add("Sprites/UI/chest_normal", "normal chest: wooden with iron bands", chest(false));
    add("Sprites/UI/chest_rare", "rare chest: violet with gold bands and a glow", chest(true));
    return out;
}

}  // namespace assetgen
