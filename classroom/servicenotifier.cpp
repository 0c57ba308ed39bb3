// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/servicenotifier.h"

#include <systemd/sd-daemon.h>

#include <cstdint>

namespace nuperako::classroom {

ServiceNotifier::ServiceNotifier(QObject *parent) : QObject(parent)
{
    std::uint64_t watchdogUs = 0;
    if (sd_watchdog_enabled(0, &watchdogUs) <= 0)
        return;
    // Twice within the watchdog's time, as systemd advises.
    connect(&m_watchdog, &QTimer::timeout, this, [] { sd_notify(0, "WATCHDOG=1"); });
    m_watchdog.start(static_cast<int>(watchdogUs / 2000));
}

void ServiceNotifier::ready()
{
    sd_notify(0, "READY=1");
}

} // namespace nuperako::classroom
