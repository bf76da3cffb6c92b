/*
 * Small stateless helpers for paths, file lengths and rounding. The path functions work on the
 * text alone; SplitPath and GetFileExt share SplitParts, which cuts at the last "/" and at the
 * last "." of the name. The length and system-folder functions ask the file system, and the
 * rounding functions settle halves toward the even neighbour.
 */
#include "engine/lib.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace tessary::engine {
namespace {

struct PathParts
{
    std::string_view folder; // with its "/"
    std::string_view base;
    std::string_view extension;
    bool hasDot = false;
};

// A dot counts only inside the name: "/a.d/file" has none, while "/x/a.tar.gz" gives the base
// "a.tar" and the extension "gz".
PathParts SplitParts(std::string_view path)
{
    PathParts parts;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    parts.hasDot = dot != std::string_view::npos && dot >= nameStart;
    if (parts.hasDot) {
        parts.base = path.substr(nameStart, dot - nameStart);
        parts.extension = path.substr(dot + 1);
    } else {
        parts.base = path.substr(nameStart);
    }
    return parts;
}

bool IsExpectedLengthFailure(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EINVAL;
}

} // namespace

std::string SplitPath(std::string_view path, int parts)
{
    const PathParts split = SplitParts(path);
    std::string result;
    if (parts & kFolder)
        result.append(split.folder);
    if (parts & kBaseName)
        result.append(split.base);
    // Asked for alone, the extension comes without its dot: for "/x/a.txt", 2 gives "txt" and 6
    // gives "/x/.txt".
    if ((parts & kExtension) && split.hasDot) {
        // The dot also follows an empty base name that was asked for, so that
        // the name ".profile" comes back whole.
        if (!result.empty() || (parts & kBaseName))
            result.push_back('.');
        result.append(split.extension);
    }
    return result;
}

std::string AppendIfMissing(std::string_view text, std::string_view suffix)
{
    std::string result(text);
    if (!text.ends_with(suffix))
        result.append(suffix);
    return result;
}

std::string TrimNull(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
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

std::string GetFileExt(std::string_view path)
{
    const PathParts split = SplitParts(path);
    return split.hasDot ? std::string(split.extension) : std::string();
}

std::vector<std::string> GetSystemFolders()
{
    static constexpr const char *kCandidates[]
        = {"/bin", "/boot", "/dev",  "/etc",  "/lib", "/lib32", "/lib64", "/libx32",
           "/opt", "/proc", "/sbin", "/snap", "/sys", "/usr",   "/var"};
    std::vector<std::string> folders;
    // The "/" added to each name keeps a prefix test for "/lib/" from matching "/lib64/".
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

// Only the result -1 marks a failure, because errorNumber is 0 both on success and on an expected
// failure. stat follows links, so a link reports the length of its target.
std::int64_t SafeFileLen(const std::string &path, int &errorNumber)
{
    errorNumber = 0;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0)
        return static_cast<std::int64_t>(info.st_size);
    const int error = errno;
    errorNumber = IsExpectedLengthFailure(error) ? 0 : error;
    return -1;
}

std::int64_t RoundedKb(std::int64_t bytes)
{
    if (bytes < 0)
        return -RoundedKb(-bytes);
    const std::int64_t whole = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    // 1536 bytes are 1 KB with 512 left over; 1 is odd, so the result is 2. 2560 bytes also leave
    // 512, but 2 is even and stays.
    if (rest > 512 || (rest == 512 && whole % 2 != 0))
        return whole + 1;
    return whole;
}

std::int64_t RoundHalfEven(double value)
{
    constexpr double kLimit = 9.2233720368547748e18; // 2^63
    if (std::isnan(value))
        return 0;
    // 2^63 does not fit in a signed 64-bit integer while -2^63 does, hence >= here and < below.
    // The cast further down would be undefined outside that range.
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2. 2.5 stays at
    // 2.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto rounded = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return rounded;
}

} // namespace tessary::engine
