/*
 * Builds the help window: an OK button and a panel holding three headings, each above a grey text
 * box of fixed key descriptions. The constructor lays out the controls and connects OK to close.
 * Load fills the boxes from the lists in help_texts.h, sets English headings and the title, moves
 * the window beside the main window's visible controls through help::PlaceBeside, and shows it.
 * While the window is visible Load returns at once, so repeated calls neither duplicate the text
 * nor move the window.
 */
#include "help/form4.h"

#include "app/main_window_link.h"
#include "app/module1.h"
#include "help/help_placement.h"
#include "help/help_texts.h"
#include "platform/widgets/controls.h"
#include "platform/units.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// With no scroll bars and no wrapping, a line wider than the box is cut off rather than wrapped or
// scrolled.
QPlainTextEdit* textBox(QWidget* parent, const char* name, double left, double top, double width,
                        double height, const QFont& font)
{
    auto* box = platform::CreateControl<QPlainTextEdit>(parent, name, left, top, width, height);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    platform::SetBackground(box, QColor(224, 224, 224), QPalette::Base);
    return box;
}

// Each line followed by a line break, the last one too.
void appendLines(QPlainTextEdit* box, const QStringList& lines)
{
    // Adds to what the box already holds: a box containing "A\n" given {"B"} ends as "A\nB\n".
    QString text = box->toPlainText();
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    box->setPlainText(text);
}

} // namespace

// Top-level window without a parent; m_mainWindow is a reference, so the link must outlive the
// form.
Form4::Form4(MainWindowLink& mainWindow)
    : QWidget(nullptr, Qt::Window), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form4"));
    platform::SetBackground(this, QColor(192, 192, 192));
    resize(platform::TwipsToPixelsX(8325), platform::TwipsToPixelsY(7170));

    const QFont textFont = platform::DesignFont(QStringLiteral("MS Sans Serif"), 9.75);
    const QFont headingFont = platform::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true);

    Command1 = platform::CreateControl<QPushButton>(this, "Command1", 7200, 120, 975, 495);
    Command1->setText(QStringLiteral("OK"));
    Command1->setAutoDefault(true); // Enter presses it when it has the focus
    Picture1 = platform::CreateControl<QWidget>(this, "Picture1", 240, 120, 6735, 6855);
    Label1 = platform::CreateControl<QLabel>(Picture1, "Label1", 240, 120, 1815, 255);
    txtAllgemeines = textBox(Picture1, "txtAllgemeines", 120, 360, 6375, 1455, textFont);
    Label2 = platform::CreateControl<QLabel>(Picture1, "Label2", 240, 1920, 2415, 255);
    txtUebersicht = textBox(Picture1, "txtUebersicht", 120, 2160, 6375, 2415, textFont);
    Label3 = platform::CreateControl<QLabel>(Picture1, "Label3", 240, 4680, 2775, 255);
    txtSpezial = textBox(Picture1, "txtSpezial", 120, 4920, 6375, 1575, textFont);
    // German headings until Load replaces them with English ones.
    Label1->setText(QStringLiteral("Allgemeines"));
    Label2->setText(QStringLiteral("Vorschaufenster"));
    Label3->setText(QString::fromUtf8("Vergrößerungsfenster"));
    for (QLabel* heading : {Label1, Label2, Label3})
        heading->setFont(headingFont);

    // Tab goes through the three text boxes from top to bottom, then to OK.
    QWidget::setTabOrder(txtAllgemeines, txtUebersicht);
    QWidget::setTabOrder(txtUebersicht, txtSpezial);
    QWidget::setTabOrder(txtSpezial, Command1);

    connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
}

void Form4::Load()
{
    if (isLoaded())
        return;
    // Cleared first because appendLines keeps existing text; otherwise a second Load after the
    // window was hidden would show each list twice.
    for (QPlainTextEdit* box : {txtAllgemeines, txtUebersicht, txtSpezial})
        box->clear();
    setWindowTitle(kProgramTitle + QLatin1Char(' ') + QStringLiteral("Help"));
    appendLines(txtAllgemeines, help::kGeneralLines);
    appendLines(txtUebersicht, help::kPreviewLines);
    appendLines(txtSpezial, help::kZoomLines);
    Label1->setText(QStringLiteral("General"));
    Label2->setText(QStringLiteral("Preview window"));
    Label3->setText(QStringLiteral("Zoom window"));
    // Placed before show, so the window first appears at its final position.
    placeBesideMainWindow();
    show();
}

void Form4::placeBesideMainWindow()
{
    // The main window fills the screen by default; the help window must not
    // hide the controls the user reads the keys for.
    const QWidget& mainWindow = m_mainWindow.mainWindow();
    // A hidden main window has no controls to keep clear of, so the window keeps its position.
    if (!mainWindow.isVisible())
        return;
    // Starts null, and a union with a null rectangle gives the other rectangle. Two visible
    // children at global (10,10) and (10,50), each 100 x 30, give x 10 to 109 and y 10 to 79.
    QRect controls;
    for (const QWidget* control : mainWindow.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            controls |= QRect(mainWindow.mapToGlobal(control->pos()), control->size());
    }
    // With no visible child the window stays where it was.
    if (!controls.isEmpty())
        move(help::PlaceBeside(controls, frameGeometry().size(),
                               mainWindow.screen()->availableGeometry()));
}

void Form4::Command1_Click()
{
    close();
}
