#pragma once

#include <cstdint>
#include <random>

namespace zuvo::soak {

/// The storm's only source of chance. The engine is fixed by the standard, and the helpers
/// below map its output themselves (the standard distributions differ between libraries), so
/// one seed gives the same commands and gaps everywhere.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) : engine_(seed) {}

    /// Uniform in [0, 1).
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    /// Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }
    /// Uniform in [0, count); 0 when `count` is 0.
    std::size_t index(std::size_t count) { return count == 0 ? 0 : static_cast<std::size_t>(engine_() % count); }
    bool chance(double probability) { return unit() < probability; }

private:
    std::mt19937_64 engine_;
};

}  // namespace zuvo::soak
