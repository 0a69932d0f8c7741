/*
 * Tests the main window, Form1, through a ViewerFixture that is made anew before each test
 * function and each data row and destroyed after it. Most tests call the fixture's load() and wait
 * for the window before they check focus, keys or drawing. Tests that read only texts, geometry or
 * captions call program().form1.Load() and never wait for a window. Widgets are found by their
 * object names, and expected rectangles are written in twips and converted to pixels. Preview
 * methods such as Elemente, KeyEsc, Normalbild and Timer1_Timer are called directly to drive the
 * switch between the settings and the slide show.
 */
#include "caption_fit.h"
#include "modal_answerer.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/frame_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/masked_edit.h"
#include "platform/timer.h"
#include "platform/units.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"
#include "viewer_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

// Start-up, texts, the settings and preview views and the window sizes.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Set in init and reset in cleanup, so no window, timer or setting left by one test reaches
    // the next.
    std::unique_ptr<ViewerFixture> m_viewer;

    // Expected rectangles are given in twips, the unit of 1440 to the inch. Each of the four
    // values is converted separately by the X or Y function, so a width is converted by itself and
    // is not taken as a right edge minus a left edge.
    static QRect pixels(double left, double top, double width, double height)
    {
        return {platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top),
                platform::TwipsToPixelsX(width), platform::TwipsToPixelsY(height)};
    }

    // The controls that Elemente(false) hides and Esc shows again. The three interval controls are
    // left out because whether they show also depends on the time control box, so the tests check
    // them apart.
    static QList<QWidget*> settingsControls(Form1& form)
    {
        return {form.chkAnpassen,
                form.chkVollbild,
                form.chkUnterschrift,
                form.chkBilderrahmen,
                form.chkZeitsteuerung,
                form.chkStoppen,
                form.frmAnzBilder,
                form.cmbFileMuster,
                form.cmdStart,
                form.cmdEnde,
                form.cmdMinimieren,
                form.cmdHilfe,
                form.Label1,
                form.lblTitel,
                form.lblAnzFiles,
                form.lblAnfangenMit,
                form.Drive1,
                form.File1,
                form.Dir1};
    }

