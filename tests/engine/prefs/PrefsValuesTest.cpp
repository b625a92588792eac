// The values of the preferences store: defaults, kinds, presence and deletion. These run on the
// in-memory store (nothing opened), as tools and most tests use it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using ry::Prefs;

namespace {

// Closing before each test gives an empty in-memory store even if an earlier test in the same
// process left a profile open or keys behind; closing afterwards does the same for the next one.
class PrefsValues : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Close(); }
    void TearDown() override { Prefs::Close(); }
};

TEST_F(PrefsValues, AbsentKeysReadAsTheirDefaults) {
    EXPECT_FALSE(Prefs::HasKey("RYVANE_COINS"));
    EXPECT_EQ(0, Prefs::GetInt("RYVANE_COINS"));
    // The same absent key gives 0 without a default and 250 with one, so the default belongs to
    // the call and is not remembered.
    EXPECT_EQ(250, Prefs::GetInt("RYVANE_COINS", 250));
    EXPECT_EQ(0.0f, Prefs::GetFloat("RestLifeTimer"));
    EXPECT_EQ(300.0f, Prefs::GetFloat("RestLifeTimer", 300.0f));
    EXPECT_EQ("", Prefs::GetString("DateOfExit"));
    EXPECT_EQ("never", Prefs::GetString("DateOfExit", "never"));
    EXPECT_FALSE(Prefs::HasKey("RYVANE_COINS")) << "reading a default must not create the key";
}

TEST_F(PrefsValues, StartsInMemoryWhenNothingWasOpened) {
    EXPECT_FALSE(Prefs::IsPersistent());
    // An empty path goes together with not being persistent: there is no file to name.
    EXPECT_EQ("", Prefs::StorePath());
    Prefs::SetInt("Lifes", 5);
    EXPECT_TRUE(Prefs::Save()) << "saving an in-memory store is not a failure";
    EXPECT_EQ(5, Prefs::GetInt("Lifes"));
}

// What each getter gives for a key written with each setter. Numbers read as numbers whichever
// way they were stored (a float read as int is the nearest integer); strings and numbers never
// read as each other.
struct KindCase {
    const char* name;
    // Kept as a function so that the writes run inside the test body, after SetUp has emptied the
    // store. The table itself is built before any test starts.
    std::function<void()> write;
    // The defaults -7, -7.5 and "none" are values that no case stores, so finding one in a column
    // means the getter refused the stored kind and fell back.
    int asInt;             // GetInt("k", -7)
    float asFloat;         // GetFloat("k", -7.5f)
    const char* asString;  // GetString("k", "none")
};

// GoogleTest uses this overload to show a parameter. Without it the struct, which holds a
// std::function, would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// PrefsValues already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the fixture ambiguous.
class PrefsKinds : public PrefsValues, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrefsKinds, EachGetterReadsEachKindAsAPlayerExpects) {
    const KindCase& c = GetParam();
    c.write();
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(c.asInt, Prefs::GetInt("k", -7));
    // An exact comparison works because the expected column holds the same float that was written,
    // or the nearest float to the stored int.
    EXPECT_EQ(c.asFloat, Prefs::GetFloat("k", -7.5f));
    EXPECT_EQ(c.asString, Prefs::GetString("k", "none"));
}

