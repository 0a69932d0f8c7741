#include "platform/background_work.h"

#include <QEventLoop>
#include <QThread>
#include <memory>

namespace platform {

bool RunInBackground(const std::function<bool()>& work)
{
    bool result = false;
    const std::unique_ptr<QThread> thread(QThread::create([&result, &work] { result = work(); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // The loop also ends when the application quits; the job still finishes.
    thread->wait();
    return result;
}

} // namespace platform
