// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

namespace nuperako::classroom {

// The server as a systemd service (Type=notify): it says when it is ready, and
// feeds the service's watchdog from the event loop, so that a loop stuck for
// the watchdog's time gets the service restarted. Outside systemd it does nothing.
class ServiceNotifier : public QObject {
    Q_OBJECT
public:
    explicit ServiceNotifier(QObject *parent = nullptr);

    // The server listens and serves: systemd may count the service as started.
    void ready();

private:
    QTimer m_watchdog;
};

} // namespace nuperako::classroom
