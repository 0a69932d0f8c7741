#pragma once

#include <QWidget>

class MainWindowLink;
struct Module1;
class QLabel;
class QPushButton;

// The action window: delete, copy or put into the clipboard one tile's
// picture, or minimise or leave the preview. While it is open the main window
// is disabled and the time control paused; every way of closing it restores
// both, once.
// The German names are explained in docs/glossary.md.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    Form3(MainWindowLink& mainWindow, Module1& state);

    // Places the window over the centre of the main window, sets its texts
    // from the shared state and shows it with the focus on "Back".
    void Load();

    void cmdLoeschen_Click();
    void cmdZwischenablage_Click();
    void cmdKopieren_Click();
    void cmdMinimieren_Click();
    void cmdBeenden_Click();
    void cmdAbbrechen_Click();
    // The clipboard command: the picture, loaded afresh from its file.
    void InZwischenablage();

    QLabel* lblImage;
    QPushButton* cmdLoeschen;
    QPushButton* cmdZwischenablage;
    QPushButton* cmdKopieren;
    QPushButton* cmdMinimieren;
    QPushButton* cmdBeenden;
    QPushButton* cmdAbbrechen;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void centreOverMainWindow();
    // Resumes the time control if it ran before, enables and activates the
    // main window.
    void Form_Unload();
    // The file the caption names, as it was listed.
    QString pictureFileName() const;
    bool copyInBackground(const QString& source, const QString& target);

    MainWindowLink& m_mainWindow;
    Module1& m_state;
    bool m_loaded = false;  // between Load and the first close, so closing runs once
    bool m_copying = false; // a copy runs; the window cannot be closed
};
