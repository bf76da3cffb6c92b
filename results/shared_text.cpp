// SPDX-License-Identifier: MIT
#include "results/shared_text.h"

namespace tessary::results {

const std::string &SharedText::str() const
{
    static const std::string kEmpty;
    return m_block == nullptr ? kEmpty : m_block->text;
}

void SharedText::assign(std::string_view text)
{
    if (!text.empty())
        m_block = new Block{1, std::string(text)};
}

void SharedText::release() noexcept
{
    if (m_block != nullptr && m_block->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_block;
    m_block = nullptr;
}

SharedText FolderTexts::get(std::string_view folder)
{
    if (const auto found = m_texts.find(folder); found != m_texts.end())
        return found->second;
    SharedText text(folder);
    // The key views the text's own bytes, which live as long as the entry.
    m_texts.emplace(std::string_view(text.str()), text);
    return text;
}

} // namespace tessary::results
