// The input log: what the recorder writes reads back exactly, and every fault in a hand-edited
// or damaged log is named with its line.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/input/InputLog.h"
#include "engine/input/Key.h"
#include "engine/input/ScratchDirectory.h"

using namespace ry;

TEST(InputLog, WrittenScriptsReadBackExactly) {
    InputScript s;
    s.Meta("seed", "42").Meta("scene", "Level1");
    // Floats such as 1/60, 0.123456789 and 719.999 have no short exact decimal form, so a writer
    // that prints too few digits changes their bits and fails the comparison below.
    s.FrameTime(1, 1.0f / 60.0f).Screen(1, 1280.0f, 720.0f);
    s.KeyDown(2, 'j').SetAxis(2, Axis::Horizontal, 0.123456789f).SetAxis(2, Axis::Vertical, -1.0f);
    // The pointer goes through began, moved and ended in that order over frames 3 to 5, since the
    // reader refuses a move before a began.
    s.AddPointer(3, {-1, PointerPhase::Began, 640.25f, 359.875f}).FrameTime(3, 0.0333333351f);
    s.AddPointer(4, {-1, PointerPhase::Moved, 1e-7f, 719.999f}).Pause(4, true);
    s.AddPointer(5, {-1, PointerPhase::Ended, 1.0f, 2.0f}).KeyUp(5, 'j').Pause(6, false);
    s.KeyDown(7, Key::UpArrow).EndAfter(9);

    inputtest::ScratchDirectory dir;
    std::string error;
    ASSERT_TRUE(InputLog::Write(dir.File("run.log"), s, error)) << error;
    InputScript back;
    ASSERT_TRUE(InputLog::Read(dir.File("run.log"), back, error)) << error;

    // Fatal on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(s.Entries().size(), back.Entries().size());
    for (size_t i = 0; i < s.Entries().size(); ++i) {
        const InputScript::Entry& a = s.Entries()[i];
        const InputScript::Entry& b = back.Entries()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.down, b.down);
        // Bit for bit: a replay must see the very same floats.
        EXPECT_EQ(0, std::memcmp(&a.value, &b.value, sizeof a.value));
        EXPECT_EQ(0, std::memcmp(&a.pointer.x, &b.pointer.x, sizeof a.pointer.x));
        EXPECT_EQ(0, std::memcmp(&a.pointer.y, &b.pointer.y, sizeof a.pointer.y));
        EXPECT_EQ(a.pointer.id, b.pointer.id);
        EXPECT_EQ(a.pointer.phase, b.pointer.phase);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.height, b.height);
    }
    // The 9 comes from EndAfter; the last entry is in frame 7.
    EXPECT_EQ(9, back.LastFrame());
    EXPECT_TRUE(back.HasEnd());
    EXPECT_EQ("42", back.MetaValue("seed"));
    EXPECT_EQ("Level1", back.MetaValue("scene"));
    // A frame time holds until the next one is given: frame 2 still has the value of frame 1, and
    // frame 8 has the one set in frame 3. The 0.5 is a fallback unlike either value, so a lookup
    // that found nothing would show.
    EXPECT_EQ(1.0f / 60.0f, back.FrameTimeAt(2, 0.5f));
    EXPECT_EQ(0.0333333351f, back.FrameTimeAt(8, 0.5f));
}

TEST(InputLog, CommentsBlankLinesAndWindowsLineEndsAreFine) {
    InputScript s;
    std::string error;
    // A carriage return left on the line would turn "down" into a different word, and the record
    // here is indented as well. Both must be dropped before the words are compared.
    ASSERT_TRUE(
        InputLog::Parse("ryvane-input 1\r\n# hand edited\r\n\r\n  3 key 106 down\r\n4 end\r\n", "x.log", s, error))
        << error;
    // Only the key record becomes an entry. The end line sets the last frame instead, here 4, one
    // past the key.
    ASSERT_EQ(1u, s.Entries().size());
    EXPECT_EQ(3, s.Entries()[0].frame);
    EXPECT_EQ(4, s.LastFrame());
}

