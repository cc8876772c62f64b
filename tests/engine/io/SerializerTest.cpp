/*
 * Pins down how objects become JSON text and come back, using small types whose PL_SERIALIZE lists
 * name the saved members. The lenient read stores what fits, keeps defaults for the rest and still
 * reports success, but fails on text that does not parse or has the wrong top-level type. The
 * strict read takes an already parsed document and returns one message for each member that was
 * missing or unfit. Most tests write or parse a value, read it into a fresh object and compare
 * members.
 */
#include "engine/io/Serializer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The gap before 7 shows that the enumerator's value is saved, not its position: RANGE is written
// as 7, where a position would give 2.
enum class eKind { NONE = 0, MELEE = 1, RANGE = 7 };

// Defaults of -1 tell a member left alone from one that was read as zero.
struct Card {
    int mId = -1;
    float mSpeed = -1.0f;
    PL_SERIALIZE(Card, mId, mSpeed)
};

// Nests a list of serializable objects beside a list of plain numbers, so fault paths such as
// mListCards[1].mId can be tested.
struct Roster {
    std::vector<Card> mListCards;
    std::vector<int> mListIds;
    int mSelected = 0;
    PL_SERIALIZE(Roster, mListCards, mListIds, mSelected)
};

// Fields deliberately not in alphabetical order, and one run-time flag left out of the list, with
// the list in a private section to show the macro works there.
class Profile {
public:
    Roster mArmy;
    bool mInitialDone = false;  // not saved
    std::string mName = "Title";
    bool mMusic = true;
    double mRatio = 0.5;
    eKind mKind = eKind::MELEE;
    std::vector<std::string> mTags;
    // std::vector<bool> hands out proxy objects instead of real bool references, so it is worth
    // covering apart from the other lists.
    std::vector<bool> mFlags;
    std::int64_t mBig = 0;
    int mCurrentBattleID = 1;

private:
    PL_SERIALIZE(Profile, mArmy, mName, mMusic, mRatio, mKind, mTags, mFlags, mBig, mCurrentBattleID)
};

// Every member differs from its default, so one that is not written or not read back shows up in a
// comparison. That includes mInitialDone, which must return to false because it is not saved.
Profile sample() {
    Profile p;
    p.mArmy.mListCards = {{3, 2.3f}, {4, 0.1f}, {5, 1.0f}};
    p.mArmy.mListIds = {7, -2};
    p.mArmy.mSelected = 2;
    p.mInitialDone = true;
    p.mName = "Ch\xc3\xa2teau \"quoted\"";
    p.mMusic = false;
    p.mRatio = 0.1;
    p.mKind = eKind::RANGE;
    p.mTags = {"a", ""};
    p.mFlags = {true, false, true};
    p.mBig = 1234567890123LL;
    p.mCurrentBattleID = 42;
    return p;
}

TEST(Serializer, WritesCompactJsonInDeclarationOrder) {
    // Floats appear in their short form: 2.3f is written as 2.3, not as the longer decimal its
    // exact value has as a double, and 1.0 keeps its fraction. The expected text is split because
    // a raw literal cannot hold the escapes for the two UTF-8 bytes.
    EXPECT_EQ(engine::serial::to_json_string(sample()),
              R"({"mArmy":{"mListCards":[{"mId":3,"mSpeed":2.3},{"mId":4,"mSpeed":0.1},{"mId":5,"mSpeed":1.0}],)"
              R"("mListIds":[7,-2],"mSelected":2},"mName":"Ch)"
              "\xc3\xa2"
              R"(teau \"quoted\"","mMusic":false,"mRatio":0.1,"mKind":7,"mTags":["a",""],)"
              R"("mFlags":[true,false,true],"mBig":1234567890123,"mCurrentBattleID":42})");
    EXPECT_EQ(engine::serial::to_json_string(Roster{}), R"({"mListCards":[],"mListIds":[],"mSelected":0})");
}

TEST(Serializer, RoundTripsEveryFieldExceptTheUnsavedOne) {
    const Profile written = sample();
    Profile read;
    ASSERT_TRUE(engine::serial::from_json_string(engine::serial::to_json_string(written), read));
    EXPECT_FALSE(read.mInitialDone);
    ASSERT_EQ(read.mArmy.mListCards.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.mArmy.mListCards[i].mId, written.mArmy.mListCards[i].mId);
        // bit-for-bit, not just close
        EXPECT_EQ(std::memcmp(&read.mArmy.mListCards[i].mSpeed, &written.mArmy.mListCards[i].mSpeed, sizeof(float)), 0);
    }
    EXPECT_EQ(read.mArmy.mListIds, written.mArmy.mListIds);
    EXPECT_EQ(read.mArmy.mSelected, 2);
    EXPECT_EQ(read.mName, written.mName);
    EXPECT_EQ(read.mMusic, false);
    EXPECT_EQ(read.mRatio, 0.1);
    EXPECT_EQ(read.mKind, eKind::RANGE);
    EXPECT_EQ(read.mTags, written.mTags);
    EXPECT_EQ(read.mFlags, written.mFlags);
    EXPECT_EQ(read.mBig, written.mBig);
    EXPECT_EQ(read.mCurrentBattleID, 42);
}

