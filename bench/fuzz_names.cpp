// Fuzz target of the caption and file-name helpers and the file pattern:
// the input is laid out as fuzz_seeds.h says. Besides surviving any text,
// the helpers must keep their promises, checked here: a caption gives its
// file name back, a folder is the start of its path, a name matches itself
// and any pattern said to match every file name, and a list of names sorts
// as comparing their case-folded forms does.

#include "app/module1.h"
#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "platform/files/file_pattern.h"
#include "platform/files/name_list.h"

#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace {

void Expect(bool promise)
{
    if (!promise)
        std::abort();
}

QString Text(QByteArrayView bytes, bool utf16)
{
    return utf16 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data()),
                                      bytes.size() / 2)
                 : QString::fromUtf8(bytes);
}

bool HasWildcard(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// The names of the text between its slashes, sorted, in the order the
// plain comparison of their case-folded forms gives, and then of the names.
// A file name holds no zero character, which the sort's keys end with.
void ExpectSortedByName(const QString& text)
{
    if (text.contains(QChar(0)))
        return;
    const QStringList names = text.split(u'/');
    platform::NameList list;
    for (const QString& name : names)
        list.append(name);
    list.sortByName();
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const QString foldedA = a.toCaseFolded();
        const QString foldedB = b.toCaseFolded();
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    Expect(list.size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        Expect(list.at(i) == expected.at(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qint32 listIndex = qFromLittleEndian<qint32>(input.data());
    const bool utf16 = input.at(4) & 1;
    const QByteArrayView texts = input.sliced(5);
    const qsizetype zero = texts.indexOf('\0');
    const QString patternText = Text(zero < 0 ? texts : texts.first(zero), utf16);
    const QString name = Text(zero < 0 ? QByteArrayView() : texts.sliced(zero + 1), utf16);

    Expect(FileNameFromCaption(TileCaption(listIndex, name)) == name);
    FileNameFromCaption(name);

    const QString folder = FolderFromPath(name);
    Expect(name.startsWith(folder));
    Expect(folder.isEmpty() || folder.endsWith(QDir::separator()));
    Expect(!name.sliced(folder.size()).contains(QDir::separator()));

    if (const std::optional<platform::FilePattern> pattern =
            platform::FilePattern::Parse(patternText)) {
        const bool matches = pattern->matches(name);
        Expect(matches || name.isEmpty() || !pattern->matchesEveryName());
    } else {
        platform::InvalidPatternMessage(patternText);
    }
    platform::WildcardMatches(name, patternText);
    Expect(platform::WildcardMatches(name, u"*"));
    if (!HasWildcard(name))
        Expect(platform::WildcardMatches(name, name));
    ExpectSortedByName(name);
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::NameSeeds(), 100000);
}
#endif
