/*
 * Keeps two integers in ascending order whatever order they are given in, so ValueRange(10, 0) has
 * lower 0 and upper 10.
 */
#pragma once

#include <algorithm>

namespace cc {

class ValueRange
{
public:
    ValueRange() = default;
    ValueRange(int a, int b) : m_lower(std::min(a, b)), m_upper(std::max(a, b)) {}

    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    bool operator==(const ValueRange &o) const { return m_lower == o.m_lower && m_upper == o.m_upper; }

private:
    int m_lower = 0;
    int m_upper = 0;
};

} // namespace cc
