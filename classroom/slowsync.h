// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

namespace nuperako::classroom {

// For tests and benchmarks only: from here on every sync of the databases this
// process opens takes ms milliseconds longer, as on an SD card or a shared disk.
// A VFS of SQLite's that wraps the default one, and becomes the default.
void slowDownSyncs(int ms);

} // namespace nuperako::classroom
