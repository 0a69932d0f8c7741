#include "platform/files/drive_probe.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

namespace platform {

bool DriveAnswers(const QString& root)
{
    const QByteArray path = QFile::encodeName(root);
    struct stat status;
    struct statvfs volume;
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::statvfs(path.constData(), &volume) == 0;
}

struct DriveProbe::Answers
{
    std::mutex mutex;
    std::condition_variable answered;
    QSet<QString> asking;       // roots whose question has not come back
    QHash<QString, bool> ready; // the answers that came back
};

DriveProbe::DriveProbe(Question question, std::chrono::milliseconds limit)
    : m_question(std::move(question)), m_limit(limit), m_answers(std::make_shared<Answers>())
{
}

QStringList DriveProbe::readyOf(const QStringList& roots)
{
    const auto deadline = std::chrono::steady_clock::now() + m_limit;
    std::unique_lock lock(m_answers->mutex);
    for (const QString& root : roots) {
        if (m_answers->asking.contains(root))
            continue; // still hanging since an earlier call
        m_answers->asking.insert(root);
        m_answers->ready.remove(root);
        // Detached: a thread blocked in the kernel cannot be stopped, and
        // the program must not wait for it when it ends.
        std::thread([answers = m_answers, question = m_question, root] {
            const bool ready = question(root);
            const std::lock_guard answerLock(answers->mutex);
            answers->asking.remove(root);
            answers->ready.insert(root, ready);
            answers->answered.notify_all();
        }).detach();
    }
    const auto allAnswered = [&] {
        for (const QString& root : roots) {
            if (m_answers->asking.contains(root))
                return false;
        }
        return true;
    };
    m_answers->answered.wait_until(lock, deadline, allAnswered);
    QStringList ready;
    for (const QString& root : roots) {
        if (m_answers->ready.value(root, false) && !m_answers->asking.contains(root))
            ready << root;
    }
    return ready;
}

} // namespace platform
