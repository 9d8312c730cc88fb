/*
 * Installs a fresh virtual loop per test; teardown drains leftover work before uninstalling it,
 * while the loop still exists.
 */
#include "Support/VirtualTimeTest.h"

namespace zuvo::test {

void VirtualTimeTest::SetUp() {
    loop = std::make_shared<dispatch::VirtualRunLoop>();
    dispatch::MainQueue::install(loop);
}

void VirtualTimeTest::TearDown() {
    loop->runUntilIdle();
    dispatch::MainQueue::install(nullptr);
    loop.reset();
}

}  // namespace zuvo::test
