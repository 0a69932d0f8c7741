/*
 * Checks the mount-table parser and the drive readiness checks that the drive list relies on. The
 * parser cases feed hand-written lines in the kernel's mountinfo layout and compare the mount
 * point, type and source of each entry it keeps. The probe and list cases give a question function
 * that blocks on a shared future for one root. The result must leave that root out after the time
 * limit, must not ask it again while it hangs, and must list it again once released. A scope guard
 * releases the promise if a check returns early, so no question stays blocked after the test.
 */
#include "platform/widgets/drive_list_box.h"
#include "platform/files/drive_probe.h"
#include "platform/files/mount_table.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <future>
#include <memory>

// The drive list reads the mount table without touching the mounts, and asks
// whether a drive is ready off the window's thread.
class TestDriveList : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheMountTable_data();
    void parsesTheMountTable();
    void hangingDriveIsLeftOutAndAskedOnce();
    void listLeavesOutADriveThatHangs();
};

void TestDriveList::parsesTheMountTable_data()
{
    QTest::addColumn<QByteArray>("table");
    // The field read as root is the fifth field, the mount point: in the /proc row the fourth
    // field is / yet the expected root is /proc.
    QTest::addColumn<QStringList>("mounts"); // root, type and source of each

    // The optional field shared:1 before the lone "-" is skipped, and the source is the field
    // right after the type.
    QTest::newRow("a disk")
        << QByteArray("36 35 98:0 / / rw,noatime shared:1 - ext4 /dev/sda1 rw,errors=continue\n")
        << QStringList{"/ ext4 /dev/sda1"};
    // A last line without a line break is still parsed.
    QTest::newRow("no optional field, no final line break")
        << QByteArray("21 27 0:20 / /proc rw,relatime - proc proc rw")
        << QStringList{"/proc proc proc"};
    QTest::newRow("several optional fields")
        << QByteArray("40 36 0:45 / /mnt/share rw shared:7 master:2 propagate_from:3 - nfs4 "
                      "server:/export rw,vers=4.2\n")
        << QStringList{"/mnt/share nfs4 server:/export"};
    // Octal escapes \040, \011 and \134 in the mount point come back as blank, tab and backslash.
    QTest::newRow("escaped blank, tab and backslash")
        << QByteArray("50 36 8:17 / /media/anna/MY\\040STICK\\011\\134x rw - vfat /dev/sdb1 rw\n")
        << QStringList{"/media/anna/MY STICK\t\\x vfat /dev/sdb1"};
    // A backslash not followed by three octal digits is kept as written: \9b is not octal and \04
    // has only two digits.
    QTest::newRow("a backslash that escapes nothing")
        << QByteArray("50 36 8:17 / /media/a\\9b\\04 rw - vfat /dev/sdb1 rw\n")
        << QStringList{"/media/a\\9b\\04 vfat /dev/sdb1"};
    // Two mounts on /data are both kept, in table order, and a bind mount of a single file is
    // listed like any other.
    QTest::newRow("a bind mount of a file and a mount over it")
        << QByteArray("60 36 0:30 /etc/hosts /etc/hosts ro - ext4 /dev/sda1 rw\n"
                      "61 36 0:31 / /data rw - ext4 /dev/sdc1 rw\n"
                      "62 61 0:32 / /data rw - xfs /dev/sdd1 rw\n")
        << QStringList{"/etc/hosts ext4 /dev/sda1", "/data ext4 /dev/sdc1", "/data xfs /dev/sdd1"};
    // Only the / line survives. The others are an empty line, too few fields, no "-" separator, no
    // source after the type, a relative mount point, and a doubled blank where the mount point
    // belongs.
    QTest::newRow("broken lines between good ones")
        << QByteArray("\n"
                      "garbage\n"
                      "1 2 3:4 / /no-separator rw shared:1 ext4 /dev/sda1 rw\n"
                      "1 2 3:4 / /no-source rw - ext4\n"
                      "1 2 3:4 / relative rw - ext4 /dev/sda1 rw\n"
                      "1 2 3:4 / / rw - ext4 /dev/sda1 rw\n"
                      "1 2 3:4 /  rw - ext4 /dev/sda1 rw\n")
        << QStringList{"/ ext4 /dev/sda1"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestDriveList::parsesTheMountTable()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, mounts);
    QStringList parsed;
    // Type and source come out as bytes and are turned into text as UTF-8 only for the comparison.
    for (const platform::MountEntry& mount : platform::ParseMountInfo(table))
        parsed << QStringLiteral("%1 %2 %3")
                      .arg(mount.root, QString::fromUtf8(mount.type),
                           QString::fromUtf8(mount.source));
    QCOMPARE(parsed, mounts);
}