TEST(InputLog, FaultsAreReportedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* error;  // expected fragment
    };
    const Case cases[] = {
        {"", "x.log:1: empty file"},
        {"hello\n", "x.log:1: not an input log"},
        {"ryvane-input 2\n", "x.log:1: input log version 2 is not supported"},
        {"ryvane-input 1\n1 key 106 down\nmeta seed 1\n", "x.log:3: meta lines must come before"},
        {"ryvane-input 1\nmeta seed\n", "x.log:2: a meta line is"},
        {"ryvane-input 1\nseven key 106 down\n", "x.log:2: expected a frame number or 'meta'"},
        {"ryvane-input 1\n0 key 106 down\n", "x.log:2: frame 0: frames count from 1"},
        {"ryvane-input 1\n9 key 106 down\n5 key 106 up\n", "x.log:3: frame 5 comes after frame 9"},
        {"ryvane-input 1\n3\n", "x.log:2: frame 3 has no record"},
        {"ryvane-input 1\n3 jump\n", "x.log:2: unknown record 'jump'"},
        {"ryvane-input 1\n3 key 512 down\n", "x.log:2: bad key code '512'"},
        {"ryvane-input 1\n3 key -1 down\n", "x.log:2: bad key code '-1'"},
        {"ryvane-input 1\n3 key 106 pressed\n", "x.log:2: a key is 'down' or 'up'"},
        {"ryvane-input 1\n3 key 106\n", "x.log:2: a key line is '<frame> key <code> down|up'"},
        {"ryvane-input 1\n3 axis Sideways 0.5\n", "x.log:2: unknown axis 'Sideways'"},
        {"ryvane-input 1\n3 axis Horizontal 1.5\n", "x.log:2: bad axis value '1.5'"},
        {"ryvane-input 1\n3 axis Vertical nan\n", "x.log:2: bad axis value 'nan'"},
        {"ryvane-input 1\n3 pointer 1 moved 1 1\n", "x.log:2: pointer 1 moved before it began"},
        {"ryvane-input 1\n3 pointer 1 began 1 1\n4 pointer 1 began 2 2\n",
         "x.log:3: pointer 1 began while already down"},
        {"ryvane-input 1\n3 pointer 1 tapped 1 1\n", "x.log:2: bad pointer phase 'tapped'"},
        {"ryvane-input 1\n3 pointer 1 began 1 inf\n", "x.log:2: bad pointer position"},
        {"ryvane-input 1\n3 pause maybe\n", "x.log:2: pause is 'on' or 'off'"},
        {"ryvane-input 1\n3 screen 0 720\n", "x.log:2: bad screen size"},
        {"ryvane-input 1\n3 dt 0\n", "x.log:2: bad frame time '0'"},
        {"ryvane-input 1\n3 dt 60\n", "x.log:2: bad frame time '60'"},
        {"ryvane-input 1\n3 end\n4 key 106 down\n", "x.log:3: nothing may follow the end line"},
        {"ryvane-input 1\n3 key 106 down extra\n", "x.log:2: a key line is"},
    };
    for (const Case& c : cases) {
        // The checks below are the same for each case, so the trace is what tells which text
        // failed.
        SCOPED_TRACE(c.text);
        InputScript s;
        s.KeyDown(1, 'q');  // a failed read must leave the target as it was
        std::string error;
        // Parse works on the text it is given; "x.log" serves only as the name in the messages.
        EXPECT_FALSE(InputLog::Parse(c.text, "x.log", s, error));
        // Looks for a fragment, so a message may say more than the table does, but the file, the
        // line and the start of the reason must match.
        EXPECT_NE(std::string::npos, error.find(c.error)) << "got: " << error;
        // Still just the 'q' from above. In the case with frames 9 and 5 a good record precedes
        // the fault; adding records straight to s while reading would leave 2 entries here.
        EXPECT_EQ(1u, s.Entries().size());
    }
}

TEST(InputLog, MissingFileIsNamed) {
    InputScript s;
    std::string error;
    // The failure comes from opening the file, before there are lines to count, so the message
    // carries the whole path and no line number.
    EXPECT_FALSE(InputLog::Read("/nonexistent/dir/run.log", s, error));
    EXPECT_NE(std::string::npos, error.find("cannot open input log '/nonexistent/dir/run.log'")) << error;
}
