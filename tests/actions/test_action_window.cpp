/*
 * Tests the action window (Form3) that opens over a preview tile. It covers the window's layout
 * and Tab order, every way of closing it and how the paused time control returns, deleting to the
 * trash, without a trash and of a file already gone, copying to the clipboard and to a chosen
 * file, minimizing and exiting. Each test gets its own XDG data folder and a fresh ViewerFixture
 * holding a.bmp and b.bmp, with tile 0 showing a.bmp under the caption "[1] a.bmp". Answers to
 * modal dialogs are queued on a ModalAnswerer before the click that opens them, and cleanup fails
 * a test that leaves any unused.
 */
#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/file_list_box.h"
#include "platform/files/file_name.h"
#include "platform/widgets/image_control.h"
#include "platform/pictures/picture_loader.h"
#include "platform/desktop/run_environment.h"
#include "platform/timer.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "shown_text.h"
#include "test_files.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testfiles::ContentsOf;
using testfiles::WriteFile;

// The title each question box of the action window must bear; its error boxes carry the
// application name "Viewer" instead.
const QString kQuestionTitle = QStringLiteral("ORBEL Picture Viewer");

// Whether a file of exactly these name bytes exists; Qt's own file names
// cannot hold every byte.
bool existsByBytes(const QByteArray& path)
{
    struct stat info;
    // lstat takes the path as raw bytes, and a symbolic link counts by its own existence rather
    // than its target's.
    return ::lstat(path.constData(), &info) == 0;
}

// One recorded question box: its title, its text, and whether No was the default button when it
// appeared.
struct Question
{
    QString title;
    QString text;
    bool noPreselected = false;
};

// The ways of closing the action window without acting on the file; each is a row of
// everyWayOfClosingRestoresTheMainWindowOnce.
enum class Closing
{
    Back,
    Escape,
    WindowManager,
    NoToDelete,
    NoToClipboard
};

} // namespace

// Registered so that QFETCH can carry Closing values through the data table.
Q_DECLARE_METATYPE(Closing)

class TestActionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensCentredWithItsControls();
    void everyWayOfClosingRestoresTheMainWindowOnce_data();
    void everyWayOfClosingRestoresTheMainWindowOnce();
    void deleteMovesThePictureToTheTrash();
    void deleteOfAFileAlreadyGoneShowsAnError();
    void deleteWithoutATrashAsksAgain_data();
    void deleteWithoutATrashAsksAgain();
    void namesThatAreNoTextReachTheirOwnFiles();
    void clipboardHoldsThePictureAtFullSize();
    void clipboardFailureLeavesItEmpty_data();
    void clipboardFailureLeavesItEmpty();
    void copy_data();
    void copy();
    void cancelledCopyChangesNothing();
    void secondCopyOpensInTheFirstTargetsFolder();
    void longCopyKeepsTheWindowModalAndPainted();
    void copyDialogLeavesNoSettings();
    void minimizeLeavesTheTimeControlStopped();
    void exitReturnsToTheSettingsView();
    void namesShowAsTheyAre_data();
    void namesShowAsTheyAre();

private:
    // Opens the action window on tile 0, with the time control running or not.
    void openOnTile0(int timeControlOn = 1);
    // The next message box is a question: record it and click button.
    void answerQuestion(QMessageBox::StandardButton button);
    // The next dialog is the save dialog: record where it opened, then choose
    // path, answering the dialog's question before replacing a file with replace.
    void answerSaveDialog(const QString& path,
                          QMessageBox::StandardButton replace = QMessageBox::NoButton);
    void cancelSaveDialog();
    QString picture(const QString& name) const { return m_viewer->path(name); }
    Program& program() { return m_viewer->program(); }

    QByteArray m_originalDataHome;
    std::unique_ptr<QTemporaryDir> m_dataHome;
    std::unique_ptr<ViewerFixture> m_viewer;
    std::unique_ptr<ModalAnswerer> m_answerer;
    QList<Question> m_questions;
    QString m_dialogFolder;
    QString m_dialogFileName;
};

void TestActionWindow::initTestCase()
{
    // The data home that main set is kept once, so that cleanup can restore it after each test has
    // set its own.
    m_originalDataHome = qgetenv("XDG_DATA_HOME");
}

