/*
 * Tests the file selection at two levels: the platform pieces alone (pattern parsing and matching,
 * which mounts count as drives, folder listing and reading ahead, the name sort) and the started
 * form, where the drive list, folder list, file list, pattern box and the count and start labels
 * work as one chain. QtTest calls init before and cleanup after each test function and each data
 * row, so each one works on a fresh ViewerFixture and its folder. Form-level tests must call start
 * first; label texts are compared only after it returns true. Message boxes are answered by a
 * ModalAnswerer that is armed before the action that shows them.
 */
#include "modal_answerer.h"
#include "platform/files/file_pattern.h"
#include "platform/files/folder_reader.h"
#include "platform/files/name_list.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_list_box.h"
#include "program/program.h"
#include "test_files.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

// The text the pattern box holds after the first activation; start waits for File1 to hold exactly
// this, and later checks compare with it to show that a pattern was left unapplied.
const QString kDefaultPattern = QStringLiteral("*.bmp;*.gif;*.ico;*.jpg;*.wmf");

// Reads the entries by position, from 0 to listCount() - 1, so a whole listing can be compared
// with one QStringList in display order.
QStringList Listed(const platform::FileListBox& files)
{
    QStringList names;
    for (int i = 0; i < files.listCount(); ++i)
        names.append(files.list(i));
    return names;
}

} // namespace

class FileSelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wildcardsMatchIgnoringCase_data();
    void wildcardsMatchIgnoringCase();
    void patternsForEveryNameAreKnown_data();
    void patternsForEveryNameAreKnown();
    void patternsThatNameNoFileAreRefused_data();
    void patternsThatNameNoFileAreRefused();
    void systemFileSystemsAreNoDrives_data();
    void systemFileSystemsAreNoDrives();

    void listsOnlyVisibleRegularFilesByName();
    void listsBeyondSixteenBitPositions();
    void readingAheadServesOnlyItsFolder_data();
    void readingAheadServesOnlyItsFolder();
    void sortsByFoldedNameThenByCodeUnits_data();
    void sortsByFoldedNameThenByCodeUnits();

    void chainFromFolderToLabels_data();
    void chainFromFolderToLabels();
    void choosingTheDriveReturnsToItsLastFolder();
    void clickingAFileMakesItTheStartPicture();
    void patternAppliedOnlyWhenConfirmed_data();
    void patternAppliedOnlyWhenConfirmed();
    void activationDropsDeletedFilesAndKeepsTheSelection();
    void escInFolderListFocusesThePatternBox();
    void escInPatternBoxUnloadsTheWindow();

    void unreadableFolderIsReportedAndTheListStays_data();
    void unreadableFolderIsReportedAndTheListStays();
    void refusedPatternIsReportedOnEnterOnly();

private:
    // Starts the program in the test's folder, as the user starts it there,
    // and waits for the first activation to apply the pattern box's text.
    bool start();
    Form1& form() { return m_viewer->form1(); }
    // Empties the box's line edit and then types pattern key by key, so the box gets the same
    // events as a user typing; an empty pattern leaves the box empty.
    void typePattern(const QString& pattern);

    // Owned here, replaced in init and destroyed in cleanup, so nothing started in one row
    // outlives it.
    std::unique_ptr<ViewerFixture> m_viewer;
};

void FileSelectionTest::init()
{
    m_viewer = std::make_unique<ViewerFixture>();
    // A failed QVERIFY in init fails the row before the test function runs.
    QVERIFY(m_viewer->isValid());
}

void FileSelectionTest::cleanup()
{
    m_viewer.reset();
}

bool FileSelectionTest::start()
{
    m_viewer->load();
    // Both waits return false on timeout instead of failing the test, so callers wrap start() in
    // QVERIFY.
    return QTest::qWaitForWindowActive(&form()) &&
           QTest::qWaitFor([this] { return form().File1->pattern() == kDefaultPattern; });
}

void FileSelectionTest::typePattern(const QString& pattern)
{
    QLineEdit* edit = form().cmbFileMuster->lineEdit();
    // Selecting all before Delete clears the whole text; without it the typed pattern would be
    // appended to whatever the box held.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, pattern);
}

