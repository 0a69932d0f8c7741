#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// Answers the modal dialogs a test provokes, in the order they appear, and
// records the title and text of every message box it answered.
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
    // The next modal dialog of any kind is handed to this function, which must close it.
    void answerDialog(std::function<void(QWidget*)> answer);

    const QList<Seen>& seen() const { return m_seen; }
    int pending() const { return int(m_answers.size()); }

private:
    void poll();

    QTimer m_poll;
    QList<std::function<void(QWidget*)>> m_answers;
    QList<Seen> m_seen;
    QList<QPointer<QWidget>> m_answering; // dialogs with an answer under way
};
