#pragma once

#include <cstdint>

namespace gamegen {

// A small fixed-seed random source, so every run of the generator paints the
// same pixels and writes the same samples on every machine.
class Rng
{
public:
    explicit Rng(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}

    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

    // Uniform in [0, 1).
    double unit() { return (next() >> 8) / 16777216.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(unit() * n); }

private:
    std::uint32_t m_state;
};

} // namespace gamegen
