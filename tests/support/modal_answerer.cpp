#include "modal_answerer.h"

#include "shown_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>

namespace {

// Closes a dialog its answer left open, so that a failed test goes on to its
// end instead of waiting for the dialog until it times out.
void CloseUnanswered(QWidget* dialog)
{
    if (auto* modal = qobject_cast<QDialog*>(dialog))
        modal->reject();
    else
        dialog->close();
}

} // namespace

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
        QVERIFY2(box, qPrintable(QStringLiteral("expected a message box, got %1")
                                     .arg(QLatin1String(dialog->metaObject()->className()))));
        m_seen.append({box->windowTitle(), box->text(), showntext::Of(box)});
        QAbstractButton* clicked = box->button(button);
        QVERIFY2(clicked,
                 qPrintable(
                     QStringLiteral("the message box \"%1\" has no such button").arg(box->text())));
        clicked->click();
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
            if (dialog && dialog->isVisible() && QTest::currentTestFailed())
                CloseUnanswered(dialog);
            m_answering.removeAll(dialog);
            m_answering.removeAll(nullptr);
        },
        Qt::QueuedConnection);
}
