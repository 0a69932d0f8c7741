/*
 * Builds the main window's settings view and keeps it in step with the folder, file and pattern
 * controls. The constructor places every control in twips, then sets the tab order, then connects
 * the handlers. Because of that order, the check boxes checked during creation reach no handler.
 * chkVollbild_Click and Dir1_KeyPress go through m_preview, so attachPreview must come before Load
 * and before any key reaches the folder list. Each activation re-applies the pattern text and
 * schedules a repaint. paintEvent draws the one-pixel frame line, which is redrawn on resize as
 * well.
 */
#include "app/form1.h"

#include "app/module1.h"
#include "app/preview_modes.h"
#include "platform/files/file_name.h"
#include "platform/units.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/elided_label.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/frame_box.h"
#include "platform/widgets/masked_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The first entry of the pattern box and the pattern the file list starts with. It is several
// patterns in one string, separated by semicolons.
const QString kDefaultPattern = QStringLiteral("*.bmp;*.gif;*.ico;*.jpg;*.wmf");
const QColor kBackground(192, 192, 192);

} // namespace

// A frameless top-level window, so the frame line drawn in paintEvent is its only border.
Form1::Form1(const std::shared_ptr<platform::FolderReader>& folders)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ORBEL Bildbetrachter"));
    platform::SetBackground(this, kBackground);
    // The window's default font, which its controls inherit; their places were
    // laid out for a small 8-point face.
    setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFocusPolicy(Qt::StrongFocus);
    // Left 2100, top 765, width 7935 and height 6690, all in twips. paintEvent derives the frame
    // line from this outer size.
    platform::SetGeometryTwips(this, 2100, 765, 7935, 6690);

    createSettingsControls(folders);
    setTabOrder();
    connectHandlers();
}

// The controls are deleted by QWidget after this destructor, and signal and
// filter events on their way out (a focus change, a cleared list); none of
// that may reach the handlers of a window that is no longer a Form1.
Form1::~Form1()
{
    // findChildren searches recursively by default. It therefore also reaches the radio buttons
    // inside frmAnzBilder and the combo box's line edit, which carries an event filter too.
    for (QObject* control : findChildren<QObject*>()) {
        control->disconnect(this);
        control->removeEventFilter(this);
    }
}

