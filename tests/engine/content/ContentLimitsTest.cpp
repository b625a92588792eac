// Bad content that must end in a clear content error, never in a crash, a hang, a silent wrong
// value or memory running out: numbers out of range, nesting and fan-out past the limits, long
// arrays, files that are not files, broken versus missing resources, NUL bytes in names, and
// references that two objects of one name make ambiguous.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

using namespace ry;

namespace limitstest {

// Writes broken JSON content into a temporary content root, loads it and checks that the load
// fails with a clear message. The fixture registers the Numbers component as "TestNumbers" and
// points Resources at the folder; LoadFails then writes the scene "Case", loads it in a fresh
// Runtime and returns the error and the log as one text, in which the tests look for fragments.
// The content root is shared by the whole process, so it is set before each fixture test and put
// back after it. A few tests load values at or just inside the limits to show that those are still
// accepted. The last test uses no content and builds a deep transform chain in code.
enum class Kind { A = 0, B = 1 };

// Holds one field of each type the tests feed with bad values: signed, unsigned, float, vector,
// enum, array, object reference and the two resource pointers.
class Numbers : public Component {
public:
    int count = 3;
    unsigned amount = 4;
    float speed = 1.0f;
    Vector3 offset{0.0f, 0.0f, 0.0f};
    Kind kind = Kind::A;
    std::vector<float> values;
    Ref<GameObject> link;
    const AnimationClip* clip = nullptr;
    const Material* material = nullptr;

    // Hands over each field's name with a reference to it. The names are the JSON keys in the test
    // scenes and also what the errors quote, so renaming one here breaks the expected texts.
    template <class F>
    void Fields(F& f) {
        f("count", count);
        f("amount", amount);
        f("speed", speed);
        f("offset", offset);
        f("kind", kind);
        f("values", values);
        f("link", link);
        f("clip", clip);
        f("material", material);
    }
};

}  // namespace limitstest

// Stands outside the limitstest namespace and so spells out the full names. The tests give the
// kind as a number: 1 loads as B, while 4294967297 is refused, although cut to 32 bits it would
// also be 1.
RY_ENUM_NAMES(limitstest::Kind, {limitstest::Kind::A, "A"}, {limitstest::Kind::B, "B"});

namespace {

class ContentLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Register<limitstest::Numbers>("TestNumbers");
        // The process id keeps test processes that run at the same time out of each other's
        // folders. The folder is cleared first, in case an earlier process with the same id left
        // files behind.
        dir = std::filesystem::temp_directory_path() / ("ryvane-limits-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        for (const char* sub : {"scenes", "prefabs/Prefabs", "clips", "materials"})
            std::filesystem::create_directories(dir / sub);
        Write("scenes/index.json", R"({"scenes": ["Case", "Pipe"]})");
        Resources::SetContentRoot(dir.string());
    }
    void TearDown() override {
        // The root is put back before the folder goes, so Resources is not left pointing at a
        // deleted path for the tests that follow in this process.
        Resources::SetContentRoot(RYVANE_CONTENT_DIR);
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a load reads it. The parent folder has to exist already, since ofstream creates none.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    // Loads scenes/Case.json; the load must fail. Returns every logged error line joined.
    std::string LoadFails(const std::string& scene) {
        Write("scenes/Case.json", scene);
        Runtime rt;
        LogCapture log;
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a string.
        EXPECT_FALSE(rt.LoadSceneNow("Case", error));
        EXPECT_EQ(0u, rt.Objects().size()) << "nothing of a broken scene stays";
        // The load's own error comes first and the log lines after it, so a fragment is found
        // whichever way the loader reported it. One report may therefore appear more than once in
        // the text.
        std::string all = error + "\n";
        for (const auto& line : log.Lines())
            all += line.text + "\n";
        return all;
    }
    std::filesystem::path dir;
};

std::string OneField(const std::string& field, const std::string& value) {
    // The value is pasted in as raw JSON: OneField("count", "-1") ends in "count": -1, while a
    // string value has to bring its own quotes. That also lets numbers too big for any C++ type
    // reach the parser as written.
    return R"({"objects": [{"name": "Obj", "components": [{"type": "TestNumbers", ")" + field + "\": " + value +
           "}]}]}";
}

struct RangeCase {
    const char* name;
    const char* field;
    const char* value;
    const char* expected;  // fragment of the error
};

