// Clip files: loading, sampling between keys, validation of broken files, "clip:" references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace ry;

namespace {

// Table-driven checks of clip data, mostly without a playing figure. Clips reach the tests in
// three ways: Load takes a name relative to the clip folder and returns a shared pointer or null,
// FromJson parses text and appends problems to an error list, and ContentLoader resolves "clip:"
// references inside a component. The sampling tests read the key lists of a loaded clip's first
// track and pass them to static samplers, so no runtime is needed there. Failures must return null
// and also name the file, field or clip at fault.
struct ClipFileCase {
    // Serves both as the argument to Load and as the value Path() must give back, so the clip
    // keeps the name it was requested by, with no folder or extension added.
    const char* path;
    const char* name;
    float length;
    WrapMode wrap;
};

// Each row has a different wrap mode, so a reader that ignored the field or mixed up two modes
// would fail on at least one of them.
const ClipFileCase kClipFiles[] = {
    {"test/slide", "slide", 1.0f, WrapMode::Once},       {"test/swing", "swing", 0.5f, WrapMode::Loop},
    {"test/hold", "hold", 0.5f, WrapMode::ClampForever}, {"test/bounce", "bounce", 1.0f, WrapMode::PingPong},
    {"test/plain", "plain", 0.4f, WrapMode::Default},
};

}  // namespace

TEST(AnimationClip, TestClipFilesLoadWithTheirNameLengthAndWrap) {
    for (const ClipFileCase& c : kClipFiles) {
        SCOPED_TRACE(c.path);
        const AnimationClip* clip = AnimationClip::Load(c.path);
        // Fatal on purpose: the lines below dereference the clip. It ends the whole test, so later
        // rows do not run after a clip fails to load.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_FLOAT_EQ(clip->Length(), c.length);
        EXPECT_EQ(clip->Wrap(), c.wrap);
        EXPECT_EQ(clip->Path(), c.path);
        // Compares pointers, not contents: the second Load must return the very same clip. Callers
        // share it as const and do not free it.
        EXPECT_EQ(AnimationClip::Load(c.path), clip) << "loaded once, then shared";
    }
}