void TestActionWindow::init()
{
    // A data folder of its own, with no trash yet, so that the real trash
    // code runs (and has to make the trash) in every test.
    m_dataHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dataHome->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome->path()));

    // The fixture makes the program and its picture folder; with the two pictures written, File1
    // lists exactly two entries once loaded.
    m_viewer = std::make_unique<ViewerFixture>();
    QVERIFY(m_viewer->isValid());
    testpictures::Write(picture(QStringLiteral("a.bmp")), QSize(40, 30), Qt::red);
    testpictures::Write(picture(QStringLiteral("b.bmp")), QSize(20, 10), Qt::green);

    Form1& form1 = m_viewer->form1();
    preview::Preview& preview = m_viewer->preview();
    // The full-screen box is cleared before loading, so the main window opens in its normal state.
    form1.chkVollbild->setChecked(false);
    m_viewer->load();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QCOMPARE(form1.File1->listCount(), 2);
    // The preview view is entered by hand: the settings are hidden, and tile 0 is filled directly
    // rather than by a slide show.
    preview.Elemente(false);
    // The relative name works because the current folder is the picture folder, as the copy test
    // checks at its end.
    preview.ImageObj[0]->setPicture(platform::LoadPicture(QStringLiteral("a.bmp")).picture);
    preview.ImageObj[0]->show();
    preview.lbl[0]->setText(QStringLiteral("[1] a.bmp"));
    preview.lbl[0]->show();

    // A fresh answerer and empty records each time, so no answer or record of one test reaches the
    // next.
    m_answerer = std::make_unique<ModalAnswerer>();
    m_questions.clear();
    m_dialogFolder.clear();
    m_dialogFileName.clear();
}

void TestActionWindow::cleanup()
{
    // pending is read before the answerer is destroyed but compared last, so a leftover answer
    // fails the test only after the windows, clipboard and data home are restored.
    const int pending = m_answerer ? m_answerer->pending() : 0;
    m_answerer.reset();
    m_viewer.reset();
    QGuiApplication::clipboard()->clear();
    qputenv("XDG_DATA_HOME", m_originalDataHome);
    m_dataHome.reset();
    QCOMPARE(pending, 0);
}

void TestActionWindow::openOnTile0(int timeControlOn)
{
    preview::Preview& preview = program().preview;
    // Any value other than 1 sends 's' and stops the time control, so the window opens over a
    // stopped show.
    preview.KeyProc(timeControlOn == 1 ? 'q' : 's'); // the start or the stop request
    preview.AbfrageFormLaden(0);
    QVERIFY(program().form3.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&program().form3));
}

void TestActionWindow::answerQuestion(QMessageBox::StandardButton button)
{
    // Answers are used in the order queued; each records the box's title, text and whether No was
    // its default before clicking the given button.
    m_answerer->answerDialog([this, button](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        m_questions.append({box->windowTitle(), box->text(),
                            box->defaultButton() == box->button(QMessageBox::No)});
        box->button(button)->click();
    });
}

void TestActionWindow::answerSaveDialog(const QString& path, QMessageBox::StandardButton replace)
{
    // The lambda runs later, when the dialog appears during the click that opens it, so path is
    // captured by value.
    m_answerer->answerDialog([this, path](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        // The folder the dialog opened in and the name it suggested are kept for the tests to
        // compare.
        m_dialogFolder = files->directory().absolutePath();
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        m_dialogFileName = name->text();
        // Typed with the focus in the name box, as the user does: only then
        // does the dialog drop the selection of the listed file of that name.
        files->activateWindow();
        // qWaitFor polls until the dialog is the active window, or gives up after its timeout.
        const bool active =
            QTest::qWaitFor([files] { return QApplication::activeWindow() == files; });
        name->setFocus();
        name->setText(path);
        // Accepting goes ahead only when the dialog itself resolved exactly path as its one
        // selected file.
        if (!active || files->selectedFiles() != QStringList{path}) {
            files->reject(); // fails the test, as nothing is copied
            return;
        }
        static_cast<QDialog*>(files)->accept(); // as the Save button does
    });
    // The dialog's own question before it replaces an existing file.
    if (replace != QMessageBox::NoButton)
        m_answerer->answerMessage(replace);
}

void TestActionWindow::cancelSaveDialog()
{
    // Rejecting is the Cancel path: nothing is copied and no message should follow.
    m_answerer->answerDialog([](QWidget* dialog) {
        QVERIFY(qobject_cast<QFileDialog*>(dialog));
        qobject_cast<QFileDialog*>(dialog)->reject();
    });
}

