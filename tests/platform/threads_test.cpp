// platform/threads, critical sections: mutual exclusion, re-entry and the hand-over
// between a favoured thread and the others, hammered by several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/threads.h"

namespace threads = platform::threads;

namespace {

// A critical section and what its holders share: `inside` catches two holders at once,
// `count` is a plain counter that only the lock protects (sanitizers see a lost order).
struct Guarded {
    threads::CRITICAL_SECTION section;
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    long count = 0;

    Guarded() { threads::initialize_critical_section(section); }
    ~Guarded() { threads::delete_critical_section(section); }

    // Enters twice, as a drawing call inside another does, and counts once.
    void hold_once() {
        threads::enter_critical_section(section);
        threads::enter_critical_section(section);
        if (inside.fetch_add(1) != 0) overlap = true;
        for (int step = 0; step < 16; ++step) {  // a hold long enough for others to collide
            count = count + 1;
            std::atomic_signal_fence(std::memory_order_seq_cst);
        }
        count -= 15;
        threads::leave_critical_section(section);
        if (inside.load() != 1) overlap = true;  // still held after the inner leave
        inside.fetch_sub(1);
        threads::leave_critical_section(section);
    }
};

// The first thread holds the section over and over until every other thread has done
// its holds, so that they collide all along.
struct HammerCase {
    const char* name;
    bool favoured;    // the first thread favours itself
    int others;       // threads besides the first
    long other_runs;  // holds by each other thread
};

void PrintTo(const HammerCase& c, std::ostream* out) {
    *out << c.name;
}

class CriticalSectionHammer : public ::testing::TestWithParam<HammerCase> {};

TEST_P(CriticalSectionHammer, KeepsHoldersApartThroughReEntry) {
    const HammerCase& c = GetParam();
    Guarded guarded;
    std::atomic<int> ready{0};
    auto wait_for_all = [&] {
        ready.fetch_add(1);
        while (ready.load() < c.others + 1)
            std::this_thread::yield();
    };
    std::atomic<int> others_done{0};
    long first_runs = 0;
    std::vector<std::thread> others;
    for (int t = 0; t < c.others; ++t) {
        others.emplace_back([&] {
            wait_for_all();
            for (long i = 0; i < c.other_runs; ++i)
                guarded.hold_once();
            others_done.fetch_add(1);
        });
    }
    std::thread first([&] {
        if (c.favoured) {
            EXPECT_TRUE(threads::favour_calling_thread(guarded.section));
        }
        wait_for_all();
        while (others_done.load() < c.others) {
            guarded.hold_once();
            ++first_runs;
        }
    });
    first.join();
    for (std::thread& other : others)
        other.join();
    EXPECT_FALSE(guarded.overlap.load()) << c.name;
    EXPECT_EQ(guarded.count, first_runs + c.others * c.other_runs) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Threads, CriticalSectionHammer,
    ::testing::Values(HammerCase{"two threads, none favoured", false, 1, 100000},
                      HammerCase{"favoured and one other", true, 1, 20000},
                      HammerCase{"favoured and three others", true, 3, 5000}),
    [](const auto& info) { return std::string(1, static_cast<char>('a' + info.index)); });

// While the favoured thread takes the section flat out, another still gets it every
// time it asks: the favoured thread steps aside at its next entry.
TEST(CriticalSection, OtherThreadIsNotStarvedByAFavouredThreadDrawingFlatOut) {
    Guarded guarded;
    std::atomic<bool> favoured_ready{false};
    std::atomic<bool> other_done{false};
    long favoured_holds = 0;
    std::thread favoured([&] {
        ASSERT_TRUE(threads::favour_calling_thread(guarded.section));
        favoured_ready = true;
        while (!other_done.load()) {
            guarded.hold_once();
            ++favoured_holds;
        }
    });
    while (!favoured_ready.load())
        std::this_thread::yield();
    for (int i = 0; i < 2000; ++i)
        guarded.hold_once();
    other_done = true;
    favoured.join();
    EXPECT_FALSE(guarded.overlap.load());
    EXPECT_EQ(guarded.count, 2000 + favoured_holds);
}

TEST(CriticalSection, FavoursOneThreadInItsLife) {
    Guarded guarded;
    EXPECT_TRUE(threads::favour_calling_thread(guarded.section));
    EXPECT_TRUE(threads::favour_calling_thread(guarded.section));  // the same thread again
    bool other_accepted = true;
    std::thread other([&] { other_accepted = threads::favour_calling_thread(guarded.section); });
    other.join();
    EXPECT_FALSE(other_accepted);
    guarded.hold_once();
    EXPECT_EQ(guarded.count, 1);
}

TEST(CriticalSection, HolderCannotFavourItself) {
    Guarded guarded;
    threads::enter_critical_section(guarded.section);
    EXPECT_FALSE(threads::favour_calling_thread(guarded.section));
    threads::leave_critical_section(guarded.section);
    EXPECT_TRUE(threads::favour_calling_thread(guarded.section));
}

TEST(CriticalSection, CountsLiveSections) {
    std::size_t before = threads::live_critical_sections();
    {
        Guarded a, b;
        EXPECT_EQ(threads::live_critical_sections(), before + 2);
    }
    EXPECT_EQ(threads::live_critical_sections(), before);
}

}  // namespace
