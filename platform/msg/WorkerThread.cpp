/*
 * Starts one thread whose procedure result is stored atomically as the exit code; Join must
 * precede another Start.
 */
#include "platform/msg/WorkerThread.h"

BOOL CWorkerThread::Start(Proc proc, void* param) {
    if (m_thread.joinable() || !proc) return FALSE;
    m_nExitCode.store(STILL_ACTIVE);
    m_thread = std::thread([this, proc, param] { m_nExitCode.store(proc(param)); });
    return TRUE;
}

BOOL CWorkerThread::Join() {
    if (!m_thread.joinable()) return FALSE;
    m_thread.join();
    return TRUE;
}
