/*
 * Runs file-name conversion, folder reading, copying over a target, and moving files to the trash
 * against real files in a fresh temporary root for each test. init saves the current folder and
 * XDG_DATA_HOME and makes the root. cleanup restores both and undoes the private mounts, innermost
 * first, before deleting the root. Cases that need mounts of their own skip unless mounts can be
 * made, and the trash cases also require user id 0. main sets up the run environment and enters
 * the private mounts before the application exists.
 */
#include "platform/desktop/run_environment.h"
#include "platform/files/file_name.h"
#include "platform/files/file_operations.h"
#include "platform/files/folder_reading.h"
#include "platform/files/trash.h"
#include "private_mounts.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::TrashOutcome;

namespace {

using testfiles::ContentsOf;
using testfiles::WriteFile;

// Bytes that differ from place to place, so a shifted copy shows.
QByteArray pattern(qsizetype size)
{
    // Each byte is (i*7 + i/251) & 0xFF: i=1 gives 7, and i=251 gives (1757+1) & 0xFF = 222. The
    // i/251 term stops the sequence from repeating every 256 bytes, so a copy shifted by a whole
    // number of blocks still differs.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and System make dot files, links and FIFOs count too, so any leftover temporary file
    // in a folder shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Each value sets up the source or target in one way before CopyFileReplacing; copy_data pairs it
// with the expected result.
enum class CopyCase
{
    NewTarget,
    OverOldTarget,
    OntoItself,
    OntoALinkToItself,
    OntoAFolder,
    DiskFull,
    FileSizeLimit,
    ReadOnlyFolder,
    SourceTurnedFifo,
    SourceTurnedDevice,
    SourceGrowsWhileRead,
    SourceGone,
};

// Order matters: trash() treats every value from OtherDevice onward, except FileGone, as a file on
// another device.
enum class TrashCase
{
    HomeTrashMissing,
    HomeInfoReadOnly,
    HomeFilesReadOnly,
    HomeTrashFull,
    NoHomeTrashOnTheSystemDisk,
    OtherDevice,
    OtherDeviceSharedTrash,
    OtherDeviceSharedTrashNotSticky,
    OtherDeviceSharedTrashALink,
    OtherDeviceReadOnly,
    FileGone,
};

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these enums.
Q_DECLARE_METATYPE(CopyCase)
Q_DECLARE_METATYPE(TrashCase)

class TestFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
    void foldersNamedByBytesAreReadAndEntered();
    void copy_data();
    void copy();
    void trash_data();
    void trash();
    void trashRecordsEscapeTheirPaths_data();
    void trashRecordsEscapeTheirPaths();
    void trashKeepsTwoFilesOfOneName();
    void trashTakesAFileWhoseNamesAreAllTaken();

private:
    // Valid only between init and cleanup, while m_root exists.
    QString path(const QString& relative) const { return m_root->filePath(relative); }
    // Creates the folder, mounts a tmpfs of the given size on it, and records it so cleanup
    // unmounts it.
    bool mountTmpfs(const QString& relative, qint64 bytes);
    // The path is recorded in m_mounts, so cleanup unmounts it like a tmpfs.
    bool makeReadOnly(const QString& relative);
    // The record of a trashed file: its decoded Path=, after checking its form.
    QByteArray recordedPath(const QString& record);

    // A pointer, so cleanup can delete the folder only after the mounts inside it are gone.
    std::unique_ptr<QTemporaryDir> m_root;
    // cleanup takes from the end, so a mount made on top of another, such as a read-only volume
    // over its tmpfs, comes off first.
    QStringList m_mounts; // innermost last
    QString m_originalFolder;
    QByteArray m_dataHome;
};

void TestFileOperations::init()
{
    m_originalFolder = QDir::currentPath();
    m_dataHome = qgetenv("XDG_DATA_HOME");
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void TestFileOperations::cleanup()
{
    // Leaves the test root first, so the process's current folder does not lie inside a mount
    // being removed.
    QDir::setCurrent(m_originalFolder);
    qputenv("XDG_DATA_HOME", m_dataHome);
    while (!m_mounts.isEmpty())
        QVERIFY(privatemounts::Unmount(m_mounts.takeLast()));
    // Deleting the QTemporaryDir removes the root, now free of mounts.
    m_root.reset();
}

bool TestFileOperations::mountTmpfs(const QString& relative, qint64 bytes)
{
    // The mount point has to exist before the tmpfs can be mounted on it.
    if (!QDir().mkpath(path(relative)) || !privatemounts::MountTmpfs(path(relative), bytes))
        return false;
    m_mounts.append(path(relative));
    return true;
}

bool TestFileOperations::makeReadOnly(const QString& relative)
{
    if (!privatemounts::MakeReadOnly(path(relative)))
        return false;
    m_mounts.append(path(relative));
    return true;
}

QByteArray TestFileOperations::recordedPath(const QString& record)
{
    // Splitting text that ends in a line break yields an empty last piece, hence four pieces for
    // three lines.
    const QList<QByteArray> lines = ContentsOf(record).split('\n');
    // Three lines and the final line break: nothing cut short.
    if (lines.size() != 4 || lines[0] != "[Trash Info]" || !lines[1].startsWith("Path=") ||
        !lines[3].isEmpty())
        return "malformed: " + ContentsOf(record);
    // Only YYYY-MM-DDThh:mm:ss is accepted, with no zone and no fraction of a second.
    static const QRegularExpression date(
        QStringLiteral("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$"));
    // The "malformed" and "bad date" texts can never equal an expected path, so the calling
    // QCOMPARE fails and shows the cause.
    if (!date.match(QString::fromLatin1(lines[2])).hasMatch())
        return "bad date: " + lines[2];
    // Drops "Path=" and undoes the percent escapes, giving raw bytes to compare with byte paths.
    return QByteArray::fromPercentEncoding(lines[1].mid(5));
}

void TestFileOperations::namesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // U+FFFD, the replacement character shown for bytes that are not text.
    const QString bad(QChar(0xFFFD));
    QTest::newRow("text") << QByteArray("tree.jpg") << QStringLiteral("tree.jpg");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xa4um \xf0\x9f\x8c\xb3.jpg")
                           << QString::fromUtf8("B\xc3\xa4um \xf0\x9f\x8c\xb3.jpg");
    // The byte is shown as one replacement character, yet FileNameBytes must still return it
    // unchanged.
    QTest::newRow("a byte that is no text") << QByteArray("x\xff.png") << "x" + bad + ".png";
    // A genuine U+FFFD looks the same when shown but must come back as its own three bytes, not be
    // mixed up with an escaped byte.
    QTest::newRow("a replacement character itself")
        << QByteArray("x\xef\xbf\xbd.png") << "x" + bad + ".png";
    // An invalid sequence counts byte by byte: two bytes give two replacement characters.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << "a" + bad + bad;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << bad + bad + bad;
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << bad.repeated(4);
    // A four-byte sequence cut after three bytes gives three replacement characters.
    QTest::newRow("cut short") << QByteArray("end\xf0\x9f\x8c") << "end" + bad.repeated(3);
    // An escaped byte after a character outside the basic plane stays apart from it.
    QTest::newRow("beside a surrogate pair")
        << QByteArray("\xf0\x90\x82\x80\x80") << QString::fromUtf8("\xf0\x90\x82\x80") + bad;
}

void TestFileOperations::namesKeepTheirBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // Bytes to name and back must be lossless; ShownFileName is only for display.
    const QString name = platform::FileNameFromBytes(bytes);
    QCOMPARE(platform::FileNameBytes(name), bytes);
    QCOMPARE(platform::ShownFileName(name), shown);
}

