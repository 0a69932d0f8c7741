// Starting with a path, as "Open with" does: the folder the viewer lists, the
// file its show begins with and the pattern that lists it, still so once the
// window has been activated and has applied its pattern box.

#include "app/start_selection.h"
#include "platform/files/file_name.h"
#include "platform/files/folder_reading.h"
#include "platform/widgets/file_list_box.h"
#include "program/program.h"
#include "test_files.h"
#include "viewer_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures this pattern lists keep it when the viewer starts with them. A picture it leaves out,
// such as b.png or link.png, expects the pattern kEveryFile instead, so that the file box can list
// and select that picture.
const QString kDefaultPattern = QStringLiteral("*.bmp;*.gif;*.ico;*.jpg;*.wmf");
const QString kEveryFile = QStringLiteral("*.*");

} // namespace

class StartSelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsInThePathsFolderWithItsFile_data();
    void startsInThePathsFolderWithItsFile();

private:
    std::unique_ptr<ViewerFixture> m_viewer;
};

// With the default pattern, only a.jpg and C.JPG are listed in the test folder, and a.jpg comes
// first. Every path the viewer refuses falls back to a.jpg. The other entries are kinds the start
// must pass over or treat with care: a name that is not valid text, a named pipe, a link to a
// picture in sub, and a link to nothing.
void StartSelectionTest::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
    // Listed by the default pattern: a.jpg, C.JPG; in sub: z.bmp.
    testfiles::Touch(m_viewer->folder(),
                     {QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("C.JPG"),
                      QStringLiteral(".hidden.jpg"), QStringLiteral("two  spaces*[1].gif")});
    // In sub, the default pattern lists only z.bmp and leaves y.txt out, so entering sub selects
    // z.bmp.
    QVERIFY(QDir(m_viewer->folder()).mkdir(QStringLiteral("sub")));
    testfiles::Touch(m_viewer->path(QStringLiteral("sub")),
                     {QStringLiteral("z.bmp"), QStringLiteral("y.txt")});
    // These names are built from raw bytes and passed to POSIX calls, so the byte that is not
    // valid text reaches the file system unchanged.
    const QByteArray folder = QFile::encodeName(m_viewer->folder()) + '/';
    const int notText = ::creat((folder + "x\xff.png").constData(), 0600);
    QVERIFY(notText >= 0);
    ::close(notText);
    // A pipe with a picture's name, which the viewer must not take as its start file.
    QCOMPARE(::mkfifo((folder + "pipe.jpg").constData(), 0600), 0);
    // The link target is relative and resolves from the test folder to sub/z.bmp. The row for this
    // link expects the link's own folder and name, not its target's.
    QCOMPARE(::symlink("sub/z.bmp", (folder + "link.png").constData()), 0);
    // gone.jpg is never created, so this link points at nothing.
    QCOMPARE(::symlink("gone.jpg", (folder + "dangling.jpg").constData()), 0);
}

void StartSelectionTest::cleanup()
{
    // A name that is no text is beyond what QTemporaryDir can remove.
    ::unlink((QFile::encodeName(m_viewer->folder()) + "/x\xff.png").constData());
    // The fixture is released only after the unlink, because the unlink needs the fixture's folder
    // path.
    m_viewer.reset();
}

