// Tests of snow_house on the headless display: the grey ramp, where the house and the tree
// are drawn, the flakes' start and warm-up, the flake step on small fixtures, whole passes
// in index order, and a long run in which snow gathers but never passes a line.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "graph_fixture.h"
#include "random.h"
#include "snow_house.h"

using namespace pixaro;
using namespace snow_house;
namespace headless = platform::headless;

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 200;
constexpr uint32_t BLACK = 0;
constexpr uint32_t SNOW_COLOUR = 30;  // a grey from the ramp, standing for settled snow

struct Point {
    int x, y;
};

uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// The grey that the program loads into entry 1 to 60: 132 for entry 1, then 4 brighter
// for each further pair of entries.
uint32_t ramp_grey(uint32_t entry) {
    uint32_t level = 132 + 4 * (entry / 2);
    return rgb(level, level, level);
}

// The grey a flake of this speed is drawn in.
uint32_t flake_grey(int32_t speed) {
    return ramp_grey(static_cast<uint32_t>(speed - 40));
}

uint32_t default_entry(uint32_t index) {
    PaletteRecord palette;
    gr_default_palette(palette);
    return palette.entries[index];
}

uint32_t page_index(int x, int y) {
    return gr_get_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void put(Point p, uint32_t colour) {
    gr_put_pixel(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), colour);
}

// What the window shows, as RGB, pixel by pixel, row by row.
class Picture {
  public:
    static Picture shown() {
        headless::wait_idle();
        Picture picture;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                picture.at(x, y) = headless::window_pixel(x, y);
        return picture;
    }
    uint32_t& at(int x, int y) { return pixels_[static_cast<size_t>(y * WIDTH + x)]; }
    uint32_t at(int x, int y) const { return pixels_[static_cast<size_t>(y * WIDTH + x)]; }
    int count_lit() const {
        return static_cast<int>(
            std::count_if(pixels_.begin(), pixels_.end(), [](uint32_t c) { return c != BLACK; }));
    }

  private:
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(WIDTH * HEIGHT, BLACK);
};

// Adds every difference between two pictures to the current test's failures, a few at most.
void expect_same_picture(const Picture& expected, const Picture& actual, const char* name) {
    int reported = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (expected.at(x, y) == actual.at(x, y)) continue;
            ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") expected " << std::hex
                          << expected.at(x, y) << " actual " << actual.at(x, y);
            if (++reported == 5) return;
        }
    }
}

void expect_new_flake(const Flake& flake, const char* name) {
    EXPECT_EQ(flake.y, 100) << name << ": a new flake starts on row 1";
    EXPECT_TRUE(flake.x >= 0 && flake.x <= 318) << name << ": new flake column " << flake.x;
    EXPECT_TRUE(flake.speed >= 50 && flake.speed <= 99) << name << ": speed " << flake.speed;
}

class SnowHouseTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override {
        open(GRAPH_DRIVER, GRAPH_MODE, TITLE);
        load_grey_ramp();
        snow::seed_random_with(20240611);
    }

    void clear() {
        gr_clear_device();
        ASSERT_EQ(Picture::shown().count_lit(), 0) << "the surface did not clear";
    }

    // Draws a flake where it is, as the pass before would have left it.
    static void draw_flake(const Flake& flake) {
        put({flake.x, flake.y / 100}, static_cast<uint32_t>(flake.speed - 40));
    }

    // Moves every flake from first_index on into a grid of its own, far right of the
    // fixtures at columns 0 to 150, where each falls freely for many passes.
    static void park_flakes_from(int32_t first_index) {
        for (int32_t index = first_index; index <= FLAKE_COUNT; ++index) {
            int32_t k = index - first_index;
            flake_at(index) = {160 + k % 150, 100 * (5 + 4 * (k / 150)), 50};
        }
    }
};

// ---- Palette, house and tree ------------------------------------------------------

TEST_F(SnowHouseTest, GreyRampFillsEntriesOneToSixtyAndLeavesTheOthers) {
    for (uint32_t entry = 0; entry <= 90; ++entry)
        put({static_cast<int>(entry), 0}, entry);
    Picture picture = Picture::shown();

    struct Entry {
        uint32_t index, rgb;
    };
    const Entry named[] = {{0, BLACK},
                           {1, rgb(132, 132, 132)},
                           {2, rgb(136, 136, 136)},
                           {3, rgb(136, 136, 136)},
                           {58, rgb(248, 248, 248)},
                           {59, rgb(248, 248, 248)},
                           {60, rgb(252, 252, 252)},
                           {61, default_entry(61)},
                           {63, rgb(252, 124, 156)},
                           {90, rgb(252, 216, 180)}};
    for (const Entry& e : named) {
        EXPECT_EQ(picture.at(static_cast<int>(e.index), 0), e.rgb)
            << "entry " << e.index << std::hex << " expected " << e.rgb << " actual "
            << picture.at(static_cast<int>(e.index), 0);
    }
    for (uint32_t entry = 1; entry <= 60; ++entry) {
        EXPECT_EQ(picture.at(static_cast<int>(entry), 0), ramp_grey(entry)) << "entry " << entry;
    }
}