void FileSelectionTest::wildcardsMatchIgnoringCase_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("upper-case name") << "*.jpg"
                                     << "IMG_0001.JPG" << true;
    QTest::newRow("upper-case pattern") << "*.JPG"
                                        << "tree.jpg" << true;
    QTest::newRow("non-ASCII case") << "ÄPFEL.*"
                                    << "äpfel.png" << true;
    QTest::newRow("second of several") << "*.bmp;*.gif"
                                       << "a.gif" << true;
    QTest::newRow("blanks around parts") << " *.bmp ; *.gif "
                                         << "a.gif" << true;
    QTest::newRow("other extension") << "*.jpg"
                                     << "a.jpeg" << false;
    QTest::newRow("extension inside the name") << "*.jpg"
                                               << "a.jpg.txt" << false;
    QTest::newRow("name shorter than the extension") << "*.jpg"
                                                     << "jpg" << false;
    QTest::newRow("non-ASCII extension") << "*.ÄPFEL"
                                         << "x.äpfel" << true;
    // A pattern ending in a dot is expected to match a name without any extension: box ends in x
    // and has no dot.
    QTest::newRow("trailing dot, no extension") << "*x."
                                                << "box" << true;
    QTest::newRow("question mark is one character") << "a?c.bmp"
                                                    << "abc.bmp" << true;
    // The question mark needs exactly one character, so ac.bmp, one character short, must fail.
    QTest::newRow("question mark is not none") << "a?c.bmp"
                                               << "ac.bmp" << false;
    QTest::newRow("star in the middle") << "*.j*g"
                                        << "a.jpeg" << true;
    QTest::newRow("all files, with extension") << "*.*"
                                               << "a.b.c" << true;
    QTest::newRow("all files, without extension") << "*.*"
                                                  << "README" << true;
    // Sixty a's and no b anywhere: no match is possible, yet each of the five stars can take many
    // lengths before the matcher can tell.
    QTest::newRow("many stars, no match") << "*a*a*a*a*b" << QString(60, QLatin1Char('a')) << false;
}

void FileSelectionTest::wildcardsMatchIgnoringCase()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    const std::optional<platform::FilePattern> parsed = platform::FilePattern::Parse(pattern);
    // Every row here must parse; an empty optional fails the row before matches is called.
    QVERIFY(parsed);
    QCOMPARE(parsed->matches(name), matches);
}

void FileSelectionTest::patternsForEveryNameAreKnown_data()
{
    // A pattern known to match every name lists a folder without a look at
    // the names; one that only looks so must not pass for it.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("everyName");
    QTest::newRow("star") << "*" << true;
    QTest::newRow("all files") << "*.*" << true;
    // Expected to count as matching every name, the same as a lone star.
    QTest::newRow("no extension or any") << "**." << true;
    QTest::newRow("in the second part") << "*.jpg; *.*" << true;
    // Each of these excludes some names: *.? needs a one-character extension, .* a leading dot,
    // *.*x a final x, and the last one two extensions.
    QTest::newRow("an extension of one character") << "*.?" << false;
    QTest::newRow("a dot first") << ".*" << false;
    QTest::newRow("an x last") << "*.*x" << false;
    QTest::newRow("extensions") << "*.jpg;*.gif" << false;
}

void FileSelectionTest::patternsForEveryNameAreKnown()
{
    QFETCH(QString, pattern);
    QFETCH(bool, everyName);
    const std::optional<platform::FilePattern> parsed = platform::FilePattern::Parse(pattern);
    QVERIFY(parsed);
    QCOMPARE(parsed->matchesEveryName(), everyName);
}

void FileSelectionTest::patternsThatNameNoFileAreRefused_data()
{
    QTest::addColumn<QString>("pattern");
    // Rows with no name part once blanks and separators are dropped, and rows with a folder in any
    // part, must all parse to an empty optional.
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("separators only") << " ; ;";
    QTest::newRow("a folder") << "../*.jpg";
    QTest::newRow("a folder in the second part") << "*.gif;/etc/*";
}