void TestActionWindow::opensCentredWithItsControls()
{
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    Form3& form3 = program().form3;
    // An odd difference of widths and heights (pixels) centres on a half
    // pixel, 223.5 and 147.5, which lands on the even neighbours.
    form1.setGeometry(140, 51, 530, 447);
    QTRY_COMPARE(form1.frameGeometry(), QRect(140, 51, 530, 447));
    openOnTile0();

    // (530 - 363) / 2 = 83.5 plus 140 gives 223.5, and (447 - 254) / 2 = 96.5 plus 51 gives 147.5;
    // these land on 224 and 148.
    QCOMPARE(form3.frameGeometry().topLeft(), QPoint(224, 148));
    QCOMPARE(form3.size(), QSize(363, 254)); // 5445 x 3810 twips
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(form3.minimumSize(), form3.maximumSize());
    QVERIFY(form3.windowTitle().trimmed().isEmpty());
    QVERIFY(!form1.isEnabled());
    // The whole caption, tile number included, is what the window stores and shows as the file it
    // acts on.
    QCOMPARE(program().module1.ActionFileName, QStringLiteral("[1] a.bmp"));
    QCOMPARE(form3.lblImage->text(), QStringLiteral("[1] a.bmp"));
    QCOMPARE(form3.lblImage->geometry(), QRect(48, 16, 267, 25));
    QVERIFY(form3.lblImage->font().bold());
    QCOMPARE(form3.lblImage->font().pointSizeF(), 9.75);

    // Each button's text, pixel rectangle and bold 8.25 point font; the order of the rows is also
    // the Tab order checked below.
    const struct
    {
        QPushButton* button;
        const char* text;
        QRect pixels;
    } buttons[] = {{form3.cmdAbbrechen, "Back", {196, 176, 113, 41}},
                   {form3.cmdLoeschen, "Delete", {48, 56, 113, 41}},
                   {form3.cmdZwischenablage, "Clipboard", {200, 56, 113, 41}},
                   {form3.cmdMinimieren, "Minimize", {200, 116, 113, 41}},
                   {form3.cmdKopieren, "Copy", {48, 116, 113, 41}},
                   {form3.cmdBeenden, "Exit", {48, 176, 113, 41}}};
    for (const auto& expected : buttons) {
        QCOMPARE(expected.button->text(), QLatin1String(expected.text));
        QCOMPARE(expected.button->geometry(), expected.pixels);
        QVERIFY(expected.button->font().bold());
        QCOMPARE(expected.button->font().pointSizeF(), 8.25);
    }
    // The focus starts on Back; Tab runs through the table's rows in turn.
    for (const auto& expected : buttons) {
        QTRY_COMPARE(QApplication::focusWidget(), expected.button);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // After the last row, Tab wraps round to Back again.
    QTRY_COMPARE(QApplication::focusWidget(), form3.cmdAbbrechen);

    // The time control is paused while the window is open.
    QCOMPARE(program().module1.TimeControlOn, 0);
    // SavedTimeControl holds the running state that closing the window brings back.
    QCOMPARE(program().module1.SavedTimeControl, 1);
    QVERIFY(!preview.slideShow().timer().isEnabled());
    // lblAngehalten is shown while the show is paused.
    QVERIFY(!preview.lblAngehalten->isHidden());
}

void TestActionWindow::everyWayOfClosingRestoresTheMainWindowOnce_data()
{
    // Each way of closing runs with the time control running, and some also with it stopped, so
    // the restore must bring back whichever state was saved.
    QTest::addColumn<Closing>("way");
    QTest::addColumn<int>("timeControlOn");
    QTest::newRow("Back, running") << Closing::Back << 1;
    QTest::newRow("Back, stopped") << Closing::Back << 0;
    QTest::newRow("Esc") << Closing::Escape << 1;
    QTest::newRow("window manager, running") << Closing::WindowManager << 1;
    QTest::newRow("window manager, stopped") << Closing::WindowManager << 0;
    QTest::newRow("No to delete") << Closing::NoToDelete << 1;
    QTest::newRow("No to clipboard") << Closing::NoToClipboard << 0;
}

void TestActionWindow::everyWayOfClosingRestoresTheMainWindowOnce()
{
    QFETCH(Closing, way);
    QFETCH(int, timeControlOn);
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    Form3& form3 = program().form3;
    // Text put on the clipboard first, so that a No answer can be shown to leave it untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    openOnTile0(timeControlOn);

    switch (way) {
    case Closing::Back:
        form3.cmdAbbrechen->click();
        break;
    case Closing::Escape:
        QTest::keyClick(&form3, Qt::Key_Escape);
        break;
    case Closing::WindowManager:
        // Closing the window handle stands for the window manager's close button.
        form3.windowHandle()->close();
        break;
    case Closing::NoToDelete:
        answerQuestion(QMessageBox::No);
        form3.cmdLoeschen->click();
        break;
    case Closing::NoToClipboard:
        answerQuestion(QMessageBox::No);
        form3.cmdZwischenablage->click();
        break;
    }

    QVERIFY(!form3.isVisible());
    QVERIFY(form1.isEnabled());
    // QTRY, as activation of the main window arrives through the event loop after the action
    // window has gone.
    QTRY_VERIFY(form1.isActiveWindow());
    QCOMPARE(program().module1.TimeControlOn, timeControlOn);
    QCOMPARE(preview.slideShow().timer().isEnabled(), timeControlOn == 1);
    QCOMPARE(preview.lblAngehalten->isHidden(), timeControlOn == 1);
    // A No answer leaves file and clipboard alone.
    QCOMPARE(ContentsOf(picture(QStringLiteral("a.bmp"))).isEmpty(), false);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // Only the two No rows record a question; each must carry the program's title with No
    // preselected.
    for (const Question& question : std::as_const(m_questions)) {
        QCOMPARE(question.title, kQuestionTitle);
        QVERIFY(question.noPreselected);
    }

    // Once closed, further closes must not resume the time control again:
    // with a stop just made, SavedTimeControl is 1.
    preview.KeyProc(115);
    // Both close paths reach a window already closed; neither may start the time control again.
    form3.close();
    form3.windowHandle()->close();
    QCOMPARE(program().module1.TimeControlOn, 0);
}

void TestActionWindow::deleteMovesThePictureToTheTrash()
{
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    openOnTile0();
    answerQuestion(QMessageBox::Yes);
    program().form3.cmdLoeschen->click();

    // Exactly one question: the move to the trash worked, so the question about deleting for good
    // never came.
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions[0].text, QStringLiteral("a.bmp delete?"));
    QCOMPARE(m_questions[0].title, kQuestionTitle);
    QVERIFY(m_questions[0].noPreselected);
    QVERIFY(!QFileInfo::exists(picture(QStringLiteral("a.bmp"))));
    // The temporary home's trash has it, with its record; nothing of the
    // trash landed in the picture folder.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    // The trash under the temporary data home follows the freedesktop layout, the file under files
    // and its record under info.
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/files/a.bmp")));
    QVERIFY(QFileInfo::exists(trash + QStringLiteral("/info/a.bmp.trashinfo")));
    QCOMPARE(QDir(m_viewer->folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("b.bmp")});

    // The window closed; the tile keeps its picture and the file list, read
    // again on activation, drops the file.
    QVERIFY(!program().form3.isVisible());
    QVERIFY(form1.isEnabled());
    QVERIFY(!preview.ImageObj[0]->isHidden());
    QVERIFY(!preview.ImageObj[0]->picture().isNull());
    // QTRY, because File1 is read again only when the main window is activated after the action
    // window closes.
    QTRY_COMPARE(form1.File1->listCount(), 1);
    QCOMPARE(form1.File1->list(0), QStringLiteral("b.bmp"));
    // Closing after the delete brought the running time control back.
    QCOMPARE(program().module1.TimeControlOn, 1);
}

