// Tests of the keyboard unit: key presses through the headless display become the byte
// stream of the translation tables, the ring buffer's overflow rules, the queue's life
// before the first open and across open and close, and a stress run of the window
// thread against the reader.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "graph_fixture.h"

using namespace pixaro;
namespace headless = platform::headless;

namespace {

constexpr uint32_t VK_F1 = 112;

struct Press {
    uint32_t vk;
    bool shift, ctrl, alt;
};

struct KeyCase {
    const char* name;
    Press press;
    std::vector<uint8_t> bytes;
};

class KeyboardTest : public pixaro_test::GraphTest {
  protected:
    void SetUp() override { open_256(); }

    // Waits until the headless display is idle so that every byte from earlier presses is queued,
    // then reads until key_pressed reports nothing. read_key is only called when a byte is
    // waiting, so it never blocks here.
    std::vector<uint8_t> drain() {
        headless::wait_idle();
        std::vector<uint8_t> bytes;
        while (key_pressed())
            bytes.push_back(read_key());
        return bytes;
    }
    // Gives the bytes a single press produces. This relies on drain having emptied the queue
    // before the press.
    std::vector<uint8_t> bytes_of(const Press& p) {
        headless::press_key(p.vk, p.shift, p.ctrl, p.alt);
        return drain();
    }
};

// Lists every translation expected. A case with no bytes means the press must queue nothing.
std::vector<KeyCase> table_cases() {
    std::vector<KeyCase> cases = {
        // Single keys that type no character of their own or change with a modifier.
        {"Back", {8, 0, 0, 0}, {8}},
        {"Alt+Back", {8, 0, 0, 1}, {0, 14}},
        {"Tab", {9, 0, 0, 0}, {9}},
        {"Shift+Tab", {9, 1, 0, 0}, {9}},
        {"Ctrl+Tab", {9, 0, 1, 0}, {30}},
        {"Clear", {12, 0, 0, 0}, {0, 76}},
        {"Ctrl+Clear", {12, 0, 1, 0}, {0, 143}},
        {"Return", {13, 0, 0, 0}, {13}},
        {"Alt+Return", {13, 0, 0, 1}, {0, 166}},
        {"Pause", {19, 0, 0, 0}, {0, 12}},
        {"Ctrl+Pause", {19, 0, 1, 0}, {}},
        {"Alt+Pause", {19, 0, 0, 1}, {0, 169}},
        {"Space", {32, 0, 0, 0}, {32}},
        {"Alt+Space", {32, 0, 0, 1}, {0, 11}},
        {"Apps", {93, 0, 0, 0}, {0, 151}},
        {"Ctrl+Apps", {93, 0, 1, 0}, {0, 151}},
        // Which modifier each of those single keys looks at when several are down.
        {"Ctrl+Back", {8, 0, 1, 0}, {127}},
        {"Ctrl+Alt+Back", {8, 0, 1, 1}, {0, 14}},
        {"Ctrl+Alt+Tab", {9, 0, 1, 1}, {30}},
        {"Alt+Clear", {12, 0, 0, 1}, {0, 76}},
        {"Ctrl+Alt+Clear", {12, 0, 1, 1}, {0, 143}},
        {"Ctrl+Return", {13, 0, 1, 0}, {10}},
        {"Shift+Pause", {19, 1, 0, 0}, {0, 12}},
        {"Ctrl+Alt+Pause", {19, 0, 1, 1}, {0, 169}},
        {"Ctrl+Space", {32, 0, 1, 0}, {32}},
        {"Shift+Alt+Apps", {93, 1, 0, 1}, {0, 151}},
        // The other keys: characters, the Ctrl and Alt rules.
        {"a", {'A', 0, 0, 0}, {'a'}},
        {"Shift+A", {'A', 1, 0, 0}, {'A'}},
        {"Ctrl+A", {'A', 0, 1, 0}, {1}},
        {"Ctrl+Z", {'Z', 0, 1, 0}, {26}},
        {"Escape", {27, 0, 0, 0}, {27}},
        {"Ctrl+0", {'0', 0, 1, 0}, {0, 10}},
        {"Ctrl+5", {'5', 0, 1, 0}, {0, 5}},
        {"Alt+0", {'0', 0, 0, 1}, {0, 129}},
        {"Alt+9", {'9', 0, 0, 1}, {0, 128}},
        {"Ctrl+1", {'1', 0, 1, 0}, {0, 1}},
        {"Ctrl+Shift+9", {'9', 1, 1, 0}, {0, 9}},
        {"Alt+1", {'1', 0, 0, 1}, {0, 120}},
        {"Ctrl+Alt+1", {'1', 0, 1, 1}, {0, 1, 0, 120}},
        {"Ctrl+Alt+0", {'0', 0, 1, 1}, {0, 10, 0, 129}},
        {"Ctrl+Alt+A", {'A', 0, 1, 1}, {0, 30}},
        {"Shift+Alt+Z", {'Z', 1, 0, 1}, {0, 44}},
        {"Alt+Escape", {27, 0, 0, 1}, {}},
        // Keypad digits, the separator, F13 and codes below 8 follow only the two rules.
        {"Numpad5", {101, 0, 0, 0}, {'5'}},
        {"Ctrl+Numpad5", {101, 0, 1, 0}, {}},
        {"Alt+Numpad5", {101, 0, 0, 1}, {}},
        {"Separator", {108, 0, 0, 0}, {}},
        {"Ctrl+Alt+Separator", {108, 0, 1, 1}, {}},
        {"F13", {124, 0, 0, 0}, {}},
        {"Shift+Ctrl+Alt+F13", {124, 1, 1, 1}, {}},
        {"vk 3", {3, 0, 0, 0}, {}},
        {"Ctrl+Alt+vk 3", {3, 0, 1, 1}, {}},
        {"Oem102", {226, 0, 0, 0}, {'\\'}},
        {"Shift+Oem102", {226, 1, 0, 0}, {'|'}},
        {"Ctrl+Oem102", {226, 0, 1, 0}, {28}},
        {"Shift", {16, 1, 0, 0}, {}},
        {"Ctrl", {17, 0, 1, 0}, {}},
        {"Alt", {18, 0, 0, 1}, {}},
    };
    // The cursor block: Home, End, Page Up and Down, the arrows, Insert and Delete.
    const std::array<std::array<int, 4>, 10> cursor = {{{33, 132, 153, 73},
                                                        {34, 118, 161, 81},
                                                        {35, 117, 165, 79},
                                                        {36, 119, 164, 71},
                                                        {37, 115, 155, 75},
                                                        {38, 141, 152, 72},
                                                        {39, 116, 157, 77},
                                                        {40, 145, 160, 80},
                                                        {45, 146, 162, 82},
                                                        {46, 147, 163, 83}}};
    // Each row is vk, Ctrl code, Alt code, plain code. For example, row {38, 141, 152, 72} expects
    // Up as 0, 72, Ctrl+Up as 0, 141 and Alt+Up as 0, 152. Shift changes nothing, and with Ctrl
    // and Alt both down, Ctrl wins.
    for (const auto& row : cursor) {
        uint32_t vk = static_cast<uint32_t>(row[0]);
        // An extended key arrives as the pair 0 then its code.
        auto code = [](int c) { return std::vector<uint8_t>{0, static_cast<uint8_t>(c)}; };
        cases.push_back({"cursor", {vk, 0, 0, 0}, code(row[3])});
        cases.push_back({"Shift+cursor", {vk, 1, 0, 0}, code(row[3])});
        cases.push_back({"Ctrl+cursor", {vk, 0, 1, 0}, code(row[1])});
        cases.push_back({"Ctrl+Alt+cursor", {vk, 0, 1, 1}, code(row[1])});
        cases.push_back({"Alt+cursor", {vk, 0, 0, 1}, code(row[2])});
    }
    // Keypad operators. Ctrl before Alt; with neither the character is typed.
    const std::array<std::array<int, 4>, 5> keypad = {{{106, 149, 70, '*'},
                                                       {107, 144, 78, '+'},
                                                       {109, 142, 74, '-'},
                                                       {110, 150, 114, '.'},
                                                       {111, 148, 69, '/'}}};
    // Each row is vk, Ctrl code, Alt code and the typed character. For example, {106, 149, 70,
    // '*'} expects '*' alone, 0, 149 with Ctrl and 0, 70 with Alt.
    for (const auto& row : keypad) {
        uint32_t vk = static_cast<uint32_t>(row[0]);
        auto code = [](int c) { return std::vector<uint8_t>{0, static_cast<uint8_t>(c)}; };
        std::vector<uint8_t> typed{static_cast<uint8_t>(row[3])};
        cases.push_back({"keypad", {vk, 0, 0, 0}, typed});
        cases.push_back({"Shift+keypad", {vk, 1, 0, 0}, typed});
        cases.push_back({"Ctrl+keypad", {vk, 0, 1, 0}, code(row[1])});
        cases.push_back({"Ctrl+Alt+keypad", {vk, 0, 1, 1}, code(row[1])});
        cases.push_back({"Alt+keypad", {vk, 0, 0, 1}, code(row[2])});
    }
    // Function keys F1 to F12, alone and with Shift, Ctrl or Alt.
    for (uint32_t vk = VK_F1; vk <= VK_F1 + 11; ++vk) {
        // F1 to F10 (vk 112 to 121) use one set of offsets and F11 and F12 use another. For
        // example, F1 is 112 - 53 = 59, giving 0, 59, while F12 is 123 + 11 = 134.
        bool low = vk <= VK_F1 + 9;
        auto code = [vk](int offset) {
            return std::vector<uint8_t>{0, static_cast<uint8_t>(static_cast<int>(vk) + offset)};
        };
        cases.push_back({"F", {vk, 0, 0, 0}, code(low ? -53 : 11)});
        // Shift is passed together with Ctrl and Alt, so the case also checks that Shift outranks
        // both. For example, Shift+F1 is 112 - 28 = 84.
        cases.push_back({"Shift+F", {vk, 1, 1, 1}, code(low ? -28 : 13)});
        // Ctrl is passed with Alt and must win. For example, Ctrl+F2 is 113 - 18 = 95, and Alt+F3
        // on the next line is 114 - 8 = 106.
        cases.push_back({"Ctrl+F", {vk, 0, 1, 1}, code(low ? -18 : 15)});
        cases.push_back({"Alt+F", {vk, 0, 0, 1}, code(low ? -8 : 17)});
    }
    // Alt with a letter A to Z.
    const uint8_t letters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    // The table is indexed by vk - 'A', so 'A' expects 0, 30 and 'Z' expects 0, 44.
    for (uint32_t vk = 'A'; vk <= 'Z'; ++vk) {
        cases.push_back({"Alt+letter", {vk, 0, 0, 1}, {0, letters[vk - 'A']}});
    }
    return cases;
}

// In a process of its own, so that no graph was ever open before.
TEST(KeyboardBeforeFirstOpen, NothingWaitsAndReadKeyReturnsZeroAtOnce) {
    // The threadsafe style runs the child by starting the test binary afresh, so no graph has been
    // opened in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto probe = [] {
        alarm(5);  // a read_key that waits ends the child instead of hanging the test
        auto started = std::chrono::steady_clock::now();
        bool pressed = key_pressed();
        uint8_t byte = read_key();
        // Taking more than a second counts as having waited for a key.
        bool waited = std::chrono::steady_clock::now() - started > std::chrono::seconds(1);
        std::fprintf(stderr, "key_pressed %d read_key %u waited %d\n", pressed, byte, waited);
        // The exit code is 0 only when all three checks hold. The line on standard error is
        // matched by EXPECT_EXIT, so a failure shows which one broke.
        std::exit(!pressed && byte == 0 && !waited ? 0 : 1);
    };
    EXPECT_EXIT(probe(), testing::ExitedWithCode(0), "key_pressed 0 read_key 0 waited 0");
}

