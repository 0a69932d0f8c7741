#include "platform/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>

// A picture put on the clipboard, as a program that pastes it sees it.
class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    void offersPngOnlyWhileItCanBeMade_data();
    void offersPngOnlyWhileItCanBeMade();
};

void TestClipboard::offersPngOnlyWhileItCanBeMade_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("pngMade");
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    QTest::newRow("small picture") << small << true;
    // One pixel wider than PNG writers allow; one bit a pixel keeps it small.
    QImage tooWide(1000001, 1, QImage::Format_Mono);
    tooWide.fill(0);
    QTest::newRow("wider than PNG holds") << tooWide << false;
}

void TestClipboard::offersPngOnlyWhileItCanBeMade()
{
    QFETCH(QImage, picture);
    QFETCH(bool, pngMade);
    const QString png = QStringLiteral("image/png");
    platform::PutPictureOnClipboard(picture);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    QVERIFY(offered);
    QVERIFY(offered->hasFormat(png));

    const QByteArray data = offered->data(png);
    QCOMPARE(data.isEmpty(), !pngMade); // never a broken file
    if (pngMade)
        QCOMPARE(QImage::fromData(data, "PNG").size(), picture.size());
    // Once it failed, the type is offered no more; the picture itself stays.
    QCOMPARE(offered->formats().contains(png), pngMade);
    QCOMPARE(offered->hasFormat(png), pngMade);
    QCOMPARE(QGuiApplication::clipboard()->image().size(), picture.size());
    platform::ClearClipboard();
}

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
