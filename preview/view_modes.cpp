#include "app/form1.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/dir_list_box.h"
#include "platform/widgets/drive_list_box.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/frame_box.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/masked_edit.h"
#include "platform/units.h"
#include "platform/widgets/window_state.h"
#include "preview/slide_show_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

void Form1::Elemente(bool show)
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             chkAnpassen, chkVollbild, chkUnterschrift, chkBilderrahmen, chkZeitsteuerung,
             chkStoppen, frmAnzBilder, optEins, optVier, optSechzehn, opt64, cmbFileMuster})
        control->setVisible(show);
    if (show)
        cmbFileMuster->setFocus();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdStart, cmdEnde, cmdMinimieren, cmdHilfe, Label1,
                                         lblTitel, lblAnzFiles, lblAnfangenMit})
        control->setVisible(show);
    const bool intervalShown = show && chkZeitsteuerung->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{lblInterval, lblInterval2, txtInterval})
        control->setVisible(intervalShown);
    for (QWidget* control : std::initializer_list<QWidget*>{Drive1, File1, Dir1})
        control->setVisible(show);
    if (!show)
        setFocus(); // the preview takes the keys itself
    Hidelbls();
    repaint();
}

void Form1::KeyEsc(int key)
{
    if (key != platform::kKeyEsc)
        return;
    m_slideShow->leave();
    HideImages();
    Elemente(true);
}

void Form1::Vollbild()
{
    HideImages();
    Hidelbls();
    platform::SetWindowState(this, Qt::WindowMaximized);
    chkVollbild->setChecked(true); // runs the box's click handler once more if it changed
}

void Form1::Normalbild()
{
    HideImages();
    Hidelbls();
    platform::SetWindowState(this, Qt::WindowNoState);
    chkVollbild->setChecked(false);
}

void Form1::HideImages()
{
    for (platform::ImageControl* tile : ImageObj)
        tile->hide();
}

void Form1::Hidelbls()
{
    for (platform::AutoSizeLabel* caption : lbl)
        caption->hide();
}

void Form1::ZeichneFensterRaender()
{
    update();
}

void Form1::paintEvent(QPaintEvent*)
{
    // The frame line: from (0, 0) to the outer size less 10 twips, so at 15
    // twips to the pixel it runs along the last pixel column and row.
    const QRectF outer = platform::GeometryTwips(this);
    const int right = platform::TwipsToPixelsX(outer.width() - 10);
    const int bottom = platform::TwipsToPixelsY(outer.height() - 10);
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(0, 0, right, bottom); // a 1-pixel outline covers columns 0..right
}