void TestFileOperations::foldersNamedByBytesAreReadAndEntered()
{
    // Canonical, because getcwd later reports the resolved path, and the temporary folder may lie
    // under a link.
    const QByteArray folder = QFile::encodeName(QDir(m_root->path()).canonicalPath()) + "/d\xff";
    // POSIX calls take the raw bytes, which are not valid UTF-8.
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::close(::open((folder + "/x\xfe.bmp").constData(), O_WRONLY | O_CREAT, 0600)), 0);
    const QString kept = platform::FileNameFromBytes(folder);

    // The listed name must equal the conversion of the raw entry name, so it can be opened again.
    const platform::FolderEntries entries = platform::ReadFolder(kept);
    QVERIFY(entries.readable);
    QCOMPARE(entries.files.size(), 1);
    QCOMPARE(entries.files.at(0), platform::FileNameFromBytes("x\xfe.bmp"));
    // getcwd must then give back exactly the original bytes.
    QVERIFY(platform::SetCurrentFolder(kept));
    char current[4096];
    QVERIFY(::getcwd(current, sizeof current));
    QCOMPARE(QByteArray(current), folder);
    // Leaves the folder before it is removed.
    QVERIFY(QDir::setCurrent(m_originalFolder));
    // Qt's own removal of the temporary folder cannot name them.
    QCOMPARE(::unlink((folder + "/x\xfe.bmp").constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
}

void TestFileOperations::copy_data()
{
    QTest::addColumn<CopyCase>("fault");
    QTest::addColumn<bool>("copied");
    QTest::newRow("new target") << CopyCase::NewTarget << true;
    QTest::newRow("over an old target") << CopyCase::OverOldTarget << true;
    QTest::newRow("onto itself") << CopyCase::OntoItself << true;
    QTest::newRow("onto a link to itself") << CopyCase::OntoALinkToItself << true;
    QTest::newRow("onto a folder") << CopyCase::OntoAFolder << false;
    QTest::newRow("disk full") << CopyCase::DiskFull << false;
    QTest::newRow("file-size limit") << CopyCase::FileSizeLimit << false;
    QTest::newRow("read-only folder") << CopyCase::ReadOnlyFolder << false;
    QTest::newRow("source turned FIFO") << CopyCase::SourceTurnedFifo << false;
    QTest::newRow("source turned device") << CopyCase::SourceTurnedDevice << false;
    QTest::newRow("source grows while read") << CopyCase::SourceGrowsWhileRead << false;
    QTest::newRow("source gone") << CopyCase::SourceGone << false;
}

void TestFileOperations::copy()
{
    QFETCH(CopyCase, fault);
    QFETCH(bool, copied);
    // Only these two cases need mounts; the file-size limit uses setrlimit instead.
    if ((fault == CopyCase::DiskFull || fault == CopyCase::ReadOnlyFolder) &&
        !privatemounts::Available())
        QSKIP("needs mounts of its own (root)");
    // 300000 bytes is more than the 131072-byte tmpfs and the 65536-byte file limit, so both cases
    // fail partway through writing.
    const QByteArray picture = pattern(300000);
    const QByteArray old = "old bytes";
    QVERIFY(QDir().mkpath(path(QStringLiteral("pictures"))));
    QString source = path(QStringLiteral("pictures/pic.bin"));
    WriteFile(source, picture);
    // The tmpfs goes on the target folder before mkpath, which then finds it already there.
    if (fault == CopyCase::DiskFull)
        QVERIFY(mountTmpfs(QStringLiteral("target"), qint64{128} * 1024));
    QVERIFY(QDir().mkpath(path(QStringLiteral("target"))));
    QString target = path(QStringLiteral("target/pic.bin"));
    if (fault != CopyCase::NewTarget)
        WriteFile(target, old);
    // 0604 lets OverOldTarget check that the replacement keeps the old target's permissions. For
    // NewTarget no file exists, so chmod may fail.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0604) == 0 ||
            fault == CopyCase::NewTarget);

    switch (fault) {
    case CopyCase::OntoItself:
        target = source;
        break;
    case CopyCase::OntoALinkToItself:
        QVERIFY(QFile::remove(target));
        // The target becomes a symlink to the source, so the copy reaches the same file under
        // another name.
        QVERIFY(QFile::link(source, target));
        break;
    case CopyCase::OntoAFolder:
        QVERIFY(QFile::remove(target));
        // The target becomes a folder with something inside, which a file cannot replace.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
        break;
    case CopyCase::ReadOnlyFolder:
        QVERIFY(makeReadOnly(QStringLiteral("target")));
        break;
    case CopyCase::SourceTurnedFifo:
        QVERIFY(QFile::remove(source));
        // A FIFO of the same name; the case expects false and the old target untouched.
        QVERIFY(::mkfifo(QFile::encodeName(source).constData(), 0600) == 0);
        break;
    case CopyCase::SourceTurnedDevice:
        QVERIFY(QFile::remove(source));
        // The source becomes a link to a device that reads without end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), source));
        break;
    case CopyCase::SourceGrowsWhileRead:
        source = QStringLiteral("/proc/self/status"); // stated as 0 bytes, read as more
        break;
    case CopyCase::SourceGone:
        QVERIFY(QFile::remove(source));
        break;
    default:
        break;
    }
    // Taken after setup, so the later comparison catches any extra entry the copy leaves behind.
    const QStringList before = entriesOf(path(QStringLiteral("target")));

    bool result = false;
    if (fault == CopyCase::FileSizeLimit) {
        struct rlimit limit;
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
        struct rlimit small = limit;
        // Only the soft limit is lowered, and only around this one call; the old limits are put
        // back right after.
        small.rlim_cur = rlim_t{64} * 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        result = platform::CopyFileReplacing(source, target);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    } else {
        result = platform::CopyFileReplacing(source, target);
    }

    QCOMPARE(result, copied);
    // The old target whole, or the source whole; nothing else left in the folder.
    QStringList after = before;
    // Only a new target adds an entry; every other case must leave the listing as it was.
    if (fault == CopyCase::NewTarget)
        after.append(QStringLiteral("pic.bin"));
    QCOMPARE(entriesOf(path(QStringLiteral("target"))), after);
    switch (fault) {
    case CopyCase::NewTarget:
        QCOMPARE(ContentsOf(target), picture);
        break;
    case CopyCase::OverOldTarget:
        QCOMPARE(ContentsOf(target), picture);
        // Owner read and write plus read for others: the 0604 set on the old target.
        QCOMPARE(QFileInfo(target).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadUser | QFile::WriteUser |
                                                      QFile::ReadOther);
        break;
    case CopyCase::OntoItself:
    case CopyCase::OntoALinkToItself:
        QCOMPARE(ContentsOf(source), picture);
        // Copying onto itself must not empty the source, and a link stays a link.
        QCOMPARE(QFileInfo(target).isSymLink(), fault == CopyCase::OntoALinkToItself);
        break;
    case CopyCase::OntoAFolder:
        QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
        break;
    default:
        // Every other failed copy leaves the old bytes in place.
        QCOMPARE(ContentsOf(target), old);
        break;
    }
}

