#pragma once

#include <QWidget>
#include <memory>

class PreviewModes;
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
class FolderReader;
class FrameBox;
class MaskedEdit;
} // namespace platform

// The main window and its settings view, in which the user picks folder,
// pattern and options. The preview (preview/) shows the slide show's tile grid
// in the same window; this class knows it only as PreviewModes. The German
// names are explained in docs/glossary.md.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    // folders reads the folders that the folder list and the file list show;
    // the program's start may have begun reading the first one.
    explicit Form1(const std::shared_ptr<platform::FolderReader>& folders);
    ~Form1() override;

    // The preview that shares this window.
    void attachPreview(PreviewModes& preview);
    // Lists the current folder in the folder and file lists. Called once
    // the program's windows are made, which a start folder read ahead
    // (platform::FolderReader::readAhead) is read alongside.
    void listCurrentFolder();

    // Window lifecycle.
    void Load();   // the start-up sequence; shows the window
    void Unload(); // ends the slide show and closes

    // Settings view.
    void SetText();
    void AnfangenMit();
    void cmdEnde_Click();
    void cmdMinimieren_Click();
    void chkVollbild_Click();
    void chkZeitsteuerung_Click();
    void Form_Activate();
    // The frame line along the window's edges, drawn in both views.
    void ZeichneFensterRaender();
    bool settingsViewShown() const;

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

    // The launch button's handler, cmdStart_Click, is the preview's
    // (preview/slide_show.cpp), and so are the keys and the mouse of the
    // preview; the help button opens the help window (program/program.cpp).

    // Controls. Public, as the preview and the tests work with them;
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

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSettingsControls(const std::shared_ptr<platform::FolderReader>& folders);
    void setTabOrder();
    void connectHandlers();

    PreviewModes* m_preview = nullptr;
};
