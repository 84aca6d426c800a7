// Tests of snow_scenes on the headless display: where the scenes put their pictures and
// captions, how a pass moves, stops and restarts flakes in each scene, which columns new
// flakes start in, and how key bytes carry the whole run from stage to stage.
#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "graph_fixture.h"
#include "random.h"
#include "snow_scenes.h"

namespace headless = platform::headless;
using snow_scenes::Flake;
using snow_scenes::flake_at;

namespace {

// A fixed seed makes the random restart columns repeat from run to run, so tests that depend on
// which columns come up give the same result every time.
constexpr uint32_t FIXED_SEED = 20240101;
constexpr uint32_t OBSTACLE_COLOUR = 7;
constexpr uint32_t WHITE_FLAKE = snow_scenes::FLAKE_COLOUR;
constexpr uint32_t FREE = snow_scenes::FREE_COLOUR;
constexpr uint32_t VK_F1 = 112;  // an extended key: the bytes 0 and 59
// Restarts sampled per scene in NewFlakesStartInTheirSceneColumns; that test needs both the first
// and the last column to come up within this many draws from the fixed seed.
constexpr int32_t RESTARTS = 5000;

struct Box {
    int32_t left, top, right, bottom;  // inclusive
};

// Formats a point as "(x, y)" so one EXPECT_EQ on the strings compares both coordinates at once
// and prints both on failure.
std::string describe(const Flake& flake) {
    std::ostringstream text;
    text << "(" << flake.x << ", " << flake.y << ")";
    return text.str();
}

// The library takes 16-bit coordinates; every point the tests read lies within 0..639 by 0..479,
// so the casts keep the value.
uint32_t pixel(int32_t x, int32_t y) {
    return pixaro::gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void put(const Flake& at, uint32_t colour) {
    pixaro::gr_put_pixel(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), colour);
}

// Every non-zero pixel of the surface and the box around them.
struct Drawn {
    std::vector<Flake> points;
    // Sentinel box: left and top start past the last column and row and right and bottom at -1, so
    // the first drawn pixel sets all four sides; a surface with nothing drawn leaves right below
    // left.
    Box box{640, 480, -1, -1};
};

// Scans row by row from the top and left to right within a row, so points.front() is the highest
// drawn pixel, leftmost among ties; SnowBuildsUpOnTheCaptionLetters relies on that order.
Drawn drawn_pixels() {
    Drawn drawn;
    for (int32_t y = 0; y <= snow_scenes::max_y; ++y) {
        for (int32_t x = 0; x <= snow_scenes::max_x; ++x) {
            // Anything other than the free colour counts as drawn, whatever its colour.
            if (pixel(x, y) == FREE) continue;
            drawn.points.push_back({x, y});
            drawn.box = {std::min(drawn.box.left, x), std::min(drawn.box.top, y),
                         std::max(drawn.box.right, x), std::max(drawn.box.bottom, y)};
        }
    }
    return drawn;
}

// A caption drawn at (230, 340) starts there and spans one line of eight characters.
void expect_caption_box(const Box& box, const char* caption) {
    // The left and top edges must fall within the first eight pixels after the caption origin,
    // because the leading glyph may not fill its first column or row.
    EXPECT_GE(box.left, snow_scenes::CAPTION_X) << caption;
    EXPECT_LT(box.left, snow_scenes::CAPTION_X + 8) << caption;
    EXPECT_GE(box.top, snow_scenes::CAPTION_Y) << caption;
    EXPECT_LT(box.top, snow_scenes::CAPTION_Y + 8) << caption;
    // The right edge must lie more than 40 and less than 120 pixels past the origin, which bounds
    // the caption's width without fixing the font.
    EXPECT_GT(box.right, snow_scenes::CAPTION_X + 40) << caption;
    EXPECT_LT(box.right, snow_scenes::CAPTION_X + 120) << caption;
    EXPECT_LT(box.bottom, snow_scenes::CAPTION_Y + 24) << caption;
}

// wait_idle comes first so that every byte the window thread has queued can be seen; bytes are
// then read until none is pending and come back in arrival order.
std::vector<uint8_t> drain_keys() {
    headless::wait_idle();
    std::vector<uint8_t> bytes;
    while (pixaro::key_pressed())
        bytes.push_back(pixaro::read_key());
    return bytes;
}

class SnowScenesTest : public pixaro_test::GraphTest {
  protected:
    // The order matters: read_surface_extent needs the open graph to set max_x and max_y, and
    // seeding last gives each test the same random state.
    void SetUp() override {
        open(snow_scenes::GRAPH_DRIVER, snow_scenes::GRAPH_MODE, snow_scenes::TITLE);
        snow_scenes::read_surface_extent();
        snow::seed_random_with(FIXED_SEED);
    }