void FileSelectionTest::patternsThatNameNoFileAreRefused()
{
    QFETCH(QString, pattern);
    QVERIFY(!platform::FilePattern::Parse(pattern));
}

void FileSelectionTest::systemFileSystemsAreNoDrives_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("holdsUserFiles");
    QTest::newRow("root disk") << QByteArray("ext4") << "/" << true;
    QTest::newRow("USB stick") << QByteArray("vfat") << "/media/anna/STICK" << true;
    QTest::newRow("memory /tmp") << QByteArray("tmpfs") << "/tmp" << true;
    QTest::newRow("USB stick under /run") << QByteArray("exfat") << "/run/media/anna/STICK" << true;
    // The same type tmpfs counts as user storage at /tmp but not here or at /dev/shm, so the mount
    // root takes part in the decision, not only the type.
    QTest::newRow("runtime folder") << QByteArray("tmpfs") << "/run/user/1000" << false;
    QTest::newRow("shared memory") << QByteArray("tmpfs") << "/dev/shm" << false;
    QTest::newRow("proc") << QByteArray("proc") << "/proc" << false;
    // cgroup2 is refused even mounted away from its usual place: for this type the root does not
    // save it.
    QTest::newRow("cgroup elsewhere") << QByteArray("cgroup2") << "/mnt/cg" << false;
    // /runner shares its first four characters with /run but is not below it, so a prefix check
    // must stop at a path boundary.
    QTest::newRow("folder named like /run") << QByteArray("ext4") << "/runner" << true;
}

void FileSelectionTest::systemFileSystemsAreNoDrives()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, root);
    QFETCH(bool, holdsUserFiles);
    QCOMPARE(platform::HoldsUserFiles(type, root), holdsUserFiles);
}

void FileSelectionTest::listsOnlyVisibleRegularFilesByName()
{
    testfiles::Touch(m_viewer->folder(),
                     {"b.jpg", "IMG_0001.JPG", "a2.jpg", "A.jpg", ".hidden.jpg", "notes.txt"});
    // A folder whose name matches the pattern must not be listed.
    QVERIFY(QDir(m_viewer->folder()).mkdir("x.jpg"));
    // A link to a file that does not exist must not be listed.
    QVERIFY(QFile::link(m_viewer->path("missing"), m_viewer->path("y.jpg")));
    // A link to an existing regular file is listed under its own name.
    QVERIFY(QFile::link(m_viewer->path("b.jpg"), m_viewer->path("link.jpg")));
    // Opening a FIFO for reading blocks until a writer comes: it must never be listed.
    QCOMPARE(mkfifo(QFile::encodeName(m_viewer->path("pipe.jpg")).constData(), 0600), 0);

    platform::FileListBox files;
    QVERIFY(files.setPattern(QStringLiteral("*.jpg")));
    QSignalSpy pathChanged(&files, &platform::FileListBox::pathChanged);
    QVERIFY(files.setPath(m_viewer->folder()));
    // Setting the path emits pathChanged exactly once.
    QCOMPARE(pathChanged.size(), 1);
    // Hidden .hidden.jpg, notes.txt by pattern, the folder, the broken link and the FIFO are left
    // out; the order is by folded name, and A.jpg comes before a2.jpg because after the common a,
    // the dot (0x2E) is below 2 (0x32).
    QCOMPARE(Listed(files), QStringList({"A.jpg", "a2.jpg", "b.jpg", "IMG_0001.JPG", "link.jpg"}));
    // A freshly listed folder has no selection.
    QCOMPARE(files.listIndex(), -1);
}

