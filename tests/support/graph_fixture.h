// Test support: a fixture that opens a graph on the headless display for each test and
// closes it afterwards, and small readers for what the page and the window show.
#pragma once

#include <gtest/gtest.h>

#include "pixaro/pixaro.h"
#include "platform/headless.h"

namespace pixaro_test {

class GraphTest : public ::testing::Test {
  protected:
    void open(int16_t driver, int16_t mode, std::string_view title = "test") {
        int16_t d = driver, m = mode;
        pixaro::gr_open(d, m, title);
        ASSERT_TRUE(pixaro::gr_is_open()) << "gr_open failed with " << pixaro::gr_last_result();
    }
    void open_256(int16_t mode = pixaro::MODE_320X200) { open(pixaro::DRV_256_COLORS, mode); }
    void TearDown() override {
        if (pixaro::gr_is_open()) pixaro::gr_close();
    }
};

// The RGB shown in the window at a client point, once the window thread is idle.
inline uint32_t shown(int x, int y) {
    platform::headless::wait_idle();
    return platform::headless::window_pixel(x, y);
}

}  // namespace pixaro_test
