#pragma once
// The kinds of failure a commit run records in table logfile (column
// logtype). The numbers are stored: the commit report and the next start
// read every row from 100 on as a commit failure, so a kind keeps its number.
enum class TCommitLogCode : int {
    CopyFailed = 101, // a file (or a side file) could not be copied to its place
    FolderFailed = 102, // a target folder could not be made
    DeleteFailed = 103, // a file to be removed is still there
    TagsFailed = 104, // the file's tags could not be written, or the file is damaged
    RenameFailed = 105, // a file could not be moved or renamed
    TagBackupFailed = 106, // the backup of the tags before the run failed
};