TEST(AnimationClip, EventsAreSortedByTime) {
    const AnimationClip* clip = AnimationClip::Load("test/beats");
    ASSERT_NE(clip, nullptr);
    // The size is checked fatally first, because the loop indexes the list directly.
    ASSERT_EQ(clip->Events().size(), 4u);
    const char* expected[] = {"Start", "Quarter", "Half", "End"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(clip->Events()[i].call, expected[i]);
}

// The clip goes from x 0 to 10 in 1 s, so 0.7 s gives 7. The times -0.5 and 3.0 lie outside the
// keys and must return the first and last key's value, not a continuation of the line.
TEST(AnimationClipSampling, PositionsAreLinearBetweenKeysAndHeldOutside) {
    const AnimationClip* clip = AnimationClip::Load("test/slide");
    ASSERT_NE(clip, nullptr);
    const auto& keys = clip->Tracks().at(0).position;
    const struct {
        float time;
        float x;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 2.5f}, {0.7f, 7.0f}, {1.0f, 10.0f}, {3.0f, 10.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AnimationClip::SampleVector(keys, c.time).x, c.x, 1e-5f) << c.time;
}

// The yaw rises to 90 degrees at 0.25 s and returns to 0 at 0.5 s. The row at 0.0625 s, a quarter
// of the way up, is the telling one: an even turn gives 22.5, while a normalised linear mix of
// quaternions 90 degrees apart gives about 21.6, well outside the tolerance. Halfway, at 45
// degrees, both methods agree.
TEST(AnimationClipSampling, RotationsTurnEvenlyBetweenEulerKeys) {
    const AnimationClip* clip = AnimationClip::Load("test/swing");
    ASSERT_NE(clip, nullptr);
    const auto& keys = clip->Tracks().at(0).rotation;
    const struct {
        float time;
        float yaw;
    } cases[] = {{0.0f, 0.0f}, {0.0625f, 22.5f}, {0.125f, 45.0f}, {0.25f, 90.0f}, {0.375f, 45.0f}, {0.5f, 0.0f}};
    for (const auto& c : cases) {
        const Quaternion q = AnimationClip::SampleRotation(keys, c.time);
        EXPECT_LT(Math::Angle(q, Math::Euler(0.0f, c.yaw, 0.0f)), 0.05f) << c.time;
    }
}

TEST(AnimationClipSampling, ColoursInterpolateAndActiveFlagsStep) {
    const AnimationClip* clip = AnimationClip::Load("test/fadeout");
    ASSERT_NE(clip, nullptr);
    const AnimationClip::Track& track = clip->Tracks().at(0);
    EXPECT_EQ(track.colorProperty, "_TintColor");
    // Green and alpha fall from 1 to 0 within the second while red stays at 1, so 0.25 s gives
    // 0.75 for the two that move.
    const Color mid = AnimationClip::SampleColor(track.color, 0.25f);
    EXPECT_NEAR(mid.r, 1.0f, 1e-5f);
    EXPECT_NEAR(mid.g, 0.75f, 1e-5f);
    EXPECT_NEAR(mid.a, 0.75f, 1e-5f);
    EXPECT_TRUE(AnimationClip::SampleActive(track.active, 0.0f));
    // A flag keeps the last key's value until the next key's time: 0.49 s is still active, and
    // exactly 0.5 s already has the new value.
    EXPECT_TRUE(AnimationClip::SampleActive(track.active, 0.49f));
    EXPECT_FALSE(AnimationClip::SampleActive(track.active, 0.5f));
    EXPECT_FALSE(AnimationClip::SampleActive(track.active, 1.0f));
}

namespace {

// One broken text and the parts its first error must contain. The text is also used as the trace,
// so a failing row identifies itself.
struct BadClipCase {
    const char* text;
    const char* field;    // expected in the message as "field '...'"; "" for whole-file errors
    const char* message;  // expected fragment
};

// Field paths count from 0, so keys at 0.5 and then 0.2 blame position[1], the key that goes
// backwards. Only the first error is compared, which makes reporting order matter: the track with
// "positon" has no usable keys either, and the misspelt name must still be reported before the
// complaint that the track animates nothing.
const BadClipCase kBadClips[] = {
    {R"({"length": 1})", "name", "expected the clip's name"},
    {R"({"name": "a", "length": 0})", "length", "above 0"},
    {R"({"name": "a"})", "length", "above 0"},
    {R"({"name": "a", "length": 1, "wrap": "Sometimes"})", "wrap", "expected one of"},
    {R"({"name": "a", "length": 1, "lenght": 2})", "lenght", "unknown field"},
    {R"({"name": "a", "length": 1, "tracks": {}})", "tracks", "array of tracks"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "position": [[0, [1, 2]]]}]})", "tracks[0].position[0]",
     "expected [time, [x, y, z]]"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "position": [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}]})",
     "tracks[0].position[1]", "backwards"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "scale": [[2, [1, 1, 1]]]}]})", "tracks[0].scale[0]",
     "outside"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "rotation": [[0, "up"]]}]})", "tracks[0].rotation[0]",
     "Euler degrees"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "rotation": [[0, [0, 0, 0, 0]]]}]})",
     "tracks[0].rotation[0]", "length zero"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X", "positon": [[0, [0, 0, 0]]]}]})", "tracks[0].positon",
     "unknown field"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": "X"}]})", "tracks[0]", "animates nothing"},
    {R"({"name": "a", "length": 1, "tracks": [{"path": 3, "scale": [[0, [1, 1, 1]]]}]})", "tracks[0].path",
     "expected a string"},
    {R"({"name": "a", "length": 1, "tracks": [{"color": {"keys": [[0, [1, 1, 1, 1]]]}}]})", "tracks[0].color.property",
     "colour property"},
    {R"({"name": "a", "length": 1, "tracks": [{"color": {"property": "_Color", "keys": [[0, [1, 1]]]}}]})",
     "tracks[0].color.keys[0]", "[r, g, b, a]"},
    {R"({"name": "a", "length": 1, "tracks": [{"active": [[0, 1]]}]})", "tracks[0].active[0]", "true or false"},
    {R"({"name": "a", "length": 1, "tracks": [{"active": []}]})", "tracks[0].active", "array of keys"},
    {R"({"name": "a", "length": 1, "events": [{"time": 0.2}]})", "events[0].call", "operation"},
    {R"({"name": "a", "length": 1, "events": [{"time": 4, "call": "X"}]})", "events[0].time", "outside"},
    {R"({"name": "a", "length": 1, "events": [{"at": 0.1, "call": "X"}]})", "events[0].at", "unknown field"},
    {R"({"name": "a", "length": 1, "tracks": [)", "", "bad JSON"},
    {R"([1, 2])", "", "a clip is a record"},
};

}  // namespace

