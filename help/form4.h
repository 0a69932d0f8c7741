#pragma once

#include <QWidget>

class Form1;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: fixed texts on the preview's and the zoom window's keys.
// Independent of the main window; it keeps the program alive while open.
//
// Glossary of the German names:
//   txtAllgemeines   general notes
//   txtUebersicht    overview: the preview's keys
//   txtSpezial       special: the zoom window's keys
class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(const Form1& mainWindow);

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

    const Form1& m_mainWindow;
};