TEST_F(KeyboardTest, EveryTableRowThroughKeyPresses) {
    for (const KeyCase& c : table_cases()) {
        EXPECT_EQ(bytes_of(c.press), c.bytes)
            << c.name << " vk " << c.press.vk << " shift " << c.press.shift << " ctrl "
            << c.press.ctrl << " alt " << c.press.alt;
    }
}

// The queue holds 31 bytes. Typing 31 characters keeps them all, and a 32nd byte makes room by
// dropping the oldest entry.
TEST_F(KeyboardTest, FullQueueDropsTheOldestEntryPairAware) {
    for (int i = 1; i <= 31; ++i)
        headless::type_char(static_cast<uint8_t>('A' + i % 26));
    std::vector<uint8_t> kept = drain();
    EXPECT_EQ(kept.size(), 31u);
    // Bytes 1 to 32: the 32nd drops byte 1, so 31 remain, starting at 2.
    for (int i = 1; i <= 32; ++i)
        headless::type_char(static_cast<uint8_t>(i));
    std::vector<uint8_t> after_32 = drain();
    ASSERT_EQ(after_32.size(), 31u);
    EXPECT_EQ(after_32.front(), 2) << "the oldest byte was dropped";
    // The pair 0, 59 plus 29 'x' fills all 31 places. Then 'y' drops the whole pair rather than
    // only its 0, leaving 29 'x' and 'y', which is 30 bytes.
    headless::press_key(VK_F1, false, false, false);  // 0, 59 first
    for (int i = 0; i < 29; ++i)
        headless::type_char('x');
    headless::type_char('y');  // the 32nd byte: drops the pair 0, 59
    std::vector<uint8_t> after_pair = drain();
    EXPECT_EQ(after_pair.size(), 30u);
    EXPECT_EQ(after_pair.front(), 'x');
    EXPECT_EQ(after_pair.back(), 'y');
    // Zero plus 30 'z' fills the queue. The 32nd byte drops the zero together with the 'z' after
    // it, as if they were a pair, so 29 + 1 = 30 bytes remain.
    headless::type_char(0);
    for (int i = 0; i < 31; ++i)
        headless::type_char('z');
    EXPECT_EQ(drain().size(), 30u) << "a plain zero is dropped with the byte after it";
}

