// SPDX-License-Identifier: MIT
#include "window/rename_file.h"

#include "engine/path_entry.h"
#include "fileops/folder_access.h"

#include <QByteArray>
#include <QChar>

#include <algorithm>
#include <cerrno>

namespace tessary::window {

namespace {

// Renames a file inside its folder, and converts between the bytes of a name and the text a user
// edits. ShowName() decodes the bytes and records where each character starts in both forms.
// EditName() uses that record to find which old bytes survive an edit, and encodes only the rest
// anew. RenameFile() works on bytes, so a name need not be valid UTF-8 to be renamed.
std::error_code errorOf(int err)
{
    return {err, std::generic_category()};
}

bool inRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 character that starts at bytes[at],
// 0 when none does (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF or a cut sequence).
std::size_t utf8Length(const std::string &bytes, std::size_t at)
{
    // Past the end this gives 0, which lies in no continuation range, so a cut sequence fails the
    // checks below without a read out of bounds.
    const auto byte = [&](std::size_t k) {
        return at + k < bytes.size() ? static_cast<unsigned char>(bytes[at + k]) : 0;
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80)
        return 1;
    // 0xc0 and 0xc1 could only start overlong forms, and leads above 0xf4 only code points beyond
    // U+10FFFF.
    if (inRange(lead, 0xc2, 0xdf))
        length = 2;
    else if (inRange(lead, 0xe0, 0xef))
        length = 3;
    else if (inRange(lead, 0xf0, 0xf4))
        length = 4;
    else
        return 0;
    // Four leads narrow the range of the second byte: 0xe0 and 0xf0 to exclude overlong forms,
    // 0xed surrogates, 0xf4 values that are too large. So ed a0 80, which would be U+D800, is
    // refused because a0 is above 9f.
    if (lead == 0xe0)
        low = 0xa0;
    else if (lead == 0xed)
        high = 0x9f;
    else if (lead == 0xf0)
        low = 0x90;
    else if (lead == 0xf4)
        high = 0x8f;
    if (!inRange(byte(1), low, high))
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!inRange(byte(k), 0x80, 0xbf))
            return 0;
    return length;
}

// The first character start at or after unit, in the starts of shown.
const ShownName::Start &startFrom(const ShownName &shown, qsizetype unit)
{
    // The closing entry sits at the text's full length, so a unit up to that length finds an entry
    // to dereference.
    return *std::lower_bound(
        shown.starts.begin(), shown.starts.end(), unit,
        [](const ShownName::Start &start, qsizetype value) { return start.unit < value; });
}

// The last character start at or before unit, in the starts of shown.
const ShownName::Start &startUpTo(const ShownName &shown, qsizetype unit)
{
    // The first entry is at unit 0, so for a unit of 0 or more there is an entry to step back to.
    return *std::prev(std::upper_bound(
        shown.starts.begin(), shown.starts.end(), unit,
        [](qsizetype value, const ShownName::Start &start) { return value < start.unit; }));
}

qsizetype commonPrefix(const QString &a, const QString &b)
{
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

// limit must not exceed the length of either text, or the indexes would run below 0.
qsizetype commonSuffix(const QString &a, const QString &b, qsizetype limit)
{
    qsizetype length = 0;
    while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length])
        ++length;
    return length;
}

} // namespace

std::error_code RenameFile(const std::string &root, const std::string &folder,
                           const std::string &name, const std::string &newName)
{
    if (!engine::IsPlainFileName(newName) || !engine::IsPlainFileName(name))
        return std::make_error_code(std::errc::invalid_argument);
    // Both sides of the rename use this one descriptor, so the file stays in the folder opened
    // here even if its path changes meanwhile.
    const fileops::UniqueFd parent = fileops::OpenFolderBelow(root, folder);
    if (!parent.valid())
        return errorOf(errno);
    return errorOf(fileops::RenameNoReplaceAt(parent.get(), name, parent.get(), newName));
}

ShownName ShowName(const std::string &bytes)
{
    ShownName shown;
    std::size_t at = 0;
    while (at < bytes.size()) {
        shown.starts.push_back({shown.text.size(), at});
        const std::size_t length = utf8Length(bytes, at);
        if (length == 0) {
            // Only one byte is skipped, so decoding resumes at the very next one: 61 ff 62 gives
            // three characters, starting at bytes 0, 1 and 2.
            shown.text += QChar(QChar::ReplacementCharacter);
            shown.exact = false;
            ++at;
            continue;
        }
        shown.text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
        at += length;
    }
    shown.starts.push_back({shown.text.size(), bytes.size()});
    return shown;
}

EditedName EditName(const std::string &oldName, const QString &typed)
{
    const ShownName shown = ShowName(oldName);
    // Both ends are cut back to whole characters of the old name, so that
    // each maps to whole bytes of it.
    const ShownName::Start &kept = startUpTo(shown, commonPrefix(shown.text, typed));
    // The suffix may only use what the prefix left over. For "aa" typed as "aaa", the prefix takes
    // 2 units and room is 0, so the middle is the added "a"; otherwise the same letters would
    // count twice.
    const qsizetype room = std::min(shown.text.size(), typed.size()) - kept.unit;
    const ShownName::Start &tail
        = startFrom(shown, shown.text.size() - commonSuffix(shown.text, typed, room));
    const qsizetype tailUnits = shown.text.size() - tail.unit;
    // Example: the bytes 61 ff 2e show as "a", a replacement character and a dot. If only the "a"
    // is changed to "b", the middle is "b" and the tail brings back ff 2e untouched.
    const QString middle = typed.mid(kept.unit, typed.size() - tailUnits - kept.unit);

    EditedName edited;
    edited.keepsUnknownByte = !shown.exact && middle.contains(QChar(QChar::ReplacementCharacter));
    const QByteArray typedBytes = middle.toUtf8();
    edited.bytes = oldName.substr(0, kept.byte);
    edited.bytes.append(typedBytes.constData(), static_cast<std::size_t>(typedBytes.size()));
    edited.bytes += oldName.substr(tail.byte);
    return edited;
}

} // namespace tessary::window
