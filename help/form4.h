#pragma once

#include <QWidget>

class MainWindowLink;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: fixed texts on the preview's and the zoom window's keys.
// Independent of the main window; it keeps the program alive while open.
// The German names are explained in docs/glossary.md.
class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(MainWindowLink& mainWindow);

    bool isLoaded() const { return isVisible(); }
    // Builds the texts and shows the window; does nothing while it is open.
    void Load();
    void Command1_Click();

    QPushButton* Command1;
    QWidget* Picture1;
    QLabel* Label1;
    QPlainTextEdit* txtAllgemeines;
    QLabel* Label2;
    QPlainTextEdit* txtUebersicht;
    QLabel* Label3;
    QPlainTextEdit* txtSpezial;

private:
    void placeBesideMainWindow();

    MainWindowLink& m_mainWindow;
};