// Each control takes left, top, width and height in twips, relative to its parent. The radio
// buttons are therefore placed relative to frmAnzBilder, not to the window.
void Form1::createSettingsControls(const std::shared_ptr<platform::FolderReader>& folders)
{
    lblTitel =
        platform::CreateControl<platform::AutoSizeLabel>(this, "lblTitel", 1485, 120, 3615, 435);
    lblTitel->setFont(platform::DesignFont(QStringLiteral("MS Sans Serif"), 18, true));
    lblTitel->setAlignment(Qt::AlignCenter);
    lblTitel->setText(QStringLiteral("ORBEL Bildbetrachter"));

    Drive1 = platform::CreateControl<platform::DriveListBox>(this, "Drive1", 720, 840, 3135, 315);
    // The folder list and the file list read the folder they both show once.
    Dir1 =
        platform::CreateControl<platform::DirListBox>(this, "Dir1", 720, 1200, 3135, 2565, folders);
    cmbFileMuster = platform::CreateControl<QComboBox>(this, "cmbFileMuster", 720, 3900, 3135, 315);
    cmbFileMuster->setEditable(true);
    // With NoInsert, Enter never adds a typed pattern to the list, so the list keeps only the
    // seven entries added in Load.
    cmbFileMuster->setInsertPolicy(QComboBox::NoInsert);
    cmbFileMuster->setCompleter(nullptr); // a typed pattern stays as typed
    File1 = platform::CreateControl<platform::FileListBox>(this, "File1", 720, 4260, 3135, 1260,
                                                           folders);
    lblAnzFiles = platform::CreateControl<QLabel>(this, "lblAnzFiles", 720, 5580, 2175, 255);
    Label1 = platform::CreateControl<QLabel>(this, "Label1", 720, 5880, 1695, 255,
                                             QStringLiteral("Zuerst zeigen:"));
    lblAnfangenMit =
        platform::CreateControl<platform::ElidedLabel>(this, "lblAnfangenMit", 720, 6120, 3015, 255);

    chkAnpassen = platform::CreateControl<QCheckBox>(this, "chkAnpassen", 4560, 840, 2175, 255,
                                                     QStringLiteral("zu große Bilder anpassen"));
    chkVollbild = platform::CreateControl<QCheckBox>(this, "chkVollbild", 4560, 1200, 1815, 255,
                                                     QStringLiteral("Vollbild"));
    chkUnterschrift = platform::CreateControl<QCheckBox>(this, "chkUnterschrift", 4560, 1560, 1695,
                                                         255, QStringLiteral("Unterschriften"));
    chkBilderrahmen = platform::CreateControl<QCheckBox>(this, "chkBilderrahmen", 4560, 1920, 1695,
                                                         255, QStringLiteral("Bilderrahmen"));
    chkStoppen = platform::CreateControl<QCheckBox>(this, "chkStoppen", 4560, 2280, 2055, 255,
                                                    QStringLiteral("Stop bei letztem Bild"));
    chkZeitsteuerung = platform::CreateControl<QCheckBox>(
        this, "chkZeitsteuerung", 4560, 2820, 1695, 255, QStringLiteral("Zeitsteuerung"));
    // All six boxes start checked. This runs before connectHandlers, so chkZeitsteuerung_Click
    // does not run here, and the interval controls stay visible, which matches the checked state.
    for (QCheckBox* box :
         {chkAnpassen, chkVollbild, chkUnterschrift, chkBilderrahmen, chkStoppen, chkZeitsteuerung})
        box->setChecked(true);

    lblInterval = platform::CreateControl<QLabel>(this, "lblInterval", 4560, 3180, 1155, 255,
                                                  QStringLiteral("Neues Bild jede"));
    // A two-place mask with '_' for the places still open. IntervalMilliseconds reads its text and
    // caps the result at 65000 ms.
    txtInterval = platform::CreateControl<platform::MaskedEdit>(
        this, "txtInterval", 5760, 3120, 375, 300, QStringLiteral("##"), QLatin1Char('_'));
    lblInterval2 = platform::CreateControl<QLabel>(this, "lblInterval2", 6180, 3180, 315, 255,
                                                   QStringLiteral("Sek"));

    frmAnzBilder = platform::CreateControl<platform::FrameBox>(
        this, "frmAnzBilder", 4320, 3720, 2535, 600,
        QStringLiteral("Anzahl Bilder im Vorschaufenster"));
    optEins = platform::CreateControl<QRadioButton>(frmAnzBilder, "optEins", 240, 240, 375, 255,
                                                    QStringLiteral("1"));
    optVier = platform::CreateControl<QRadioButton>(frmAnzBilder, "optVier", 720, 240, 375, 255,
                                                    QStringLiteral("4"));
    optSechzehn = platform::CreateControl<QRadioButton>(frmAnzBilder, "optSechzehn", 1320, 240, 495,
                                                        255, QStringLiteral("16"));
    opt64 = platform::CreateControl<QRadioButton>(frmAnzBilder, "opt64", 1920, 240, 495, 255,
                                                  QStringLiteral("64"));
    // One picture per preview window is the preset.
    optEins->setChecked(true);

    cmdStart = platform::CreateControl<QPushButton>(this, "cmdStart", 4320, 4680, 1035, 495,
                                                    QStringLiteral("Starten"));
    cmdMinimieren = platform::CreateControl<QPushButton>(this, "cmdMinimieren", 5820, 4680, 1035,
                                                         495, QStringLiteral("Minimieren"));
    cmdEnde = platform::CreateControl<QPushButton>(this, "cmdEnde", 4320, 5400, 1035, 495,
                                                   QStringLiteral("Beenden"));
    cmdHilfe = platform::CreateControl<QPushButton>(this, "cmdHilfe", 5820, 5400, 1035, 495,
                                                    QStringLiteral("Hilfe"));
    // Enter presses the button that has the focus, as Space does.
    for (QPushButton* button : {cmdStart, cmdMinimieren, cmdEnde, cmdHilfe})
        button->setAutoDefault(true);
}