class NumbersOutOfRange : public ContentLimitsTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(NumbersOutOfRange, AreContentErrorsNamingFileObjectAndField) {
    const RangeCase& c = GetParam();
    const std::string errors = LoadFails(OneField(c.field, c.value));
    EXPECT_NE(std::string::npos, errors.find(c.expected)) << errors;
    EXPECT_NE(std::string::npos, errors.find("Case.json")) << errors;
}

// The integers are picked so that cutting them to 32 bits would give a harmless value: 4294967316
// is 2^32 + 20 and would become 20, and 4294967296 would become 0. -2147483649 is one below the
// smallest int. 1e39 fits a double but not a float, which ends near 3.4e38, so it passes the
// parser and has to be caught at the field. The lambda uses the row's name as the test name, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, NumbersOutOfRange,
    ::testing::Values(
        // A number no double holds stops the parser: the file and the place are named.
        RangeCase{"HugeDouble", "speed", "1e309", "Case.json: bad JSON"},
        RangeCase{"HugeNegativeDouble", "count", "-1e309", "number overflow"},
        RangeCase{"FloatBeyondFloat", "speed", "1e39", "field 'speed': 1e+39 is out of range for a float"},
        RangeCase{"NegativeFloatBeyondFloat", "speed", "-1e39", "-1e+39 is out of range for a float"},
        RangeCase{"IntPastTwoToThe32", "count", "4294967316",
                  "field 'count': 4294967316 is out of range for an integer"},
        RangeCase{"IntFromHugeFloat", "count", "1e20", "field 'count': 1e+20 is out of range for an integer"},
        RangeCase{"IntBelowRange", "count", "-2147483649", "out of range for an integer"},
        RangeCase{"UnsignedNegative", "amount", "-1", "field 'amount': -1 is out of range for a non-negative"},
        RangeCase{"UnsignedNegativeWrittenAsFloat", "amount", "-3.0",
                  "field 'amount': -3 is out of range for a non-negative"},
        RangeCase{"UnsignedPastRange", "amount", "4294967296", "out of range for a non-negative"},
        RangeCase{"EnumPastRange", "kind", "4294967297", "field 'kind': 4294967297 is out of range for an integer"},
        RangeCase{"VectorComponent", "offset", "[0, 1e39, 0]", "field 'offset': a number is out of range for a float"},
        RangeCase{"ArrayEntry", "values", "[1, 2, 1e39]", "field 'values[2]': 1e+39 is out of range for a float"}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(ContentLimitsTest, ObjectKeysOutOfRangeAreErrors) {
    // The same limits for keys of the object itself, which are not component fields. A rotation of
    // four zeros is in range but has no length, so it cannot be normalised to a rotation. The
    // layer is 2^32 + 10 and would turn into 10 if cut to 32 bits.
    const struct {
        const char* object;
        const char* expected;
    } cases[] = {
        {R"({"name": "Obj", "position": [1e39, 0, 0]})", "object 'Obj', field 'position': a number is out of range"},
        {R"({"name": "Obj", "rotation": [0, 0, -1e39]})", "field 'rotation': a number is out of range"},
        {R"({"name": "Obj", "rotation": [0, 0, 0, 0]})", "field 'rotation': a quaternion"},
        {R"({"name": "Obj", "scale": 1e39})", "field 'scale': a number is out of range"},
        {R"({"name": "Obj", "layer": 4294967306})", "field 'layer': expected a layer number"},
    };
    for (const auto& c : cases) {
        const std::string errors = LoadFails(std::string(R"({"objects": [)") + c.object + "]}");
        EXPECT_NE(std::string::npos, errors.find(c.expected)) << c.object << "\n" << errors;
    }
}

TEST_F(ContentLimitsTest, ValuesInRangeStillLoad) {
    // The values sit on or near the edges: the smallest int, the largest 32-bit unsigned and a
    // float just under the maximum of about 3.4028e38. A check that is one too strict fails here.
    Write("scenes/Case.json", R"({"objects": [{"name": "Obj", "scale": 2, "components": [{"type": "TestNumbers",
                                      "count": -2147483648, "amount": 4294967295, "speed": 3.4e38,
                                      "offset": [1, 2.5, -3], "kind": 1, "values": [1, 2]}]}]})");
    Runtime rt;
    std::string error;
    // ASSERT, because after a failed load there is no object for the next line to use.
    ASSERT_TRUE(rt.LoadSceneNow("Case", error)) << error;
    const auto* n = rt.FindObject("Obj")->GetComponent<limitstest::Numbers>();
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(-2147483647 - 1, n->count);
    EXPECT_EQ(4294967295u, n->amount);
    EXPECT_FLOAT_EQ(3.4e38f, n->speed);
    EXPECT_EQ(limitstest::Kind::B, n->kind);
    EXPECT_EQ(2u, n->values.size());
}