void TestDriveList::hangingDriveIsLeftOutAndAskedOnce()
{
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // If a QCOMPARE returns early, the guard still releases the promise, so the question left
    // waiting on /mnt/gone returns instead of blocking after the test.
    auto releaseAtEnd = qScopeGuard([&release] { release.set_value(); });
    // Shared and atomic, because the lambda is copied into the probe and counts on whatever thread
    // asks the question.
    auto hungQuestions = std::make_shared<std::atomic<int>>(0);
    // A network drive whose server is gone answers only when released.
    platform::DriveProbe probe(
        [released, hungQuestions](const QString& root) {
            // /mnt/gone blocks until released, /mnt/unready answers false at once, and every other
            // root answers true.
            if (root == QLatin1String("/mnt/gone")) {
                ++*hungQuestions;
                released.wait();
            }
            return root != QLatin1String("/mnt/unready");
        },
        std::chrono::milliseconds(50));
    const QStringList roots = {"/", "/mnt/gone", "/mnt/unready", "/home"};

    QCOMPARE(probe.readyOf(roots), (QStringList{"/", "/home"}));
    // The second call falls while the first question still hangs, so it must not start another:
    // the counter stays at 1.
    QCOMPARE(probe.readyOf(roots), (QStringList{"/", "/home"}));
    QCOMPARE(hungQuestions->load(), 1); // not asked again while it hangs

    // Dismissed first, because a second set_value on the same promise throws std::future_error.
    releaseAtEnd.dismiss();
    release.set_value();
    // Retried because the released answer arrives on another thread; /mnt/gone then returns in its
    // place between / and /home.
    QTRY_COMPARE(probe.readyOf(roots), (QStringList{"/", "/mnt/gone", "/home"}));
}

void TestDriveList::listLeavesOutADriveThatHangs()
{
    const QList<platform::MountEntry> mounts = platform::ReadMountTable();
    QVERIFY(!mounts.isEmpty());
    const QString hanging = QStringLiteral("/");
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto releaseAtEnd = qScopeGuard([&release] { release.set_value(); });

    // Built with the real question; the second box takes a parent and its own question function.
    platform::DriveListBox answering;
    platform::DriveListBox withOneHanging(nullptr, [released, hanging](const QString& root) {
        if (root == hanging)
            released.wait();
        // Every root but / gets the real answer, so the two boxes can differ only in /.
        return platform::DriveAnswers(root);
    });

    QStringList listed;
    // Items are compared by their data, the root path, not by the text shown.
    for (int i = 0; i < answering.count(); ++i)
        listed << answering.itemData(i).toString();
    QVERIFY(listed.contains(hanging));
    // With / removed, the hung box must list the rest in the same order, and its construction must
    // already have returned despite the hang.
    listed.removeAll(hanging);
    QStringList listedWithOneHanging;
    for (int i = 0; i < withOneHanging.count(); ++i)
        listedWithOneHanging << withOneHanging.itemData(i).toString();
    QCOMPARE(listedWithOneHanging, listed);
}

QTEST_MAIN(TestDriveList)
#include "test_drive_list.moc"