private slots:
    // Tests hide, unload and minimize the main window; without this the last closed window would
    // ask the application to quit in the middle of the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init()
    {
        m_viewer = std::make_unique<ViewerFixture>();
        // A failing check in init fails the test function before its body runs, so no test works
        // on a fixture that could not be set up.
        QVERIFY(m_viewer->isValid());
    }
    void cleanup() { m_viewer.reset(); }

    void startsWithTheDefaults()
    {
        Form1& form = m_viewer->load();
        preview::Preview& preview = m_viewer->preview();
        // The focus check on the pattern box further down holds only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QVERIFY(form.isWindow());
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form.isMaximized());
        // The window is frameless and maximized, so its frame geometry has to match the screen's
        // available area exactly.
        QCOMPARE(form.frameGeometry(), form.screen()->availableGeometry());
        QCOMPARE(form.windowTitle(), QStringLiteral("ORBEL Picture Viewer"));
        QCOMPARE(form.palette().color(QPalette::Window), QColor(192, 192, 192));

        QCOMPARE(form.cmbFileMuster->currentText(),
                 QStringLiteral("*.bmp;*.gif;*.ico;*.jpg;*.wmf"));
        QStringList entries;
        for (int i = 0; i < form.cmbFileMuster->count(); ++i)
            entries << form.cmbFileMuster->itemText(i);
        QCOMPARE(entries, (QStringList{"*.bmp;*.gif;*.ico;*.jpg;*.wmf", "*.bmp", "*.gif", "*.ico",
                                       "*.jpg", "*.wmf", "*.*"}));
        QCOMPARE(form.txtInterval->text(), QStringLiteral("10"));
        // Two required digits with '_' as the blank, so the interval box takes at most two digits.
        QCOMPARE(form.txtInterval->inputMask(), QStringLiteral("00;_"));
        for (QCheckBox* box : {form.chkAnpassen, form.chkVollbild, form.chkUnterschrift,
                               form.chkBilderrahmen, form.chkStoppen, form.chkZeitsteuerung})
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        QVERIFY(form.optEins->isChecked());
        QVERIFY(preview.lblAngehalten->isHidden());
        QVERIFY(form.cmbFileMuster->hasFocus());
        QCOMPARE(form.lblAnzFiles->text(), QStringLiteral("0 files"));
        QCOMPARE(form.lblAnfangenMit->text(), QString());
        QVERIFY(!preview.slideShow().timer().isEnabled());
        // The timer has no interval and does not run until a show is started.
        QCOMPARE(preview.slideShow().timer().interval(), 0);
        for (int i = 0; i < preview::Preview::kTiles; ++i) {
            QVERIFY(preview.ImageObj[i]->isHidden());
            QVERIFY(preview.lbl[i]->isHidden());
            QCOMPARE(preview.lbl[i]->text(), QString());
        }
        QVERIFY(preview.Picture1->isHidden());
    }

    void showsTheEnglishTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // Texts are compared exactly, trailing spaces included, as in the "Adapt large pics " row.
        QTest::newRow("chkAnpassen") << "chkAnpassen"
                                     << "Adapt large pics ";
        QTest::newRow("chkVollbild") << "chkVollbild"
                                     << "Full screen";
        QTest::newRow("chkUnterschrift") << "chkUnterschrift"
                                         << "Show file names";
        QTest::newRow("chkBilderrahmen") << "chkBilderrahmen"
                                         << "Frames";
        QTest::newRow("chkZeitsteuerung") << "chkZeitsteuerung"
                                          << "Time control";
        QTest::newRow("chkStoppen") << "chkStoppen"
                                    << "Stop on last picture";
        QTest::newRow("cmdStart") << "cmdStart"
                                  << "Launch";
        QTest::newRow("cmdEnde") << "cmdEnde"
                                 << "Exit";
        QTest::newRow("cmdMinimieren") << "cmdMinimieren"
                                       << "Minimize";
        QTest::newRow("cmdHilfe") << "cmdHilfe"
                                  << "Help";
        QTest::newRow("frmAnzBilder") << "frmAnzBilder"
                                      << "Pics number by preview window";
        QTest::newRow("lblInterval") << "lblInterval"
                                     << "New pic every";
        QTest::newRow("lblInterval2") << "lblInterval2"
                                      << "sek";
        QTest::newRow("lblTitel") << "lblTitel"
                                  << "ORBEL Picture Viewer";
        QTest::newRow("Label1") << "Label1"
                                << "Show first";
        QTest::newRow("lblAngehalten") << "lblAngehalten"
                                       << "Stop";
        QTest::newRow("optEins") << "optEins"
                                 << "1";
        QTest::newRow("optVier") << "optVier"
                                 << "4";
        QTest::newRow("optSechzehn") << "optSechzehn"
                                     << "16";
        QTest::newRow("opt64") << "opt64"
                               << "64";
    }
    void showsTheEnglishTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        Program& program = m_viewer->program();
        program.form1.Load();
        // Nothing is shown, so Load alone has to set every caption.
        QWidget* widget = program.form1.findChild<QWidget*>(control);
        QVERIFY(widget);
        QString shown;
        // QAbstractButton is tried first and covers check boxes, option buttons and push buttons.
        // A widget of any other type leaves the text empty, and the comparison then fails.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            shown = frame->title();
        QCOMPARE(shown, text);
    }

    void placesEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        // geometry() is relative to the widget's parent, so small values such as those of the
        // option buttons are positions inside their parent and not in the window.
        QTest::newRow("Drive1") << "Drive1" << pixels(720, 840, 3135, 315);
        QTest::newRow("Dir1") << "Dir1" << pixels(720, 1200, 3135, 2565);
        QTest::newRow("cmbFileMuster") << "cmbFileMuster" << pixels(720, 3900, 3135, 315);
        QTest::newRow("File1") << "File1" << pixels(720, 4260, 3135, 1260);
        QTest::newRow("lblAnzFiles") << "lblAnzFiles" << pixels(720, 5580, 2175, 255);
        QTest::newRow("Label1") << "Label1" << pixels(720, 5880, 1695, 255);
        QTest::newRow("lblAnfangenMit") << "lblAnfangenMit" << pixels(720, 6120, 3015, 255);
        QTest::newRow("chkAnpassen") << "chkAnpassen" << pixels(4560, 840, 2175, 255);
        QTest::newRow("chkVollbild") << "chkVollbild" << pixels(4560, 1200, 1815, 255);
        QTest::newRow("chkUnterschrift") << "chkUnterschrift" << pixels(4560, 1560, 1695, 255);
        QTest::newRow("chkBilderrahmen") << "chkBilderrahmen" << pixels(4560, 1920, 1695, 255);
        QTest::newRow("chkStoppen") << "chkStoppen" << pixels(4560, 2280, 2055, 255);
        QTest::newRow("chkZeitsteuerung") << "chkZeitsteuerung" << pixels(4560, 2820, 1695, 255);
        QTest::newRow("lblInterval") << "lblInterval" << pixels(4560, 3180, 1155, 255);
        QTest::newRow("txtInterval") << "txtInterval" << pixels(5760, 3120, 375, 300);
        QTest::newRow("lblInterval2") << "lblInterval2" << pixels(6180, 3180, 315, 255);
        QTest::newRow("frmAnzBilder") << "frmAnzBilder" << pixels(4320, 3720, 2535, 600);
        QTest::newRow("optEins") << "optEins" << pixels(240, 240, 375, 255);
        QTest::newRow("optVier") << "optVier" << pixels(720, 240, 375, 255);
        QTest::newRow("optSechzehn") << "optSechzehn" << pixels(1320, 240, 495, 255);
        QTest::newRow("opt64") << "opt64" << pixels(1920, 240, 495, 255);
        QTest::newRow("cmdStart") << "cmdStart" << pixels(4320, 4680, 1035, 495);
        QTest::newRow("cmdMinimieren") << "cmdMinimieren" << pixels(5820, 4680, 1035, 495);
        QTest::newRow("cmdEnde") << "cmdEnde" << pixels(4320, 5400, 1035, 495);
        QTest::newRow("cmdHilfe") << "cmdHilfe" << pixels(5820, 5400, 1035, 495);
        QTest::newRow("lblAngehalten") << "lblAngehalten" << pixels(0, 0, 390, 255);
        QTest::newRow("Picture1") << "Picture1" << pixels(120, 5400, 255, 255);
    }
    void placesEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        Program& program = m_viewer->program();
        program.form1.Load();
        QWidget* widget = program.form1.findChild<QWidget*>(control);
        QVERIFY(widget);
        // The comparison is exact, so any change to the twips values or to their conversion shows
        // up here.
        QCOMPARE(widget->geometry(), geometry);
    }

    // With the fonts the machine has, no caption of any window is cut off.
    void everyCaptionFitsItsControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("action window") << "Form3";
        QTest::newRow("help window") << "Form4";
    }
    void everyCaptionFitsItsControl()
    {
        QFETCH(QString, window);
        Program& program = m_viewer->program();
        // Form1 is loaded in every row, and Form3 or Form4 is loaded on top of it when the row
        // names one. The captions found to be cut become the failure message.
        program.form1.Load();
        const QWidget* loaded = &program.form1;
        if (window == QLatin1String("Form3")) {
            program.form3.Load();
            loaded = &program.form3;
        } else if (window == QLatin1String("Form4")) {
            program.form4.Load();
            loaded = &program.form4;
        }
        const QStringList cut = CaptionsThatDoNotFit(loaded);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    }

    // Each Tab goes to the widget focused at that moment, starting from the pattern box that has
    // focus after loading. A wrong step therefore stops the test at the first control that is out
    // of order.
    void followsTheTabOrder()
    {
        Form1& form = m_viewer->load();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The first settings controls by tab position.
        const QList<QWidget*> expected = {form.cmdStart, form.Dir1, form.Drive1, form.File1,
                                          form.cmdEnde};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Unchecking "Full screen" runs Normalbild, which unchecks the box once
    // more and so runs the click handler inside itself; the chain ends there.
    void fullScreenBoxSwitchesTheWindowAtOnce()
    {
        Form1& form = m_viewer->load();
        preview::Preview& preview = m_viewer->preview();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        form.chkVollbild->click();
        QVERIFY(!form.chkVollbild->isChecked());
        QCOMPARE(form.windowState(), Qt::WindowNoState);
        // Unchecking leaves full screen for a fixed window rectangle, given in twips like the
        // control positions.
        QCOMPARE(form.frameGeometry(), pixels(2100, 765, 7935, 6690));

        form.chkVollbild->click();
        QVERIFY(form.chkVollbild->isChecked());
        QVERIFY(form.isMaximized());

        // Calling Normalbild directly, and not only through the box, must also uncheck the box and
        // restore the window.
        preview.Normalbild();
        QVERIFY(!form.chkVollbild->isChecked());
        QCOMPARE(form.windowState(), Qt::WindowNoState);
    }

    void switchesBetweenSettingsAndPreview()
    {
        Form1& form = m_viewer->load();
        preview::Preview& preview = m_viewer->preview();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // The preview view hides the settings, and the interval controls with them, even though
        // the time control box is checked at this point.
        preview.Elemente(false);
        for (QWidget* control : settingsControls(form))
            QVERIFY2(control->isHidden(), qPrintable(control->objectName()));
        for (QWidget* control :
             QList<QWidget*>{form.lblInterval, form.lblInterval2, form.txtInterval})
            QVERIFY(control->isHidden());

        // Esc in the preview brings the settings back, with their values, and
        // leaves the window's size alone.
        form.chkZeitsteuerung->setChecked(false);
        // The settings are changed while the preview is shown, so the checks after Esc prove that
        // the values are kept and not reset to their defaults.
        form.chkStoppen->setChecked(false);
        preview.ImageObj[3]->show();
        preview.lbl[3]->show();
        form.txtInterval->setText(QStringLiteral("1"));
        // The interval of 1 lets the start request enable the timer, so the Esc below has a
        // running show to stop.
        preview.slideShow().requestStart();
        QVERIFY(preview.slideShow().timer().isEnabled());
        // 27 is the key code of Esc; any other code must be ignored, as the Return case at the end
        // shows.
        preview.KeyEsc(27);
        for (QWidget* control : settingsControls(form))
            QVERIFY2(!control->isHidden(), qPrintable(control->objectName()));
        QVERIFY(form.lblInterval->isHidden()); // time control unchecked
        QVERIFY(form.txtInterval->isHidden());
        QVERIFY(!form.chkStoppen->isChecked());
        QVERIFY(!preview.slideShow().timer().isEnabled());
        // A tick that comes after the show is stopped must not bring tile 3 back.
        preview.Timer1_Timer(); // a tick after leaving loads nothing
        QVERIFY(preview.ImageObj[3]->isHidden());
        QVERIFY(preview.lbl[3]->isHidden());
        QVERIFY(form.isMaximized());
        QVERIFY(form.cmbFileMuster->hasFocus());

        // Other keys leave the view alone.
        preview.Elemente(false);
        // 13 is the Return key code, and the view must stay as it is.
        preview.KeyEsc(13);
        QVERIFY(form.cmdStart->isHidden());
    }

    void timeControlBoxShowsTheIntervalControls()
    {
        Form1& form = m_viewer->load();
        // The box starts checked, so the first click hides the interval controls and the second
        // shows them again.
        form.chkZeitsteuerung->click();
        QVERIFY(form.txtInterval->isHidden() && form.lblInterval->isHidden() &&
                form.lblInterval2->isHidden());
        form.chkZeitsteuerung->click();
        QVERIFY(!form.txtInterval->isHidden() && !form.lblInterval->isHidden() &&
                !form.lblInterval2->isHidden());
    }

    void drawsTheFrameLineAlongAllEdges()
    {
        Form1& form = m_viewer->load();
        preview::Preview& preview = m_viewer->preview();
        // The line is drawn in the normal window state, where the window is not maximized.
        preview.Normalbild();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        const int right = shot.width() - 1;
        const int bottom = shot.height() - 1;
        // The middle of each edge must be black, and the pixel just inside the left edge must be
        // the window's grey, so the line on that edge is one pixel wide.
        for (const QPoint& edge : {QPoint(0, bottom / 2), QPoint(right, bottom / 2),
                                   QPoint(right / 2, 0), QPoint(right / 2, bottom)})
            QCOMPARE(shot.pixelColor(edge), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(1, bottom / 2), QColor(192, 192, 192));
    }

    void minimizeResetsTheCaption()
    {
        Form1& form = m_viewer->load();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A caption such as a running show sets must go back to the program's title when the
        // window is minimized.
        form.setWindowTitle(QStringLiteral("[3] tree.jpg"));
        QTest::mouseClick(form.cmdMinimieren, Qt::LeftButton);
        QCOMPARE(form.windowTitle(), QStringLiteral("ORBEL Picture Viewer"));
        QVERIFY(form.isMinimized());
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        // Four buttons times two keys give eight rows.
        for (const char* name : {"cmdStart", "cmdMinimieren", "cmdEnde", "cmdHilfe"}) {
            QTest::addRow("%s, Return", name) << name << int(Qt::Key_Return);
            QTest::addRow("%s, keypad Enter", name) << name << int(Qt::Key_Enter);
        }
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        Program& program = m_viewer->program();
        program.form1.Load();
        auto* pressed = program.form1.findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        // The answerer must be set up before the key press, because the message box that Launch
        // opens is modal and would otherwise block the test.
        ModalAnswerer answerer;
        answerer.answerMessage(QMessageBox::Ok); // Launch: no file in the empty folder
        pressed->setFocus();
        // Keypad Enter carries the keypad modifier, as a real key on the number pad would.
        QTest::keyClick(pressed, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Exactly one click per key press, not one each for the press and the release.
        QCOMPARE(clicks.count(), 1);
    }

    void exitAndEscInThePatternBoxUnloadTheWindow_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Exit") << false;
        QTest::newRow("Esc in the pattern box") << true;
    }
    void exitAndEscInThePatternBoxUnloadTheWindow()
    {
        QFETCH(bool, byEsc);
        Form1& form = m_viewer->load();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Esc goes to the widget with focus, which after loading is the pattern box.
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(form.cmdEnde, Qt::LeftButton);
        // Both ways must hide the window, and since the application does not quit on the last
        // closed window, the run goes on.
        QVERIFY(!form.isVisible());
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
