#pragma once

#include <QWidget>
#include <array>

class Form2;
class Form3;
class Form4;
struct Module1;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class AutoSizeLabel;
class DirListBox;
class DriveListBox;
class FileListBox;
class FrameBox;
class ImageControl;
class MaskedEdit;
} // namespace platform

namespace preview {
class SlideShowEngine;
} // namespace preview

// The main window: the settings view, in which the user picks folder,
// pattern and options, and the preview view, in which the same window shows
// the tile grid of the slide show. Its methods live in the folder of the
// subsystem they belong to: app/ (start-up, settings, file selection),
// preview/ (the slide show's entry points, view modes, keys and mouse, tile
// snapshot), zoom/, actions/ and help/ (the openers of the other windows).
//
// Glossary of the German names:
//   AnfangenMit                start with: shows the file the show starts at
//   Elemente                   elements: shows or hides the settings controls
//   Vollbild, Normalbild       full screen, normal window
//   ZeichneFensterRaender      draw the window's edges
//   KopieSetzen                put a copy: a tile's picture becomes its snapshot
//   VergroesserungsFormLaden   open the zoom window
//   AbfrageFormLaden           open the action window (Abfrage: question)
//   Hidelbls                   hide the captions (lbl: label)
//   Drive1, Dir1, File1        drive, folder and file lists
//   cmbFileMuster              file pattern box
//   lblTitel                   title; lblAnzFiles: number of files
//   lblAnfangenMit             the file the show starts at, under "Show first"
//   chkAnpassen                adapt: fit large pictures into their tiles
//   chkVollbild                full screen
//   chkUnterschrift            caption: show file names under the tiles
//   chkBilderrahmen            picture frames
//   chkStoppen                 stop on the last picture
//   chkZeitsteuerung           time control: advance on a timer
//   txtInterval, lblInterval   seconds between pictures, and its labels
//   frmAnzBilder               number of pictures: the tile-count group
//   optEins, optVier,          one, four, sixteen and 64 tiles
//     optSechzehn, opt64
//   cmdStart, cmdEnde,         launch, exit, minimise, help
//     cmdMinimieren, cmdHilfe
//   lblAngehalten              stopped: the "Stop" label of a paused show
//   ImageObj, lbl              the 64 tiles and their captions
class Form1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTiles = 64;

    explicit Form1(Module1& state);
    ~Form1() override;

    // The windows this one opens: the zoom, action and help windows.
    void attachWindows(Form2& zoomWindow, Form3& actionWindow, Form4& helpWindow);

    // Window lifecycle.
    void Load();   // the start-up sequence; shows the window (app/form1.cpp)
    void Unload(); // ends the slide show and closes (preview/slide_show.cpp)

    // Settings view (app/form1.cpp).
    void SetText();
    void AnfangenMit();
    void cmdEnde_Click();
    void cmdMinimieren_Click();
    void chkVollbild_Click();
    void Form_Activate();

    // File selection (app/file_selection.cpp).
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_KeyPress(int charCode);
    void Dir1_OpenFailed();
    void cmbFileMuster_Click();
    void cmbFileMuster_KeyPress(int charCode);
    void cmbFileMuster_LostFocus();
    void File1_Click();
    void File1_PathChange();
    void File1_PatternChange();
    void File1_Scroll();

    // Slide show (preview/slide_show.cpp): the entry points into the engine.
    void cmdStart_Click();
    void Timer1_Timer();
    void chkZeitsteuerung_Click();
    // Arms or stops the slide show's timer (Timer1) from the interval box and
    // TimeControlOn.
    void ApplyTimeControl();
    const preview::SlideShowEngine& slideShow() const;
    preview::SlideShowEngine& slideShow();

    // View modes (preview/view_modes.cpp).
    void Elemente(bool show);
    void KeyEsc(int key);
    void Vollbild();
    void Normalbild();
    void HideImages();
    void Hidelbls();
    void ZeichneFensterRaender();

    // Preview keys and mouse (preview/preview_input.cpp). Key codes,
    // character codes, buttons and shift states as in platform/.
    void KeyProc(int key);
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyPress(int charCode);
    void Form_MouseDown(int button, int shift, double x, double y);
    void Form_MouseMove(int buttons, int shift, double x, double y);
    void ImageObj_MouseDown(int index, int button, int shift, double x, double y);
    // The pause a window makes while it is open: the stop request, and at its
    // end the start request when the stop found the time control on.
    void PauseTimeControl();
    void ResumeTimeControl();

    // Tile snapshot (preview/tile_snapshot.cpp).
    void KopieSetzen(int index);

    // Openers of the other windows.
    void VergroesserungsFormLaden(int index); // zoom/zoom_opener.cpp
    void AbfrageFormLaden(int index);         // actions/action_opener.cpp
    void cmdHilfe_Click();                    // help/help_opener.cpp

    // Controls. Public, as the other windows and the tests work with them;
    // each carries its name as objectName.
    platform::AutoSizeLabel* lblTitel;
    platform::DriveListBox* Drive1;
    platform::DirListBox* Dir1;
    QComboBox* cmbFileMuster;
    platform::FileListBox* File1;
    QLabel* lblAnzFiles;
    QLabel* Label1;
    QLabel* lblAnfangenMit;
    QCheckBox* chkAnpassen;
    QCheckBox* chkVollbild;
    QCheckBox* chkUnterschrift;
    QCheckBox* chkBilderrahmen;
    QCheckBox* chkStoppen;
    QCheckBox* chkZeitsteuerung;
    QLabel* lblInterval;
    platform::MaskedEdit* txtInterval;
    QLabel* lblInterval2;
    platform::FrameBox* frmAnzBilder;
    QRadioButton* optEins;
    QRadioButton* optVier;
    QRadioButton* optSechzehn;
    QRadioButton* opt64;
    QPushButton* cmdStart;
    QPushButton* cmdMinimieren;
    QPushButton* cmdEnde;
    QPushButton* cmdHilfe;
    QLabel* lblAngehalten;
    std::array<platform::ImageControl*, kTiles> ImageObj;
    std::array<platform::AutoSizeLabel*, kTiles> lbl;
    QWidget* Picture1; // never shown; marks the rectangle a tile snapshot reads

    // Where the left button went down on the preview, in twips; 32-bit, as a
    // maximised 4K window is wider than 32767 twips.
    int MouseDownX = 0;
    int MouseDownY = 0;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSettingsControls();
    void createPreviewControls();
    void setTabOrder();
    void connectHandlers();
    bool settingsViewShown() const;
    void createSlideShow();

    Module1& m_state;
    preview::SlideShowEngine* m_slideShow = nullptr;
    Form2* m_zoomWindow = nullptr;
    Form3* m_actionWindow = nullptr;
    Form4* m_helpWindow = nullptr;
    // The left or right button went down on the window itself, not on a
    // control that let the press through to it.
    bool m_pressedOnBackground = false;
};