void FileSelectionTest::listsBeyondSixteenBitPositions()
{
    QStringList names;
    // 33000 is above 32767, the largest signed 16-bit value; zero-padding to five digits keeps
    // IMG_32999.jpg last in the name order.
    for (int i = 0; i < 33000; ++i)
        names.append(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    testfiles::Touch(m_viewer->folder(), names);

    platform::FileListBox files;
    QVERIFY(files.setPath(m_viewer->folder()));
    QCOMPARE(files.listCount(), 33000);
    // Setting and reading back an index above that limit shows that positions are not cut to 16
    // bits.
    files.setListIndex(32999);
    QCOMPARE(files.listIndex(), 32999);
    QCOMPARE(files.list(32999), QStringLiteral("IMG_32999.jpg"));
}

void FileSelectionTest::readingAheadServesOnlyItsFolder_data()
{
    QTest::addColumn<QString>("ahead");     // the folder read ahead, in the test's folder
    QTest::addColumn<QString>("read");      // the folder then asked for
    QTest::addColumn<QStringList>("files"); // what is listed; none when it is not readable
    const QStringList pictures{"a.jpg", "B.jpg"};
    // Touched as B.jpg and a.jpg, they are expected as a.jpg then B.jpg: the reader returns names
    // sorted by folded name.
    QTest::newRow("the same folder") << "pictures"
                                     << "pictures" << pictures;
    // Reading ahead other and then asking for pictures must give pictures' own files, never
    // other's c.jpg.
    QTest::newRow("another folder") << "other"
                                    << "pictures" << pictures;
    // A missing folder comes back unreadable, with an error text and no files.
    QTest::newRow("a folder that is not there") << "gone"
                                                << "gone" << QStringList();
}

void FileSelectionTest::readingAheadServesOnlyItsFolder()
{
    QFETCH(QString, ahead);
    QFETCH(QString, read);
    QFETCH(QStringList, files);
    const QDir folder(m_viewer->folder());
    QVERIFY(folder.mkdir("pictures") && folder.mkdir("other"));
    testfiles::Touch(m_viewer->path("pictures"), {"B.jpg", "a.jpg"});
    testfiles::Touch(m_viewer->path("other"), {"c.jpg"});

    platform::FolderReader reader;
    reader.readAhead(ahead);
    const std::shared_ptr<const platform::FolderEntries> entries =
        reader.read(platform::AbsoluteFolder(read));
    QCOMPARE(entries->readable, !files.isEmpty());
    // The error text is empty exactly when the folder was readable.
    QCOMPARE(entries->error.isEmpty(), entries->readable);
    QStringList listed;
    for (qsizetype i = 0; i < entries->files.size(); ++i)
        listed.append(entries->files.at(i).toString());
    QCOMPARE(listed, files);
    // A reading ahead that nobody takes is stopped with its reader.
    platform::FolderReader().readAhead(ahead);
}

void FileSelectionTest::sortsByFoldedNameThenByCodeUnits_data()
{
    QTest::addColumn<QStringList>("names");
    // Names that share long beginnings, end inside one another, differ only
    // in case or only beyond ASCII: what a sort by keys of a few characters
    // each can get wrong. A fixed seed keeps the table the same at each run.
    QRandomGenerator random(23);
    // A capital letter sorts below the underscore, its small letter above it, and Ä and ä lie
    // beyond ASCII, so folding and code-unit order disagree often in names drawn from these
    // letters.
    const QString letters = QStringLiteral("aAbBZ_.1@[~Ää");
    const auto names = [&](const QString& beginning, int count) {
        QStringList list;
        QSet<QString> seen;
        for (int i = 0; i < count; ++i) {
            // Each name takes a random-length head of beginning (from none to all of it) and up to
            // eleven random letters; empty names and repeats are skipped, so a row may hold fewer
            // names than count.
            QString name = beginning.left(int(random.bounded(beginning.size() + 1)));
            for (int length = int(random.bounded(12)); length > 0; --length)
                name.append(letters[int(random.bounded(letters.size()))]);
            if (!name.isEmpty() && !seen.contains(name)) {
                seen.insert(name);
                list.append(name);
            }
        }
        return list;
    };
    QTest::newRow("short names") << names(QString(), 400);
    QTest::newRow("one long beginning") << names(QStringLiteral("IMG_2024_0101_"), 400);
    QTest::newRow("long enough to sort by key bytes")
        << names(QStringLiteral("IMG_2024_0101_"), 10000);
    QTest::newRow("long enough to sort on two threads")
        << names(QStringLiteral("IMG_2024_0101_"), 100000);
    // Expected order, by the reference sort below: A, a., a_, abcdefghijklmno, abcdefghijklmnoP,
    // abcdefghijklmnop, B, b, IMG_000002.jpg, img_000002.JPG, IMG_000010.jpg; folded, the dot
    // (0x2E) comes before the underscore (0x5F) and both before b, while P and p fold alike and
    // tie-break on P (0x50) below p (0x70).
    QTest::newRow("ASCII only") << QStringList{
        "IMG_000010.jpg",   "img_000002.JPG",   "IMG_000002.jpg", "b", "B", "a_", "a.", "A",
        "abcdefghijklmnop", "abcdefghijklmnoP", "abcdefghijklmno"};
}

void FileSelectionTest::sortsByFoldedNameThenByCodeUnits()
{
    QFETCH(QStringList, names);
    platform::NameList list;
    for (const QString& name : std::as_const(names))
        list.append(name);
    list.sortByName();

    // The reference order: names compared case-folded, and names that fold alike compared by their
    // raw UTF-16 code units, so no two distinct names ever tie.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString foldedA = a.toCaseFolded();
        const QString foldedB = b.toCaseFolded();
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    QStringList sorted;
    for (qsizetype i = 0; i < list.size(); ++i)
        sorted.append(list.at(i).toString());
    QCOMPARE(sorted, names);

    // Sifted, the names keep that order.
    const auto wanted = [](QStringView name) { return name.contains(u'a'); };
    std::vector<quint32> expected;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (wanted(names[i]))
            expected.push_back(quint32(i));
    // positionsWhere must give the ascending positions in the sorted list of every name the
    // predicate accepts, as 32-bit unsigned values.
    QVERIFY(list.positionsWhere(wanted) == expected);
}

void FileSelectionTest::chainFromFolderToLabels_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<QString>("startText");
    // With no matching file the start label is empty and, below, the file list has no selection.
    QTest::newRow("no matching file") << QStringList{"notes.txt"} << false << "0 files"
                                      << "";
    QTest::newRow("one file") << QStringList{"tree.jpg", "notes.txt"} << true << "1 files"
                              << "[1] tree.jpg";
    // .a.jpg is hidden and left out, so three files remain; folded, a.gif comes before b.JPG and
    // C.bmp.
    QTest::newRow("first by name, ignoring case")
        << QStringList{"b.JPG", "C.bmp", "a.gif", ".a.jpg"} << false << "3 files"
        << "[1] a.gif";
}

