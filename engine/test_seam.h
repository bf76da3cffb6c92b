// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <utility>

namespace tessary::engine {

// A place in the code where a test steps in: the code calls the seam there,
// and it does nothing (a value seam answers Result{}) unless a test has put
// a function in. The programs never put one in and read no switch for it;
// tests put theirs in with SeamScope, in process or from a test-only main.
// A seam is set before the code that calls it runs, never while it runs.
template <typename Signature> class TestSeam;

template <typename Result, typename... Args> class TestSeam<Result(Args...)>
{
public:
    using Function = std::function<Result(Args...)>;

    Result operator()(Args... args) const
    {
        if (!m_function)
            return Result();
        return m_function(std::forward<Args>(args)...);
    }
    // Puts function in and returns the one it replaces.
    Function exchange(Function function) { return std::exchange(m_function, std::move(function)); }

private:
    Function m_function;
};

// Puts a function into a seam for as long as it lives, then puts back the
// one that was there.
template <typename Signature> class SeamScope
{
public:
    SeamScope(TestSeam<Signature> &seam, typename TestSeam<Signature>::Function function)
        : m_seam(seam)
        , m_previous(seam.exchange(std::move(function)))
    {
    }
    ~SeamScope() { m_seam.exchange(std::move(m_previous)); }
    SeamScope(const SeamScope &) = delete;
    SeamScope &operator=(const SeamScope &) = delete;

private:
    TestSeam<Signature> &m_seam;
    typename TestSeam<Signature>::Function m_previous;
};

} // namespace tessary::engine
