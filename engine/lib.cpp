// SPDX-License-Identifier: MIT
#include "engine/lib.h"

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace tessary::engine {

// Helpers for text, paths and rounding that share no state. The path functions look at the text
// alone, while GetSystemFolders asks the file system on each call. The two rounding functions send
// halves to the even neighbour, one in integers and one from a double.
bool IsAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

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
    // The result is a view into path, so it is valid only as long as the caller's text.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string FileExtension(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    // Searching the name alone keeps a dot in a folder out: "/a.d/file" gives "", "x.tar.gz" gives
    // "gz" and ".profile" gives "profile".
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::vector<std::string> GetSystemFolders()
{
    static constexpr const char *kCandidates[]
        = {"/bin", "/boot", "/dev",  "/etc",  "/lib", "/lib32", "/lib64", "/libx32",
           "/opt", "/proc", "/sbin", "/snap", "/sys", "/usr",   "/var"};
    std::vector<std::string> folders;
    for (const char *candidate : kCandidates) {
        struct stat info
        {
        };
        // lstat: /bin is a link to /usr/bin on many systems and still counts.
        if (::lstat(candidate, &info) == 0)
            folders.push_back(std::string(candidate) + "/");
    }
    return folders;
}

std::int64_t RoundedKb(std::int64_t bytes)
{
    if (bytes < 0)
        return -RoundedKb(-bytes);
    const std::int64_t whole = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    // 1536 bytes are 1 KB and a half and go up to 2; 2560 are 2 and a half and stay at 2.
    if (rest > 512 || (rest == 512 && whole % 2 != 0))
        return whole + 1;
    return whole;
}

std::int64_t RoundHalfEven(double value)
{
    constexpr double kLimit = 9.2233720368547748e18; // 2^63
    if (std::isnan(value))
        return 0;
    // The limits are handled before the cast, since converting a double outside the range of the
    // integer is undefined.
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto rounded = static_cast<std::int64_t>(floor);
    // floor goes down for negative values too: -2.5 gives -3 and 0.5, and -3 is odd, so the result
    // is -2. The test is against 0 because -3 % 2 is -1.
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return rounded;
}

} // namespace tessary::engine
