// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/storethread.h"

namespace nuperako::classroom {

StoreThread::StoreThread(const QString &file, QObject *parent) : QObject(parent), m_worker(new QObject)
{
    m_thread.setObjectName(QStringLiteral("class store"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker,
        [this, &file] {
            m_store = std::make_unique<ClassStore>(file);
            m_open = m_store->isOpen();
            m_error = m_store->error();
        },
        Qt::BlockingQueuedConnection);
}

StoreThread::~StoreThread()
{
    // After every job given before: the store is closed on its own thread.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_store.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

} // namespace nuperako::classroom