void Form1::setTabOrder()
{
    // Ordered by the controls' tab positions.
    const QList<QWidget*> order = {
        cmbFileMuster,   cmdStart,        Dir1,          Drive1,
        File1,           cmdEnde,         optSechzehn,   optVier,
        optEins,         opt64,           chkAnpassen,   chkVollbild,
        chkUnterschrift, chkBilderrahmen, cmdMinimieren, chkZeitsteuerung,
        txtInterval,     cmdHilfe,        chkStoppen};
    // Chains neighbours pair by pair: 19 widgets take 18 calls, and each widget's Tab leads to the
    // next one in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Must run after all controls exist. Nothing connected here fires during construction, since the
// controls' start values are already set.
void Form1::connectHandlers()
{
    connect(cmdEnde, &QPushButton::clicked, this, &Form1::cmdEnde_Click);
    connect(cmdMinimieren, &QPushButton::clicked, this, &Form1::cmdMinimieren_Click);
    // A click handler runs on every change of the box's value, by the user or by code.
    connect(chkVollbild, &QCheckBox::stateChanged, this, &Form1::chkVollbild_Click);
    connect(chkZeitsteuerung, &QCheckBox::stateChanged, this, &Form1::chkZeitsteuerung_Click);

    connect(Drive1, &platform::DriveListBox::change, this, &Form1::Drive1_Change);
    connect(Dir1, &platform::DirListBox::change, this, &Form1::Dir1_Change);
    connect(Dir1, &platform::DirListBox::keyPress, this, &Form1::Dir1_KeyPress);
    connect(Dir1, &platform::DirListBox::openFailed, this, &Form1::Dir1_OpenFailed);
    // activated fires for every pick from the list, even of the entry already shown, so the same
    // pattern can be applied again on purpose.
    connect(cmbFileMuster, &QComboBox::activated, this, &Form1::cmbFileMuster_Click);
    // Both filters are needed because key presses may arrive at the line edit without passing
    // through the combo box; eventFilter handles either.
    cmbFileMuster->installEventFilter(this);
    cmbFileMuster->lineEdit()->installEventFilter(this);
    connect(File1, &platform::FileListBox::click, this, &Form1::File1_Click);
    connect(File1, &platform::FileListBox::pathChanged, this, &Form1::File1_PathChange);
    connect(File1, &platform::FileListBox::patternChanged, this, &Form1::File1_PatternChange);
    connect(File1, &platform::FileListBox::scrolled, this, &Form1::File1_Scroll);
}

void Form1::listCurrentFolder()
{
    // The pattern box's first pattern before the folder, so that the files
    // are sifted once, not for "*.*" first and again when the window is
    // first activated.
    File1->setPattern(kDefaultPattern);
    // The file list follows the folder list (Dir1_Change).
    Dir1->setPath(QDir::currentPath());
}

// Runs after listCurrentFolder and attachPreview. SetText comes first, so the English texts are in
// place before the window is shown.
void Form1::Load()
{
    SetText();
    File1->setPattern(cmbFileMuster->currentText());
    // Fills in the file count and the first-picture label for the list as it stands now.
    AnfangenMit();
    // Ten seconds, which IntervalMilliseconds turns into 10000 ms.
    txtInterval->setText(QStringLiteral("10"));
    cmbFileMuster->setEditText(kDefaultPattern);
    cmbFileMuster->addItems({kDefaultPattern, QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                             QStringLiteral("*.ico"), QStringLiteral("*.jpg"),
                             QStringLiteral("*.wmf"), QStringLiteral("*.*")});
    cmbFileMuster->setEditText(kDefaultPattern); // adding entries may have changed the text
    // Called directly because the box was checked before its signal was connected. It also sets
    // the window state before setVisible shows the window.
    chkVollbild_Click();
    // Vollbild and Normalbild set the window state; showing keeps it.
    setVisible(true);
    activateWindow();
    cmbFileMuster->setFocus();
}

void Form1::attachPreview(PreviewModes& preview)
{
    m_preview = &preview;
}

// isHidden reads the box's own hidden flag, not the window's visibility. So it answers correctly
// even while the window is minimised or not yet shown.
bool Form1::settingsViewShown() const
{
    return !cmbFileMuster->isHidden();
}

// Replaces the German design texts with English ones. The program title goes to both the title
// label and the window title.
void Form1::SetText()
{
    chkAnpassen->setText(QStringLiteral("Adapt large pics "));
    chkVollbild->setText(QStringLiteral("Full screen"));
    chkUnterschrift->setText(QStringLiteral("Show file names"));
    chkBilderrahmen->setText(QStringLiteral("Frames"));
    chkZeitsteuerung->setText(QStringLiteral("Time control"));
    chkStoppen->setText(QStringLiteral("Stop on last picture"));
    cmdStart->setText(QStringLiteral("Launch"));
    cmdEnde->setText(QStringLiteral("Exit"));
    cmdMinimieren->setText(QStringLiteral("Minimize"));
    cmdHilfe->setText(QStringLiteral("Help"));
    frmAnzBilder->setTitle(QStringLiteral("Pics number by preview window"));
    lblInterval->setText(QStringLiteral("New pic every"));
    lblInterval2->setText(QStringLiteral("sek"));
    lblTitel->setText(kProgramTitle);
    Label1->setText(QStringLiteral("Show first"));
    setWindowTitle(kProgramTitle);
}

// Shows the file count and the file the show starts with. Example: with five files and no
// selection, index -1 becomes 0. The click event runs this once more inside setListIndex, and both
// runs then set the label to "[1] " plus the first name.
void Form1::AnfangenMit()
{
    const int count = File1->listCount();
    lblAnzFiles->setText(QStringLiteral("%1 files").arg(count));
    // With an empty list, the label is cleared, and no index is read from the list.
    if (count < 1) {
        lblAnfangenMit->setText(QString());
        return;
    }
    if (File1->listIndex() == -1)
        File1->setListIndex(0); // raises File1's click event, which runs this once more
    const int index = File1->listIndex();
    lblAnfangenMit->setText(platform::ShownFileName(TileCaption(index, File1->list(index))));
}

// Re-applying the pattern is what makes the list read afresh on activation. The action window
// relies on this after a delete, when it re-activates the main window.
void Form1::Form_Activate()
{
    File1->setPattern(cmbFileMuster->currentText());
    ZeichneFensterRaender();
}

// The base class handles the activation first, then Form_Activate runs. The base class's result is
// returned unchanged.
bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(event);
        Form_Activate();
        return handled;
    }
    return QWidget::event(event);
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ZeichneFensterRaender();
}