// Floats read as int go to the nearest integer: 65.5 gives 66, 299.4 gives 299, -2.6 gives -3 and
// 0.25 gives 0. Values outside the int range stop at its ends, so 1e20 gives INT_MAX and minus
// infinity INT_MIN. A float cannot hold INT_MAX exactly, hence the cast in that row. In the last
// three rows the comma operator runs the two writes from left to right, and the kind of the second
// replaces that of the first.
const KindCase kKindCases[] = {
    {"Int", [] { Prefs::SetInt("k", 42); }, 42, 42.0f, "none"},
    {"NegativeInt", [] { Prefs::SetInt("k", -3); }, -3, -3.0f, "none"},
    {"LargestInt", [] { Prefs::SetInt("k", INT_MAX); }, INT_MAX, static_cast<float>(INT_MAX), "none"},
    {"Float", [] { Prefs::SetFloat("k", 65.5f); }, 66, 65.5f, "none"},
    {"FloatJustBelowAHalf", [] { Prefs::SetFloat("k", 299.4f); }, 299, 299.4f, "none"},
    {"NegativeFloat", [] { Prefs::SetFloat("k", -2.6f); }, -3, -2.6f, "none"},
    {"HugeFloat", [] { Prefs::SetFloat("k", 1e20f); }, INT_MAX, 1e20f, "none"},
    {"MinusInfinity", [] { Prefs::SetFloat("k", -std::numeric_limits<float>::infinity()); }, INT_MIN,
     -std::numeric_limits<float>::infinity(), "none"},
    {"StringOfDigits", [] { Prefs::SetString("k", "12"); }, -7, -7.5f, "12"},
    {"EmptyString", [] { Prefs::SetString("k", ""); }, -7, -7.5f, ""},
    {"IntReplacedByString", [] { Prefs::SetInt("k", 9), Prefs::SetString("k", "nine"); }, -7, -7.5f, "nine"},
    {"StringReplacedByFloat", [] { Prefs::SetString("k", "x"), Prefs::SetFloat("k", 0.25f); }, 0, 0.25f, "none"},
    {"FloatReplacedByInt", [] { Prefs::SetFloat("k", 1.5f), Prefs::SetInt("k", 4); }, 4, 4.0f, "none"},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsValues, DeleteKeyRemovesOnlyThatKey) {
    Prefs::SetInt("RyvaneDamageLevel", 4);
    Prefs::SetInt("RyvaneHeathLevel", 3);
    Prefs::DeleteKey("RyvaneDamageLevel");
    EXPECT_FALSE(Prefs::HasKey("RyvaneDamageLevel"));
    // The default 1 differs from the deleted 4, so a value left behind would be noticed.
    EXPECT_EQ(1, Prefs::GetInt("RyvaneDamageLevel", 1));
    EXPECT_EQ(3, Prefs::GetInt("RyvaneHeathLevel"));

    Prefs::DeleteKey("NeverWritten");  // nothing to delete: no effect
    EXPECT_FALSE(Prefs::HasKey("NeverWritten"));

    Prefs::SetInt("RyvaneDamageLevel", 5);  // a deleted key can be written again
    EXPECT_EQ(5, Prefs::GetInt("RyvaneDamageLevel"));
}

TEST_F(PrefsValues, DeleteAllClearsEveryKeyAndLaterWritesStay) {
    // One key of each kind, so that clearing cannot miss ints, floats or strings.
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.0f);
    Prefs::SetString("c", "3");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    Prefs::SetInt("a", 10);
    EXPECT_EQ(10, Prefs::GetInt("a"));
}

TEST_F(PrefsValues, NaNIsRefusedAndTheKeyKeepsItsValue) {
    ry::LogCapture log;
    Prefs::SetFloat("RestLifeTimer", 120.0f);
    // The refused write must leave the earlier 120 in place: it neither stores NaN nor deletes the
    // key. The single error counted below also shows that the valid write before it logged none.
    Prefs::SetFloat("RestLifeTimer", std::nanf(""));
    EXPECT_EQ(120.0f, Prefs::GetFloat("RestLifeTimer"));
    EXPECT_TRUE(log.Contains("PREFS: SetFloat('RestLifeTimer') was given NaN"));
    EXPECT_EQ(1, log.ErrorCount());
}

TEST_F(PrefsValues, KeysAreMatchedExactly) {
    Prefs::SetInt("1", 3);  // world 1's highest level
    Prefs::SetInt("10", 7);
    EXPECT_EQ(3, Prefs::GetInt("1"));
    EXPECT_EQ(7, Prefs::GetInt("10"));
    // Keys are text and not numbers, so "01" does not find the value stored under "1".
    EXPECT_FALSE(Prefs::HasKey("01"));
    EXPECT_FALSE(Prefs::HasKey("menu")) << "keys are case-sensitive";
    // The length 3 keeps the NUL and the b after it. If keys were cut at the first NUL, this write
    // would land on "a", which the check below rules out.
    const std::string withNul("a\0b", 3);
    Prefs::SetInt(withNul, 1);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey(withNul));
}

}  // namespace