void TestActionWindow::deleteOfAFileAlreadyGoneShowsAnError()
{
    openOnTile0();
    // The file goes away after the window opened, so the delete meets a file already gone.
    QVERIFY(QFile::remove(picture(QStringLiteral("a.bmp"))));
    answerQuestion(QMessageBox::Yes);
    // Two answers, used in turn: Yes to the question, then OK to the error box.
    m_answerer->answerMessage(QMessageBox::Ok);
    program().form3.cmdLoeschen->click();

    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].text, QStringLiteral("a.bmp error"));
    QCOMPARE(m_answerer->seen()[0].title, QStringLiteral("Viewer"));
    // After the error the window stays open, the main window stays disabled and the time control
    // stays paused.
    QVERIFY(program().form3.isVisible());
    QVERIFY(!program().form1.isEnabled());
    QCOMPARE(program().module1.TimeControlOn, 0);
}

void TestActionWindow::deleteWithoutATrashAsksAgain_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No keeps the file") << QMessageBox::No;
    QTest::newRow("Yes deletes it for good") << QMessageBox::Yes;
}

void TestActionWindow::deleteWithoutATrashAsksAgain()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // A regular file where the home trash belongs leaves no trash for the file.
    const QString dataHome = picture(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(dataHome));
    WriteFile(dataHome + QStringLiteral("/Trash"), "not a folder");
    // Overrides the data home that init set; cleanup restores the one main set.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    openOnTile0();
    answerQuestion(QMessageBox::Yes);
    // The second question, about deleting for good, gets the row's answer.
    answerQuestion(answer);
    program().form3.cmdLoeschen->click();

    QCOMPARE(m_questions.size(), 2);
    QCOMPARE(m_questions[1].text,
             QStringLiteral("a.bmp cannot be moved to the trash. Delete it for good?"));
    QCOMPARE(m_questions[1].title, kQuestionTitle);
    QVERIFY(m_questions[1].noPreselected);
    const bool deleted = answer == QMessageBox::Yes;
    QCOMPARE(QFileInfo::exists(picture(QStringLiteral("a.bmp"))), !deleted);
    // No keeps both the file and the open window; Yes deletes the file and the window closes.
    QCOMPARE(program().form3.isVisible(), !deleted);
    // Either way, the plain file standing where the trash belongs is not changed.
    QCOMPARE(ContentsOf(dataHome + QStringLiteral("/Trash")), QByteArray("not a folder"));
}

