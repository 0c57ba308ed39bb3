// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include "classroom/classstore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <memory>
#include <utility>

namespace nuperako::classroom {

// The classes' store on a thread of its own, with an SQLite connection of its
// own: a disk that takes 300 ms to sync stalls none of the server's sockets.
// Jobs run there one after another, in the order they were given; what a job
// gives back goes to a callback on the thread that gave it, unless the
// callback's receiver has gone meanwhile.
class StoreThread : public QObject {
    Q_OBJECT
public:
    // Opens (or creates) the file there; isOpen() and error() tell how it went.
    explicit StoreThread(const QString &file, QObject *parent = nullptr);
    // What it was given is done, then it ends.
    ~StoreThread() override;
    StoreThread(const StoreThread &) = delete;
    StoreThread &operator=(const StoreThread &) = delete;

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const QString &error() const { return m_error; }

    // job(store) on the store's thread, then done(what it gave back) on receiver's.
    template <class Job, class Done>
    void post(QObject *receiver, Job job, Done done)
    {
        QMetaObject::invokeMethod(m_worker, [this, receiver = QPointer<QObject>(receiver), job = std::move(job),
                                             done = std::move(done)]() mutable {
            auto result = std::make_shared<decltype(job(*m_store))>(job(*m_store));
            if (receiver)
                QMetaObject::invokeMethod(receiver, [done = std::move(done), result] { done(std::move(*result)); });
        });
    }
    // job(store) on the store's thread, waited for: what it gives back.
    template <class Job>
    auto call(Job job)
    {
        decltype(job(std::declval<ClassStore &>())) result{};
        QMetaObject::invokeMethod(
            m_worker, [&] { result = job(*m_store); }, Qt::BlockingQueuedConnection);
        return result;
    }

private:
    QThread m_thread;
    QObject *m_worker;                   // lives in m_thread; the store's jobs run in its context
    std::unique_ptr<ClassStore> m_store; // made, used and destroyed on m_thread only
    bool m_open = false;
    QString m_error;
};

} // namespace nuperako::classroom