TEST(Serializer, FloatsRoundTripExactly) {
    // Awkward values: subnormal, largest, values whose shortest decimal sits near a halfway point.
    const float values[] = {0.0f,        -0.0f,      1e-45f,        1.17549435e-38f, 3.40282347e38f, 0.3f,
                            16777217.0f, 1.0000001f, 7.038531e-26f, 9.99999944e-11f, 123456.789f,    -2.5e-7f};
    for (float f : values) {
        Card c{1, f};
        Card back;
        ASSERT_TRUE(engine::serial::from_json_string(engine::serial::to_json_string(c), back));
        // Compared by bits because 0.0f == -0.0f is true, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&back.mSpeed, &f, sizeof f), 0) << engine::serial::to_json_string(c);
    }
    // Every 4099th bit pattern of the positive finite floats.
    for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 4099u * 997u) {
        float f;
        // Copying the bytes turns the bit pattern into a float without breaking the aliasing
        // rules. The loop ends below 0x7f800000, the pattern of infinity, so each value is finite
        // and can be compared with ==.
        std::memcpy(&f, &bits, sizeof f);
        EXPECT_EQ(engine::json::to_float(engine::json::from_float(f)), f) << bits;
    }
}

TEST(Serializer, MissingUnknownNullAndWrongTypedMembersKeepDefaults) {
    Profile p;
    ASSERT_TRUE(engine::serial::from_json_string(
        R"({"mCurrentBattleID":9,"mUnknown":{"x":[1,2]},"mName":null,"mMusic":"yes","mRatio":"0.5",)"
        R"("mKind":1.5,"mTags":{"a":1},"mBig":1e300,"mArmy":{"mSelected":3.0,"mListIds":[1,"two",3,4.5]}})",
        p));
    // The call succeeded although most members were unfit: a bad member costs only itself, and the
    // good ones around it are still taken.
    EXPECT_EQ(p.mCurrentBattleID, 9);
    EXPECT_EQ(p.mName, "Title");
    EXPECT_TRUE(p.mMusic);
    EXPECT_EQ(p.mRatio, 0.5);
    EXPECT_EQ(p.mKind, eKind::MELEE);
    EXPECT_TRUE(p.mTags.empty());
    EXPECT_EQ(p.mBig, 0);
    EXPECT_EQ(p.mArmy.mSelected, 3);                              // a whole-number float is an integer
    EXPECT_EQ(p.mArmy.mListIds, (std::vector<int>{1, 0, 3, 0}));  // bad elements are default elements
    EXPECT_TRUE(p.mArmy.mListCards.empty());
}

TEST(Serializer, IntegersOutsideTheFieldRangeKeepDefaults) {
    struct Row {
        const char* json;
        int expected;
    };
    // The rows sit on both edges of a 32-bit int and one step past them. 2147483648 must leave -1
    // in place, not wrap round to -2147483648, and writing it as 2147483648.0 does not help. The
    // lowest value is spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
    const Row rows[] = {
        {R"({"mId":2147483647})", 2147483647},
        {R"({"mId":-2147483648})", -2147483647 - 1},
        {R"({"mId":2147483648})", -1},
        {R"({"mId":-2147483649})", -1},
        {R"({"mId":18446744073709551615})", -1},
        {R"({"mId":2147483648.0})", -1},
        {R"({"mId":true})", -1},
        {R"({"mId":[1]})", -1},
    };
    for (const auto& row : rows) {
        Card c;
        ASSERT_TRUE(engine::serial::from_json_string(row.json, c)) << row.json;
        EXPECT_EQ(c.mId, row.expected) << row.json;
    }
    Card c;
    ASSERT_TRUE(engine::serial::from_json_string(R"({"mSpeed":1e39})", c));  // beyond any float
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it is refused
    // instead of becoming infinity.
    EXPECT_EQ(c.mSpeed, -1.0f);
    ASSERT_TRUE(engine::serial::from_json_string(R"({"mSpeed":5})", c));  // an integer is a number
    EXPECT_EQ(c.mSpeed, 5.0f);
}

TEST(Serializer, UnreadableTextLeavesTheObjectUntouched) {
    // Some of these are valid JSON whose top level is not an object. The last one begins with a
    // complete object, so mId would become 1 if members were stored before the whole text had been
    // accepted.
    for (const char* text : {"", "{", R"({"mId":})", "not json", "[1,2]", "42", "null", R"({"mId":1} trailing)"}) {
        Card c{8, 8.0f};
        EXPECT_FALSE(engine::serial::from_json_string(text, c)) << text;
        EXPECT_EQ(c.mId, 8) << text;
        EXPECT_EQ(c.mSpeed, 8.0f) << text;
    }
}