TEST(AnimationClipContent, BrokenClipsAreRefusedWithFileAndField) {
    for (const BadClipCase& c : kBadClips) {
        SCOPED_TRACE(c.text);
        // A fresh list for each row, since errors are collected in it and an earlier row's message
        // would otherwise be the one found in front.
        std::vector<ContentError> errors;
        EXPECT_EQ(AnimationClip::FromJson(c.text, "clips/broken.json", errors), nullptr);
        // Must stop the test here: front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        const std::string text = errors.front().Text();
        EXPECT_NE(text.find("clips/broken.json"), std::string::npos) << text;
        // Whole-file errors, such as text that does not parse, have no field to name, so only the
        // file and the message are checked.
        if (*c.field) {
            // The quotes are part of the match, so an error at 'tracks[0].path' does not pass for
            // one expected at 'tracks[0]'.
            EXPECT_NE(text.find(std::string("field '") + c.field + "'"), std::string::npos) << text;
        }
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

// Covers the looser forms the format accepts: one rotation track mixes a four-number quaternion
// key with a three-number Euler key, and a colour key leaves out alpha.
TEST(AnimationClipContent, AGoodClipFromTextHasNoErrors) {
    std::vector<ContentError> errors;
    auto clip = AnimationClip::FromJson(
        R"({"name": "wave", "length": 2, "wrap": "PingPong",
            "tracks": [{"path": "A/B", "rotation": [[0, [0, 0, 0, 1]], [2, [0, 90, 0]]],
                        "color": {"property": "_Color", "keys": [[0, [1, 0, 0]]]}}],
            "events": [{"time": 2, "call": "Done"}, {"time": 2.00005, "call": "Rounded"}]})",
        "wave.json", errors);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(errors.empty());
    // An exporter's rounding past the end keeps the event, on the end.
    ASSERT_EQ(2u, clip->Events().size());
    // The event at 2.00005 is pulled back to exactly 2, the clip's length. The tolerance is small:
    // the table of broken clips has an event at 4 in a clip of length 1, and that one is refused.
    EXPECT_EQ(2.0f, clip->Events()[1].time);
    EXPECT_EQ(clip->Wrap(), WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->Tracks().at(0).color.at(0).value.a, 1.0f) << "three colour numbers mean opaque";
}

// The second request must fail as quietly as it fails surely: null again, but with no second line
// in the log.
TEST(AnimationClipContent, AMissingClipIsLoggedOnceAndIsNull) {
    LogCapture log;
    EXPECT_EQ(AnimationClip::Load("test/no_such_clip"), nullptr);
    EXPECT_EQ(AnimationClip::Load("test/no_such_clip"), nullptr);
    EXPECT_EQ(log.Count("missing clip 'test/no_such_clip'"), 1);
}

// The names climb out at once, start at the root, enter a folder before climbing out, or are
// empty. The third shows that checking only the beginning of a name would not do. Each refusal is
// logged as a bad name, not as a missing clip, giving four messages.
TEST(AnimationClipContent, NamesReachingOutsideTheClipFolderAreRefused) {
    LogCapture log;
    for (const char* name : {"../scenes/Empty", "/etc/passwd", "test/../../scenes/index", ""}) {
        EXPECT_EQ(AnimationClip::Load(name), nullptr) << name;
    }
    EXPECT_EQ(log.Count("bad clip name"), 4);
}

TEST(AnimationContent, AnAnimationComponentListsClipsByReference) {
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* door = ContentLoader::InstantiateText(
        R"({"name": "Door", "children": [{"name": "Hips"}],
            "components": [{"type": "Animation", "clips": ["clip:test/hold", "clip:test/slide"],
                            "clip": "clip:test/slide", "playAutomatically": true, "wrapMode": "Loop"}]})",
        "door.json", errors);
    ASSERT_NE(door, nullptr);
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().Text();
    Animation* anim = door->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetClipCount(), 2);
    EXPECT_EQ(anim->GetWrapMode(), WrapMode::Loop);
    // Building the object does not start the clip, even with playAutomatically set; playback waits
    // for the first frame stepped below.
    EXPECT_FALSE(anim->IsPlaying());
    rt.StepFrames(1);
    EXPECT_TRUE(anim->IsPlaying("slide")) << "the default clip plays on the first frame";
    EXPECT_FALSE(anim->IsPlaying("hold"));
}

// One unresolved clip makes the whole object fail: the caller gets null instead of a door without
// its animation, and the error names the clip that was asked for.
TEST(AnimationContent, AMissingClipReferenceIsAContentError) {
    LogCapture log;
    Runtime rt;
    std::vector<ContentError> errors;
    GameObject* door = ContentLoader::InstantiateText(
        R"({"name": "Door", "components": [{"type": "Animation", "clips": ["clip:test/absent_clip"]}]})", "door.json",
        errors);
    EXPECT_EQ(door, nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().Text().find("test/absent_clip"), std::string::npos) << errors.front().Text();
}
