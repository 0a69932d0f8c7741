#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/dir_list_box.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Controls on their own, outside any window of the program.
class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Viewer")); }

    void labelFitsItsTextHoweverItIsSet_data();
    void labelFitsItsTextHoweverItIsSet();
    void folderListReportsAnEntryItCannotOpen();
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

QTEST_MAIN(TestControls)
#include "test_controls.moc"
