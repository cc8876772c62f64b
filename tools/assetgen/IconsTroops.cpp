// Troop portraits: one badge per troop type in its faction's colours (humans blue and steel, orcs
// green and rust, the dead bone and violet, the jungle force ochre and leaf, the castle raiders
// rust and iron), plus the flat "_shadow" silhouette the troop menu shows for a locked troop.
#include <map>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/IconKit.h"
#include "tools/assetgen/IconsTroops.h"

namespace assetgen {

using namespace kit;

namespace {

// Paints the troop badges as layered vector shapes and gathers them as named pictures. A table
// ties each troop id to a palette function, a draw routine and a description; drawTroop looks the
// id up, lays down the badge, runs the routine and hands back the canvas, and makeTroopIcons does
// that twice per row, in colour and as a silhouette. The draw routines keep no state and place
// their shapes in fixed canvas coordinates, largely mirrored about x = 128, with y growing
// downward. Calls paint back to front, so reordering lines changes what hides what.
void helmetDome(Canvas& c, V2 at, float r, Rgba metal, float cutY) {
    // The rectangle runs from cutY - 2r down to cutY and is 2 units wider than the circle on each
    // side, so only its bottom edge trims the dome. The spearman's call (centre y 112, r 44, cutY
    // 104) keeps the cap from y 68 to 104. A cutY below at.y + r would start trimming the crown as
    // well.
    Shape dome = intersect(circle(at, r), roundRect({at.x, cutY - r}, {r + 2, r}, 0));
    c.part(dome, metal);
}

// The spear goes down first so that the shoulders, head and helmet cover its shaft. The brim comes
// after the dome because it is centred on y 104, the dome's cut line, and hides that straight
// edge.
void spearman(Canvas& c) {
    spear(c, {80, 250}, {174, 74});
    shoulders(c, kHumanBlue);
    c.part(ellipse({64, 196}, {30, 24}), kSteel, 5);
    c.part(ellipse({192, 196}, {30, 24}), kSteel, 5);
    c.part(roundRect({128, 210}, {18, 50}, 4), kSteel, 4);  // tabard stripe
    humanHead(c, {128, 122}, 40);
    helmetDome(c, {128, 112}, 44, kSteel, 104);
    c.part(ellipse({128, 104}, {66, 11}), kSteel, 5);  // kettle brim
    c.fill(capsule({96, 82}, {120, 74}, 3), kWhite, 0.6f);
}

// Bow, coat, quiver with its arrows, hood and face are stacked in that order. The hood has to
// follow the quiver, since it overlaps the strap side of the coat, and the face has to follow the
// hood or it would be painted over.
void archer(Canvas& c) {
    bow(c, {210, 128}, 136, 2.45f, 3.83f);
    shoulders(c, kHumanBlue);
    c.part(capsule({172, 214}, {206, 118}, 13), kLeather, 5);  // quiver
    for (float x : {196.0f, 206.0f, 216.0f}) c.part(polygon({{x - 6, 120}, {x + 6, 120}, {x, 96}}), kFeatherRed, 3);
    c.part(smoothPolygon({{128, 44}, {178, 96}, {184, 170}, {72, 170}, {78, 96}}, 2), hex(0x2b5aa6));  // hood
    // A dark hollow slightly larger than the face drawn next, which leaves a shadowed rim between
    // skin and hood.
    c.fill(ellipse({128, 124}, {40, 44}), hex(0x132748));
    humanHead(c, {128, 126}, 33);
    c.part(roundRect({128, 176}, {58, 10}, 6), kSteel, 4);  // cloak clasp bar
}

void swordsman(Canvas& c) {
    sword(c, {194, 196}, {194, 34}, 18);
    shoulders(c, kHumanBlue);
    humanHead(c, {128, 120}, 40);
    helmetDome(c, {128, 114}, 45, kSteel, 118);
    c.part(roundRect({128, 126}, {6, 18}, 3), kSteel, 4);  // nasal
    // The brow band spans y 110 to 122, so it covers both the dome's cut edge at y 118 and the top
    // of the nasal, which starts at y 108. It must stay after both.
    c.part(roundRect({128, 116}, {46, 6}, 3), darken(kSteel, 0.1f), 4);
    heaterShield(c, {80, 196}, 0.95f, kHumanBlue, kSteel, kGold);
}

// The horse head takes an offset and a scale, but the tack drawn on it below uses plain canvas
// coordinates. Moving or resizing the horse therefore means moving the chanfron, plume and straps
// by hand.
void horseman(Canvas& c) {
    spear(c, {150, 252}, {230, 52}, kWood, kSteel);
    // The upper hoist corner sits on the lance: the shaft runs from (150, 252) to (230, 52), which
    // puts it at x 214.8 when y is 90. Changing the lance's ends calls for new pennant points.
    c.part(polygon({{214, 90}, {244, 104}, {210, 116}}), kHumanBlue, 3);  // pennant
    horseHead(c, {-4, 0}, 1.0f, hex(0x8d5a34), hex(0x3a2616));
    // Steel chanfron over the face and a blue plume on the poll.
    c.part(smoothPolygon({{82, 90}, {106, 84}, {96, 138}, {62, 150}}, 1), kSteel, 4);
    c.part(ellipse({116, 52}, {13, 28}, 0.5f), kHumanBlue, 4);
    c.fill(capsule({60, 150}, {108, 140}, 3), kLeather);
    c.fill(capsule({108, 140}, {130, 190}, 3), kLeather);
}

// The staff is painted before the coat, so the figure stands in front of it, and the orb follows
// the staff to cover its upper end. The beard goes over the chin, and the brim, cone and star are
// then stacked on the forehead in that order.
void mage(Canvas& c) {
    c.part(capsule({200, 248}, {200, 84}, 6.5f), kWood, 4);
    fireOrb(c, {200, 66}, 22, kYellow, kFire);
    shoulders(c, kHumanBlue);
    c.part(roundRect({128, 200}, {12, 60}, 4), kGold, 4);
    humanHead(c, {124, 124}, 36);
    c.part(smoothPolygon({{90, 128}, {158, 128}, {154, 172}, {124, 214}, {94, 172}}, 2), hex(0xeeeeee), 4);  // beard
    c.fill(capsule({108, 150}, {140, 150}, 3.5f), hex(0xc9c9c9));
    c.part(ellipse({124, 98}, {70, 14}), hex(0x2450a8), 5);
    c.part(smoothPolygon({{82, 96}, {166, 96}, {148, 58}, {168, 18}, {118, 46}}, 1), hex(0x2c5fc4), 5);
    c.part(star({126, 74}, 10, 4, 5), kGold, 3);
}

// The two swords are exact mirror images about x = 128: 196 becomes 60 and 58 becomes 198. Both
// are drawn before the coat and head, so their crossing lies behind the figure.
void warrior(Canvas& c) {
    sword(c, {196, 212}, {58, 44}, 15);
    sword(c, {60, 212}, {198, 44}, 15);
    shoulders(c, kHumanBlue);
    // k mirrors each piece around the centre line, so 128 + k * 64 gives shoulder plates at x 64
    // and x 192. The other portraits use the same loop for paired parts.
    for (float k : {-1.0f, 1.0f}) {
        c.part(ellipse({128 + k * 64, 192}, {34, 26}), kSteel, 5);
        c.part(polygon({{128 + k * 70, 176}, {128 + k * 94, 150}, {128 + k * 86, 184}}), kSteel, 3);
    }
    humanHead(c, {128, 118}, 40);
    // Clips a circle to the rows y 56 to 100, which leaves a cap of hair from y 70 to 100. The
    // headband on the next line covers y 94 to 106 and so hides the flat lower edge.
    c.part(intersect(circle({128, 112}, 42), roundRect({128, 78}, {50, 22}, 0)), hex(0x6a3c1c), 4);           // hair
    c.part(roundRect({128, 100}, {44, 6}, 3), kHumanBlue, 4);                                                 // headband
    c.part(smoothPolygon({{92, 138}, {164, 138}, {156, 176}, {128, 194}, {100, 176}}, 2), hex(0x7a4622), 4);  // beard
    c.fill(capsule({146, 104}, {158, 130}, 2.5f), hex(0xb0503a));                                             // scar
}

// The blade is one long stroke; the grip is then laid over its lower end, slightly thicker and on
// the same line, and the guard sits where the two meet. Neck guard, mask, eyes, helmet and crest
// follow from back to front.
void samurai(Canvas& c) {
    c.part(capsule({44, 236}, {222, 46}, 5), kSteel, 4);  // katana
    c.part(capsule({44, 236}, {84, 194}, 6), hex(0x1c1c28), 4);
    c.part(circle({86, 192}, 12), kGold, 4);
    shoulders(c, hex(0x24406e));
    for (int i = 0; i < 3; ++i) c.part(roundRect({128, 184.0f + float(i) * 20}, {78, 7}, 3), hex(0x365d9a), 3);
    c.part(polygon({{62, 106}, {194, 106}, {214, 158}, {42, 158}}), hex(0x2e4f86), 5);  // neck guard
    c.part(circle({128, 122}, 36), hex(0x2a2a36));                                      // face mask
    glowEyes(c, {113, 118}, {143, 118}, 5, hex(0x7fe8ff));
    c.fill(capsule({112, 140}, {144, 140}, 2.5f), hex(0x6a6a7a));
    helmetDome(c, {128, 106}, 46, hex(0x2e4f86), 102);
    // Angles are in radians and y points down, so 3π/2 (about 4.71) is straight up. The range 3.5
    // to 5.92 is centred on that, which makes the crescent level.
    c.part(arc({128, 100}, 46, 6, 3.5f, 5.92f), kGold, 4);  // crescent crest
    c.part(circle({128, 62}, 9), kGold, 4);
}

// Shades of one rock colour separate the masses: the body is darkest, the shoulder boulders a
// little lighter and the head plain. The cracks, brow slot and rune belong on top of the head and
// must follow it.
void golem(Canvas& c) {
    const Rgba rock = hex(0x8d98a8);
    c.part(smoothPolygon({{28, 262}, {34, 190}, {70, 162}, {186, 162}, {222, 190}, {228, 262}}, 1), darken(rock, 0.12f));
    c.part(circle({56, 192}, 28), darken(rock, 0.05f), 5);
    c.part(circle({200, 192}, 28), darken(rock, 0.05f), 5);
    Shape head = smoothPolygon({{64, 84}, {102, 48}, {158, 46}, {196, 84}, {202, 150}, {172, 188}, {86, 190}, {56, 148}}, 1);
    c.part(head, rock);
    c.fill(capsule({150, 60}, {166, 92}, 2.5f), kInk, 0.7f);
    c.fill(capsule({166, 92}, {184, 100}, 2.5f), kInk, 0.7f);
    c.fill(capsule({80, 150}, {96, 176}, 2.5f), kInk, 0.7f);
    c.fill(roundRect({128, 132}, {48, 9}, 3), hex(0x4a5260));
    glowEyes(c, {102, 132}, {154, 132}, 7, hex(0x6fd8ff));
    c.part(regular({128, 86}, 12, 4), hex(0x6fd8ff), 3);  // rune
    c.fill(roundRect({128, 168}, {26, 6}, 3), hex(0x4a5260));
}

// Built from the back: arm, cup and stone first, then the frame and pivot over the arm, then the
// chassis, and the wheels over the chassis. The pivot at (132, 116) lies close to the arm's line,
// so the arm seems to turn on it.
void warMachine(Canvas& c) {
    c.part(capsule({78, 178}, {194, 58}, 7), kWood, 4);  // throwing arm
    c.part(ellipse({198, 52}, {22, 14}, -0.7f), kLeather, 4);
    c.part(circle({202, 40}, 17), hex(0x8c8c94), 4);
    c.part(polygon({{104, 184}, {156, 184}, {132, 104}}), kWood, 5);  // A-frame
    c.part(circle({132, 116}, 8), kIron, 3);
    c.part(roundRect({128, 190}, {92, 12}, 4), kWood, 5);
    c.part(roundRect({128, 190}, {6, 13}, 1), kIron, 3);
    for (float x : {64.0f, 192.0f}) {
        c.part(circle({x, 210}, 28), kWood, 5);
        c.stroke(circle({x, 210}, 18), 4, darken(kWood, 0.4f));
        c.part(circle({x, 210}, 8), kIron, 3);
    }
    c.part(capsule({48, 178}, {48, 100}, 4), kWood, 3);  // banner pole
    c.part(polygon({{52, 102}, {100, 116}, {52, 134}}), kHumanBlue, 4);
}

void dragon(Canvas& c) { dragonHead(c, {6, 4}, 0.95f, hex(0x3f7fd6), hex(0xc8d6e4), kSteel, true); }

// --- Orcs.
void grunt(Canvas& c) {
    axe(c, {196, 246}, {188, 52}, false);
    shoulders(c, kRust, 86, 170);
    for (float k : {-1.0f, 1.0f}) c.part(polygon({{128 + k * 60, 176}, {128 + k * 80, 146}, {128 + k * 84, 182}}), kBone, 3);
    orcHead(c, {128, 122}, 40);
    helmetDome(c, {128, 108}, 44, kRust, 98);
    for (float k : {-1.0f, 1.0f}) c.part(taperedCapsule({128 + k * 34, 80}, {128 + k * 64, 40}, 9, 2), kBone, 4);
}

void spearThrower(Canvas& c) {
    spear(c, {40, 220}, {206, 36}, kWood, kIron);
    spear(c, {70, 240}, {224, 72}, kWood, kIron);
    shoulders(c, hex(0x6b4a2a), 82, 170);
    c.part(capsule({64, 170}, {190, 236}, 9), kRust, 4);  // strap
    orcHead(c, {128, 124}, 40);
    // The same cut as the warrior's hair: the circle's top is at y 80 and the rectangle ends at y
    // 102, so a cloth band of 22 units remains. The triangle after it is the knot at the side.
    c.part(intersect(circle({128, 122}, 42), roundRect({128, 86}, {50, 16}, 0)), kRust, 4);  // bandana
    c.part(polygon({{164, 96}, {196, 84}, {188, 110}}), kRust, 3);
}

// The usual order is reversed here: head and helmet come first, and the shield then covers
// whatever of them falls below its top edge at y 132. No shoulders are drawn, because the shield
// fills the lower half.
void shieldbearer(Canvas& c) {
    orcHead(c, {128, 104}, 38);
    helmetDome(c, {128, 92}, 41, kIron, 84);
    c.part(roundRect({128, 196}, {94, 64}, 12), kWood);
    for (float y : {166.0f, 222.0f}) c.part(roundRect({128, y}, {94, 9}, 3), kRust, 4);
    // One rivet for each crossing of the two x columns with the two iron bands, so these y values
    // must match the loop above. The boss at y 194 is midway between the bands.
    for (float x : {52.0f, 204.0f})
        for (float y : {166.0f, 222.0f}) c.part(circle({x, y}, 6), kIron, 3);
    c.part(circle({128, 194}, 20), kIron, 4);
    c.fill(capsule({70, 190}, {104, 196}, 2.5f), darken(kWood, 0.4f));
    c.fill(capsule({150, 204}, {190, 198}, 2.5f), darken(kWood, 0.4f));
}

// The rider is painted before the wolf so that the animal's head overlaps him and he seems to sit
// behind it. The rein is in canvas coordinates and does not follow the wolf's offset or scale.
void wolfRider(Canvas& c) {
    orcHead(c, {170, 88}, 30);
    helmetDome(c, {170, 78}, 33, kRust, 70);
    wolfHead(c, {-6, 26}, 0.9f, hex(0x8a8f9a));
    c.fill(capsule({78, 150}, {120, 196}, 3), kLeather);
}

void shaman(Canvas& c) {
    c.part(capsule({52, 250}, {52, 86}, 6), kWood, 4);
    fireOrb(c, {52, 68}, 20, hex(0xd8ff7a), hex(0x4fd82a));
    shoulders(c, hex(0x5a3a22), 82, 172);
    // Five beads from x 92 to x 164. The i % 2 term both drops the odd ones by 6 units and picks
    // their colour, giving a zigzag of rust and bone.
    for (int i = 0; i < 5; ++i) c.part(circle({92.0f + float(i) * 18, 178.0f + float(i % 2) * 6}, 6), i % 2 ? kBone : kRust, 3);
    orcHead(c, {128, 126}, 38);
    // Antlered skull headdress.
    for (float k : {-1.0f, 1.0f}) {
        c.part(taperedCapsule({128 + k * 26, 84}, {128 + k * 66, 40}, 6, 3), kBone, 4);
        // The side tine starts at (128 ± 50, 58), a point on the main beam drawn just above, so
        // beam and tine must be changed together.
        c.part(taperedCapsule({128 + k * 50, 58}, {128 + k * 48, 30}, 4, 2), kBone, 3);
    }
    skull(c, {128, 78}, 22, kBone, hex(0x8aff5a));
}

// Everything up to the goggles is drawn under the clip in force; the bomb, fuse and spark are
// drawn after it is lifted.
void bombardier(Canvas& c) {
    shoulders(c, hex(0x6b4a2a), 80, 172);
    orcHead(c, {116, 120}, 38);
    c.part(roundRect({116, 96}, {44, 6}, 3), kLeather, 4);  // goggle strap
    for (float k : {-1.0f, 1.0f}) {
        c.part(circle({116 + k * 18, 96}, 12), hex(0xc9902a), 4);
        c.fill(circle({116 + k * 18, 96}, 7), hex(0x9fe0ff));
    }
    // The bomb is meant to spill over the badge: its centre is about 86 units from (128, 128) and
    // its radius is 42, so it reaches almost 128 units out. Anything that should stay clipped has
    // to be drawn above this line.
    c.setClip(std::nullopt);
    c.part(circle({180, 196}, 42), hex(0x2e2e36));
    c.fill(circle({166, 180}, 12), kWhite, 0.25f);
    c.part(roundRect({190, 152}, {10, 8}, 2, 0.5f), kIron, 4);
    // The fuse bends from about (194, 143), next to the bomb's cap, up to about (212, 126), where
    // the spark is centred close by. Cap, arc and star have to move as a group.
    c.part(arc({214, 146}, 20, 3, 3.3f, 4.6f), kLeather, 3);
    c.part(star({214, 122}, 16, 7, 8), kYellow, 3);
}

// --- The dead.
void skeleton(Canvas& c) {
    sword(c, {196, 208}, {196, 42}, 16, hex(0xa89a86), kIron);
    shoulders(c, hex(0x3a2a52), 78, 172);
    // Three ribs, 18 units apart, with half-widths 38, 34 and 30, so the chest narrows downward.
    for (int i = 0; i < 3; ++i) c.part(roundRect({128, 190.0f + float(i) * 18}, {38.0f - float(i) * 4, 5}, 3), kBone, 3);
    skull(c, {128, 110}, 42);
}

void skeletonArcher(Canvas& c) {
    bow(c, {214, 128}, 136, 2.45f, 3.83f, hex(0x6a5a4a));
    shoulders(c, hex(0x3a2a52), 78, 172);
    c.part(smoothPolygon({{128, 40}, {184, 98}, {190, 178}, {66, 178}, {72, 98}}, 2), hex(0x5a3a86));
    // A jagged hem in the hood's own colour, painted across the left part of its straight lower
    // edge at y 178. Using a different colour here would make it show as a separate patch.
    c.fill(polygon({{66, 178}, {80, 160}, {92, 182}, {108, 164}, {120, 184}, {66, 184}}), hex(0x5a3a86));
    c.fill(ellipse({128, 124}, {42, 48}), hex(0x1a1028));
    skull(c, {128, 118}, 34);
}

// The head is a wide ellipse over darker shoulders. Sockets come before the glowing eyes and the
// mouth before the teeth, because each later layer sits inside the earlier one.
void ghoul(Canvas& c) {
    const Rgba flesh = hex(0xa9a0b8);
    shoulders(c, darken(flesh, 0.2f), 104, 156);
    c.part(ellipse({128, 136}, {80, 66}), flesh);
    c.fill(ellipse({100, 112}, {16, 10}), darken(flesh, 0.35f));
    c.fill(ellipse({156, 112}, {16, 10}), darken(flesh, 0.35f));
    glowEyes(c, {100, 114}, {156, 114}, 5, hex(0xb6ff5a));
    Shape mouth = ellipse({128, 162}, {46, 20});
    // The mouth is filled twice, first grown by 3 units in ink and then at its own size, which
    // leaves an even ink lip around it.
    c.fill(offset(mouth, 3), kInk);
    c.fill(mouth, hex(0x4a1830));
    // Seven tooth pairs at x 92 to 164 in steps of 12. The upper ones point down from y 146 to 160
    // and the lower ones up from y 178 to 166, so a dark gap stays between the rows.
    for (int i = -3; i <= 3; ++i) {
        const float x = 128 + float(i) * 12;
        c.fill(polygon({{x - 5, 146}, {x + 5, 146}, {x, 160}}), kBone);
        c.fill(polygon({{x - 5, 178}, {x + 5, 178}, {x + 1, 166}}), kBone);
    }
    // Four short ticks, each 6 units right of and 8 below the last, which follow the slope of the
    // long seam drawn after them.
    for (int i = 0; i < 4; ++i)
        c.fill(capsule({168.0f + float(i) * 6, 80.0f + float(i) * 8}, {180.0f + float(i) * 6, 76.0f + float(i) * 8}, 2), kInk);
    c.fill(capsule({164, 78}, {190, 106}, 2), kInk);
}

void deathKnight(Canvas& c) {
    horseHead(c, {-14, 14}, 0.95f, withAlpha(hex(0x6a4aa0), 0.85f), hex(0x3a2060));
    // Both eye positions are the same point because the horse is seen from the side. The point is
    // in canvas coordinates and has to be moved along with the horse's offset.
    glowEyes(c, {75, 120}, {75, 120}, 5, kGlow);
    shoulders(c, hex(0x2e2a3c), 70, 180);
    // The helm, its slits, the horns and the rider's eyes are all placed relative to h, so this
    // one point moves the whole head. The horns are drawn before the helm, which covers their
    // roots.
    const V2 h{156, 128};
    for (float k : {-1.0f, 1.0f}) c.part(taperedCapsule({h.x + k * 30, h.y - 24}, {h.x + k * 50, h.y - 72}, 9, 2), kBone, 4);
    c.part(roundRect(h, {36, 44}, 16), hex(0x3a3548));
    c.fill(roundRect({h.x, h.y - 2}, {26, 5}, 2), hex(0x120a1e));
    c.fill(roundRect({h.x, h.y + 10}, {4, 16}, 2), hex(0x120a1e));
    glowEyes(c, {h.x - 12, h.y - 2}, {h.x + 12, h.y - 2}, 4, kGlow);
}

// --- The jungle force.
void tribalWarrior(Canvas& c) {
    club(c, {200, 236}, {196, 70}, kBone, 7, 18);
    const Rgba feathers[3] = {kFeatherRed, kLeaf, kYellow};
    for (int i = 0; i < 7; ++i) {
        // The seven angles run from -2.4 to -0.72 around straight up (-π/2). Turning each ellipse
        // by a + π/2 points its long axis away from the centre: the middle feather, at -1.56,
        // stands almost upright. The fan precedes the shoulders and head so that they cover the
        // quills.
        const float a = -2.4f + float(i) * 0.28f;
        c.part(ellipse({128 + std::cos(a) * 66, 112 + std::sin(a) * 66}, {10, 30}, a + kPi / 2), feathers[i % 3], 4);
    }
    shoulders(c, kOchreSkin, 80, 172);
    c.part(capsule({76, 196}, {180, 196}, 7), kBone, 3);  // bone necklace
    humanHead(c, {128, 122}, 40, kOchreSkin);
    for (float k : {-1.0f, 1.0f})
        for (int i = 0; i < 2; ++i)
            c.fill(capsule({128 + k * 14, 138.0f + float(i) * 9}, {128 + k * 30, 136.0f + float(i) * 9}, 2.6f), kWhite);
    c.part(roundRect({128, 96}, {42, 7}, 3), kLeaf, 4);
}

void blowgunHunter(Canvas& c) {
    shoulders(c, kOchreSkin, 80, 174);
    for (int i = 0; i < 6; ++i) {
        const float a = -2.9f + float(i) * 0.52f;
        // The leaves reach from 10 to 78 units from the centre, and the head drawn next hides the
        // inner ends. Alternating two greens keeps overlapping neighbours apart.
        c.part(ellipse({128 + std::cos(a) * 44, 120 + std::sin(a) * 44}, {14, 34}, a + kPi / 2), i % 2 ? kLeaf : darken(kLeaf, 0.2f), 4);
    }
    humanHead(c, {128, 124}, 36, kOchreSkin);
    c.part(roundRect({128, 112}, {34, 8}, 3), hex(0x2f6a22), 4);  // leaf mask band
    // The blowgun ends near x 244, beyond the round badge, so the clip is lifted before it is
    // drawn. Later strokes in this function are unclipped too.
    c.setClip(std::nullopt);
    c.part(capsule({136, 146}, {244, 120}, 5), hex(0x9a7a3a), 4);
    for (float x : {170.0f, 200.0f}) c.fill(capsule({x, 134}, {x, 144}, 1.5f), kLeather);
    c.part(polygon({{246, 112}, {252, 120}, {240, 124}}), kFeatherRed, 2);
}

// Rider first, animal second, as with the wolf rider. The three feathers are centred on the
// rider's head at x 172 and tilt by -0.3, 0 and 0.3 radians, with the middle one in red.
void rhinoRider(Canvas& c) {
    humanHead(c, {172, 82}, 28, kOchreSkin);
    for (int i = 0; i < 3; ++i)
        c.part(ellipse({160.0f + float(i) * 12, 46}, {6, 18}, -0.3f + float(i) * 0.3f), i == 1 ? kFeatherRed : kLeaf, 3);
    rhinoHead(c, {-2, 24}, 0.9f, hex(0x9c9088));
    c.part(roundRect({150, 200}, {44, 10}, 4, -0.35f), hex(0xc9902a), 4);  // harness
    c.fill(capsule({70, 170}, {130, 200}, 3), kLeather);
}

// The headdress, medallion and gold band lie on the animal's forehead in canvas coordinates, so
// they must be adjusted if the elephant's offset or scale changes.
void warElephant(Canvas& c) {
    elephantHead(c, {0, 8}, 0.92f, hex(0x9a9aa6));
    c.part(smoothPolygon({{84, 62}, {172, 62}, {160, 104}, {128, 118}, {96, 104}}, 1), kFeatherRed, 4);  // headdress
    c.part(circle({128, 86}, 10), kGold, 3);
    c.part(roundRect({128, 58}, {52, 6}, 3), kGold, 3);
}

// --- Castle raiders.
void goblinRaider(Canvas& c) {
    sword(c, {186, 212}, {206, 104}, 14, kIron, kLeather);
    shoulders(c, hex(0x6b4a2a), 70, 178);
    goblinHead(c, {128, 124}, 38, hex(0xa8c43e));
    c.part(intersect(circle({128, 120}, 40), roundRect({128, 88}, {50, 14}, 0)), kFeatherRed, 4);
    c.part(polygon({{164, 96}, {198, 86}, {186, 112}}), kFeatherRed, 3);
}

void goblinSlinger(Canvas& c) {
    shoulders(c, hex(0x6b4a2a), 70, 178);
    c.part(arc({196, 92}, 36, 3, 1.6f, 4.6f), kLeather, 3);  // the sling's cord
    c.part(circle({196, 56}, 14), hex(0x9a9aa2), 4);
    goblinHead(c, {118, 126}, 38, hex(0xa8c43e));
    helmetDome(c, {118, 118}, 40, kLeather, 100);
}

// Brow, eyes, nose and mouth are placed on the face in turn. The tusks start below the mouth line
// at y 170 and taper upward to y 148, so they have to follow the mouth to cross it.
void ogre(Canvas& c) {
    const Rgba skin = hex(0xc9a070);
    club(c, {210, 246}, {200, 56}, kWood, 9, 24);
    shoulders(c, darken(skin, 0.1f), 100, 160);
    c.part(roundRect({128, 130}, {64, 58}, 30), skin);
    c.fill(capsule({80, 108}, {176, 108}, 7), darken(skin, 0.45f));
    eyes(c, {106, 120}, {150, 120}, {5, 5});
    c.part(ellipse({128, 140}, {12, 9}), darken(skin, 0.12f), 3);
    c.fill(capsule({92, 166}, {164, 166}, 4), kInk);
    for (float k : {-1.0f, 1.0f}) c.part(taperedCapsule({128 + k * 24, 170}, {128 + k * 28, 148}, 6, 2), kBone, 3);
    c.part(ellipse({128, 66}, {10, 14}), hex(0x3a2616), 4);  // topknot
}

void trollWarlord(Canvas& c) {
    const Rgba skin = hex(0x5f9e8c);
    axe(c, {52, 246}, {62, 58}, true, kIron);
    shoulders(c, kIron, 88, 168);
    for (float k : {-1.0f, 1.0f}) c.part(polygon({{128 + k * 62, 174}, {128 + k * 92, 144}, {128 + k * 90, 184}}), kSteel, 3);
    c.part(smoothPolygon({{84, 80}, {172, 80}, {180, 150}, {160, 186}, {96, 186}, {76, 150}}, 2), skin);
    c.fill(capsule({92, 112}, {164, 112}, 6), darken(skin, 0.45f));
    eyes(c, {110, 122}, {146, 122}, {5, 5}, hex(0xffd23a), false);
    // Unlike the tusks and horns, this capsule widens along its length, from 6 at the brow to 12
    // at the tip, which gives the drooping nose.
    c.part(taperedCapsule({128, 116}, {128, 156}, 6, 12), darken(skin, 0.08f), 3);  // long nose
    c.fill(capsule({100, 168}, {156, 168}, 3.5f), kInk);
    for (float k : {-1.0f, 1.0f}) c.part(taperedCapsule({128 + k * 22, 172}, {128 + k * 34, 140}, 7, 2), kBone, 3);
    // Spiked iron crown.
    c.part(polygon({{86, 84}, {98, 50}, {110, 76}, {128, 40}, {146, 76}, {158, 50}, {170, 84}}), kGold, 4);
}

using Draw = void (*)(Canvas&);
// One row per troop. Adding a troop needs a draw routine and a row in the table; both the lookup
// and the picture list read from it.
struct TroopArt {
    // Becomes the picture's file name and is the lookup key, so it has to be unique: with a
    // duplicate, drawTroop would return the first row's art and two pictures would share a path.
    int id;
    // A function rather than a stored palette; it is called only when the coloured badge is drawn.
    Palette (*palette)();
    Draw draw;
    // Used as it stands for the coloured picture and appended to a prefix for the silhouette, so
    // it should read well in both places.
    const char* description;
};

// The order of rows is the order of the pictures in the output. Ids have gaps between the groups,
// so they cannot serve as indexes into this array.
const TroopArt kTroops[] = {
    {0, humanPal, spearman, "Spearman portrait: kettle helmet, spear"},
    {1, humanPal, archer, "Archer portrait: blue hood, bow and quiver"},
    {2, humanPal, swordsman, "Swordsman portrait: nasal helmet, heater shield and sword"},
    {3, humanPal, horseman, "Horseman portrait: armoured horse head with plume and lance"},
    {4, humanPal, mage, "Mage portrait: pointed hat, white beard, fire staff"},
    {5, humanPal, warrior, "Warrior portrait: bearded veteran with crossed swords"},
    {6, humanPal, samurai, "Samurai Knight portrait: crested helmet, frost-blue eyes, katana"},
    {7, humanPal, golem, "Golem portrait: boulder head with glowing runes"},
    {50, humanPal, warMachine, "War Machine portrait: catapult with a blue banner"},
    {51, humanPal, dragon, "Dragon portrait: blue dragon head breathing fire"},
    {100, orcPal, grunt, "Orc Grunt portrait: horned rust helmet, axe"},
    {101, orcPal, spearThrower, "Orc Spear Thrower portrait: rust bandana, two spears"},
    {102, orcPal, shieldbearer, "Orc Shieldbearer portrait: door-sized wooden shield"},
    {103, orcPal, wolfRider, "Orc Wolf Rider portrait: snarling wolf with its orc rider"},
    {104, orcPal, shaman, "Orc Shaman portrait: antlered skull headdress, green fire staff"},
    {105, orcPal, bombardier, "Orc Bombardier portrait: goggles and a lit bomb"},
    {200, deadPal, skeleton, "Skeleton portrait: glowing skull, old sword"},
    {201, deadPal, skeletonArcher, "Skeleton Archer portrait: hooded skull with a bow"},
    {202, deadPal, ghoul, "Ghoul Brute portrait: bloated stitched head with a toothy maw"},
    {203, deadPal, deathKnight, "Death Knight portrait: horned helm and spectral horse"},
    {300, junglePal, tribalWarrior, "Tribal Warrior portrait: feather headdress, face paint, bone club"},
    {301, junglePal, blowgunHunter, "Blowgun Hunter portrait: leaf hood and blowgun"},
    {302, junglePal, rhinoRider, "Rhino Rider portrait: horned rhino with its rider"},
    {303, junglePal, warElephant, "War Elephant portrait: tusked elephant with a red headdress"},
    {500, raiderPal, goblinRaider, "Goblin Raider portrait: red bandana and dagger"},
    {501, raiderPal, goblinSlinger, "Goblin Slinger portrait: leather cap and sling"},
    {502, raiderPal, ogre, "Ogre portrait: heavy brow, underbite, big club"},
    {503, raiderPal, trollWarlord, "Troll Warlord portrait: spiked crown, long nose, twin axe"},
};

}  // namespace

// Searches the table from the top and draws on a fresh canvas at each call; nothing is cached, so
// the caller gets a canvas of its own.
std::shared_ptr<Canvas> drawTroop(int id, bool silhouette) {
    for (const TroopArt& t : kTroops) {
        if (t.id != id) continue;
        auto c = std::make_shared<Canvas>(kIcon, kIcon);
        badge(*c, silhouette ? greyPal() : t.palette());
        // Set after the badge, so the badge keeps its grey palette while the troop's own colours
        // are replaced by one dark tone. Setting it earlier would flatten the badge as well.
        if (silhouette) c->setOverride(hex(0x1e2029));
        t.draw(*c);
        // The override and the clip are canvas state, so both are reset before the canvas is
        // handed out; otherwise later drawing on it would still be recoloured or cut.
        c->setOverride(std::nullopt);
        c->setClip(std::nullopt);
        return c;
    }
    return nullptr;
}

// Emits two entries per row, coloured then silhouette. Id 50, for example, gives Sprites/Troops/50
// and Sprites/Troops/50_shadow. The ids come from the table itself, so the null result of
// drawTroop cannot occur here.
std::vector<Picture> makeTroopIcons() {
    std::vector<Picture> out;
    for (const TroopArt& t : kTroops) {
        const std::string path = "Sprites/Troops/" + std::to_string(t.id);
        out.push_back({path, t.description, drawTroop(t.id, false)});
        out.push_back({path + "_shadow", std::string("locked silhouette of the ") + t.description, drawTroop(t.id, true)});
    }
    return out;
}

}  // namespace assetgen
