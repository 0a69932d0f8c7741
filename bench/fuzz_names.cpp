// Fuzz target of the caption and file-name helpers and the file pattern:
// the input is laid out as fuzz_seeds.h says. Besides surviving any text,
// the helpers must keep their promises, checked here: a caption gives its
// file name back, a folder is the start of its path, a name matches itself.

#include "app/module1.h"
#include "fuzz_seeds.h"
#include "fuzz_support.h"
#include "platform/files/file_pattern.h"

#include <QDir>
#include <QtEndian>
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
            platform::FilePattern::Parse(patternText))
        pattern->matches(name);
    else
        platform::InvalidPatternMessage(patternText);
    platform::WildcardMatches(name, patternText);
    Expect(platform::WildcardMatches(name, u"*"));
    if (!HasWildcard(name))
        Expect(platform::WildcardMatches(name, name));
    return 0;
}

#ifndef VIEWER_LIBFUZZER
int main(int argc, char** argv)
{
    return fuzzsupport::RunWithoutFuzzer(argc, argv, fuzzseeds::NameSeeds(), 100000);
}
#endif