TEST_F(SnowHouseTest, HouseAndTreeLieOnTheirLinesInTheirColours) {
    draw_house();
    draw_tree();
    Picture picture = Picture::shown();
    const uint32_t house = default_entry(HOUSE_COLOUR);
    const uint32_t tree = default_entry(TREE_COLOUR);

    struct Spot {
        const char* what;
        Point at;
        uint32_t rgb;
    };
    const Spot spots[] = {
        {"roof apex", {50, 100}, house},
        {"right roof slope", {70, 120}, house},
        {"right eave", {100, 150}, house},
        {"left roof slope", {25, 125}, house},
        {"left eave", {0, 150}, house},
        {"left slope over the left wall", {10, 140}, house},
        {"left wall top", {10, 141}, house},
        {"left wall foot", {10, 199}, house},
        {"right wall top", {90, 141}, house},
        {"right wall foot", {90, 199}, house},
        {"chimney top, left", {60, 90}, house},
        {"chimney top, middle", {67, 90}, house},
        {"chimney left side foot", {60, 110}, house},
        {"chimney right side foot", {75, 125}, house},
        {"inside the house", {50, 150}, BLACK},
        {"no floor line", {50, 199}, BLACK},
        {"below the left eave", {5, 160}, BLACK},
        {"inside the chimney", {67, 100}, BLACK},
        {"chimney left side ends at the slope", {60, 111}, BLACK},
        {"trunk top left", {200, 108}, tree},
        {"trunk top right", {210, 108}, tree},
        {"trunk bottom", {205, 199}, tree},
        {"above the trunk", {205, 107}, BLACK},
        {"beside the trunk", {211, 150}, BLACK},
        {"tier 1 apex", {205, 100}, tree},
        {"tier 1 left end", {190, 120}, tree},
        {"tier 1 right end", {220, 120}, tree},
        {"tier 2 left end", {185, 140}, tree},
        {"tier 3 right end", {230, 160}, tree},
        {"tier 4 left end", {175, 180}, tree},
        {"tier 4 right end", {235, 180}, tree},
        {"no base line under tier 1", {195, 120}, BLACK},
        {"above the crown", {205, 99}, BLACK},
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(picture.at(s.at.x, s.at.y), s.rgb)
            << s.what << " (" << s.at.x << ", " << s.at.y << ")" << std::hex << " expected "
            << s.rgb << " actual " << picture.at(s.at.x, s.at.y);
    }

    // Nothing else: the house within columns 0 to 100 from row 90, the tree within 170
    // to 240 from row 100, the trunk solid, and nothing but the walls on row 199 under
    // the house.
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            uint32_t c = picture.at(x, y);
            bool in_house = x <= 100 && y >= 90;
            bool in_tree = x >= 170 && x <= 240 && y >= 100;
            bool in_trunk = x >= 200 && x <= 210 && y >= 108;
            if (in_trunk) {
                ASSERT_EQ(c, tree) << "trunk pixel (" << x << ", " << y << ")";
            } else if (c != BLACK) {
                ASSERT_TRUE((c == house && in_house) || (c == tree && in_tree))
                    << "stray pixel (" << x << ", " << y << ") " << std::hex << c;
            }
        }
    }
    for (int x = 0; x <= 100; ++x) {
        bool wall = x == 10 || x == 90;
        EXPECT_EQ(picture.at(x, 199), wall ? house : BLACK) << "row 199, column " << x;
    }
    EXPECT_NE(page_index(10, 150), 0u) << "the house reads back as occupied";
    EXPECT_NE(page_index(205, 150), 0u) << "the tree reads back as occupied";
}

// ---- Flakes before the first pass ------------------------------------------------