// {"name": "N", "children": [ ... ]} nested `depth` times.
std::string Chain(int depth) {
    std::string s;
    // Openings and closings come from two loops, so building 30,000 levels needs no recursion in
    // the test itself.
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s;
}

TEST_F(ContentLimitsTest, DeepNestingIsRefusedWithoutOverflowingTheStack) {
    // 30,000 levels: the parser stops long before any walk over the tree.
    std::string errors = LoadFails(R"({"objects": [)" + Chain(30000) + "]}");
    // Just the first 400 characters go into a failure message, since the error text for content
    // like this can be very long.
    EXPECT_NE(std::string::npos, errors.find("nest deeper than 256 levels")) << errors.substr(0, 400);
    // 110 objects deep fits the file format but not the object tree.
    errors = LoadFails(R"({"objects": [)" + Chain(110) + "]}");
    // Each object adds two JSON levels, itself and its children array. 110 objects with the outer
    // object and array make 222 levels, which stays under the parser's 256, so it is the limit of
    // 100 objects that refuses them.
    EXPECT_NE(std::string::npos, errors.find("objects nest deeper than 100 levels")) << errors.substr(0, 400);
}

TEST_F(ContentLimitsTest, SelfContainingAndFanningOutPrefabsStopAtTheObjectLimit) {
    // A prefab with three copies of itself would build 3^16 objects before its nesting limit.
    Write("prefabs/Prefabs/Self.json",
          R"({"name": "Self", "children": [{"prefab": "Prefabs/Self"}, {"prefab": "Prefabs/Self"},
                                           {"prefab": "Prefabs/Self"}]})");
    std::string errors = LoadFails(R"({"objects": [{"prefab": "Prefabs/Self"}]})");
    EXPECT_NE(std::string::npos, errors.find("prefabs nest more than 16 deep")) << errors.substr(0, 400);
    // The prefab names itself three times at every level, so a load that went on after the first
    // refusal would repeat the error for each copy.
    EXPECT_EQ(std::string::npos, errors.find("more errors")) << "one report, not one per copy";

    // A few hundred bytes that fan out ten ways per level: ten million objects at level 7.
    for (int level = 0; level < 7; ++level) {
        // F0 to F6 each hold ten copies of the next prefab and F7 is the leaf. That is well within
        // the 16 levels prefabs may nest, so the object count has to stop the load.
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"prefab": "Prefabs/F)" + std::to_string(level + 1) + "\"}";
        Write("prefabs/Prefabs/F" + std::to_string(level) + ".json",
              R"({"name": "F", "children": [)" + children + "]}");
    }
    Write("prefabs/Prefabs/F7.json", R"({"name": "Leaf"})");
    errors = LoadFails(R"({"objects": [{"prefab": "Prefabs/F0"}]})");
    EXPECT_NE(std::string::npos, errors.find("more than 20000 objects")) << errors.substr(0, 400);
    // Reported once, not once per refused object.
    size_t count = 0;
    for (size_t at = errors.find("more than 20000"); at != std::string::npos;
         at = errors.find("more than 20000", at + 1))
        ++count;
    // Up to three and not exactly one, because LoadFails joins the returned error with the log and
    // the same report can stand in both.
    EXPECT_LE(count, 3u);
}

