#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// A file pattern as the user types it: wildcards separated by semicolons
// ("*.jpg;*.png"). '*' stands for any run of characters, '?' for one; case
// is ignored. A trailing "." or ".*" also matches a name without an
// extension, so "*.*" lists every file.
class FilePattern
{
public:
    // The pattern text holds, or nothing when it names no file: the text
    // holds nothing but blanks and semicolons, or one of its wildcards
    // contains a folder separator or a NUL character.
    static std::optional<FilePattern> Parse(const QString& text);

    bool matches(QStringView name) const;
    // Whether the pattern matches every file name (none is empty), as "*"
    // and "*.*" do, so that a list need not ask name by name.
    bool matchesEveryName() const { return m_matchesEveryName; }

private:
    struct Wildcard
    {
        QString text; // case-folded
        // A star and then plain characters ("*.jpg"): the name need only end
        // with those, which a list of a million names checks much faster.
        bool starThenSuffix = false;
    };
    QList<Wildcard> m_wildcards;
    bool m_matchesEveryName = false;
};

// Whether name matches one wildcard, ignoring case.
bool WildcardMatches(QStringView name, QStringView wildcard);

// The message for a pattern text that Parse refuses.
QString InvalidPatternMessage(const QString& text);

} // namespace platform
