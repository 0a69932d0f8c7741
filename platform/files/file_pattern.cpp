#include "platform/files/file_pattern.h"

namespace platform {

namespace {

// A file list matches every name of its folder, so ASCII, which most names
// are, is folded here without a call into the Unicode tables.
bool SameIgnoringCase(QChar a, QChar b)
{
    if (a == b)
        return true;
    const char16_t x = a.unicode();
    const char16_t y = b.unicode();
    if (x < 0x80 && y < 0x80)
        return (x | 0x20) == (y | 0x20) && (x | 0x20) >= u'a' && (x | 0x20) <= u'z';
    return a.toCaseFolded() == b.toCaseFolded();
}

// Whether the rest of a wildcard may match the end of a name: only stars,
// or a "." or ".*" that stands for a missing extension.
bool MatchesNothingLeft(QStringView rest)
{
    while (rest.endsWith(QLatin1Char('*')))
        rest.chop(1);
    return rest.isEmpty() || rest == QLatin1String(".");
}

// Stars and then nothing a name must hold: "*", "*.", "*.*".
bool MatchesEveryName(QStringView wildcard)
{
    if (!wildcard.startsWith(QLatin1Char('*')))
        return false;
    while (wildcard.startsWith(QLatin1Char('*')))
        wildcard = wildcard.sliced(1);
    return MatchesNothingLeft(wildcard);
}

bool EndsWithIgnoringCase(QStringView name, QStringView suffix)
{
    if (name.size() < suffix.size())
        return false;
    const QStringView end = name.sliced(name.size() - suffix.size());
    for (qsizetype i = 0; i < suffix.size(); ++i) {
        if (!SameIgnoringCase(suffix[i], end[i]))
            return false;
    }
    return true;
}

} // namespace

bool WildcardMatches(QStringView name, QStringView wildcard)
{
    // Greedy matching with one backtrack point, the last star seen: linear
    // in practice, never exponential.
    qsizetype n = 0;
    qsizetype w = 0;
    qsizetype starAt = -1;
    qsizetype nameAtStar = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && wildcard[w] == QLatin1Char('*')) {
            starAt = w++;
            nameAtStar = n;
        } else if (w < wildcard.size() &&
                   (wildcard[w] == QLatin1Char('?') || SameIgnoringCase(wildcard[w], name[n]))) {
            ++w;
            ++n;
        } else if (starAt >= 0) {
            w = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    return MatchesNothingLeft(wildcard.sliced(w));
}

std::optional<FilePattern> FilePattern::Parse(const QString& text)
{
    FilePattern pattern;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        const QString wildcard = part.trimmed();
        if (wildcard.isEmpty())
            continue;
        if (wildcard.contains(QLatin1Char('/')) || wildcard.contains(QChar(0)))
            return std::nullopt;
        const QStringView suffix = QStringView(wildcard).sliced(1);
        // A trailing "." also stands for a missing extension, which only the
        // full match knows.
        const bool starThenSuffix =
            wildcard.startsWith(QLatin1Char('*')) && !suffix.contains(QLatin1Char('*')) &&
            !suffix.contains(QLatin1Char('?')) && !suffix.endsWith(QLatin1Char('.'));
        pattern.m_wildcards.append({wildcard.toCaseFolded(), starThenSuffix});
        pattern.m_matchesEveryName = pattern.m_matchesEveryName || MatchesEveryName(wildcard);
    }
    if (pattern.m_wildcards.isEmpty())
        return std::nullopt;
    return pattern;
}

bool FilePattern::matches(QStringView name) const
{
    for (const Wildcard& wildcard : m_wildcards) {
        if (wildcard.starThenSuffix
                ? EndsWithIgnoringCase(name, QStringView(wildcard.text).sliced(1))
                : WildcardMatches(name, wildcard.text))
            return true;
    }
    return false;
}

QString InvalidPatternMessage(const QString& text)
{
    return QStringLiteral("\"%1\" is not a file pattern. Type file names with the wildcards * and "
                          "?, separated by \";\", for example *.jpg;*.png")
        .arg(text);
}

} // namespace platform
