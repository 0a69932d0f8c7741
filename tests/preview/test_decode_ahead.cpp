#include "platform/pictures/picture_loader.h"
#include "preview/decode_ahead.h"
#include "test_files.h"
#include "test_pictures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

enum class Change
{
    None,
    Replaced,
    RewrittenInPlace,
    RewrittenKeepingItsTime,
    Deleted
};

// Uncompressed, so that pictures of one size are files of one size.
const QString kName = QStringLiteral("a.bmp");

QByteArray PictureBytes(QSize size, QColor colour)
{
    testpictures::Write(QStringLiteral("other.bmp"), size, colour);
    return testfiles::ContentsOf(QStringLiteral("other.bmp"));
}

// Rewrites the file in place (the same inode, truncated) with these bytes.
bool Rewrite(const QByteArray& bytes)
{
    QFile file(kName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

preview::DecodeTarget OneTile()
{
    return {9000, 6000, 1, true, {}};
}

preview::DecodeTarget GridOf(int tiles, int cellWidth)
{
    return {cellWidth, cellWidth, tiles, true, {}};
}

} // namespace

class TestDecodeAhead : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void decodedPictureOnlyForTheFileAsItIs_data();
    void decodedPictureOnlyForTheFileAsItIs();
    void failureIsTheOneAPlainLoadFinds();
    void otherTargetIsReadAgain();
    void droppedWhileDecoding();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDecodeAhead::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestDecodeAhead::cleanup()
{
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestDecodeAhead::decodedPictureOnlyForTheFileAsItIs_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QSize>("expected"); // invalid: the load fails
    QTest::newRow("unchanged") << Change::None << QSize(40, 30);
    QTest::newRow("another file renamed over it") << Change::Replaced << QSize(20, 10);
    QTest::newRow("rewritten in place") << Change::RewrittenInPlace << QSize(20, 10);
    QTest::newRow("rewritten in place, its size and modification time kept")
        << Change::RewrittenKeepingItsTime << QSize(40, 30);
    QTest::newRow("deleted") << Change::Deleted << QSize();
}

void TestDecodeAhead::decodedPictureOnlyForTheFileAsItIs()
{
    QFETCH(Change, change);
    QFETCH(QSize, expected);
    testpictures::Write(kName, QSize(40, 30), Qt::red);
    preview::DecodeAhead ahead;
    ahead.prefetch({kName}, OneTile());
    ahead.waitUntilIdle();

    switch (change) {
    case Change::None:
        break;
    case Change::Replaced:
        testpictures::Write(QStringLiteral("b.bmp"), QSize(20, 10), Qt::green);
        QVERIFY(std::rename("b.bmp", "a.bmp") == 0);
        break;
    case Change::RewrittenInPlace:
        QVERIFY(Rewrite(PictureBytes(QSize(20, 10), Qt::green)));
        break;
    case Change::RewrittenKeepingItsTime: {
        // As `cp -p` leaves it. Only the change time differs, and only once
        // the clock's coarse tick has passed the first write.
        struct stat before;
        QVERIFY(::stat("a.bmp", &before) == 0);
        const QByteArray other = PictureBytes(QSize(40, 30), Qt::green);
        QCOMPARE(other.size(), qsizetype(before.st_size));
        struct stat after = before;
        while (after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
               after.st_ctim.tv_nsec == before.st_ctim.tv_nsec) {
            QVERIFY(Rewrite(other));
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, "a.bmp", times, 0) == 0);
            QVERIFY(::stat("a.bmp", &after) == 0);
        }
        break;
    }
    case Change::Deleted:
        QVERIFY(QFile::remove(kName));
        break;
    }

    const platform::LoadResult loaded = *ahead.load(kName, OneTile());
    QCOMPARE(loaded.ok(), expected.isValid());
    if (!loaded.ok())
        return;
    QCOMPARE(loaded.picture.image().size(), expected);
    QCOMPARE(loaded.picture.image().pixelColor(0, 0),
             QColor(change == Change::None ? Qt::red : Qt::green));
}

void TestDecodeAhead::failureIsTheOneAPlainLoadFinds()
{
    testfiles::WriteFile(kName, QByteArray("\x89PNG\r\n\x1a\n broken"));
    const QString plainError = platform::LoadPicture(kName).error;
    QVERIFY(!plainError.isEmpty());

    preview::DecodeAhead ahead;
    ahead.prefetch({kName}, OneTile());
    ahead.waitUntilIdle();
    const platform::LoadResult loaded = *ahead.load(kName, OneTile());
    QVERIFY(!loaded.ok());
    QCOMPARE(loaded.error, plainError);
}

void TestDecodeAhead::otherTargetIsReadAgain()
{
    testpictures::Write(kName, QSize(400, 300));
    const preview::DecodeTarget small = GridOf(64, 750);  // 50 pixels at 15 twips a pixel
    const preview::DecodeTarget large = GridOf(16, 3000); // 200 pixels
    preview::DecodeAhead ahead;
    ahead.prefetch({kName}, small);
    ahead.waitUntilIdle();

    const platform::LoadResult loaded = *ahead.load(kName, large);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.picture.image().size(), preview::DecodeSize(QSize(400, 300), large));
    QCOMPARE(loaded.picture.image().size(), QSize(180, 135)); // a tenth left as margin
    QCOMPARE(loaded.picture.ownSize(), QSize(400, 300));
}

void TestDecodeAhead::droppedWhileDecoding()
{
    const QStringList names = {QStringLiteral("a.png"), QStringLiteral("b.png"),
                               QStringLiteral("c.png")};
    for (const QString& name : names)
        testpictures::Write(name, QSize(800, 600));
    preview::DecodeAhead ahead;
    ahead.prefetch(names, OneTile());
    ahead.clear();
    ahead.prefetch({names[2]}, OneTile()); // what a page key leaves wanted
    QCOMPARE(ahead.load(names[2], OneTile())->picture.image().size(), QSize(800, 600));
    QCOMPARE(ahead.load(names[0], OneTile())->picture.image().size(), QSize(800, 600));
}

QTEST_GUILESS_MAIN(TestDecodeAhead)
#include "test_decode_ahead.moc"