void TestActionWindow::namesThatAreNoTextReachTheirOwnFiles()
{
    // Two names that show alike: one holds a byte that is no text, the other
    // the replacement character that shows for it.
    const QByteArray folder = QFile::encodeName(m_viewer->folder());
    // The first name holds a lone byte that is no UTF-8; the second holds the UTF-8 bytes of
    // U+FFFD.
    const QByteArray noText = folder + "/x\xff.bmp";
    const QByteArray replacement = folder + "/x\xef\xbf\xbd.bmp";
    testpictures::Write(picture(QStringLiteral("one.bmp")), QSize(30, 20), Qt::blue);
    testpictures::Write(picture(QStringLiteral("two.bmp")), QSize(10, 12), Qt::yellow);
    // rename works on the raw bytes, which a QString could not carry for the first name.
    QCOMPARE(::rename(QFile::encodeName(picture(QStringLiteral("one.bmp"))).constData(),
                      noText.constData()),
             0);
    QCOMPARE(::rename(QFile::encodeName(picture(QStringLiteral("two.bmp"))).constData(),
                      replacement.constData()),
             0);
    // The second file's bytes, kept to tell later which of the two files a copy came from.
    const QByteArray replacementBytes = ContentsOf(QFile::decodeName(replacement));

    // The slide show puts a.bmp, b.bmp and both into the four tiles.
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    QVERIFY(form1.File1->setPath(m_viewer->folder()));
    // Four tiles, no time control and no stop, so one start fills the four tiles from the four
    // listed files.
    form1.optVier->setChecked(true);
    form1.chkZeitsteuerung->setChecked(false);
    form1.chkStoppen->setChecked(false);
    program().form1.cmdStart->click();
    const QString shown = QStringLiteral("x") + QChar(0xFFFD) + QStringLiteral(".bmp");
    QCOMPARE(form1.File1->listCount(), 4);
    // Both names show alike in the list and in the captions; the checks below show that each tile
    // still reaches its own file.
    QCOMPARE(form1.File1->model()->index(2, 0).data().toString(), shown);
    QCOMPARE(form1.File1->model()->index(3, 0).data().toString(), shown);
    QCOMPARE(preview.lbl[2]->text(), QStringLiteral("[3] ") + shown);
    QCOMPARE(preview.lbl[3]->text(), QStringLiteral("[4] ") + shown);

    // The zoom window reads each tile's own file again.
    for (const auto& [tile, size] : {std::pair{2, QSize(30, 20)}, std::pair{3, QSize(10, 12)}}) {
        preview.VergroesserungsFormLaden(tile);
        QVERIFY(program().form2.isVisible());
        // The two sizes differ, 30 x 20 and 10 x 12, so each size proves which file the zoom
        // window read.
        QCOMPARE(program().form2.Image1->picture().image().size(), size);
        program().form2.ZurueckZuForm1();
    }

    // Copy from the fourth tile, then delete the third.
    QTemporaryDir target;
    preview.AbfrageFormLaden(3);
    QVERIFY(QTest::qWaitForWindowActive(&program().form3));
    QCOMPARE(program().form3.lblImage->text(), QStringLiteral("[4] ") + shown);
    answerSaveDialog(target.filePath(QStringLiteral("copy.png")));
    program().form3.cmdKopieren->click();
    // The save dialog suggests the name as it is shown.
    QCOMPARE(m_dialogFileName, shown);
    // The copy has the second file's bytes, not the first's.
    QCOMPARE(ContentsOf(target.filePath(QStringLiteral("copy.png"))), replacementBytes);
    program().form3.cmdAbbrechen->click();

    preview.AbfrageFormLaden(2);
    QVERIFY(QTest::qWaitForWindowActive(&program().form3));
    answerQuestion(QMessageBox::Yes);
    program().form3.cmdLoeschen->click();
    QCOMPARE(m_questions.last().text, shown + QStringLiteral(" delete?"));
    // The trash keeps the lone byte in the trashed file's name.
    const QByteArray trashed = qgetenv("XDG_DATA_HOME") + "/Trash/files/x\xff.bmp";
    QVERIFY(existsByBytes(trashed));
    QVERIFY(!existsByBytes(noText));
    // Only the third tile's file left the folder; the one that shows alike is still there.
    QVERIFY(existsByBytes(replacement));
    // The trashed file and its record are removed by their byte names.
    QCOMPARE(::unlink(trashed.constData()), 0);
    QCOMPARE(::unlink((qgetenv("XDG_DATA_HOME") + "/Trash/info/x\xff.bmp.trashinfo").constData()),
             0);
}

void TestActionWindow::clipboardHoldsThePictureAtFullSize()
{
    preview::Preview& preview = program().preview;
    // The tile shows a smaller copy; the clipboard gets the file's picture.
    preview.ImageObj[0]->setPicture(
        platform::PictureReader(QStringLiteral("a.bmp")).read({4, 3}).picture);
    openOnTile0();
    answerQuestion(QMessageBox::Yes);
    program().form3.cmdZwischenablage->click();

    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_questions[0].text, QStringLiteral("a.bmp copy into clipboard?"));
    QCOMPARE(m_questions[0].title, kQuestionTitle);
    QVERIFY(m_questions[0].noPreselected);
    const QImage pasted = QGuiApplication::clipboard()->image();
    // The pasted picture is 40 x 30 and red, as in a.bmp, not the tile's 4 x 3 copy.
    QCOMPARE(pasted.size(), QSize(40, 30));
    QCOMPARE(pasted.pixelColor(20, 15), QColor(Qt::red));
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    // PNG data is offered along with the image.
    QVERIFY(offered->formats().contains(QStringLiteral("image/png")));
    QCOMPARE(QImage::fromData(offered->data(QStringLiteral("image/png")), "PNG").size(),
             QSize(40, 30));

    QVERIFY(!program().form3.isVisible());
    // The pointer is the arrow again once the copy into the clipboard is done.
    QCOMPARE(program().form3.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(program().module1.TimeControlOn, 1);
}

