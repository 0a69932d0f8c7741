#pragma once

#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// Whether a drive's root is a folder whose file system answers: the
// question that blocks for as long as a network server that is gone.
bool DriveAnswers(const QString& root);

// Asks which drives are ready on threads of their own, so that a drive
// that hangs cannot freeze the window: one that has not answered within the
// time limit counts as not ready, and is not asked again while its first
// question still hangs.
class DriveProbe
{
public:
    using Question = std::function<bool(const QString& root)>;

    explicit DriveProbe(Question question = DriveAnswers,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(500));

    // The roots, in their order, that answered ready within the time limit.
    QStringList readyOf(const QStringList& roots);

private:
    struct Answers;

    Question m_question;
    std::chrono::milliseconds m_limit;
    std::shared_ptr<Answers> m_answers; // shared with the threads still asking
};

} // namespace platform