TEST_F(ContentLimitsTest, PrefabsFanningOutComponentsStopAtTheComponentLimit) {
    // 1,600 objects of 64 components each: 102,400 components, under the object limit but past
    // the 100,000 components one load may add.
    std::string components;
    for (int i = 0; i < 64; ++i)
        components += std::string(i ? ", " : "") + R"({"type": "TestNumbers"})";
    Write("prefabs/Prefabs/C0.json", R"({"name": "C", "components": [)" + components + "]}");
    // C1 holds ten C0 and C2 ten C1, so one C2 brings 100 objects with 64 components each. The
    // sixteen C2 in the scene make 1,600 of them. With the 176 grouping objects that is 1,776
    // objects, far below the limit of 20,000.
    for (int level = 1; level <= 2; ++level) {
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") + R"({"prefab": "Prefabs/C)" + std::to_string(level - 1) + "\"}";
        Write("prefabs/Prefabs/C" + std::to_string(level) + ".json",
              R"({"name": "G", "children": [)" + children + "]}");
    }
    std::string objects;
    for (int i = 0; i < 16; ++i)
        objects += std::string(i ? ", " : "") + R"({"prefab": "Prefabs/C2"})";
    const std::string errors = LoadFails(R"({"objects": [)" + objects + "]}");
    EXPECT_NE(std::string::npos, errors.find("more than 100000 components in one load")) << errors.substr(0, 400);
}

TEST_F(ContentLimitsTest, LongFieldArraysAndComponentListsAreRefused) {
    std::string values = "[0";
    // The text already starts with one entry, so counting up to and including kMaxArrayLength
    // makes an array exactly one too long.
    for (int i = 1; i <= FieldReader::kMaxArrayLength; ++i)
        values += ",0";
    values += "]";
    std::string errors = LoadFails(OneField("values", values));
    EXPECT_NE(std::string::npos, errors.find("field 'values': an array of 10001 entries")) << errors.substr(0, 400);

    std::string components;
    for (int i = 0; i < 64; ++i)
        components += std::string(i ? ", " : "") + R"({"type": "TestNumbers"})";
    Write("scenes/Case.json", R"({"objects": [{"name": "Obj", "components": [)" + components + "]}]}");
    {
        // The inner block ends this Runtime before LoadFails below creates its own.
        Runtime rt;
        std::string error;
        ASSERT_TRUE(rt.LoadSceneNow("Case", error)) << "64 components are allowed: " << error;
        std::vector<limitstest::Numbers*> built;
        rt.FindObject("Obj")->GetComponents(built);
        // All 64 are of one type on one object, so the limit counts components and not different
        // types.
        EXPECT_EQ(64u, built.size());
    }
    // Adds one entry to the list that has just loaded, so the refusal can come from nothing but
    // the count.
    components += R"(, {"type": "TestNumbers"})";
    errors = LoadFails(R"({"objects": [{"name": "Obj", "components": [)" + components + "]}]}");
    EXPECT_NE(std::string::npos, errors.find("65 components; an object may have at most 64")) << errors;
}

TEST_F(ContentLimitsTest, AFileThatIsNotARegularFileIsRefusedWithoutWaiting) {
    // A FIFO with no writer: opening it the ordinary way would wait forever.
    ASSERT_EQ(0, ::mkfifo((dir / "scenes/Pipe.json").c_str(), 0600));
    ASSERT_EQ(0, ::mkfifo((dir / "prefabs/Prefabs/Pipe.json").c_str(), 0600));
    ASSERT_EQ(0, ::mkfifo((dir / "clips/pipe.json").c_str(), 0600));
    {
        Runtime rt;
        LogCapture log;
        std::string error;
        EXPECT_FALSE(rt.LoadSceneNow("Pipe", error));
        EXPECT_NE(std::string::npos, error.find("is a pipe (FIFO), not a file")) << error;
        // A scene load returns its reason in the error string. Resources::Load and
        // AnimationClip::Load return null, so for them the reason is looked for in the log.
        EXPECT_EQ(nullptr, Resources::Load("Prefabs/Pipe"));
        EXPECT_TRUE(log.Contains("is a pipe")) << "the prefab's reason is logged";
        EXPECT_EQ(nullptr, AnimationClip::Load("pipe"));
        EXPECT_TRUE(log.Contains("broken clip 'pipe'"));
    }

    // The folder bears the .json name that the prefab reference leads to, so the loader finds
    // something at that path and has to tell its kind.
    std::filesystem::create_directories(dir / "prefabs/Prefabs/Folder.json");
    const std::string errors = LoadFails(R"({"objects": [{"prefab": "Prefabs/Folder"}]})");
    EXPECT_NE(std::string::npos, errors.find("is a folder, not a file")) << errors;
}

TEST_F(ContentLimitsTest, ABrokenClipOrMaterialIsReportedAsBrokenNotMissing) {
    // Both files are valid JSON with content that cannot be used, a negative length and an unknown
    // shader. The prefab further down has a doubled comma and already fails in the parser.
    Write("clips/bad.json", R"({"name": "bad", "length": -1})");
    Write("materials/bad.json", R"({"shader": "Nope"})");
    std::string errors = LoadFails(OneField("clip", R"("clip:bad")"));
    EXPECT_NE(std::string::npos, errors.find("field 'clip': broken clip 'bad'")) << errors;
    // The message must not also say "missing", which would send the reader looking for a file that
    // is there.
    EXPECT_EQ(std::string::npos, errors.find("missing clip")) << errors;
    errors = LoadFails(OneField("clip", R"("clip:none")"));
    EXPECT_NE(std::string::npos, errors.find("field 'clip': missing clip 'none'")) << errors;
    errors = LoadFails(OneField("material", R"("material:bad")"));
    EXPECT_NE(std::string::npos, errors.find("field 'material': broken material 'bad'")) << errors;
    errors = LoadFails(OneField("material", R"("material:none")"));
    EXPECT_NE(std::string::npos, errors.find("field 'material': missing material 'none'")) << errors;
    Write("prefabs/Prefabs/Bad.json", R"({"name": "Bad",, })");
    errors = LoadFails(R"({"objects": [{"prefab": "Prefabs/Bad"}]})");
    EXPECT_NE(std::string::npos, errors.find("broken prefab 'Prefabs/Bad'")) << errors;
}

TEST_F(ContentLimitsTest, MessagesNeverCarryNulOrControlCharacters) {
    const std::string errors = LoadFails(
        R"({"objects": [{"name": "Ob\u0000j", "components": [{"type": "TestNumbers", "co\u0000unt\n": 1}]}]})");
    // Searches by the string's length, so text after a NUL is covered too. Newlines are not
    // searched for in the same way, because LoadFails puts one after each line.
    EXPECT_EQ(std::string::npos, errors.find('\0'));
    EXPECT_NE(std::string::npos, errors.find(R"(object 'Ob\u0000j', field 'co\u0000unt\u000a': unknown field)"))
        << errors;
}

TEST_F(ContentLimitsTest, AReferenceThroughTwoObjectsOfOneNameIsAmbiguous) {
    // Here the first step, Zone, is unique and the second step, P, is not. The next scene has the
    // doubt in the first step already, with two objects named Zone at the top.
    std::string errors = LoadFails(
        R"({"objects": [{"name": "Zone", "children": [{"name": "P"}, {"name": "P"}]},
                        {"name": "Obj", "components": [{"type": "TestNumbers", "link": "@Zone/P"}]}]})");
    EXPECT_NE(std::string::npos,
              errors.find("field 'link': ambiguous reference '@Zone/P': more than one object is named 'P'"))
        << errors;
    errors = LoadFails(R"({"objects": [{"name": "Zone"}, {"name": "Zone"},
                        {"name": "Obj", "components": [{"type": "TestNumbers", "link": "@Zone"}]}]})");
    EXPECT_NE(std::string::npos, errors.find("ambiguous reference '@Zone'")) << errors;

    // Two objects of one name that no reference goes through are fine.
    Write("scenes/Case.json",
          R"({"objects": [{"name": "Zone", "children": [{"name": "P"}, {"name": "P"}, {"name": "Q"}]},
                        {"name": "Obj", "components": [{"type": "TestNumbers", "link": "@Zone/Q"}]}]})");
    Runtime rt;
    std::string error;
    EXPECT_TRUE(rt.LoadSceneNow("Case", error)) << error;
}

TEST(TransformChains, AThirtyThousandDeepChainUpdatesWithoutRecursion) {
    Runtime rt;
    GameObject* root = rt.CreateGameObject("Root");
    Transform* last = &root->GetTransform();
    for (int i = 0; i < 30000; ++i) {
        // Each object becomes the child of the one before it, one unit further along z. The limit
        // of 100 nested objects applies to loaded content and does not stop a chain built in code.
        GameObject* o = rt.CreateGameObject("N", last);
        o->GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, 1.0f));
        last = &o->GetTransform();
    }
    // The position is the sum of 30,000 steps of 1. A float holds whole numbers exactly up to
    // 2^24, so no rounding builds up along the chain.
    EXPECT_FLOAT_EQ(30000.0f, last->Position().z);
    root->GetTransform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));  // marks the whole chain dirty
    // The last object has been read once already, so a result kept from then would still show x as
    // 0. Reading 1 shows that the root's move gets through all 30,000 levels.
    EXPECT_FLOAT_EQ(1.0f, last->Position().x);
    EXPECT_FLOAT_EQ(30000.0f, last->Position().z);
    Destroy(root);
}

}  // namespace
