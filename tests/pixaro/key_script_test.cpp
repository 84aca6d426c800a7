// Tests of PIXARO_KEYS: a script's keys reach the program as the bytes real keystrokes
// give, in order and none lost; a malformed script gives one line naming the bad item
// and its position, and gr_open ends with GR_BAD_PARAM leaving the graph closed; closing
// the graph ends a script that is still playing.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "platform/threads.h"

using namespace pixaro;

namespace {

class KeyScriptTest : public pixaro_test::GraphTest {
  protected:
    void TearDown() override {
        GraphTest::TearDown();
        unsetenv("PIXARO_KEYS");
    }
    static void script(const char* text) { setenv("PIXARO_KEYS", text, 1); }
    static std::vector<uint8_t> read_keys(std::size_t count) {
        std::vector<uint8_t> bytes;
        while (bytes.size() < count)
            bytes.push_back(read_key());
        return bytes;
    }
};

struct PlayCase {
    const char* script;
    std::vector<uint8_t> bytes;
};

TEST_F(KeyScriptTest, ScriptedKeysArriveAsTheirBytesInOrder) {
    const PlayCase cases[] = {
        {"a,shift+b,B,7", {'a', 'B', 'B', '7'}},
        {"space, Return ,ESCAPE,tab,BackSpace", {' ', 13, 27, 9, 8}},
        {"Up,Down,Left,Right,Home,End,PageUp,PageDown,Insert,Delete",
         {0, 72, 0, 80, 0, 75, 0, 77, 0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
        {"F1,F10,f12,shift+F1,ctrl+F2,alt+F3", {0, 59, 0, 68, 0, 134, 0, 84, 0, 95, 0, 106}},
        {"ctrl+a,alt+x,ctrl+Up,alt+shift+ctrl+Up", {1, 0, 45, 0, 141, 0, 141}},
        {"wait:0,a,wait:20,b,close", {'a', 'b', 0, 107}},
    };
    for (const PlayCase& c : cases) {
        script(c.script);
        open_256();
        EXPECT_EQ(read_keys(c.bytes.size()), c.bytes) << c.script;
        platform::headless::wait_idle();
        EXPECT_FALSE(key_pressed()) << c.script;
        gr_close();
    }
}

// More keys than the key queue holds: each waits until the program read the one before.
TEST_F(KeyScriptTest, LongScriptLosesNothing) {
    std::string text;
    std::vector<uint8_t> expected;
    for (int i = 0; i < 40; ++i) {
        text += i == 0 ? "Up" : ",Up";
        expected.insert(expected.end(), {0, 72});
    }
    script(text.c_str());
    open_256();
    platform::threads::sleep(50);  // the program is busy while the script plays
    EXPECT_EQ(read_keys(expected.size()), expected);
}

TEST_F(KeyScriptTest, ClosingTheGraphEndsAPlayingScript) {
    std::size_t threads_before = platform::threads::live_threads();
    script("a,wait:3600000,b");
    open_256();
    EXPECT_EQ(read_key(), 'a');
    gr_close();
    EXPECT_EQ(platform::threads::live_threads(), threads_before);
    EXPECT_FALSE(key_pressed());
}

struct FaultCase {
    const char* script;
    const char* line;  // what standard error must say
};

TEST_F(KeyScriptTest, MalformedScriptIsReportedAndTheGraphStaysClosed) {
    const FaultCase cases[] = {
        {"a,,b", "item 2 \"\""},
        {",a", "item 1 \"\""},
        {"a,", "item 2 \"\""},
        {"space,jump", "item 2 \"jump\""},
        {"wait:", "item 1 \"wait:\""},
        {"wait:-5", "item 1 \"wait:-5\""},
        {"a,wait:1x", "item 2 \"wait:1x\""},
        {"wait:3600001", "item 1 \"wait:3600001\""},
        {"shift+shift+a", "item 1 \"shift+shift+a\""},
        {"ctrl+", "item 1 \"ctrl+\""},
        {"F0,F13", "item 1 \"F0\""},
        {"a,b,F13", "item 3 \"F13\""},
        {"shift+close", "item 1 \"shift+close\""},
        {"ab", "item 1 \"ab\""},
        {"a;b", "item 1 \"a;b\""},
    };
    for (const FaultCase& c : cases) {
        script(c.script);
        int16_t driver = DRV_256_COLORS, mode = MODE_320X200;
        testing::internal::CaptureStderr();
        gr_open(driver, mode, "script");
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gr_last_result(), GR_BAD_PARAM) << c.script;
        EXPECT_FALSE(gr_is_open()) << c.script;
        EXPECT_NE(said.find(std::string("PIXARO_KEYS ") + c.line), std::string::npos)
            << c.script << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.script << ": " << said;
    }
    // The next open with a sound script opens as usual.
    script("a");
    open_256();
    EXPECT_EQ(read_key(), 'a');
}

}  // namespace