void TestActionWindow::clipboardFailureLeavesItEmpty_data()
{
    QTest::addColumn<QString>("caption");
    // Caption and contents per row; rows without contents write no file, so the named file is
    // missing unless the row makes a FIFO.
    QTest::addColumn<QByteArray>("contents"); // written under the caption's name; empty: no file
    QTest::addColumn<bool>("fifo");           // a FIFO under the caption's name
    QTest::newRow("not a picture")
        << QStringLiteral("[3] notes.png") << QByteArray("just text") << false;
    QTest::newRow("removed") << QStringLiteral("[3] gone.png") << QByteArray() << false;
    QTest::newRow("turned FIFO") << QStringLiteral("[3] pipe.png") << QByteArray() << true;
    // A caption without the bracketed number; whatever name FileNameFromCaption takes from it is
    // the one the error box must show.
    QTest::newRow("no name in the caption") << QStringLiteral("a.bmp") << QByteArray() << false;
}

void TestActionWindow::clipboardFailureLeavesItEmpty()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, contents);
    QFETCH(bool, fifo);
    const QString name = FileNameFromCaption(caption);
    if (!contents.isEmpty())
        WriteFile(picture(name), contents);
    if (fifo) // nothing writes to it: reading it would block for ever
        QCOMPARE(::mkfifo(QFile::encodeName(picture(name)).constData(), 0600), 0);
    // Content already on the clipboard, which the failure must not leave behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("older content"));
    program().preview.lbl[0]->setText(caption);
    openOnTile0();

    // Set inside the error box's answer, so it tells the pointer's shape while the box is open.
    bool pointerRestored = false;
    answerQuestion(QMessageBox::Yes);
    m_answerer->answerDialog([&](QWidget* dialog) {
        // The pointer is back to normal before the error is shown.
        pointerRestored = program().form3.cursor().shape() == Qt::ArrowCursor;
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), name + QStringLiteral(" error"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Viewer"));
        box->button(QMessageBox::Ok)->click();
    });
    program().form3.cmdZwischenablage->click();

    QVERIFY(pointerRestored);
    QVERIFY(program().form3.isVisible());
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    // After the failure no formats are offered and there is no image.
    QVERIFY(!offered || offered->formats().isEmpty());
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void TestActionWindow::copy_data()
{
    // {pictures} is the current folder with a.bmp; {target} another folder
    // holding a regular file "afile".
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("oldTarget"); // written to the target first; empty: none
    QTest::addColumn<bool>("fails");
    QTest::newRow("new file") << "a.bmp"
                              << "{target}/copy.png" << QByteArray() << false;
    QTest::newRow("over an existing file") << "a.bmp"
                                           << "{target}/a.bmp" << QByteArray("old bytes") << false;
    // Copying a.bmp onto itself must succeed and leave its bytes as they were.
    QTest::newRow("onto itself") << "a.bmp"
                                 << "{pictures}/a.bmp" << QByteArray() << false;
    // A target below a regular file cannot be made.
    QTest::newRow("into a regular file") << "a.bmp"
                                         << "{target}/afile/x.png" << QByteArray() << true;
    // The caption names a file that does not exist.
    QTest::newRow("source gone, old target kept")
        << "gone.bmp"
        << "{target}/a.bmp" << QByteArray("old bytes") << true;
    // Opens, but its first read fails: the failure comes while the bytes are
    // being written to the temporary file.
    QTest::newRow("read error midway, old target kept")
        << "/proc/self/mem"
        << "{target}/a.bmp" << QByteArray("old bytes") << true;
}