void TestFileOperations::trash_data()
{
    // Where the file goes, relative to the temporary root; empty: it stays.
    QTest::addColumn<TrashCase>("fault");
    // Carried as int and compared through int().
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("trash");
    QTest::addColumn<QByteArray>("recorded"); // {root} the root's real path
    const int trashed = int(TrashOutcome::Trashed);
    const int noTrash = int(TrashOutcome::NoTrash);
    // The home trash is created under XDG_DATA_HOME, and the record holds the absolute path.
    QTest::newRow("home trash not there yet")
        << TrashCase::HomeTrashMissing << trashed << "data/Trash"
        << QByteArray("{root}/pictures/pic.png");
    QTest::newRow("home trash records read-only")
        << TrashCase::HomeInfoReadOnly << noTrash << QString() << QByteArray();
    QTest::newRow("home trash files read-only")
        << TrashCase::HomeFilesReadOnly << noTrash << QString() << QByteArray();
    QTest::newRow("home trash full")
        << TrashCase::HomeTrashFull << noTrash << QString() << QByteArray();
    QTest::newRow("no home trash, system disk")
        << TrashCase::NoHomeTrashOnTheSystemDisk << noTrash << QString() << QByteArray();
    // A volume's own trash is .Trash-0, with 0 the user id the test runs under, and its record
    // holds a path relative to the volume.
    QTest::newRow("other device") << TrashCase::OtherDevice << trashed << "volume/.Trash-0"
                                  << QByteArray("pictures/pic.png");
    // A sticky shared .Trash on the volume is used through its subfolder for the user id.
    QTest::newRow("other device, shared trash")
        << TrashCase::OtherDeviceSharedTrash << trashed << "volume/.Trash/0"
        << QByteArray("pictures/pic.png");
    // Without the sticky bit the shared trash is passed over for .Trash-0.
    QTest::newRow("other device, shared trash not sticky")
        << TrashCase::OtherDeviceSharedTrashNotSticky << trashed << "volume/.Trash-0"
        << QByteArray("pictures/pic.png");
    // A .Trash that is a symlink is passed over, even when it leads to a sticky folder.
    QTest::newRow("other device, shared trash a link")
        << TrashCase::OtherDeviceSharedTrashALink << trashed << "volume/.Trash-0"
        << QByteArray("pictures/pic.png");
    QTest::newRow("other device, read-only")
        << TrashCase::OtherDeviceReadOnly << noTrash << QString() << QByteArray();
    QTest::newRow("file gone") << TrashCase::FileGone << int(TrashOutcome::NotFound) << QString()
                               << QByteArray();
}

