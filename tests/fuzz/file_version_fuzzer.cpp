// SPDX-License-Identifier: MIT
#include "engine/file_version_p.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Digits and dots in three or four groups: "5.01.2600.2180" or "1.00.0000".
bool HasVersionForm(const std::string &text)
{
    int groups = 1;
    bool digitBefore = false;
    for (const char c : text) {
        if (c == '.') {
            if (!digitBefore)
                return false;
            ++groups;
            digitBefore = false;
        } else if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else {
            return false;
        }
    }
    return digitBefore && (groups == 3 || groups == 4);
}

} // namespace

// Any bytes: the parser must stay inside them, end, and give "" or a version text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text = tessary::engine::pe::ParseFileVersion(data, size);
    if (!text.empty() && !HasVersionForm(text))
        __builtin_trap();
    return 0;
}