// Both a change of the box and Load arrive here. Either way, m_preview must already be attached.
void Form1::chkVollbild_Click()
{
    if (chkVollbild->isChecked())
        m_preview->Vollbild();
    else
        m_preview->Normalbild();
}

// The interval box and its two labels are shown only while the time control is checked.
void Form1::chkZeitsteuerung_Click()
{
    const bool shown = chkZeitsteuerung->isChecked();
    txtInterval->setVisible(shown);
    lblInterval->setVisible(shown);
    lblInterval2->setVisible(shown);
}

void Form1::cmdMinimieren_Click()
{
    setWindowTitle(kProgramTitle);
    showMinimized();
}

void Form1::cmdEnde_Click()
{
    Unload();
}

// Also reached by Esc in the pattern box, through cmbFileMuster_KeyPress.
void Form1::Unload()
{
    // The slide show ends with its window; the help window may keep the
    // program running.
    m_preview->endShow();
    close();
}

// update only schedules a repaint, and Qt merges repeated requests. Calls from activation and
// resize in quick succession therefore cost one paint.
void Form1::ZeichneFensterRaender()
{
    update();
}

void Form1::paintEvent(QPaintEvent*)
{
    // The frame line: from (0, 0) to the outer size less 10 twips, so at 15
    // twips to the pixel it runs along the last pixel column and row.
    const QRectF outer = platform::GeometryTwips(this);
    // Example: a width of 7935 twips less 10 gives 7925, and at 15 twips to the pixel that is
    // about 528.3. Rounded or truncated, this gives 528, the last column of a 529-pixel-wide
    // window.
    const int right = platform::TwipsToPixelsX(outer.width() - 10);
    const int bottom = platform::TwipsToPixelsY(outer.height() - 10);
    QPainter painter(this);
    // A pen width of 0 is Qt's cosmetic pen. It draws one pixel wide whatever the painter's
    // transform.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(0, 0, right, bottom); // a 1-pixel outline covers columns 0..right
}
