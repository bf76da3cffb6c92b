// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <ctime>

namespace tessary::testing {

// Dates are shown and stored in local time; while one of these lives, local
// time is UTC, so that the numbers a test compares stay fixed. Held as the
// first member of a fixture, it covers the whole test, SetUp and TearDown
// included; the zone of the process comes back when it goes.
class UtcTimeZone
{
public:
    UtcTimeZone()
    {
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~UtcTimeZone()
    {
        ::unsetenv("TZ");
        ::tzset();
    }
    UtcTimeZone(const UtcTimeZone &) = delete;
    UtcTimeZone &operator=(const UtcTimeZone &) = delete;
};

} // namespace tessary::testing