void FileSelectionTest::chainFromFolderToLabels()
{
    QFETCH(QStringList, files);
    QFETCH(bool, byMouse);
    QFETCH(QString, countText);
    QFETCH(QString, startText);
    // The starting folder shows 2 files, and more.jpg comes first by name (m before s).
    testfiles::Touch(m_viewer->folder(), {"start.jpg", "more.jpg"});
    const QString pictures = m_viewer->path("pictures");
    QVERIFY(QDir(m_viewer->folder()).mkdir("pictures"));
    testfiles::Touch(pictures, files);
    QVERIFY(start());
    QCOMPARE(form().lblAnzFiles->text(), QStringLiteral("2 files"));
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[1] more.jpg"));

    // Opening the subfolder as the user does.
    platform::DirListBox* folders = form().Dir1;
    // The entry is found by how its text ends; the test only relies on that ending.
    const QList<QListWidgetItem*> entries = folders->findItems("pictures", Qt::MatchEndsWith);
    QCOMPARE(entries.size(), 1);
    if (byMouse) {
        folders->scrollToItem(entries.first());
        const QPoint where = folders->visualItemRect(entries.first()).center();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(folders->path(),
                 QDir(m_viewer->folder()).absolutePath()); // one click only selects
        // The double-click on the same point opens the folder.
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, where);
    } else {
        folders->setFocus();
        folders->setCurrentItem(entries.first());
        // Return on the current entry opens it, just as the double-click does.
        QTest::keyClick(folders, Qt::Key_Return);
    }

    QCOMPARE(folders->path(), pictures);
    QCOMPARE(form().File1->path(), pictures);
    QCOMPARE(form().lblAnzFiles->text(), countText);
    QCOMPARE(form().lblAnfangenMit->text(), startText);
    // The first file is selected whenever a start picture is shown, otherwise nothing is.
    QCOMPARE(form().File1->listIndex(), startText.isEmpty() ? -1 : 0);
    // The folder list now shows the new folder and nothing below it but its subfolders.
    QVERIFY(folders->currentItem()->text().endsWith("pictures"));
    // The opened folder is the last row, so nothing is listed below it here; pictures has no
    // subfolders.
    QCOMPARE(folders->currentRow(), folders->count() - 1);
}

