/*
 * Switches the main window between its settings view and the tile preview, and between maximized
 * and normal window state. Elemente shows or hides the settings controls as one group. The
 * interval label and box are shown only when the time control box is also checked. KeyEsc handles
 * Esc in the preview: it leaves the slide show, hides the tiles and brings the settings back.
 * Vollbild and Normalbild clear tiles and captions, change the window state and set the
 * full-screen box to match. HideImages hides each tile in ImageObj and Hidelbls each caption in
 * lbl.
 */
#include "preview/preview.h"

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
#include <QPushButton>
#include <QRadioButton>

namespace preview {

void Preview::Elemente(bool show)
{
    Form1& form = m_form;
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.chkAnpassen, form.chkVollbild, form.chkUnterschrift, form.chkBilderrahmen,
             form.chkZeitsteuerung, form.chkStoppen, form.frmAnzBilder, form.optEins,
             form.optVier, form.optSechzehn, form.opt64, form.cmbFileMuster})
        control->setVisible(show);
    if (show)
        form.cmbFileMuster->setFocus();
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.cmdStart, form.cmdEnde, form.cmdMinimieren, form.cmdHilfe, form.Label1,
             form.lblTitel, form.lblAnzFiles, form.lblAnfangenMit})
        control->setVisible(show);
    // The interval label, second label and box follow the time control box: with show false they
    // are always hidden, with show true only when chkZeitsteuerung is checked.
    const bool intervalShown = show && form.chkZeitsteuerung->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.lblInterval, form.lblInterval2, form.txtInterval})
        control->setVisible(intervalShown);
    for (QWidget* control : std::initializer_list<QWidget*>{form.Drive1, form.File1, form.Dir1})
        control->setVisible(show);
    if (!show)
        form.setFocus(); // the preview takes the keys itself
    // Captions are hidden whichever way the view switches; Elemente itself leaves the tiles alone,
    // so KeyEsc hides them before calling it.
    Hidelbls();
    form.repaint();
}

void Preview::KeyEsc(int key)
{
    // Any key other than Esc is ignored.
    if (key != platform::kKeyEsc)
        return;
    // Leaving the slide show comes first, so the tiles are hidden and the settings return only
    // after the show has stopped.
    m_slideShow->leave();
    HideImages();
    Elemente(true);
}

void Preview::Vollbild()
{
    // Tiles and captions are hidden before the window state changes; the full-screen box is set
    // last to match the new state.
    HideImages();
    Hidelbls();
    platform::SetWindowState(&m_form, Qt::WindowMaximized);
    m_form.chkVollbild->setChecked(true); // runs the box's click handler once more if it changed
}

void Preview::Normalbild()
{
    HideImages();
    Hidelbls();
    platform::SetWindowState(&m_form, Qt::WindowNoState);
    m_form.chkVollbild->setChecked(false);
}

void Preview::HideImages()
{
    for (platform::ImageControl* tile : ImageObj)
        tile->hide();
}

void Preview::Hidelbls()
{
    for (platform::AutoSizeLabel* caption : lbl)
        caption->hide();
}

} // namespace preview