    // Puts the given flakes first, drawn, and every other flake on the bottom row at the
    // right edge, undrawn: each of those settles in the first pass and restarts on row 0,
    // far above the cases.
    static void place_case_flakes(const std::vector<Flake>& case_flakes) {
        // Slots run from 1 to FLAKE_COUNT. Index % 40 spreads the filler flakes over columns 600
        // to 639 on the last row; for example, index 41 goes to column 639 - 1 = 638.
        for (int32_t index = 1; index <= snow_scenes::FLAKE_COUNT; ++index) {
            flake_at(index) = {639 - index % 40, 479};
        }
        // Case flakes overwrite slots 1, 2, … in order and are the only flakes drawn, so the pass
        // order of the cases follows their order in the vector.
        for (size_t i = 0; i < case_flakes.size(); ++i) {
            flake_at(static_cast<int32_t>(i) + 1) = case_flakes[i];
            put(case_flakes[i], WHITE_FLAKE);
        }
    }
};

// ---- Scene 1 set-up and the switch ------------------------------------------------------

struct Expected {
    Flake at;
    uint32_t colour;
};

// The caption is first drawn alone on a cleared device to collect its pixels; after clearing
// again, set_up_scene_1 must redraw those same pixels in the flake colour.
TEST_F(SnowScenesTest, SceneOneCaptionFlakesAndHouseAreWhereTheyBelong) {
    snow_scenes::draw_caption(snow_scenes::SCENE_1_CAPTION);
    const Drawn caption = drawn_pixels();
    expect_caption_box(caption.box, "Zapada 1");
    pixaro::gr_clear_device();

    snow_scenes::set_up_scene_1();
    for (const Flake& point : caption.points) {
        EXPECT_EQ(WHITE_FLAKE, pixel(point.x, point.y))
            << "caption pixel " << describe(point) << " in the default colour";
    }
    // Colour-2 outline points: walls at x 200 and 400 from row 279 down to the ground at 479, and
    // roof slopes rising one row per column from (180, 299) to the apex (300, 179).
    const std::vector<Expected> house = {
        {{200, 279}, 2}, {{400, 279}, 2}, {{200, 479}, 2}, {{400, 479}, 2},  // wall corners
        {{200, 380}, 2}, {{400, 380}, 2}, {{300, 479}, 2},                   // walls, bottom
        {{180, 299}, 2}, {{240, 239}, 2}, {{300, 179}, 2},                   // left slope
        {{360, 239}, 2}, {{420, 299}, 2},                                    // right slope
    };
    for (const Expected& point : house) {
        EXPECT_EQ(point.colour, pixel(point.at.x, point.at.y)) << "house at " << describe(point.at);
    }
    // Each of these sits one pixel off an outline point checked above, so none of them may be
    // colour 2 if the outline is one pixel wide.
    for (const Flake& beside : std::vector<Flake>{{199, 380}, {201, 380}, {241, 239}, {300, 178}}) {
        EXPECT_NE(2u, pixel(beside.x, beside.y))
            << "one-pixel outline, beside " << describe(beside);
    }
    // shown reads the window's RGB after the window thread is idle, so this checks that the set-up
    // reached the window without any further call.
    EXPECT_EQ(0x00A800u, pixaro_test::shown(200, 380)) << "the window shows the house at once";

    int32_t flakes_shown = 0;
    // A flake that starts on an outline pixel leaves it colour 2, so either colour passes. Still,
    // more than nine tenths of FLAKE_COUNT flakes must show white; the bound uses integer
    // division.
    for (const Flake& flake : snow_scenes::flakes) {
        ASSERT_TRUE(flake.x >= 0 && flake.x <= 639 && flake.y >= 0 && flake.y <= 479)
            << "flake at " << describe(flake);
        uint32_t colour = pixel(flake.x, flake.y);
        if (colour == WHITE_FLAKE) ++flakes_shown;
        EXPECT_TRUE(colour == WHITE_FLAKE || colour == 2) << "flake at " << describe(flake);
    }
    EXPECT_GT(flakes_shown, snow_scenes::FLAKE_COUNT * 9 / 10);
}

// F1 queues the two bytes 0 and 59; after the switch exactly one byte, 59, must still be waiting.
TEST_F(SnowScenesTest, SwitchTakesOneKeyByteAndLeavesOnlyTheSecondCaptionInColourTwo) {
    snow_scenes::set_up_scene_1();
    headless::press_key(VK_F1, false, false, false);
    headless::wait_idle();

    snow_scenes::switch_to_scene_2();
    EXPECT_EQ(std::vector<uint8_t>{59}, drain_keys()) << "the switch takes the first byte only";
    const Drawn drawn = drawn_pixels();
    expect_caption_box(drawn.box, "Zapada 2");
    // ASSERT stops at the first stray pixel, so a leftover scene-1 picture yields one failure
    // rather than thousands.
    for (const Flake& point : drawn.points) {
        ASSERT_EQ(snow_scenes::HOUSE_1_COLOUR, pixel(point.x, point.y))
            << "only the caption is left, at " << describe(point);
    }
}

// ---- Scene 2 picture --------------------------------------------------------------------

struct CrossSection {
    const char* name;
    Flake centre;
    Flake step;      // across the outline
    int32_t inside;  // steps from the centre each way that are still outline
    bool clipped;    // the far side lies beyond the surface
};

// For each cross-section, the centre and inside steps each way along step must be outline, and the
// next step out on each side must not be. With inside 1 that means a thickness of three pixels.
TEST_F(SnowScenesTest, SceneTwoOutlinesAreThreePixelsThick) {
    snow_scenes::set_up_scene_2();
    const uint32_t outline = snow_scenes::PICTURE_2_COLOUR;
    const std::vector<CrossSection> cases = {
        {"left wall", {200, 380}, {1, 0}, 1, false},
        {"right wall", {400, 380}, {1, 0}, 1, false},
        {"top of the walls", {300, 279}, {0, 1}, 1, false},
        {"ground line", {50, 479}, {0, 1}, 1, true},
        {"circle top", {520, 359}, {0, 1}, 1, false},
        {"circle left", {430, 449}, {1, 0}, 1, false},
        {"left roof slope", {240, 239}, {1, 1}, 1, false},
        {"right roof slope", {360, 239}, {-1, 1}, 1, false},
    };
    for (const CrossSection& c : cases) {
        for (int32_t k = -c.inside; k <= c.inside; ++k) {
            // For the left wall, k runs -1..1 and gives x 199, 200 and 201; the outside checks
            // then look at 198 and 202.
            const Flake at{c.centre.x + k * c.step.x, c.centre.y + k * c.step.y};
            // The ground line sits on row 479, so its steps below the centre land on row 480 or
            // further and are skipped rather than read off the surface.
            if (c.clipped && at.y > snow_scenes::max_y) continue;
            EXPECT_EQ(outline, pixel(at.x, at.y)) << c.name << ": inside at " << describe(at);
        }
        for (int32_t k : {-c.inside - 1, c.inside + 1}) {
            const Flake at{c.centre.x + k * c.step.x, c.centre.y + k * c.step.y};
            if (c.clipped && at.y > snow_scenes::max_y) continue;
            EXPECT_NE(outline, pixel(at.x, at.y)) << c.name << ": outside at " << describe(at);
        }
    }
    // Unlike scene 1, which allows up to 639 and 479, scene 2 flakes must start inside 0..638 by
    // 0..478.
    for (const Flake& flake : snow_scenes::flakes) {
        ASSERT_TRUE(flake.x >= 0 && flake.x <= 638 && flake.y >= 0 && flake.y <= 478)
            << "scene 2 flakes start short of the last column and row: " << describe(flake);
    }
}

// ---- Passes -----------------------------------------------------------------------------

// A flake index and where it is after the passes; restarted means it settled and its slot
// began again on row 0.
struct FlakeAfter {
    int32_t index;
    std::optional<Flake> at;
};

struct PassCase {
    const char* name;
    std::vector<Flake> obstacles;
    std::vector<Flake> flakes;  // flake 1, 2, ...
    std::vector<FlakeAfter> after;
    std::vector<Expected> pixels;
};

// A named empty optional, so case tables can write restarted where a flake is expected to have
// settled.
const std::nullopt_t restarted = std::nullopt;

class SnowScenesPassTest : public SnowScenesTest {
  protected:
    // Each case starts from a cleared device with obstacles drawn in their own colour, runs
    // exactly one pass and then checks the flakes it lists; restart_columns is an exclusive upper
    // bound on the column a restarted flake may take.
    void run_case(const PassCase& c, void (*run_pass)(), int32_t restart_columns) {
        SCOPED_TRACE(c.name);
        pixaro::gr_clear_device();
        for (const Flake& obstacle : c.obstacles)
            put(obstacle, OBSTACLE_COLOUR);
        place_case_flakes(c.flakes);
        run_pass();
        for (const FlakeAfter& after : c.after) {
            const Flake& flake = flake_at(after.index);
            if (after.at) {
                EXPECT_EQ(describe(*after.at), describe(flake)) << "flake " << after.index;
                continue;
            }
            // A restarted slot must be back on row 0; the surface at its old place is checked
            // through the case's pixels instead.
            EXPECT_EQ(0, flake.y) << "flake " << after.index << " restarts on row 0";
            EXPECT_TRUE(flake.x >= 0 && flake.x < restart_columns)
                << "flake " << after.index << " restarts in column " << flake.x;
            EXPECT_EQ(WHITE_FLAKE, pixel(flake.x, 0)) << "the new flake is drawn at once";
        }
        for (const Expected& expected : c.pixels) {
            EXPECT_EQ(expected.colour, pixel(expected.at.x, expected.at.y))
                << "pixel " << describe(expected.at);
        }
    }
};

// Flakes are tested in slot order within a pass. In the mid-air case, flake 1 at row 200 is tested
// while flake 2 still sits on row 201, so flake 1 settles; flake 2 then falls to 202, leaving row
// 201 free beneath it.
TEST_F(SnowScenesPassTest, SceneOneFallsStraightAndSettlesOnAnything) {
    const std::vector<PassCase> cases = {
        {"free below: falls one row",
         {},
         {{100, 200}},
         {{1, Flake{100, 201}}},
         {{{100, 200}, FREE}, {{100, 201}, WHITE_FLAKE}}},
        {"the sides do not matter",
         {{99, 201}, {101, 201}, {99, 200}, {101, 200}},
         {{100, 200}},
         {{1, Flake{100, 201}}},
         {{{100, 200}, FREE}}},
        {"on the bottom row: stays, and a new flake starts",
         {},
         {{100, 479}},
         {{1, restarted}},
         {{{100, 479}, WHITE_FLAKE}}},
        {"blocked by a drawing: stays",
         {{100, 201}},
         {{100, 200}},
         {{1, restarted}},
         {{{100, 200}, WHITE_FLAKE}}},
        {"stops on a falling flake tested later in the pass, and hangs in mid-air",
         {},
         {{100, 200}, {100, 201}},
         {{1, restarted}, {2, Flake{100, 202}}},
         {{{100, 200}, WHITE_FLAKE}, {{100, 201}, FREE}, {{100, 202}, WHITE_FLAKE}}},
        {"follows a falling flake tested earlier in the pass",
         {},
         {{100, 201}, {100, 200}},
         {{1, Flake{100, 202}}, {2, Flake{100, 201}}},
         {{{100, 200}, FREE}, {{100, 201}, WHITE_FLAKE}, {{100, 202}, WHITE_FLAKE}}},
        {"stops on a settled flake",
         {{100, 202}},
         {{100, 201}, {100, 200}},
         {{1, restarted}, {2, restarted}},
         {{{100, 200}, WHITE_FLAKE}, {{100, 201}, WHITE_FLAKE}}},
    };
    // SCENE_1_COLUMNS is passed as the exclusive bound, so a scene-1 restart may land in any
    // column below it.
    for (const PassCase& c : cases)
        run_case(c, snow_scenes::run_scene_1_pass, snow_scenes::SCENE_1_COLUMNS);
}

// The column-0 case settles because down-left would leave the surface. At column 639, down-right
// is outside, so a free down-left is taken and a blocked one settles the flake.
TEST_F(SnowScenesPassTest, SceneTwoTriesDownThenDownRightThenDownLeft) {
    const std::vector<PassCase> cases = {
        {"free below: falls straight even with both diagonals blocked",
         {{99, 201}, {101, 201}},
         {{100, 200}},
         {{1, Flake{100, 201}}},
         {{{100, 200}, FREE}, {{100, 201}, WHITE_FLAKE}}},
        {"blocked below, both diagonals free: down-right",
         {{100, 201}},
         {{100, 200}},
         {{1, Flake{101, 201}}},
         {{{100, 200}, FREE}, {{101, 201}, WHITE_FLAKE}, {{99, 201}, FREE}}},
        {"blocked below and down-right: down-left",
         {{100, 201}, {101, 201}},
         {{100, 200}},
         {{1, Flake{99, 201}}},
         {{{100, 200}, FREE}, {{99, 201}, WHITE_FLAKE}}},
        {"the pixels beside the flake are not looked at",
         {{99, 200}, {101, 200}, {100, 201}},
         {{100, 200}},
         {{1, Flake{101, 201}}},
         {{{100, 200}, FREE}}},
        {"all three ways blocked: settles",
         {{99, 201}, {100, 201}, {101, 201}},
         {{100, 200}},
         {{1, restarted}},
         {{{100, 200}, WHITE_FLAKE}}},
        {"column 0 blocked below and down-right: settles instead of leaving",
         {{0, 201}, {1, 201}},
         {{0, 200}},
         {{1, restarted}},
         {{{0, 200}, WHITE_FLAKE}}},
        {"column 639 blocked below: falls down-left",
         {{639, 201}},
         {{639, 200}},
         {{1, Flake{638, 201}}},
         {{{639, 200}, FREE}, {{638, 201}, WHITE_FLAKE}}},
        {"column 639 blocked below and down-left: settles instead of leaving",
         {{639, 201}, {638, 201}},
         {{639, 200}},
         {{1, restarted}},
         {{{639, 200}, WHITE_FLAKE}}},
        {"last row: everything below is outside, so it settles",
         {},
         {{300, 479}},
         {{1, restarted}},
         {{{300, 479}, WHITE_FLAKE}}},
    };
    // max_x, which is 639 here, is the exclusive bound, so scene-2 restarts must lie in columns 0
    // to 638.
    for (const PassCase& c : cases)
        run_case(c, snow_scenes::run_scene_2_pass, snow_scenes::max_x);
}

TEST_F(SnowScenesPassTest, SnowBuildsUpOnTheCaptionLetters) {
    snow_scenes::draw_caption(snow_scenes::SCENE_1_CAPTION);
    const Drawn caption = drawn_pixels();
    ASSERT_FALSE(caption.points.empty());
    // Worked trace: flake 1, four rows above the letter, falls in passes 1 to 3, settles in pass 4
    // on row top.y - 1, restarts and falls to row 1 in pass 5. Flake 2, six rows above, reaches
    // top.y - 2 in pass 4 and settles on flake 1 in pass 5.
    const Flake top = caption.points.front();  // the highest letter pixel, leftmost first
    place_case_flakes({{top.x, top.y - 4}, {top.x, top.y - 6}});
    for (int pass = 0; pass < 5; ++pass)
        snow_scenes::run_scene_1_pass();
    EXPECT_EQ(WHITE_FLAKE, pixel(top.x, top.y - 1)) << "first flake settled on the letter";
    EXPECT_EQ(WHITE_FLAKE, pixel(top.x, top.y - 2)) << "second flake settled on the first";
    EXPECT_EQ(FREE, pixel(top.x, top.y - 3));
    EXPECT_LT(flake_at(1).y, 5) << "flake 1 restarted";
    EXPECT_EQ(0, flake_at(2).y) << "flake 2 restarted in the last pass";
}

// Scene 1 restarts flakes in every column, scene 2 in every column but the last.
TEST_F(SnowScenesTest, NewFlakesStartInTheirSceneColumns) {
    struct RestartCase {
        const char* name;
        void (*step)(int32_t);
        int32_t last_column;
    };
    const std::vector<RestartCase> cases = {
        {"scene 1", snow_scenes::step_scene_1_flake, 639},
        {"scene 2", snow_scenes::step_scene_2_flake, 638},
    };
    for (const RestartCase& c : cases) {
        int32_t lowest = 640, highest = -1;
        for (int32_t restart = 0; restart < RESTARTS; ++restart) {
            // The last row stops a flake in either scene, so every call forces a restart and draws
            // one new column.
            flake_at(1) = {320, 479};  // settles in either scene
            c.step(1);
            ASSERT_EQ(0, flake_at(1).y) << c.name;
            lowest = std::min(lowest, flake_at(1).x);
            highest = std::max(highest, flake_at(1).x);
        }
        // Both ends of the range must turn up within RESTARTS draws from the fixed seed; this is
        // what separates scene 1's last column, 639, from scene 2's, 638.
        EXPECT_EQ(0, lowest) << c.name;
        EXPECT_EQ(c.last_column, highest) << c.name;
    }
}

// ---- Key sequencing over the whole run --------------------------------------------------

// Types a key into the window from a thread of its own, as a user would while the
// program runs, and again after each interval until the run it feeds has ended.
class KeyFeeder {
  public:
    static constexpr uint8_t KEY = 'q';
    // The thread starts in the constructor and types its first key at once, then one more after
    // each interval for as long as it runs.
    explicit KeyFeeder(std::chrono::milliseconds interval)
        : thread_([this, interval] { feed(interval); }) {}
    ~KeyFeeder() { stop(); }
    // Sets done_ and joins; a second call finds the thread no longer joinable and just returns the
    // count. The destructor calls it, so the thread is joined even when an ASSERT leaves the test
    // early.
    int stop() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return presses_;
    }

