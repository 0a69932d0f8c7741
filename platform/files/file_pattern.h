#pragma once

#include <QString>
#include <QStringList>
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

private:
    QStringList m_wildcards; // case-folded
};

// Whether name matches one wildcard, ignoring case.
bool WildcardMatches(QStringView name, QStringView wildcard);

// The message for a pattern text that Parse refuses.
QString InvalidPatternMessage(const QString& text);

} // namespace platform