void FileSelectionTest::choosingTheDriveReturnsToItsLastFolder()
{
    const QString pictures = m_viewer->path("pictures");
    QVERIFY(QDir(m_viewer->folder()).mkdir("pictures"));
    testfiles::Touch(pictures, {"one.gif"});
    QVERIFY(start());
    // Going to pictures, back, and to pictures again leaves pictures as the folder last used on
    // this drive.
    QVERIFY(form().Dir1->setPath(pictures));
    QVERIFY(form().Dir1->setPath(m_viewer->folder()));
    QVERIFY(form().Dir1->setPath(pictures));

    platform::DriveListBox* drives = form().Drive1;
    // The drive's text is a prefix of pictures, so the drive chosen again below is the one that
    // holds it.
    QVERIFY(pictures.startsWith(drives->drive()));
    emit drives->activated(drives->currentIndex()); // the user chooses the drive again

    QCOMPARE(form().Dir1->path(), pictures);
    QCOMPARE(form().File1->path(), pictures);
    QCOMPARE(form().lblAnzFiles->text(), QStringLiteral("1 files"));
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[1] one.gif"));

    // Any other drive has not been used yet: it opens at its root.
    const QString used = drives->drive();
    // The loop moves the current drive and leaves it at the last one; only drives other than the
    // used one are checked.
    for (int i = 0; i < drives->count(); ++i) {
        drives->setCurrentIndex(i);
        if (drives->drive() != used)
            QCOMPARE(drives->folder(), drives->drive());
    }
}

void FileSelectionTest::clickingAFileMakesItTheStartPicture()
{
    testfiles::Touch(m_viewer->folder(), {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg"});
    QVERIFY(start());
    platform::FileListBox* files = form().File1;
    // Row 4 is the fifth file, 5.jpg; the label numbers from one, so it reads [5] 5.jpg.
    const QModelIndex fifth = files->model()->index(4, 0);
    files->scrollTo(fifth);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(fifth).center());

    QCOMPARE(files->listIndex(), 4);
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[5] 5.jpg"));

    // The slide show moves the selection by code; the label follows the same way.
    files->setListIndex(1);
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[2] 2.jpg"));
}

void FileSelectionTest::patternAppliedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<QString>("startText");
    // The folder holds a.gif, b.jpg, c.JPG, d.bmp and e.png; the default pattern matches four of
    // them, all but e.png.
    QTest::newRow("Enter") << "Enter"
                           << "*.gif"
                           << "1 files"
                           << "[1] a.gif";
    // Neither a list entry nor the start of one, so only leaving the box applies it.
    QTest::newRow("Tab") << "Tab"
                         << "*.GIF;*.bmp"
                         << "2 files"
                         << "[1] a.gif";
    // Typing alone applies nothing: the count stays at 4 and the pattern at the default, while the
    // box keeps the typed text.
    QTest::newRow("typing only") << "nothing"
                                 << "*.gif"
                                 << "4 files"
                                 << "[1] a.gif";
    // *.jpg matches b.jpg and c.JPG regardless of case, and b.jpg comes first by name.
    QTest::newRow("list entry") << "list"
                                << "*.jpg"
                                << "2 files"
                                << "[1] b.jpg";
}

