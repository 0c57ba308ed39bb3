// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "classroom/slowsync.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace nuperako::classroom {

namespace {

// A file of the wrapping VFS: its own methods first, the default VFS's file after it.
struct SlowFile {
    // Must stay the first member: SQLite only ever holds the sqlite3_file pointer, and the cast in
    // realOf depends on this struct starting at the same address.
    sqlite3_file file;
    // Points into the same allocation, just past this struct (set in slowOpen), where the default
    // VFS keeps its own file.
    sqlite3_file *real;
};

// The VFS that was the default when slowDownSyncs ran; every open is passed on to it.
sqlite3_vfs *base = nullptr;
// Static because SQLite keeps the registered pointer for the life of the process; every field is
// copied from base except the name, the file size and xOpen.
sqlite3_vfs slow{};
// Read on every sync, on whatever thread SQLite runs it; zero means the sync does not wait.
std::chrono::milliseconds delay{0};

// Only valid for a file opened through slowOpen, which set real.
sqlite3_file *realOf(sqlite3_file *f)
{
    return reinterpret_cast<SlowFile *>(f)->real;
}

// Every method of the default VFS's file, as it is, but for its sync, which waits first.
int slowClose(sqlite3_file *f)
{
    sqlite3_file *real = realOf(f);
    // When the default VFS's open failed and left no methods, there is nothing to close on it.
    const int rc = real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    // The wrapper has nothing of its own to free; dropping its methods means nothing is called
    // through it again.
    f->pMethods = nullptr;
    return rc;
}
int slowRead(sqlite3_file *f, void *out, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
int slowWrite(sqlite3_file *f, const void *in, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xWrite(realOf(f), in, amount, offset);
}
int slowTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int slowSyncOf(sqlite3_file *f, int flags)
{
    // Sleeps on the calling thread before the real sync, so after slowDownSyncs(300) every sync
    // through this VFS takes 300 ms more than the disk itself needs.
    std::this_thread::sleep_for(delay);
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int slowFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int slowLock(sqlite3_file *f, int lock)
{
    return realOf(f)->pMethods->xLock(realOf(f), lock);
}
int slowUnlock(sqlite3_file *f, int lock)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), lock);
}
int slowCheckReservedLock(sqlite3_file *f, int *out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int slowFileControl(sqlite3_file *f, int op, void *arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int slowSectorSize(sqlite3_file *f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int slowDeviceCharacteristics(sqlite3_file *f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int slowShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int slowShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void slowShmBarrier(sqlite3_file *f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int slowShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int slowFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int slowUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *p)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

// A version 3 table, so SQLite may call every entry up to xUnfetch; each one forwards unchanged
// except the sync.
const sqlite3_io_methods slowMethods = {
    3,
    slowClose,
    slowRead,
    slowWrite,
    slowTruncate,
    slowSyncOf,
    slowFileSize,
    slowLock,
    slowUnlock,
    slowCheckReservedLock,
    slowFileControl,
    slowSectorSize,
    slowDeviceCharacteristics,
    slowShmMap,
    slowShmLock,
    slowShmBarrier,
    slowShmUnmap,
    slowFetch,
    slowUnfetch,
};

int slowOpen(sqlite3_vfs * /*vfs*/, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<SlowFile *>(f);
    // SQLite allocates slow.szOsFile bytes for each open file, and the default VFS's file occupies
    // the part after the SlowFile.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    // The result code is returned unchanged, even on failure.
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    // When the real open left no methods, the wrapper has none either, so SQLite makes no calls
    // through it.
    file->file.pMethods = file->real->pMethods != nullptr ? &slowMethods : nullptr;
    return rc;
}

} // namespace

void slowDownSyncs(int ms)
{
    // A null name asks SQLite for the current default VFS.
    base = sqlite3_vfs_find(nullptr);
    delay = std::chrono::milliseconds(ms);
    // Copying the whole struct sends delete, access, randomness and time straight to the default
    // VFS; only opens go through the wrapper.
    slow = *base;
    slow.zName = "nuperako-slow-sync";
    // Room for both files in one block: the wrapper followed by the default VFS's own file.
    slow.szOsFile = static_cast<int>(sizeof(SlowFile)) + base->szOsFile;
    slow.xOpen = slowOpen;
    // The second argument makes it the default, so databases opened after this call with no VFS
    // named use it.
    sqlite3_vfs_register(&slow, 1); // the default from here on
}

} // namespace nuperako::classroom
