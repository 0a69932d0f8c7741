#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/elided_label.h"
#include "platform/widgets/image_control.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The last row of a picture that holds anything darker than light grey, -1
// when none does.
int LowestInkedRow(const QImage& image)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 192)
                return y;
    return -1;
}

// A window of white background for labels to be photographed in.
void MakeWhite(QWidget& window)
{
    platform::SetBackground(&window, Qt::white);
    window.resize(400, 100);
}

} // namespace

// Controls on their own, outside any window of the program.
class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Viewer")); }

    void labelFitsItsTextHoweverItIsSet_data();
    void labelFitsItsTextHoweverItIsSet();
    void labelKeepsItsDescendersOffItsLastRow_data();
    void labelKeepsItsDescendersOffItsLastRow();
    void labelGrowsNoWiderThanItsWindow();
    void longTextIsShortenedWithAnEllipsis_data();
    void longTextIsShortenedWithAnEllipsis();
    void folderListReportsAnEntryItCannotOpen();
    void transparentPictureShowsTheWindowBeneath();
};

void TestControls::labelFitsItsTextHoweverItIsSet_data()
{
    QTest::addColumn<bool>("throughQLabel");
    QTest::addColumn<bool>("hiddenMeanwhile");
    QTest::newRow("its own setText") << false << false;
    QTest::newRow("through a QLabel pointer") << true << false;
    QTest::newRow("through a QLabel pointer while hidden") << true << true;
}

void TestControls::labelFitsItsTextHoweverItIsSet()
{
    QFETCH(bool, throughQLabel);
    QFETCH(bool, hiddenMeanwhile);
    QWidget window;
    window.resize(600, 100);
    auto* label = new platform::AutoSizeLabel(&window);
    label->move(10, 20);
    label->setText(QStringLiteral("short"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int shortWidth = label->width();

    const QString longer = QStringLiteral("a caption a good deal longer than the first");
    label->setHidden(hiddenMeanwhile);
    if (throughQLabel) {
        static_cast<QLabel*>(label)->setText(longer);
        label->show();
        QTRY_COMPARE(label->size(), label->sizeHint());
    } else {
        label->setText(longer);
        QCOMPARE(label->size(), label->sizeHint()); // at once: callers place it by its size
    }
    QVERIFY(label->width() > shortWidth);
    QCOMPARE(label->pos(), QPoint(10, 20));
}

void TestControls::labelKeepsItsDescendersOffItsLastRow_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::newRow("tile caption") << "Liberation Sans" << 6.0 << false;
    QTest::newRow("newest tile caption, bold") << "Liberation Sans" << 6.0 << true;
    QTest::newRow("title") << "Liberation Sans" << 18.0 << true;
    // A size whose descent, rounded down, falls short of the descenders.
    QTest::newRow("descent rounded down") << "DejaVu Sans" << 13.5 << false;
}

// Set on the window's bottom edge, a caption's last row is where the frame
// line or the screen's edge runs: its descenders end above it, and whole.
void TestControls::labelKeepsItsDescendersOffItsLastRow()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QWidget window;
    MakeWhite(window);
    auto* label = new platform::AutoSizeLabel(&window);
    label->setFont(platform::DesignFont(family, points, bold));
    const QString caption = QStringLiteral("[3] gjpqy_Jg.jpg");
    label->setText(caption);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shown = window.grab(label->geometry()).toImage();
    const int lowest = LowestInkedRow(shown);
    QVERIFY2(
        lowest >= 0 && lowest < label->height() - 1,
        qPrintable(QStringLiteral("ink down to row %1 of %2").arg(lowest).arg(label->height())));
    // The same text drawn without the label's bounds reaches no lower.
    QImage unclipped(label->size() + QSize(0, 20), QImage::Format_RGB32);
    unclipped.fill(Qt::white);
    QPainter painter(&unclipped);
    painter.setFont(label->font());
    painter.drawText(label->contentsRect(), int(label->alignment()), caption);
    painter.end();
    QCOMPARE(LowestInkedRow(unclipped), lowest);
}

