#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Which source folders each folder may include from. The picture readers know
// nothing above them; the preview knows the main window; the zoom, action and
// help windows know of app/ only the headers of kWindowsMayInclude; only the
// composition root knows them all.
const QMap<QString, QSet<QString>> kMayInclude = {
    {QStringLiteral("formats"), {QStringLiteral("formats")}},
    {QStringLiteral("platform"), {QStringLiteral("platform"), QStringLiteral("formats")}},
    {QStringLiteral("app"), {QStringLiteral("app"), QStringLiteral("platform")}},
    {QStringLiteral("preview"),
     {QStringLiteral("preview"), QStringLiteral("app"), QStringLiteral("platform")}},
    {QStringLiteral("zoom"), {QStringLiteral("zoom"), QStringLiteral("platform")}},
    {QStringLiteral("actions"), {QStringLiteral("actions"), QStringLiteral("platform")}},
    {QStringLiteral("help"), {QStringLiteral("help"), QStringLiteral("platform")}},
    {QStringLiteral("program"),
     {QStringLiteral("program"), QStringLiteral("app"), QStringLiteral("preview"),
      QStringLiteral("zoom"), QStringLiteral("actions"), QStringLiteral("help"),
      QStringLiteral("platform"), QStringLiteral("formats")}},
};

// The headers of app/ that the zoom, action and help windows may include: the
// viewing state they share and their link to the main window.
const QSet<QString> kWindows = {QStringLiteral("zoom"), QStringLiteral("actions"),
                                QStringLiteral("help")};
const QSet<QString> kWindowsMayInclude = {QStringLiteral("app/module1.h"),
                                          QStringLiteral("app/main_window_link.h")};

// Folders outside the layers: they may use everything.
const QSet<QString> kOutside = {QStringLiteral("tests"), QStringLiteral("bench"),
                                QStringLiteral("dist")};

QDir sourceRoot()
{
    return QDir(QStringLiteral(VIEWER_SOURCE_DIR));
}

} // namespace

class TestLayering : public QObject
{
    Q_OBJECT
private slots:
    void everySourceFolderHasItsLayer();
    void includesFollowTheLayers();
};

void TestLayering::everySourceFolderHasItsLayer()
{
    const QDir root = sourceRoot();
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator sources(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                             QDir::Files, QDirIterator::Subdirectories);
        // Build trees hold generated sources; they are no layer of their own.
        if (!sources.hasNext() || folder.startsWith(QStringLiteral("build")))
            continue;
        QVERIFY2(kMayInclude.contains(folder) || kOutside.contains(folder),
                 qPrintable(QStringLiteral("%1/ has no place in the layers").arg(folder)));
    }
}

void TestLayering::includesFollowTheLayers()
{
    // Quoted and angle-bracket includes alike.
    static const QRegularExpression include(
        QStringLiteral("^\\s*#\\s*include\\s*[\"<]([^\">]+)[\">]"),
        QRegularExpression::MultilineOption);
    const QDir root = sourceRoot();
    QStringList violations;
    int includes = 0;
    for (auto layer = kMayInclude.cbegin(); layer != kMayInclude.cend(); ++layer) {
        QDirIterator files(root.filePath(layer.key()),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& match : include.globalMatch(text)) {
                ++includes;
                const QString target = match.captured(1);
                // A name without a folder is its neighbour (a generated .moc
                // file, say) or a library's header, and so is a folder that is
                // none of the layers (<QtCore/QString>, <libraw/libraw.h>).
                const QString folder = target.section(QLatin1Char('/'), 0, 0);
                if (!target.contains(QLatin1Char('/')) ||
                    (!kMayInclude.contains(folder) && !kOutside.contains(folder)))
                    continue;
                const bool allowed =
                    layer.value().contains(folder) ||
                    (kWindows.contains(layer.key()) && kWindowsMayInclude.contains(target));
                if (!allowed)
                    violations << QStringLiteral("%1 includes %2")
                                      .arg(root.relativeFilePath(path), target);
            }
        }
    }
    QVERIFY(includes > 100); // the sources were found
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestLayering)
#include "test_layering.moc"