TEST_F(SnowHouseTest, FlakesStartAnywhereAndWarmUpToRowsFortyToSeventyNineUndrawn) {
    int32_t widest = 0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        snow::seed_random_with(seed);
        create_flakes();
        for (int32_t index = 1; index <= FLAKE_COUNT; ++index) {
            const Flake& f = flake_at(index);
            ASSERT_TRUE(f.x >= 0 && f.x <= 319 && f.y == 0 && f.speed >= 50 && f.speed <= 99)
                << "seed " << seed << " flake " << index << ": " << f.x << ", " << f.y << ", "
                << f.speed;
            widest = std::max(widest, f.x);
        }
    }
    EXPECT_EQ(widest, 319) << "the first flakes may start in the last column";

    warm_up_flakes();
    for (int32_t index = 1; index <= FLAKE_COUNT; ++index) {
        const Flake& f = flake_at(index);
        ASSERT_EQ(f.y, 80 * f.speed) << "flake " << index;
        ASSERT_TRUE(f.y / 100 >= 40 && f.y / 100 <= 79)
            << "flake " << index << " row " << f.y / 100;
    }
    EXPECT_EQ(Picture::shown().count_lit(), 0) << "the warm-up draws nothing";
}

// ---- One flake's step --------------------------------------------------------------

struct StepCase {
    const char* name;
    Flake flake;                      // x, y in hundredths, speed
    std::vector<Point> obstacles;     // snow put on the surface before the step
    std::optional<int32_t> moves_to;  // the column it moves to; none: it settles
};

class FlakeStepTest : public SnowHouseTest {
  protected:
    // Steps flake 1 on the surface as it is, drawn where it stands, and checks the
    // outcome against the case: a moved flake is erased and redrawn further down in its
    // grey; a settled one leaves the surface as it was and becomes a new flake.
    void check_step(const StepCase& c, bool drawn = true) {
        for (Point p : c.obstacles)
            put(p, SNOW_COLOUR);
        flake_at(1) = c.flake;
        if (drawn) draw_flake(c.flake);
        Picture expected = Picture::shown();

        step_flake(1);

        const Flake& now = flake_at(1);
        if (c.moves_to) {
            Flake moved{*c.moves_to, c.flake.y + c.flake.speed, c.flake.speed};
            EXPECT_TRUE(now.x == moved.x && now.y == moved.y && now.speed == moved.speed)
                << c.name << ": expected (" << moved.x << ", " << moved.y << ", " << moved.speed
                << ") actual (" << now.x << ", " << now.y << ", " << now.speed << ")";
            expected.at(c.flake.x, c.flake.y / 100) = BLACK;
            expected.at(moved.x, moved.y / 100) = flake_grey(moved.speed);
        } else {
            expect_new_flake(now, c.name);
        }
        expect_same_picture(expected, Picture::shown(), c.name);
    }
};

TEST_F(FlakeStepTest, FallsSlidesOrSettlesByThePixelsAroundIt) {
    const StepCase cases[] = {
        {"free below: falls straight on", {100, 5050, 60}, {}, 100},
        {"free below, both sides taken: falls, no side looked at",
         {100, 5050, 60},
         {{99, 50}, {101, 50}, {99, 51}, {101, 51}},
         100},
        {"stays on its row: erased and redrawn in place", {100, 5000, 50}, {}, 100},
        {"blocked below, both sides free: slides left", {100, 5000, 60}, {{100, 51}}, 99},
        {"slides and advances a row in the same pass", {100, 5050, 99}, {{100, 51}}, 99},
        {"left diagonal taken: slides right", {100, 5000, 60}, {{100, 51}, {99, 51}}, 101},
        {"left side taken: slides right", {100, 5000, 60}, {{100, 51}, {99, 50}}, 101},
        {"both sides free, both diagonals taken: settles",
         {100, 5000, 60},
         {{100, 51}, {99, 51}, {101, 51}},
         std::nullopt},
        {"both diagonals free, both sides taken: settles",
         {100, 5000, 60},
         {{100, 51}, {99, 50}, {101, 50}},
         std::nullopt},
        {"left diagonal and right side taken: settles",
         {100, 5000, 60},
         {{100, 51}, {99, 51}, {101, 50}},
         std::nullopt},
        {"column 0: cannot slide out of the area, slides right", {0, 5000, 60}, {{0, 51}}, 1},
        {"column 319: cannot slide out of the area, settles",
         {319, 5000, 60},
         {{319, 51}, {318, 51}},
         std::nullopt},
        {"row 199 with free sides: settles", {150, 19950, 50}, {}, std::nullopt},
        {"row 199, fastest: settles", {150, 19900, 99}, {}, std::nullopt},
        {"row 198 free below: falls onto row 199", {150, 19850, 60}, {}, 150},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        check_step(c);
    }
}

TEST_F(FlakeStepTest, ErasesItsStartingPixelEvenWhenItWasNeverDrawn) {
    clear();
    // Something else sits on the flake's starting pixel: the first pass erases it anyway.
    check_step({"start pixel held by other snow", {120, 5050, 60}, {{120, 50}}, 120},
               /*drawn=*/false);
}