void TestFileOperations::trash()
{
    QFETCH(TrashCase, fault);
    QFETCH(int, outcome);
    QFETCH(QString, trash);
    QFETCH(QByteArray, recorded);
    // Needs user id 0, which the expected .Trash-0 names rely on, as well as private mounts.
    if (getuid() != 0 || !privatemounts::Available())
        QSKIP("needs mounts of its own (root)");
    const bool otherDevice = fault >= TrashCase::OtherDevice && fault != TrashCase::FileGone;
    // The pictures lie on the device of the data folder, or on a volume of their own.
    const QString volume =
        fault == TrashCase::HomeTrashFull || otherDevice ? QStringLiteral("volume/") : QString();
    if (!volume.isEmpty())
        QVERIFY(mountTmpfs(QStringLiteral("volume"), qint64{256} * 1024));
    QString dataHome =
        fault == TrashCase::HomeTrashFull ? QStringLiteral("volume/data") : QStringLiteral("data");
    if (fault == TrashCase::NoHomeTrashOnTheSystemDisk) {
        struct stat root;
        struct stat here;
        QVERIFY(::stat("/", &root) == 0 && ::stat(QFile::encodeName(m_root->path()), &here) == 0);
        // The case only means something if the pictures share a device with /. Otherwise a volume
        // trash would be the expected place.
        if (root.st_dev != here.st_dev)
            QSKIP("the temporary folder is not on the system disk");
        // A data folder that cannot be made: it would lie below a regular file.
        WriteFile(path(QStringLiteral("data")), "a file where the data folder belongs");
        dataHome = QStringLiteral("data/share");
    }
    // Points the home trash into the test root.
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(dataHome)));
    const QString pictures = volume + QStringLiteral("pictures");
    QVERIFY(QDir().mkpath(path(pictures)));
    const QByteArray picture = pattern(1000);
    WriteFile(path(pictures + QStringLiteral("/pic.png")), picture);
    // The home trash is made beforehand except where its absence is the case, or where the
    // pictures lie on another device.
    if (fault != TrashCase::HomeTrashMissing && fault != TrashCase::NoHomeTrashOnTheSystemDisk &&
        !otherDevice) {
        QVERIFY(QDir().mkpath(path(dataHome + QStringLiteral("/Trash/files"))));
        QVERIFY(QDir().mkpath(path(dataHome + QStringLiteral("/Trash/info"))));
    }
    // Noted so a /.Trash-0 that already existed is not taken as one this move made.
    const bool systemTrashBefore = QFileInfo::exists(QStringLiteral("/.Trash-0"));

    switch (fault) {
    case TrashCase::HomeInfoReadOnly:
        QVERIFY(makeReadOnly(QStringLiteral("data/Trash/info")));
        break;
    case TrashCase::HomeFilesReadOnly:
        QVERIFY(makeReadOnly(QStringLiteral("data/Trash/files")));
        break;
    case TrashCase::HomeTrashFull: {
        // Fill the volume to the last byte.
        QFile filler(path(QStringLiteral("volume/filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Writes 4 KiB blocks until a write or flush falls short, leaving no room for the home
        // trash.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        break;
    }
    case TrashCase::OtherDeviceSharedTrash:
    case TrashCase::OtherDeviceSharedTrashNotSticky:
        QVERIFY(QDir().mkpath(path(QStringLiteral("volume/.Trash"))));
        // 01777 is world-writable with the sticky bit; 0777 lacks the sticky bit.
        QVERIFY(::chmod(QFile::encodeName(path(QStringLiteral("volume/.Trash"))).constData(),
                        fault == TrashCase::OtherDeviceSharedTrash ? 01777 : 0777) == 0);
        break;
    case TrashCase::OtherDeviceSharedTrashALink:
        QVERIFY(QDir().mkpath(path(QStringLiteral("volume/elsewhere"))));
        QVERIFY(::chmod(QFile::encodeName(path(QStringLiteral("volume/elsewhere"))).constData(),
                        01777) == 0);
        // The link leads to a sticky folder, so only its being a link can be why it is passed
        // over.
        QVERIFY(QFile::link(path(QStringLiteral("volume/elsewhere")),
                            path(QStringLiteral("volume/.Trash"))));
        break;
    case TrashCase::OtherDeviceReadOnly:
        // The whole volume is read-only, so no trash can be made on it.
        QVERIFY(makeReadOnly(QStringLiteral("volume")));
        break;
    case TrashCase::FileGone:
        QVERIFY(QFile::remove(path(pictures + QStringLiteral("/pic.png"))));
        break;
    default:
        break;
    }

    // A name relative to the current folder, so MoveToTrash must resolve it before writing the
    // record.
    QVERIFY(QDir::setCurrent(path(pictures)));
    QCOMPARE(int(platform::MoveToTrash(QStringLiteral("pic.png"))), outcome);
    QVERIFY(QDir::setCurrent(m_originalFolder));

    const QString original = path(pictures + QStringLiteral("/pic.png"));
    if (trash.isEmpty()) {
        // In place, or gone before; in either case no record is left anywhere.
        QCOMPARE(QFileInfo::exists(original), fault != TrashCase::FileGone);
        if (fault != TrashCase::FileGone)
            QCOMPARE(ContentsOf(original), picture);
        // Neither trash holds a record; a folder that does not exist lists as empty.
        for (const QString& records :
             {dataHome + QStringLiteral("/Trash/info"), QStringLiteral("volume/.Trash-0/info")})
            QCOMPARE(entriesOf(path(records)), QStringList());
        if (!systemTrashBefore)
            QVERIFY(!QFileInfo::exists(QStringLiteral("/.Trash-0")));
        return;
    }
    QVERIFY(!QFileInfo::exists(original));
    QCOMPARE(ContentsOf(path(trash + QStringLiteral("/files/pic.png"))), picture);
    QCOMPARE(entriesOf(path(trash + QStringLiteral("/info"))),
             QStringList{QStringLiteral("pic.png.trashinfo")});
    // Canonical, because the record holds the resolved path.
    const QByteArray root = QFile::encodeName(QDir(m_root->path()).canonicalPath());
    QCOMPARE(recordedPath(path(trash + QStringLiteral("/info/pic.png.trashinfo"))),
             recorded.replace("{root}", root));
    if (otherDevice) {
        // A volume's trash is the user's own.
        QCOMPARE(QFileInfo(path(trash)).permissions(), QFile::ReadOwner | QFile::WriteOwner |
                                                           QFile::ExeOwner | QFile::ReadUser |
                                                           QFile::WriteUser | QFile::ExeUser);
    }
}

// Each name needs escaping in the record's Path= line.
void TestFileOperations::trashRecordsEscapeTheirPaths_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("percent sign") << QByteArray("100% sure.png");
    QTest::newRow("line break") << QByteArray("two\nlines.png");
    QTest::newRow("byte that is no text") << QByteArray("x\xff.png");
    // The percent sign itself must be escaped, so that decoding gives back the three characters
    // %41.
    QTest::newRow("escape look-alike") << QByteArray("%41.png");
}

void TestFileOperations::trashRecordsEscapeTheirPaths()
{
    QFETCH(QByteArray, name);
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    const QByteArray folder = QFile::encodeName(QDir(m_root->path()).canonicalPath());
    const QByteArray file = folder + '/' + name;
    // Written by its bytes: Qt's own file names cannot hold every byte.
    {
        // O_EXCL guarantees the test made this file and did not reuse one.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "picture", 7), ssize_t(7));
        ::close(fd);
    }
    QVERIFY(QDir::setCurrent(m_root->path()));
    QCOMPARE(platform::MoveToTrash(platform::FileNameFromBytes(name)), TrashOutcome::Trashed);

    const QByteArray trash = QFile::encodeName(path(QStringLiteral("data/Trash")));
    struct stat info;
    // lstat does not follow links; -1 means nothing is left under the old name.
    QCOMPARE(::lstat(file.constData(), &info), -1);
    QCOMPARE(::lstat((trash + "/files/" + name).constData(), &info), 0);
    QByteArray text(4096, '\0');
    const int fd = ::open((trash + "/info/" + name + ".trashinfo").constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    // A read error returns -1, clamped to 0 so the truncate length is never negative; at most 4096
    // bytes are read.
    text.truncate(qMax<ssize_t>(0, ::read(fd, text.data(), text.size())));
    ::close(fd);
    const QList<QByteArray> lines = text.split('\n');
    // Four pieces mean the line break in a name was escaped rather than splitting the record.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].startsWith("Path=/"));
    QCOMPARE(QByteArray::fromPercentEncoding(lines[1].mid(5)), file);
    // Qt's own removal of the temporary folder cannot name them.
    QCOMPARE(::unlink((trash + "/files/" + name).constData()), 0);
    QCOMPARE(::unlink((trash + "/info/" + name + ".trashinfo").constData()), 0);
}

void TestFileOperations::trashKeepsTwoFilesOfOneName()
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    QVERIFY(QDir::setCurrent(m_root->path()));
    WriteFile(path(QStringLiteral("pic.png")), "first");
    QCOMPARE(platform::MoveToTrash(QStringLiteral("pic.png")), TrashOutcome::Trashed);
    WriteFile(path(QStringLiteral("pic.png")), "second");
    // A file without a record takes the next name too.
    WriteFile(path(QStringLiteral("data/Trash/files/pic.png.2")), "stray");
    // pic.png is taken by the first file and pic.png.2 by the stray file, so the second file
    // becomes pic.png.3.
    QCOMPARE(platform::MoveToTrash(QStringLiteral("pic.png")), TrashOutcome::Trashed);

    const QString trash = path(QStringLiteral("data/Trash"));
    QCOMPARE(ContentsOf(trash + QStringLiteral("/files/pic.png")), QByteArray("first"));
    QCOMPARE(ContentsOf(trash + QStringLiteral("/files/pic.png.2")), QByteArray("stray"));
    QCOMPARE(ContentsOf(trash + QStringLiteral("/files/pic.png.3")), QByteArray("second"));
    // The stray file has no record, so only two records exist; in name order, 3 comes before t.
    QCOMPARE(
        entriesOf(trash + QStringLiteral("/info")),
        (QStringList{QStringLiteral("pic.png.3.trashinfo"), QStringLiteral("pic.png.trashinfo")}));
    const QByteArray root = QFile::encodeName(QDir(m_root->path()).canonicalPath());
    QCOMPARE(recordedPath(trash + QStringLiteral("/info/pic.png.3.trashinfo")), root + "/pic.png");
}

// IMG_0001.JPG and a thousand more of that name in the trash: the next
// one takes a name of its own beyond them, not the question about deleting
// for good.
void TestFileOperations::trashTakesAFileWhoseNamesAreAllTaken()
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    QVERIFY(QDir::setCurrent(m_root->path()));
    const QString info = path(QStringLiteral("data/Trash/info"));
    QVERIFY(QDir().mkpath(info) && QDir().mkpath(path(QStringLiteral("data/Trash/files"))));
    WriteFile(info + QStringLiteral("/IMG_0001.JPG.trashinfo"), "taken");
    // Records for the plain name and for .2 through .1000 are there without any files, so names
    // count as taken by their records alone.
    for (int i = 2; i <= 1000; ++i)
        WriteFile(info + QStringLiteral("/IMG_0001.JPG.%1.trashinfo").arg(i), "taken");
    WriteFile(path(QStringLiteral("IMG_0001.JPG")), "picture");
    QCOMPARE(platform::MoveToTrash(QStringLiteral("IMG_0001.JPG")), TrashOutcome::Trashed);

    QVERIFY(!QFileInfo::exists(path(QStringLiteral("IMG_0001.JPG"))));
    const QStringList files = entriesOf(path(QStringLiteral("data/Trash/files")));
    QCOMPARE(files.size(), 1);
    // Only the prefix is fixed; which free suffix is chosen is left open.
    QVERIFY2(files[0].startsWith(QStringLiteral("IMG_0001.JPG.")), qPrintable(files[0]));
    QCOMPARE(ContentsOf(path(QStringLiteral("data/Trash/files/")) + files[0]),
             QByteArray("picture"));
    const QByteArray root = QFile::encodeName(QDir(m_root->path()).canonicalPath());
    QCOMPARE(recordedPath(info + '/' + files[0] + QStringLiteral(".trashinfo")),
             root + "/IMG_0001.JPG");
}

int main(int argc, char* argv[])
{
    const platform::RunEnvironment environment; // a file-size limit must not end the test
    // Entered once for the whole process, before the application object and before any test runs.
    privatemounts::Enter();
    QCoreApplication application(argc, argv);
    TestFileOperations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_operations.moc"