void FileSelectionTest::patternAppliedOnlyWhenConfirmed()
{
    QFETCH(QString, how);
    QFETCH(QString, pattern);
    QFETCH(QString, countText);
    QFETCH(QString, startText);
    testfiles::Touch(m_viewer->folder(), {"a.gif", "b.jpg", "c.JPG", "d.bmp", "e.png"});
    QVERIFY(start());
    QCOMPARE(form().lblAnzFiles->text(), QStringLiteral("4 files"));
    QComboBox* box = form().cmbFileMuster;
    QLineEdit* edit = box->lineEdit();
    form().File1->setListIndex(2); // a new pattern starts over at the first file

    if (how == "list") {
        const int entry = box->findText(pattern);
        // The pattern must be one of the box's entries, at a position after the first.
        QVERIFY(entry > 0);
        box->setCurrentIndex(entry);
        emit box->activated(entry); // as choosing the entry in the drop-down list does
    } else {
        box->setFocus();
        // Focus arrives through events, so the test waits for it instead of checking at once.
        QTRY_VERIFY(edit->hasFocus());
        typePattern(pattern);
        if (how == "Enter")
            QTest::keyClick(edit, Qt::Key_Return);
        else if (how == "Tab")
            QTest::keyClick(edit, Qt::Key_Tab);
    }

    QCOMPARE(form().lblAnzFiles->text(), countText);
    if (how == "nothing") {
        QCOMPARE(form().File1->pattern(), kDefaultPattern);
        QCOMPARE(form().File1->listIndex(), 2);
        QCOMPARE(box->currentText(), pattern);
    } else {
        QCOMPARE(form().File1->pattern(), pattern);
        QCOMPARE(form().lblAnfangenMit->text(), startText);
    }
    // None of these ways closes the window, unlike Escape in the pattern box.
    QVERIFY(form().isVisible());
}