  private:
    void feed(std::chrono::milliseconds interval) {
        while (!done_) {
            headless::type_char(KEY);
            ++presses_;
            const auto until = std::chrono::steady_clock::now() + interval;
            // Waits in 5 ms slices, checking done_ each time, so stop returns within about one
            // slice instead of waiting out the whole interval.
            while (!done_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Both are atomic because the feeder thread and the test thread each read and write them.
    std::atomic<bool> done_{false};
    std::atomic<int> presses_{0};
    // Declared last because members start in declaration order: done_ and presses_ must exist
    // before the thread that uses them begins.
    std::thread thread_;
};

enum class Queued { extended_key, close_request, plain_then_extended, plain_then_close };

struct RunCase {
    const char* name;
    Queued queued;    // keys waiting before the run starts
    int fed_presses;  // keys the feeder must type before the run ends
};

// Any plain key goes in first, so it is the one that meets the first wait; wait_idle makes sure
// all of them are queued before the run starts.
void queue_keys(Queued queued) {
    if (queued == Queued::plain_then_extended || queued == Queued::plain_then_close)
        headless::type_char('a');
    if (queued == Queued::extended_key || queued == Queued::plain_then_extended)
        headless::press_key(VK_F1, false, false, false);
    if (queued == Queued::close_request || queued == Queued::plain_then_close)
        headless::close_box();
    headless::wait_idle();
}

// Every wait and the switch take exactly one byte, so a two-byte key at the first wait
// ends scene 1 after one pass, and a two-byte key that ends scene 1 also satisfies the
// wait before scene 2. The close request is such a key and never ends the program.
TEST_F(SnowScenesTest, EveryWaitAndTheSwitchTakeExactlyOneKeyByte) {
    // Far longer than both set-ups and a pass take, so a run that needs fewer keys ends
    // before the feeder types again.
    constexpr auto interval = std::chrono::milliseconds(1000);
    // By the rule above: with an extended key, the first wait takes 0, 59 ends scene 1 and the
    // switch takes it, the feeder's first q meets the wait before scene 2, and its second q ends
    // scene 2, so two are needed. A plain key first shifts this by one byte, so one q is enough.
    const std::vector<RunCase> cases = {
        {"extended key at the first wait", Queued::extended_key, 2},
        {"close request at the first wait", Queued::close_request, 2},
        {"extended key ends scene 1", Queued::plain_then_extended, 1},
        {"close request ends scene 1", Queued::plain_then_close, 1},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        queue_keys(c.queued);
        KeyFeeder feeder(interval);
        const snow_scenes::ScenesRun run = snow_scenes::run_scenes();
        // Stopping right after the run returns keeps the count to the keys typed while the run
        // could still read them; the long interval keeps an extra press from slipping in.
        const int presses = feeder.stop();
        EXPECT_EQ(1, run.scene_1_passes);
        EXPECT_EQ(c.fed_presses, presses) << "keys typed before the run ended";
        // Scene 2 ends on the feeder's last q without reading it, so exactly that byte is still
        // waiting.
        EXPECT_EQ(std::vector<uint8_t>{KeyFeeder::KEY}, drain_keys())
            << "only the byte that ended scene 2 is left unread";
        // This holds even in the close-request cases: the close request is read as a key byte, and
        // the window stays open.
        EXPECT_TRUE(pixaro::gr_is_open()) << "the window stays open";
        EXPECT_TRUE(headless::window_visible());
    }
}

}  // namespace
