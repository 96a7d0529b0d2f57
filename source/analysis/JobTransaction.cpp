/*
 * Reads the connection's savepoint depth to tell a user's edit (above 0) from the job's own
 * transaction, and holds commits back or adds a level accordingly.
 */
#include "analysis/JobTransaction.h"

#include "core/Logging.h"
#include "database/Connection.h"

bool UserEditOpen()
{
    return GlobalConnection && GlobalConnection->SavepointDepth > 0;
}

void CommitJobWork()
{
    if (!GlobalConnection || UserEditOpen())
        return;
    GlobalConnection->CommitTrans();
}

TJobSavepoint::TJobSavepoint()
{
    if (!UserEditOpen())
        return;
    m_userDepth = GlobalConnection->SavepointDepth;
    GlobalConnection->BeginTrans();
}

void TJobSavepoint::Reopen()
{
    // With the edit at depth 1, a commit that fell back to 1 gets a new level. At depth 0 the edit
    // is gone too, so none is opened.
    if (m_userDepth > 0 && GlobalConnection && GlobalConnection->SavepointDepth <= m_userDepth
        && GlobalConnection->SavepointDepth > 0)
        GlobalConnection->BeginTrans();
}

TJobSavepoint::~TJobSavepoint()
{
    if (m_userDepth <= 0 || !GlobalConnection)
        return;
    try {
        if (GlobalConnection->SavepointDepth > m_userDepth)
            GlobalConnection->CommitTrans();
    } catch (const std::exception& e) {
        LogException("TJobSavepoint", QStringLiteral("release"), &e);
    }
}
