#include "platform/files/file_pattern.h"

namespace platform {

namespace {

bool SameIgnoringCase(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Whether the rest of a wildcard may match the end of a name: only stars,
// or a "." or ".*" that stands for a missing extension.
bool MatchesNothingLeft(QStringView rest)
{
    while (rest.endsWith(QLatin1Char('*')))
        rest.chop(1);
    return rest.isEmpty() || rest == QLatin1String(".");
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
        pattern.m_wildcards.append(wildcard.toCaseFolded());
    }
    if (pattern.m_wildcards.isEmpty())
        return std::nullopt;
    return pattern;
}

bool FilePattern::matches(QStringView name) const
{
    for (const QString& wildcard : m_wildcards) {
        if (WildcardMatches(name, wildcard))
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
