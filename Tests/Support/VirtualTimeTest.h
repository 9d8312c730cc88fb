#pragma once

#include "Core/Dispatch/MainQueue.h"
#include "Core/Dispatch/VirtualRunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace zuvo::test {

/// Base fixture for tests of main-queue logic: installs a fresh virtual-time main loop,
/// so delays and timers run only when the test steps the clock.
class VirtualTimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void runUntilIdle() { loop->runUntilIdle(); }
    void advance(double seconds) { loop->advance(seconds); }
    double now() const { return loop->now(); }

    std::shared_ptr<dispatch::VirtualRunLoop> loop;
};

}  // namespace zuvo::test
