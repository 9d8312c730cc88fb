/*
 * Base fixture for tests that need a player but no real media: it installs the simulated backend
 * for the length of one test.
 */
#pragma once

#include "Platform/Media/MediaBackend.h"
#include "Platform/Media/Simulated/SimulatedBackend.h"
#include "Support/VirtualTimeTest.h"

namespace zuvo::media::test {

/// Virtual time with the simulated media backend installed.
class SimulatedMediaTest : public zuvo::test::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        sim = SimulatedBackend::install();
    }
    void TearDown() override {
        VirtualTimeTest::TearDown();
        MediaBackend::install(nullptr);
        sim.reset();
    }

    // The parse result is dereferenced unchecked, so `text` must be a valid URL.
    static Url url(const std::string& text) { return *Url::fromString(text); }

    std::shared_ptr<SimulatedBackend> sim;
};

}  // namespace zuvo::media::test