void StartSelectionTest::startsInThePathsFolderWithItsFile_data()
{
    QTest::addColumn<QByteArray>("path");    // as the command line gives it, bytes
    QTest::addColumn<bool>("absolute");      // the path is made absolute first
    QTest::addColumn<QString>("folder");     // listed, relative to the test's folder
    QTest::addColumn<QString>("startsWith"); // the file selected
    QTest::addColumn<QString>("pattern");

    // "." is the test folder itself; QDir::cleanPath later removes it from the expected path.
    const QString root = QStringLiteral(".");
    QTest::newRow("picture the pattern lists")
        << QByteArray("C.JPG") << false << root << "C.JPG" << kDefaultPattern;
    QTest::newRow("picture the pattern leaves out")
        << QByteArray("b.png") << false << root << "b.png" << kEveryFile;
    QTest::newRow("name with brackets, blanks and a star")
        << QByteArray("two  spaces*[1].gif") << false << root << "two  spaces*[1].gif"
        << kDefaultPattern;
    // The expected name comes from the same byte-to-name function the start uses, so the row does
    // not depend on how the byte is mapped.
    QTest::newRow("name that is no text") << QByteArray("x\xff.png") << false << root
                                          << platform::FileNameFromBytes("x\xff.png") << kEveryFile;
    QTest::newRow("absolute path into a folder") << QByteArray("sub/z.bmp") << true << "sub"
                                                 << "z.bmp" << kDefaultPattern;
    QTest::newRow("link: its own folder, not its target's")
        << QByteArray("link.png") << false << root << "link.png" << kEveryFile;
    QTest::newRow("folder: its first file") << QByteArray("sub") << false << "sub"
                                            << "z.bmp" << kDefaultPattern;
    QTest::newRow("folder with a slash") << QByteArray("sub/") << true << "sub"
                                         << "z.bmp" << kDefaultPattern;
    // Paths the viewer cannot start with: it starts as without one.
    QTest::newRow("hidden picture, never listed")
        << QByteArray(".hidden.jpg") << false << root << "a.jpg" << kDefaultPattern;
    QTest::newRow("pipe") << QByteArray("pipe.jpg") << false << root << "a.jpg" << kDefaultPattern;
    QTest::newRow("missing file") << QByteArray("gone.jpg") << false << root << "a.jpg"
                                  << kDefaultPattern;
    QTest::newRow("dangling link")
        << QByteArray("dangling.jpg") << false << root << "a.jpg" << kDefaultPattern;
    // A file written as if it were a folder is refused, just like a missing path.
    QTest::newRow("file named as a folder")
        << QByteArray("a.jpg/") << false << root << "a.jpg" << kDefaultPattern;
    QTest::newRow("empty") << QByteArray() << false << root << "a.jpg" << kDefaultPattern;
}

void StartSelectionTest::startsInThePathsFolderWithItsFile()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, absolute);
    QFETCH(QString, folder);
    QFETCH(QString, startsWith);
    QFETCH(QString, pattern);
    // The folder's bytes come from QFile::encodeName, so the path is in the file system's
    // encoding, as a command line would give it.
    if (absolute)
        path.prepend(QFile::encodeName(m_viewer->folder()) + '/');

    // The start reads ahead the folder it then enters.
    const QString readAhead =
        platform::AbsoluteFolder(app::StartFolder(platform::FileNameFromBytes(path)));
    const QString startFile = app::EnterStartPath(platform::FileNameFromBytes(path));
    // The form loads only after the path has been entered, so its file box opens in that folder.
    Form1& form = m_viewer->load();
    app::SelectStartFile(form, startFile);

    const QString expectedFolder = QDir::cleanPath(m_viewer->path(folder));
    QCOMPARE(readAhead, expectedFolder);
    QCOMPARE(platform::AbsoluteFolder(QString()), expectedFolder);
    QCOMPARE(form.File1->path(), expectedFolder);
    // The pattern box is applied once the window is active, so the pattern is polled until it
    // arrives.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_COMPARE(form.File1->pattern(), pattern);
    QCOMPARE(form.cmbFileMuster->currentText(), pattern);
    QCOMPARE(form.File1->list(form.File1->listIndex()), startsWith);
    // Only the end of the label after "] " is checked, because the number in front of it depends
    // on the file's place in the list.
    QVERIFY(form.lblAnfangenMit->text().endsWith(QStringLiteral("] ") +
                                                 platform::ShownFileName(startsWith)));
}

QTEST_MAIN(StartSelectionTest)
#include "test_start_selection.moc"