TEST_F(FlakeStepTest, SceneLinesCannotBePassed) {
    // Each flake stands beside a line with snow below it and on its other diagonal, so
    // only the line keeps it from sliding.
    const StepCase cases[] = {
        {"left wall, from outside", {9, 17000, 60}, {{9, 171}, {8, 171}}, std::nullopt},
        {"right wall, from outside", {91, 17000, 60}, {{91, 171}, {92, 171}}, std::nullopt},
        {"chimney's left side, on the roof", {59, 10000, 60}, {{59, 101}, {58, 101}}, std::nullopt},
        {"chimney's right side, on the roof",
         {76, 10000, 60},
         {{76, 101}, {77, 101}},
         std::nullopt},
        {"chimney top", {67, 8900, 60}, {}, std::nullopt},
        {"trunk's left edge", {199, 19000, 60}, {{199, 191}, {198, 191}}, std::nullopt},
        {"trunk's right edge", {211, 19000, 60}, {{211, 191}, {212, 191}}, std::nullopt},
        {"right roof slope: slides down it, outside", {55, 10400, 60}, {}, 56},
        {"left roof slope: slides down it, outside", {40, 10900, 60}, {}, 39},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        draw_house();
        draw_tree();
        check_step(c);
    }
}

TEST_F(FlakeStepTest, SettledFlakeStaysInItsSpeedsGrey) {
    struct GreyCase {
        int32_t speed;
        uint32_t level;
    };
    for (GreyCase g : {GreyCase{50, 152}, GreyCase{51, 152}, GreyCase{52, 156}, GreyCase{75, 200},
                       GreyCase{98, 248}, GreyCase{99, 248}}) {
        clear();
        flake_at(1) = {100, 19950, g.speed};
        draw_flake(flake_at(1));
        step_flake(1);
        headless::wait_idle();
        EXPECT_EQ(headless::window_pixel(100, 199), rgb(g.level, g.level, g.level))
            << "speed " << g.speed << std::hex << " actual " << headless::window_pixel(100, 199);
    }
}

TEST_F(FlakeStepTest, NewFlakesStartOnRowOneInColumnsUpTo318AndShowOnlyAPassLater) {
    clear();
    int32_t lowest_x = 319, highest_x = 0, slowest = 99, fastest = 50;
    for (int i = 0; i < 5000; ++i) {
        flake_at(1) = {150, 19950, 70};  // undrawn, on the bottom row: it settles
        step_flake(1);
        const Flake& f = flake_at(1);
        expect_new_flake(f, "replaced flake");
        lowest_x = std::min(lowest_x, f.x);
        highest_x = std::max(highest_x, f.x);
        slowest = std::min(slowest, f.speed);
        fastest = std::max(fastest, f.speed);
    }
    EXPECT_EQ(lowest_x, 0);
    EXPECT_EQ(highest_x, 318) << "gr_max_x() bounds the column: never 319";
    EXPECT_EQ(slowest, 50);
    EXPECT_EQ(fastest, 99);
    EXPECT_EQ(Picture::shown().count_lit(), 0) << "a new flake is not drawn when it is made";

    Flake fresh = flake_at(1);
    step_flake(1);
    headless::wait_idle();
    EXPECT_EQ(headless::window_pixel(fresh.x, 1), flake_grey(fresh.speed))
        << "the next pass shows it on row 1, column " << fresh.x;
}

// ---- Whole passes ---------------------------------------------------------------------

TEST_F(SnowHouseTest, FlakeBlockedByOneDrawnEarlierInTheFirstPassLeavesNoPixel) {
    park_flakes_from(3);
    flake_at(1) = {100, 5100, 99};  // moves within row 51 and is drawn there
    flake_at(2) = {100, 5000, 60};  // then finds it below, cannot slide, settles
    put({99, 51}, SNOW_COLOUR);
    put({101, 51}, SNOW_COLOUR);
    run_pass();
    headless::wait_idle();
    EXPECT_EQ(headless::window_pixel(100, 50), BLACK) << "the settled flake was never drawn";
    EXPECT_EQ(headless::window_pixel(100, 51), flake_grey(99));
    EXPECT_EQ(flake_at(2).y, 100) << "flake 2 settled and was replaced";
}

