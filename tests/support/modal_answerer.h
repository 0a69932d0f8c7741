#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Answers the modal dialogs a test provokes, in the order they appear, and
// records the title and text of every message box it answered. An answer
// that cannot be given (not a message box, no such button) fails the test
// and closes the dialog, so that the test program goes on with the next test.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString title;
        QString text;
        QString shown; // the text as the user reads it
    };

    ModalAnswerer();

    // The next message box is answered by clicking this button.
    void answerMessage(QMessageBox::StandardButton button);
    // The next modal dialog of any kind is handed to this function, which must
    // close it; one that fails the test may leave it open.
    void answerDialog(std::function<void(QWidget*)> answer);

    const QList<Seen>& seen() const { return m_seen; }
    // Answers given but not yet used: a dialog that never came.
    int pending() const { return int(m_answers.size()); }

private:
    void poll();

    QTimer m_poll;
    QList<std::function<void(QWidget*)>> m_answers;
    QList<Seen> m_seen;
    QList<QPointer<QWidget>> m_answering; // dialogs with an answer under way
};