void TestActionWindow::copy()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QByteArray, oldTarget);
    QFETCH(bool, fails);
    QTemporaryDir targetFolder;
    WriteFile(targetFolder.filePath(QStringLiteral("afile")), "a regular file");
    // The placeholders are replaced; the target folder already holds afile.
    target.replace(QStringLiteral("{target}"), targetFolder.path())
        .replace(QStringLiteral("{pictures}"), m_viewer->folder());
    if (!oldTarget.isEmpty())
        WriteFile(target, oldTarget);
    const QByteArray picture = ContentsOf(this->picture(QStringLiteral("a.bmp")));
    // Whether the target exists decides whether the dialog's replace question is queued.
    const bool targetExisted = QFileInfo::exists(target);
    const QStringList targetFolderBefore = QDir(targetFolder.path()).entryList(QDir::Files);
    // The caption carries the source as given, a path included; the dialog suggests only its file
    // name.
    program().preview.lbl[0]->setText(QStringLiteral("[1] ") + source);
    openOnTile0();

    answerSaveDialog(target, targetExisted ? QMessageBox::Yes : QMessageBox::NoButton);
    if (fails)
        m_answerer->answerMessage(QMessageBox::Ok);
    program().form3.cmdKopieren->click();

    QCOMPARE(m_dialogFileName, QFileInfo(source).fileName());
    if (fails) {
        QCOMPARE(m_answerer->seen().last().text, QStringLiteral("error"));
        QCOMPARE(m_answerer->seen().last().title, QStringLiteral("Viewer"));
        QCOMPARE(ContentsOf(target), oldTarget);
        // A failed copy stores no target folder.
        QCOMPARE(program().module1.CopyTargetDir, QString());
    } else {
        QCOMPARE(m_answerer->seen().size(), targetExisted ? 1 : 0); // the replace question
        QCOMPARE(ContentsOf(target), picture);
        // A copy that worked stores the target's folder with a trailing slash, where the next
        // dialog opens.
        QCOMPARE(program().module1.CopyTargetDir, QFileInfo(target).absolutePath() + '/');
    }
    // No temporary file is left behind, the picture is untouched and the
    // current folder is still the picture folder.
    QCOMPARE(QDir(targetFolder.path()).entryList(QDir::Files).size(),
             targetFolderBefore.size() + (fails || targetExisted ? 0 : 1));
    // The picture folder still holds only a.bmp and b.bmp.
    QCOMPARE(QDir(m_viewer->folder()).entryList(QDir::Files).size(), 2);
    QCOMPARE(ContentsOf(this->picture(QStringLiteral("a.bmp"))), picture);
    QCOMPARE(QDir::currentPath(), QDir(m_viewer->folder()).canonicalPath());
    // The window stays open after a copy, whether it worked or failed.
    QVERIFY(program().form3.isVisible());
}

void TestActionWindow::cancelledCopyChangesNothing()
{
    QTemporaryDir earlierTarget;
    openOnTile0();
    answerSaveDialog(earlierTarget.filePath(QStringLiteral("earlier.bmp")));
    program().form3.cmdKopieren->click();
    const QString earlierTargetDir = earlierTarget.path() + '/';
    QCOMPARE(program().module1.CopyTargetDir, earlierTargetDir);

    // The second dialog is cancelled.
    cancelSaveDialog();
    program().form3.cmdKopieren->click();

    // A cancelled copy shows no message.
    QVERIFY(m_answerer->seen().isEmpty());
    // The stored folder is still the one from the copy before.
    QCOMPARE(program().module1.CopyTargetDir, earlierTargetDir);
    QCOMPARE(QDir(earlierTarget.path()).entryList(QDir::Files), QStringList{QStringLiteral("earlier.bmp")});
    QCOMPARE(QDir(m_viewer->folder()).entryList(QDir::Files).size(), 2);
    QVERIFY(program().form3.isVisible());
}

void TestActionWindow::secondCopyOpensInTheFirstTargetsFolder()
{
    QTemporaryDir first;
    openOnTile0();
    answerSaveDialog(first.filePath(QStringLiteral("one.bmp")));
    program().form3.cmdKopieren->click();
    // The first dialog opened in its own default folder and was left there;
    // only the stored target folder can lead the second one elsewhere.
    QVERIFY(QDir(m_dialogFolder).canonicalPath() != QDir(first.path()).canonicalPath());
    QCOMPARE(program().module1.CopyTargetDir, first.path() + '/');

    answerSaveDialog(first.filePath(QStringLiteral("two.bmp")));
    program().form3.cmdKopieren->click();
    // The second dialog opens in the stored folder and again suggests the source's name.
    QCOMPARE(QDir(m_dialogFolder).canonicalPath(), QDir(first.path()).canonicalPath());
    QCOMPARE(m_dialogFileName, QStringLiteral("a.bmp"));
    QCOMPARE(QDir(first.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("one.bmp"), QStringLiteral("two.bmp")}));
}