void FileSelectionTest::activationDropsDeletedFilesAndKeepsTheSelection()
{
    testfiles::Touch(m_viewer->folder(), {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    QVERIFY(start());
    platform::FileListBox* files = form().File1;
    files->setListIndex(2);
    // a.jpg is deleted while c.jpg, at index 2, is selected; the list is not read again until the
    // form is activated.
    QVERIFY(QFile::remove(m_viewer->path("a.jpg")));

    // Another window takes the activation and gives it back, as the zoom window does.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form().activateWindow();
    // Reread on activation, the list is b, c, d; c.jpg moved from index 2 to 1 and stays selected,
    // so the label reads [2] c.jpg.
    QTRY_COMPARE(form().lblAnzFiles->text(), QStringLiteral("3 files"));
    QCOMPARE(files->list(files->listIndex()), QStringLiteral("c.jpg"));
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[2] c.jpg"));

    // The selected file itself deleted: the list starts over at the first file.
    QVERIFY(QFile::remove(m_viewer->path("c.jpg")));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form().activateWindow();
    QTRY_COMPARE(form().lblAnzFiles->text(), QStringLiteral("2 files"));
    // Of b.jpg and d.jpg, the first by name becomes the start picture.
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[1] b.jpg"));
}

void FileSelectionTest::escInFolderListFocusesThePatternBox()
{
    testfiles::Touch(m_viewer->folder(), {"a.jpg"});
    QVERIFY(start());
    platform::DirListBox* folders = form().Dir1;
    folders->setFocus();
    QTRY_VERIFY(folders->hasFocus());

    // Escape here only moves the focus: the folder, the pattern and the start label checked below
    // stay as they were.
    QTest::keyClick(folders, Qt::Key_Escape);

    QTRY_VERIFY(form().cmbFileMuster->hasFocus());
    QCOMPARE(folders->path(), QDir(m_viewer->folder()).absolutePath());
    QCOMPARE(form().cmbFileMuster->currentText(), kDefaultPattern);
    QCOMPARE(form().lblAnfangenMit->text(), QStringLiteral("[1] a.jpg"));
    QVERIFY(form().isVisible());
}

void FileSelectionTest::escInPatternBoxUnloadsTheWindow()
{
    QVERIFY(start());
    QTest::keyClick(form().cmbFileMuster->lineEdit(), Qt::Key_Escape);
    // The window is hidden through events, so the check is retried until it holds.
    QTRY_VERIFY(!form().isVisible());
}

void FileSelectionTest::unreadableFolderIsReportedAndTheListStays_data()
{
    QTest::addColumn<bool>("byDrive");
    QTest::newRow("subfolder opened in the folder list") << false;
    QTest::newRow("drive chosen, its last folder gone") << true;
}

void FileSelectionTest::unreadableFolderIsReportedAndTheListStays()
{
    QFETCH(bool, byDrive);
    const QString gone = m_viewer->path("gone");
    testfiles::Touch(m_viewer->folder(), {"a.jpg"});
    QVERIFY(QDir(m_viewer->folder()).mkdir("gone"));
    testfiles::Touch(gone, {"b.jpg", "c.jpg"});
    QVERIFY(start());
    platform::DirListBox* folders = form().Dir1;
    // With byDrive the folder gone is opened first, so it becomes the drive's last folder and also
    // what is shown when it vanishes.
    if (byDrive)
        QVERIFY(folders->setPath(gone));
    const QString shown = folders->path();
    const QString startText = form().lblAnfangenMit->text();
    QVERIFY(!startText.isEmpty());
    const QList<QListWidgetItem*> entries = folders->findItems("gone", Qt::MatchEndsWith);
    QCOMPARE(entries.size(), 1);
    QVERIFY(QDir(gone).removeRecursively()); // vanished since it was listed

    ModalAnswerer answerer;
    // Armed before the action, because the message box is modal and the action does not return
    // until the box is answered.
    answerer.answerMessage(QMessageBox::Ok);
    if (byDrive) {
        emit form().Drive1->activated(form().Drive1->currentIndex());
    } else {
        folders->setFocus();
        folders->setCurrentItem(entries.first());
        QTest::keyClick(folders, Qt::Key_Return);
    }

    // Exactly one message, titled Viewer and naming the missing folder.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Viewer"));
    QVERIFY(answerer.seen().first().text.contains(gone));
    // The folder list, the file list, the drive's remembered folder and the start label all stay
    // as they were; with byDrive they keep showing the deleted folder.
    QCOMPARE(folders->path(), shown);
    QCOMPARE(form().File1->path(), shown);
    QCOMPARE(form().Drive1->folder(), shown);
    QCOMPARE(form().lblAnfangenMit->text(), startText);
}

void FileSelectionTest::refusedPatternIsReportedOnEnterOnly()
{
    testfiles::Touch(m_viewer->folder(), {"a.jpg", "b.gif"});
    QVERIFY(start());
    QLineEdit* edit = form().cmbFileMuster->lineEdit();
    form().cmbFileMuster->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    ModalAnswerer answerer;
    answerer.answerMessage(QMessageBox::Ok);

    // The pattern names a folder, so it is refused as the parse tests show; Enter reports it in
    // one message.
    typePattern(QStringLiteral("../*.jpg"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("Viewer"));
    QVERIFY(answerer.seen().first().text.contains("../*.jpg"));
    // The refused pattern leaves the default pattern and the count of two files in place.
    QCOMPARE(form().File1->pattern(), kDefaultPattern);
    QCOMPARE(form().lblAnzFiles->text(), QStringLiteral("2 files"));

    // Leaving the box applies the pattern quietly; a refused one changes nothing.
    form().activateWindow();
    form().cmbFileMuster->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // An empty pattern, which the parse tests show is refused.
    typePattern(QString());
    // Armed again so that a second message, if one came, would be answered and counted instead of
    // blocking the test.
    answerer.answerMessage(QMessageBox::Ok);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    // Leaving the box by Tab showed no new message, and the pattern and count did not change.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(form().File1->pattern(), kDefaultPattern);
    QCOMPARE(form().lblAnzFiles->text(), QStringLiteral("2 files"));
}

// Creates the application and runs each private slot of FileSelectionTest in declaration order,
// with init and cleanup around each one.
QTEST_MAIN(FileSelectionTest)
#include "test_file_selection.moc"
