#include "modal_answerer.h"

#include "shown_text.h"

#include <QAbstractButton>
#include <QApplication>

ModalAnswerer::ModalAnswerer()
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_poll.start();
}

void ModalAnswerer::answerMessage(QMessageBox::StandardButton button)
{
    answerDialog([this, button](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            qFatal("expected a message box, got %s", dialog->metaObject()->className());
        m_seen.append({box->windowTitle(), box->text(), showntext::Of(box)});
        if (QAbstractButton* clicked = box->button(button))
            clicked->click();
        else
            qFatal("the message box \"%s\" has no such button", qPrintable(box->text()));
    });
}

void ModalAnswerer::answerDialog(std::function<void(QWidget*)> answer)
{
    m_answers.append(std::move(answer));
}

void ModalAnswerer::poll()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || m_answers.isEmpty() || m_answering.contains(dialog))
        return;
    m_answering.append(dialog);
    // Answered from the event queue, not from inside the timer, so that a box
    // the answer itself opens (a "replace?" question) is answered in turn.
    QMetaObject::invokeMethod(
        this,
        [this, dialog = QPointer<QWidget>(dialog), answer = m_answers.takeFirst()] {
            if (dialog)
                answer(dialog);
            m_answering.removeAll(dialog);
            m_answering.removeAll(nullptr);
        },
        Qt::QueuedConnection);
}