TEST_F(SnowHouseTest, FlakeStopsOnAFallingFlakeAndStaysAfterItMovesOn) {
    park_flakes_from(3);
    flake_at(1) = {100, 5950, 60};  // upper, processed first: blocked by flake 2
    flake_at(2) = {100, 6050, 60};  // lower: falls on afterwards
    draw_flake(flake_at(1));
    draw_flake(flake_at(2));
    put({99, 60}, SNOW_COLOUR);
    put({101, 60}, SNOW_COLOUR);
    run_pass();
    headless::wait_idle();
    EXPECT_EQ(headless::window_pixel(100, 59), flake_grey(60)) << "flake 1 stays as snow";
    EXPECT_EQ(headless::window_pixel(100, 60), BLACK) << "flake 2 left its pixel";
    EXPECT_EQ(headless::window_pixel(100, 61), flake_grey(60)) << "flake 2 fell on";
    EXPECT_EQ(flake_at(1).y, 100);
    EXPECT_EQ(flake_at(2).y, 6110);
}

TEST_F(SnowHouseTest, LowerFlakeProcessedFirstMakesRoomForTheOneAbove) {
    park_flakes_from(3);
    flake_at(1) = {100, 6050, 60};  // lower, processed first: falls to row 61
    flake_at(2) = {100, 5950, 60};  // upper: finds row 60 free and falls too
    draw_flake(flake_at(1));
    draw_flake(flake_at(2));
    run_pass();
    EXPECT_EQ(flake_at(1).y, 6110);
    EXPECT_EQ(flake_at(2).y, 6010);
    headless::wait_idle();
    EXPECT_EQ(headless::window_pixel(100, 59), BLACK);
    EXPECT_EQ(headless::window_pixel(100, 60), flake_grey(60));
    EXPECT_EQ(headless::window_pixel(100, 61), flake_grey(60));
}

// The region of free pixels 4-connected to a point, which a diagonal line of pixels
// closes off as surely as a straight one.
std::vector<Point> enclosed_region(const Picture& picture, Point seed) {
    std::vector<bool> seen(WIDTH * HEIGHT, false);
    std::vector<Point> region, todo{seed};
    while (!todo.empty()) {
        Point p = todo.back();
        todo.pop_back();
        if (p.x < 0 || p.x >= WIDTH || p.y < 0 || p.y >= HEIGHT) continue;
        size_t at = static_cast<size_t>(p.y * WIDTH + p.x);
        if (seen[at] || picture.at(p.x, p.y) != BLACK) continue;
        seen[at] = true;
        region.push_back(p);
        todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
    }
    return region;
}

TEST_F(SnowHouseTest, SnowGathersOnRoofAndGroundButNeverEntersTheHouse) {
    create_flakes();
    warm_up_flakes();
    draw_house();
    draw_tree();
    const Picture scene = Picture::shown();
    const std::vector<Point> house_inside = enclosed_region(scene, {50, 150});
    const std::vector<Point> chimney_inside = enclosed_region(scene, {67, 100});
    ASSERT_GT(house_inside.size(), 79u * 50u);
    ASSERT_LT(house_inside.size(), 79u * 100u) << "the house is not closed";
    ASSERT_GT(chimney_inside.size(), 14u * 15u);
    ASSERT_LT(chimney_inside.size(), 14u * 40u) << "the chimney is not closed";

    for (int pass = 0; pass < 600; ++pass)
        run_pass();
    const Picture snowy = Picture::shown();

    for (const auto* inside : {&house_inside, &chimney_inside}) {
        for (Point p : *inside)
            ASSERT_EQ(snowy.at(p.x, p.y), BLACK) << "snow inside at (" << p.x << ", " << p.y << ")";
    }
    // Settled snow is every flake grey where no flake is falling now.
    std::vector<bool> falling(WIDTH * HEIGHT, false);
    for (const Flake& f : flakes)
        falling[static_cast<size_t>(f.y / 100 * WIDTH + f.x)] = true;
    int on_ground = 0, on_roof = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            uint32_t before = scene.at(x, y), now = snowy.at(x, y);
            if (before != BLACK) {
                ASSERT_EQ(now, before) << "scene pixel (" << x << ", " << y << ") changed";
                continue;
            }
            if (now == BLACK) continue;
            uint32_t level = now & 0xFF;
            ASSERT_TRUE(now == rgb(level, level, level) && level >= 152 && level <= 248)
                << "pixel (" << x << ", " << y << ") is not a flake grey: " << std::hex << now;
            if (falling[static_cast<size_t>(y * WIDTH + x)]) continue;
            if (y == 199) ++on_ground;
            if (x <= 100 && y < 100 + std::abs(x - 50)) ++on_roof;  // above the roof line
        }
    }
    EXPECT_GT(on_ground, 50) << "snow on the ground";
    EXPECT_GT(on_roof, 10) << "snow on the roof";
}

}  // namespace
