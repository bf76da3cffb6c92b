// SPDX-License-Identifier: MIT
#include "engine/path_text.h"

namespace tessary::engine {

// Splits paths at the last "/" and adds missing suffixes. FileNameOf and FolderOf return views
// into the caller's text, which must outlive them; joined, folder and name give the path again.
std::string AppendIfMissing(std::string_view text, std::string_view suffix)
{
    std::string result(text);
    if (!text.ends_with(suffix))
        result.append(suffix);
    return result;
}

std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string FileExtension(std::string_view path)
{
    // Searching only the name ignores dots in folders: "/a.b/c" gives "".
    const std::string_view name = FileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

} // namespace tessary::engine
