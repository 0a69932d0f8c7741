/*
 * Checks that the key tables of the preview and zoom windows, the README's Keys section and the
 * help texts agree. The README is read from the source folder and cut into the preview table and
 * the zoom paragraph by their headings. Its cells and the help texts' names in angle brackets
 * become sets of key names, which are compared with names gathered from the two tables. Sets are
 * compared as sorted, comma-joined lists so that a failure shows both sides in full.
 */
#include "help/help_texts.h"
#include "preview/key_bindings.h"
#include "zoom/zoom_keys.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The README's Keys section, from its heading to the next one.
QString readmeKeys()
{
    QFile readme(QStringLiteral(VIEWER_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    // The newlines around the heading stop it from matching a longer heading or the words in
    // running text. Without that heading the result is empty, and the tests fail on that.
    const qsizetype start = text.indexOf(QStringLiteral("\n## Keys\n"));
    if (start < 0)
        return {};
    return text.mid(start, text.indexOf(QStringLiteral("\n## "), start + 1) - start);
}

// The keys of the preview's table in the README: the first cell of each row
// that names keys, not mouse buttons ("Home, S or $", "Page Up / Page Down").
QSet<QString> readmePreviewKeys(const QString& keys)
{
    static const QRegularExpression row(QStringLiteral("^\\| ([^|]+) \\|"),
                                        QRegularExpression::MultilineOption);
    // Splitting on commas, " or " and slashes turns a cell that lists alternatives into one name
    // per key.
    static const QRegularExpression separators(QStringLiteral(", | or | / "));
    // Only the text between "Preview:" and "Zoom window:" is searched, so rows of the zoom part
    // are not read as preview keys.
    const QString table =
        keys.section(QStringLiteral("Preview:"), 1).section(QStringLiteral("Zoom window:"), 0, 0);
    QSet<QString> names;
    for (const QRegularExpressionMatch& match : row.globalMatch(table)) {
        const QString cell = match.captured(1).trimmed();
        // Rows of mouse actions, the header cell and the separator row of dashes hold no key names
        // and are skipped.
        if (cell.contains(QStringLiteral("mouse")) || cell.contains(QStringLiteral("drag")) ||
            cell == QStringLiteral("key or button") || cell.startsWith(QLatin1Char('-')))
            continue;
        for (const QString& name : cell.split(separators))
            names.insert(name.trimmed());
    }
    return names;
}

// The keys a help text names in angle brackets, mouse buttons left out.
QSet<QString> helpKeys(const QStringList& lines)
{
    static const QRegularExpression key(QStringLiteral("<([^>]+)>"));
    QSet<QString> names;
    for (const QString& line : lines) {
        for (const QRegularExpressionMatch& match : key.globalMatch(line)) {
            // Bracketed text that holds "mouse" names a mouse button and is left out; anything
            // else counts as a key, so "<Pos1>" gives "Pos1".
            if (!match.captured(1).contains(QStringLiteral("mouse")))
                names.insert(match.captured(1));
        }
    }
    return names;
}

QSet<QString> previewTableKeys()
{
    QSet<QString> names;
    for (const preview::KeyBinding& binding : preview::PreviewKeys())
        names.insert(QString::fromUtf8(binding.name));
    return names;
}

QSet<QString> zoomTableKeys()
{
    QSet<QString> names;
    for (const zoom::ZoomKey& key : zoom::ZoomKeys())
        names.insert(QString::fromUtf8(key.name));
    return names;
}

QString listed(const QSet<QString>& names)
{
    // Sorting makes the result independent of set order, so two equal sets always give the same
    // string.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

} // namespace

class TestKeyBindings : public QObject
{
    Q_OBJECT
private slots:
    void eachCodeHasOneMeaningPerReceiver();
    void readmeListsThePreviewKeysOfTheTable();
    void readmeNamesTheZoomKeysOfTheTable();
    void helpWindowNamesOnlyKeysOfTheTables();
};

void TestKeyBindings::eachCodeHasOneMeaningPerReceiver()
{
    QSet<QPair<int, int>> preview;
    for (const preview::KeyBinding& binding : preview::PreviewKeys()) {
        // A code may appear twice only for different receivers, so the pair is the key; the
        // binding's name marks the duplicate that fails.
        const QPair<int, int> key(binding.receiver, binding.code);
        QVERIFY2(!preview.contains(key), binding.name);
        preview.insert(key);
    }
    QSet<int> zoom;
    for (const zoom::ZoomKey& key : zoom::ZoomKeys()) {
        // Zoom keys have no receiver, so each code on its own must be unique.
        QVERIFY2(!zoom.contains(key.code), key.name);
        zoom.insert(key.code);
    }
}

void TestKeyBindings::readmeListsThePreviewKeysOfTheTable()
{
    const QString keys = readmeKeys();
    QVERIFY(!keys.isEmpty());
    // Equality works both ways: the README may list no key the table lacks, and it must list every
    // key the table has.
    QCOMPARE(listed(readmePreviewKeys(keys)), listed(previewTableKeys()));
}

void TestKeyBindings::readmeNamesTheZoomKeysOfTheTable()
{
    // The zoom keys lie in the paragraph after "Zoom window:", up to the first blank line.
    const QString zoomKeys = readmeKeys()
                                 .section(QStringLiteral("Zoom window:"), 1)
                                 .section(QStringLiteral("\n\n"), 0, 0);
    QVERIFY(!zoomKeys.isEmpty());
    // Only containment is checked, because the paragraph is prose and not a table.
    for (const QString& name : zoomTableKeys())
        QVERIFY2(zoomKeys.contains(name), qPrintable(name));
    // The keys the paragraph sets in bold are keys of the table.
    static const QRegularExpression bold(QStringLiteral("\\*\\*([^*]+)\\*\\*"));
    for (const QRegularExpressionMatch& match : bold.globalMatch(zoomKeys))
        QVERIFY2(zoomTableKeys().contains(match.captured(1)), qPrintable(match.captured(1)));
}

void TestKeyBindings::helpWindowNamesOnlyKeysOfTheTables()
{
    // The help texts name Home as German keyboards label it.
    QSet<QString> preview = helpKeys(help::kGeneralLines + help::kPreviewLines);
    // remove returning true also proves that the help texts name Pos1 at all.
    QVERIFY(preview.remove(QStringLiteral("Pos1")));
    preview.insert(QStringLiteral("Home"));
    // Set containment checks that every help key is in the table; the table may have keys that the
    // help leaves out.
    QVERIFY2(previewTableKeys().contains(preview), qPrintable(listed(preview)));

    // "<->" is the keypad's minus key, which the README writes as a minus sign.
    QSet<QString> zoom = helpKeys(help::kZoomLines);
    QVERIFY(zoom.remove(QStringLiteral("-")));
    zoom.insert(QStringLiteral("−"));
    QVERIFY2(zoomTableKeys().contains(zoom), qPrintable(listed(zoom)));
}

QTEST_GUILESS_MAIN(TestKeyBindings)
#include "test_key_bindings.moc"
