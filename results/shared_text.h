// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessary::results {

// An immutable text that its copies share: one allocation however many rows
// hold it (the folder of the rows of one folder, a version text). It reads
// as a const std::string and is assigned from texts as one; an empty text
// takes no allocation.
class SharedText
{
public:
    SharedText() = default;
    SharedText(std::string_view text) { assign(text); }
    SharedText(const std::string &text) { assign(text); }
    SharedText(const char *text) { assign(text); }
    SharedText(const SharedText &other) noexcept
        : m_block(other.m_block)
    {
        retain();
    }
    SharedText(SharedText &&other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    ~SharedText() { release(); }

    SharedText &operator=(const SharedText &other) noexcept
    {
        SharedText copy(other);
        std::swap(m_block, copy.m_block);
        return *this;
    }
    SharedText &operator=(SharedText &&other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    SharedText &operator=(std::string_view text) { return *this = SharedText(text); }
    SharedText &operator=(const std::string &text) { return *this = SharedText(text); }
    SharedText &operator=(const char *text) { return *this = SharedText(text); }

    [[nodiscard]] const std::string &str() const;
    operator const std::string &() const { return str(); }
    operator std::string_view() const { return str(); }
    [[nodiscard]] bool empty() const { return str().empty(); }
    [[nodiscard]] std::size_t size() const { return str().size(); }
    [[nodiscard]] const char *c_str() const { return str().c_str(); }
    // True when both hold the one allocation of a text.
    [[nodiscard]] bool sharesWith(const SharedText &other) const
    {
        return m_block == other.m_block;
    }

    friend bool operator==(const SharedText &a, const SharedText &b)
    {
        return a.m_block == b.m_block || a.str() == b.str();
    }
    friend bool operator==(const SharedText &a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText &a, const std::string &b) { return a.str() == b; }
    friend bool operator==(const SharedText &a, const char *b) { return a.str() == b; }
    friend std::strong_ordering operator<=>(const SharedText &a, const SharedText &b)
    {
        return a.str().compare(b.str()) <=> 0;
    }
    // Joined with other texts, as a std::string is (a folder and a name).
    friend std::string operator+(const SharedText &a, std::string_view b)
    {
        return a.str() + std::string(b);
    }
    friend std::string operator+(std::string_view a, const SharedText &b)
    {
        return std::string(a) + b.str();
    }
    friend std::string operator+(const SharedText &a, const SharedText &b)
    {
        return a.str() + b.str();
    }
    friend std::string operator+(const SharedText &a, const std::string &b) { return a.str() + b; }
    friend std::string operator+(const std::string &a, const SharedText &b) { return a + b.str(); }
    friend std::string operator+(const SharedText &a, const char *b) { return a.str() + b; }
    friend std::string operator+(const char *a, const SharedText &b) { return a + b.str(); }

private:
    struct Block
    {
        std::atomic<std::size_t> count{1};
        std::string text;
    };

    void assign(std::string_view text);
    void retain() const
    {
        if (m_block != nullptr)
            m_block->count.fetch_add(1, std::memory_order_relaxed);
    }
    void release() noexcept;

    Block *m_block = nullptr;
};

// The folder texts of a set of lists, one per folder, so that the rows of a
// folder share it. Texts stay until clear().
class FolderTexts
{
public:
    [[nodiscard]] SharedText get(std::string_view folder);
    void clear() { m_texts.clear(); }

private:
    std::unordered_map<std::string_view, SharedText> m_texts;
};

} // namespace tessary::results