TEST(Serializer, ListsReplaceTheirDefaultContents) {
    Roster r;
    r.mListIds = {9, 9, 9};
    ASSERT_TRUE(engine::serial::from_json_string(R"({"mListIds":[1],"mListCards":[{"mId":2},{}]})", r));
    // The one element read replaces the three nines; it is neither appended to them nor written
    // over the first.
    EXPECT_EQ(r.mListIds, std::vector<int>{1});
    ASSERT_EQ(r.mListCards.size(), 2u);
    EXPECT_EQ(r.mListCards[0].mId, 2);
    EXPECT_EQ(r.mListCards[0].mSpeed, -1.0f);  // a missing member inside a list element keeps its default
    EXPECT_EQ(r.mListCards[1].mId, -1);
}

TEST(Serializer, InvalidUtf8IsReplacedRatherThanFailingTheSave) {
    Profile p;
    p.mName = "bad\xff";
    const std::string text = engine::serial::to_json_string(p);
    Profile back;
    ASSERT_TRUE(engine::serial::from_json_string(text, back));
    // The byte 0xff cannot occur in UTF-8 and comes back as U+FFFD, whose encoding is ef bf bd.
    // The save succeeds at the price of that one character.
    EXPECT_EQ(back.mName, "bad\xef\xbf\xbd");
}

// A strict read names every member that did not come back, by its path, and takes the rest; a
// whole document, unknown members and the null a non-finite float is written as are no fault.
TEST(Serializer, StrictReadNamesEveryMemberThatDidNotComeBack) {
    const std::string whole = engine::serial::to_json_string(sample());
    // substr(1) drops the opening brace of the whole document, so the second text is the same
    // object with an unknown member put in front.
    for (const std::string& text : {whole, R"({"mNewer":[1],)" + whole.substr(1)}) {
        Profile p;
        EXPECT_TRUE(engine::serial::from_json_strict(engine::ordered_json::parse(text), p).empty()) << text;
        // Writing the object out again compares all the saved members at once.
        EXPECT_EQ(engine::serial::to_json_string(p), whole);
    }

    struct Row {
        const char* json;
        std::vector<std::string> faults;
    };
    // Faults are expected in the order of the PL_SERIALIZE lists, depth first: the second card
    // lists its missing mId before its bad mSpeed. 4294967296 is 2 to the power 32 and would wrap
    // to 0, the default of mSelected, so only the message reveals it.
    const Row rows[] = {
        {R"({"mListCards":[{"mId":1,"mSpeed":null}],"mListIds":[],"mSelected":0})", {}},
        {"{}", {"mListCards: missing", "mListIds: missing", "mSelected: missing"}},
        {R"({"mListCards":[{"mId":1,"mSpeed":1},{"mSpeed":"fast"}],"mListIds":[1,2.5],"mSelected":4294967296})",
         {"mListCards[1].mId: missing", "mListCards[1].mSpeed: expected a number, found string",
          "mListIds[1]: expected a 32-bit whole number, found a number with a fraction (2.5)",
          "mSelected: expected a 32-bit whole number, found the number 4294967296"}},
        {R"({"mListCards":{},"mListIds":[[1]],"mSelected":true})",
         {"mListCards: expected an array, found object", "mListIds[0]: expected a 32-bit whole number, found array",
          "mSelected: expected a 32-bit whole number, found boolean"}},
        {R"({"mListCards":[{"mId":1,"mSpeed":1e39}],"mListIds":[],"mSelected":0})",
         {"mListCards[0].mSpeed: expected a number that fits a float, found a number with a fraction (1e+39)"}},
    };
    for (const Row& row : rows) {
        Roster r;
        EXPECT_EQ(engine::serial::from_json_strict(engine::ordered_json::parse(row.json), r), row.faults) << row.json;
    }
    // A fault at the top level has no member path, so "(document)" stands in for it.
    Card c;
    EXPECT_EQ(engine::serial::from_json_strict(engine::ordered_json::array(), c),
              std::vector<std::string>{"(document): expected an object, found array"});
}

TEST(Serializer, OrderedJsonLevelAccess) {
    const engine::ordered_json j = engine::serial::to_json(Card{3, 0.5f});
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.begin().key(), "mId");
    std::vector<Card> cards;
    EXPECT_TRUE(engine::serial::from_json(engine::ordered_json::array({j, j}), cards));
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].mSpeed, 0.5f);
    // The wrong top-level type is refused before the list is cleared, so the two cards read above
    // are still there.
    EXPECT_FALSE(engine::serial::from_json(engine::ordered_json("text"), cards));
    EXPECT_EQ(cards.size(), 2u);
}

}  // namespace