void TestControls::labelGrowsNoWiderThanItsWindow()
{
    QWidget window;
    MakeWhite(window);
    auto* label = new platform::AutoSizeLabel(&window);
    const QString caption = QStringLiteral("[1] %1.jpg").arg(QString(200, QLatin1Char('x')));
    label->setText(caption);
    QCOMPARE(label->width(), window.width());
    QCOMPARE(label->text(), caption); // the zoom and action windows read it back
}

void TestControls::longTextIsShortenedWithAnEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shortened");
    QTest::newRow("fits") << "[1] tree.jpg" << false;
    QTest::newRow("longer than the label")
        << "[12] a-rather-long-name-of-a-holiday-picture.jpg" << true;
}

// As the start picture's label under "Show first": its text is a file name,
// kept whole, and shown shortened where it would be cut off.
void TestControls::longTextIsShortenedWithAnEllipsis()
{
    QFETCH(QString, text);
    QFETCH(bool, shortened);
    QWidget window;
    MakeWhite(window);
    auto* label = new platform::ElidedLabel(&window);
    label->setGeometry(10, 10, 150, 17);
    label->setText(text);
    // What the label should look like, and what a text simply cut off does.
    const QString elided = label->fontMetrics().elidedText(text, Qt::ElideRight, 150);
    QCOMPARE(elided != text, shortened);
    auto* expected = new QLabel(elided, &window);
    expected->setGeometry(10, 40, 150, 17);
    auto* cut = new QLabel(text, &window);
    cut->setGeometry(10, 70, 150, 17);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QImage shown = window.grab(label->geometry()).toImage();
    QCOMPARE(shown, window.grab(expected->geometry()).toImage());
    QCOMPARE(shown != window.grab(cut->geometry()).toImage(), shortened);
    QCOMPARE(label->text(), text);
}

// The control reports; the window that holds it decides what the user sees.
void TestControls::folderListReportsAnEntryItCannotOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString gone = dir.filePath(QStringLiteral("gone"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    platform::DirListBox folders;
    QVERIFY(folders.setPath(dir.path()));
    const QString shown = folders.path();
    const QList<QListWidgetItem*> entries =
        folders.findItems(QStringLiteral("gone"), Qt::MatchEndsWith);
    QCOMPARE(entries.size(), 1);
    folders.show();
    QVERIFY(QTest::qWaitForWindowExposed(&folders));
    QVERIFY(QDir(gone).removeRecursively());

    QSignalSpy failed(&folders, &platform::DirListBox::openFailed);
    QSignalSpy changed(&folders, &platform::DirListBox::change);
    ModalAnswerer answerer; // a box the control showed would be answered and counted
    answerer.answerMessage(QMessageBox::Ok);
    folders.setCurrentItem(entries.first());
    QTest::keyClick(&folders, Qt::Key_Return);

    QCOMPARE(failed.size(), 1);
    QCOMPARE(changed.size(), 0);
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(folders.errorString().contains(gone));
    QCOMPARE(folders.path(), shown);
}

// A control showing an opaque picture leaves its area to itself; once it
// shows a transparent one, the window's background shows through again.
void TestControls::transparentPictureShowsTheWindowBeneath()
{
    QWidget window;
    window.resize(200, 150);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* control = new platform::ImageControl(&window);
    control->setGeometry(20, 20, 100, 80);
    control->setStretch(true);
    QImage opaque(50, 40, QImage::Format_RGB32);
    opaque.fill(Qt::blue);
    control->setPicture(platform::Picture(opaque));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint inside = control->geometry().center();
    QCOMPARE(window.grab().toImage().pixelColor(inside), QColor(Qt::blue));

    QImage clear(50, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    control->setPicture(platform::Picture(clear));
    QTRY_COMPARE(window.grab().toImage().pixelColor(inside), QColor(Qt::red));
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"
