#include "app/form1.h"
#include "app/module1.h"
#include "platform/pictures/picture_loader.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/image_control.h"
#include "preview/decode_ahead.h"
#include "preview/preview.h"
#include "preview/slide_show_engine.h"
#include "test_files.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtPlugin>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>

// A reader of the test's own: a file that begins with "SLOW" is a picture of
// 40 x 30 pixels whose decoding goes on only when the test lets it; the rest
// of the file names it.
namespace slow {

QSemaphore letGo;
std::mutex namesMutex;
QStringList startedNames; // what followed "SLOW", in the order the decodings started
std::atomic<int> started = 0;
std::atomic<int> finished = 0;
// Run on the user-interface thread, among its events, as a decoding starts.
std::function<void()> onStart;

class Handler : public QImageIOHandler
{
public:
    static bool canRead(QIODevice* device) { return device && device->peek(4) == "SLOW"; }
    bool canRead() const override { return canRead(device()); }
    bool read(QImage* image) override
    {
        {
            const std::lock_guard lock(namesMutex);
            startedNames.append(QString::fromLatin1(device()->peek(64).mid(4)));
        }
        ++started;
        if (onStart)
            QMetaObject::invokeMethod(qApp, onStart, Qt::QueuedConnection);
        letGo.acquire();
        *image = QImage(40, 30, QImage::Format_RGB32);
        image->fill(Qt::red);
        ++finished;
        return true;
    }
    QVariant option(ImageOption option) const override
    {
        return option == Size ? QVariant(QSize(40, 30)) : QVariant();
    }
    bool supportsOption(ImageOption option) const override { return option == Size; }
};

class Plugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "slow_reader.json")

public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override
    {
        const bool ours = format == "slow" || (format.isEmpty() && Handler::canRead(device));
        return ours ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override
    {
        auto* handler = new Handler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

} // namespace slow

Q_IMPORT_PLUGIN(Plugin)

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
    void waitsWithEventsRunning();
    void endsWithoutWaitingForItsWorkers();
    void leavingWhileDecodingTouchesNothing();
    void coresGoInTheOrderAsked();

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
    // Every slow decoding still waiting is let go, and has ended.
    slow::onStart = nullptr;
    slow::letGo.release(slow::started - slow::finished - slow::letGo.available());
    QTRY_COMPARE(slow::finished.load(), slow::started.load());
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
    const QSize shown = preview::DecodeSize(QSize(800, 600), OneTile());
    QCOMPARE(ahead.load(names[2], OneTile())->picture.image().size(), shown);
    QCOMPARE(ahead.load(names[0], OneTile())->picture.image().size(), shown);
}

// While a picture is decoded the user-interface thread runs its events;
// clearing among them drops the picture at once, still being decoded.
void TestDecodeAhead::waitsWithEventsRunning()
{
    testfiles::WriteFile(QStringLiteral("s.bmp"), "SLOW");
    preview::DecodeAhead ahead;
    const int before = slow::finished;
    bool eventsRan = false;
    slow::onStart = [&] {
        eventsRan = true;
        ahead.clear();
    };
    QVERIFY(!ahead.load(QStringLiteral("s.bmp"), OneTile()));
    QVERIFY(eventsRan);
    QCOMPARE(slow::finished.load(), before);
}

void TestDecodeAhead::endsWithoutWaitingForItsWorkers()
{
    testfiles::WriteFile(QStringLiteral("s.bmp"), "SLOW");
    const int before = slow::started;
    auto ahead = std::make_unique<preview::DecodeAhead>();
    ahead->prefetch({QStringLiteral("s.bmp")}, OneTile());
    QTRY_COMPARE(slow::started.load(), before + 1);
    ahead.reset();
    QCOMPARE(slow::finished.load(), slow::started.load() - 1);
}

// Esc while the show's first picture is decoded: the settings view is back
// before the decoding ends, a page key meanwhile starts no second tick, and
// the picture, when it comes, is dropped: tile, caption, tile state, the next
// tile and the list's place stay as they were.
void TestDecodeAhead::leavingWhileDecodingTouchesNothing()
{
    ViewerFixture viewer;
    QVERIFY(viewer.isValid());
    testfiles::WriteFile(viewer.path(QStringLiteral("a.bmp")), "SLOW");
    testpictures::Write(viewer.path(QStringLiteral("b.bmp")), QSize(40, 30));
    QVERIFY(viewer.start());
    Form1& form = viewer.form1();
    preview::Preview& preview = viewer.preview();
    const int before = slow::finished;
    bool leftWhileDecoding = false;
    bool secondTickKeptOut = false;
    slow::onStart = [&] {
        QTest::keyClick(&form, Qt::Key_PageDown);
        secondTickKeptOut = form.File1->listIndex() == 0 && preview.slideShow().tickBusy();
        QTest::keyClick(&form, Qt::Key_Escape);
        leftWhileDecoding = form.settingsViewShown() && slow::finished == before;
    };
    form.cmdStart->click();
    QVERIFY(secondTickKeptOut);
    QVERIFY(leftWhileDecoding);

    const auto untouched = [&] {
        QCOMPARE(viewer.state().TileState[0], TileContent::Empty);
        QVERIFY(!preview.ImageObj[0]->isVisible());
        QVERIFY(!preview.lbl[0]->isVisible());
        QCOMPARE(preview.slideShow().nextTile(), 0);
        QCOMPARE(form.File1->listIndex(), 0);
        QVERIFY(form.settingsViewShown());
    };
    untouched();
    slow::letGo.release();
    QTRY_COMPARE(slow::finished.load(), before + 1);
    QCoreApplication::processEvents();
    untouched();
}

// On one core: the pictures decoded ahead start in the order they were asked
// for, after a picture wanted now that was not among them.
void TestDecodeAhead::coresGoInTheOrderAsked()
{
    const QStringList names = {QStringLiteral("a.bmp"), QStringLiteral("b.bmp"),
                               QStringLiteral("c.bmp"), QStringLiteral("d.bmp")};
    for (const QString& name : names)
        testfiles::WriteFile(name, "SLOW" + name.toLatin1());
    {
        const std::lock_guard lock(slow::namesMutex);
        slow::startedNames.clear();
    }
    const int before = slow::started;
    preview::DecodeAhead ahead(1);
    const preview::DecodeTarget grid = GridOf(16, 3000);
    ahead.prefetch(names.mid(0, 3), grid);
    QTRY_COMPARE(slow::started.load(), before + 1);
    // The first goes on once the wanted one is queued; each after it as it starts.
    QTimer::singleShot(0, [] { slow::letGo.release(); });
    slow::onStart = [] { slow::letGo.release(); };
    QVERIFY(ahead.load(names[3], grid));
    QTRY_COMPARE(slow::started.load(), before + 4);
    const std::lock_guard lock(slow::namesMutex);
    QCOMPARE(slow::startedNames, QStringList({names[0], names[3], names[1], names[2]}));
}

QTEST_MAIN(TestDecodeAhead)
#include "test_decode_ahead.moc"