// A close request arrives as the pair 0, 107 and wakes a read_key that is waiting.
TEST_F(KeyboardTest, CloseRequestWhileWaitingGivesZeroThen107) {
    std::thread closer([] {
        // The pause usually lets the main thread enter read_key first. If it has not, the pair is
        // queued and read all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        headless::close_box();
    });
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), 107);
    closer.join();
}

// Closing keeps unread bytes visible to key_pressed, but read_key on a closed graph returns 0
// without waiting. Only the next open empties the queue.
TEST_F(KeyboardTest, QueueAcrossCloseAndReopen) {
    headless::type_char('q');
    headless::wait_idle();
    gr_close();
    EXPECT_TRUE(key_pressed()) << "unread bytes still show";
    EXPECT_EQ(read_key(), 0) << "closed graph reads 0 at once";
    open_256();
    EXPECT_FALSE(key_pressed()) << "a new open empties the queue";
}

// delay_ms(0) cannot be timed on its own. The check only bounds the total from below by the second
// call's 20 ms.
TEST_F(KeyboardTest, DelayOfZeroReturnsAtOnce) {
    auto started = std::chrono::steady_clock::now();
    delay_ms(0);
    delay_ms(20);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(20));
}

// The typist pauses every 16 bytes until the reader has emptied the queue, so no more than 16
// bytes are ever unread, below the 31 that would force a drop.
TEST_F(KeyboardTest, StressKeepsEveryByteInOrder) {
    constexpr int total = 30000;
    std::thread typist([] {
        for (int i = 0; i < total; ++i) {
            // Bytes cycle through 1 to 250 and skip 0, which the queue treats as the start of a
            // pair.
            headless::type_char(static_cast<uint8_t>(1 + i % 250));
            if (i % 16 != 15) continue;
            headless::wait_idle();  // keep below the queue's 31 bytes: wait for the reader
            while (key_pressed())
                std::this_thread::yield();
        }
    });
    int expected = 0;
    int received = 0;
    while (received < total) {
        if (!key_pressed()) {
            std::this_thread::yield();
            continue;
        }
        uint8_t byte = read_key();
        // Checking each byte against the running count proves both order and that none were lost.
        ASSERT_EQ(byte, 1 + expected % 250) << "byte " << received;
        ++expected;
        ++received;
    }
    typist.join();
}

}  // namespace