void TestActionWindow::longCopyKeepsTheWindowModalAndPainted()
{
    // A large sparse picture: quick to read, slow enough to write.
    constexpr qint64 size = qint64{128} * 1024 * 1024;
    {
        QFile big(picture(QStringLiteral("big.bmp")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing without writing makes a 128 MiB file of zeros that holds no data blocks.
        QVERIFY(big.resize(size));
    }
    // The file is chosen by the name in tile 0's caption, not by the tile's place.
    program().preview.lbl[0]->setText(QStringLiteral("[3] big.bmp"));
    QTemporaryDir target;
    openOnTile0();
    answerSaveDialog(target.filePath(QStringLiteral("big.bmp")));

    // While the copy runs, events flow but the window takes no input and
    // refuses to close.
    int ticksDuringCopy = 0;
    QTimer tick;
    // A zero-interval timer fires each time events are processed; while the window is disabled by
    // the copy, it counts a tick and tries to close the window.
    connect(&tick, &QTimer::timeout, this, [&] {
        Form3& form3 = program().form3;
        if (form3.isEnabled())
            return;
        ++ticksDuringCopy;
        QVERIFY(form3.isVisible());
        form3.windowHandle()->close();
    });
    tick.start(0);
    program().form3.cmdKopieren->click();
    tick.stop();

    // At least one tick fell inside the copy, so events kept flowing during it.
    QVERIFY(ticksDuringCopy > 0);
    // The close attempts during the copy had no effect, and the window is enabled again
    // afterwards.
    QVERIFY(program().form3.isVisible());
    QVERIFY(program().form3.isEnabled());
    QCOMPARE(QFileInfo(target.filePath(QStringLiteral("big.bmp"))).size(), size);
    QVERIFY(m_answerer->seen().isEmpty());
}

void TestActionWindow::copyDialogLeavesNoSettings()
{
    QTemporaryDir target;
    openOnTile0();
    answerSaveDialog(target.filePath(QStringLiteral("copy.png")));
    program().form3.cmdKopieren->click();
    QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("copy.png"))));
    // The dialog has saved its state by now, and nowhere the next run could read it.
    const QString home = qEnvironmentVariable("HOME");
    QDirIterator written(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (written.hasNext()) {
        const QString file = written.next();
        // No config folder and no .conf file may appear anywhere under the home.
        QVERIFY2(!file.contains(QLatin1String("/.config")) &&
                     !file.endsWith(QLatin1String(".conf")),
                 qPrintable(file));
    }
}

void TestActionWindow::minimizeLeavesTheTimeControlStopped()
{
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    openOnTile0(1);
    program().form3.cmdMinimieren->click();

    QVERIFY(!program().form3.isVisible());
    QVERIFY(form1.isEnabled());
    // QTRY, because the minimized state arrives through the window system after the click.
    QTRY_VERIFY(form1.windowState().testFlag(Qt::WindowMinimized));
    QCOMPARE(program().module1.TimeControlOn, 0);
    // The closing had started it again before the stop.
    QCOMPARE(program().module1.SavedTimeControl, 1);
    QVERIFY(!preview.slideShow().timer().isEnabled());
    QVERIFY(!preview.lblAngehalten->isHidden());
}

void TestActionWindow::exitReturnsToTheSettingsView()
{
    Form1& form1 = program().form1;
    preview::Preview& preview = program().preview;
    openOnTile0(1);
    program().form3.cmdBeenden->click();

    QVERIFY(!program().form3.isVisible());
    QVERIFY(form1.isVisible());
    QVERIFY(form1.isEnabled());
    // Exit stops the slide show timer.
    QVERIFY(!preview.slideShow().timer().isEnabled());
    preview.Timer1_Timer(); // a tick after leaving loads nothing
    QVERIFY(preview.ImageObj[0]->isHidden());
    // The settings view is back: the file pattern box and the start button are shown.
    QVERIFY(!form1.cmbFileMuster->isHidden());
    QVERIFY(!form1.cmdStart->isHidden());
}

void TestActionWindow::namesShowAsTheyAre_data()
{
    // The rows come from showntext::AddHostileNameRows, each giving a name column.
    showntext::AddHostileNameRows();
}

void TestActionWindow::namesShowAsTheyAre()
{
    QFETCH(QString, name);
    // Written as BMP whatever the name's extension says.
    testpictures::Write(picture(name), QSize(40, 30), Qt::blue, "BMP");
    program().preview.lbl[0]->setText(QStringLiteral("[3] ") + name);
    openOnTile0();
    // showntext::Of gives what the label shows, so the name must show exactly as given.
    QCOMPARE(showntext::Of(program().form3.lblImage), QStringLiteral("[3] ") + name);

    // The question names the file that would go, as it is named.
    m_answerer->answerMessage(QMessageBox::No);
    program().form3.cmdLoeschen->click();
    QCOMPARE(m_answerer->seen().size(), 1);
    QCOMPARE(m_answerer->seen()[0].shown, name + QStringLiteral(" delete?"));
    // No leaves the file where it was.
    QVERIFY(QFile::exists(picture(name)));
}

int main(int argc, char* argv[])
{
    // A home of its own, so that nothing touches the user's trash or settings.
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("cannot make a temporary home");
    // HOME and XDG_DATA_HOME point into the temporary home, and XDG_CONFIG_HOME is unset so that
    // its default lies under the temporary HOME as well.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    // The run environment is made before QApplication, as the program's own main does.
    const platform::RunEnvironment environment;
    QApplication application(argc, argv);
    TestActionWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_action_window.moc"
