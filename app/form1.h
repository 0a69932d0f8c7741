#pragma once

#include <QWidget>
#include <array>

class Program;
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
class Timer;
} // namespace platform

// The main window: the settings view, in which the user picks folder,
// pattern and options, and the preview view, in which the same window shows
// the tile grid of the slide show. Its methods live in the folder of the
// subsystem they belong to: app/ (start-up, settings, file selection, time
// control), preview/ (slide show, view modes, keys and mouse, tile
// snapshot), zoom/, actions/ and help/ (the openers of the other windows).
class Form1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTiles = 64;

    explicit Form1(Program& program);
    ~Form1() override;

    // Window lifecycle (app/form1.cpp).
    void Load(); // the start-up sequence; shows the window
    void Unload();

    // Settings view (app/form1.cpp).
    void SetText();
    void AnfangenMit();
    void cmdEnde_Click();
    void cmdMinimieren_Click();
    void chkVollbild_Click();
    void Form_Activate();

    // Time control (app/time_control.cpp). Arms or stops Timer1 from the
    // interval box and TimeControlOn.
    void ApplyTimeControl();

    // File selection (app/file_selection.cpp).
    void Drive1_Change();
    void Dir1_Change();
    void Dir1_KeyPress(int charCode);
    void cmbFileMuster_Click();
    void cmbFileMuster_KeyPress(int charCode);
    void cmbFileMuster_LostFocus();
    void File1_Click();
    void File1_PathChange();
    void File1_PatternChange();
    void File1_Scroll();

    // Slide show (preview/slide_show.cpp).
    void cmdStart_Click();
    void Timer1_Timer();
    void chkZeitsteuerung_Click();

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
    platform::Timer* Timer1;

    // State of the preview. Lengths in twips; the tile sizes and mouse
    // positions are 32-bit, as a maximised 4K window is wider than 32767 twips.
    int TilesPerSide = 0;
    int TileCount = 0;
    int TileHeight = 0;
    int TileWidth = 0;
    bool LeaveRequested = false;
    bool TimerBusy = false;
    int NextTile = 0;
    bool GridFilledOnce = false;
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
    void switchWindowState(Qt::WindowState state);

    Program& m_program;
    // The left or right button went down on the window itself, not on a
    // control that let the press through to it.
    bool m_pressedOnBackground = false;
};
