#pragma once
// The record of the files that the import gave a valid name (their names'
// bytes were no valid UTF-8, see NativeFileNames.h). An import is a preview
// until the user commits it, and so is the new name: the record keeps the
// old name's bytes until a commit makes the new name final or a rollback
// gives the old one back. It lives in the data folder, is written before
// the file is renamed (a crash cannot leave a renamed file unrecorded) and
// is replaced only by a synced copy, under a lock that every program of the
// data folder takes.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct TNameRepair {
    // The file's path as it was, by its bytes.
    QByteArray Original;
    // The path the rename gave it.
    QString Renamed;
    // The file itself, so that a give-back never renames another file that
    // has come to bear the new name: a freed inode number is soon given to
    // a new file, its size and modification time (ns) tell them apart.
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = 0;
    qint64 ModifiedNs = 0;

    bool operator==(const TNameRepair& o) const { return Original == o.Original && Renamed == o.Renamed; }
};

// Data folder + "namerepairs.json".
QString NameRepairsFileName();
// The kept records; none when there are none or the record cannot be read
// (the reason then in *error).
QList<TNameRepair> ReadNameRepairs(QString* error = nullptr);
// Changes the kept records: change edits the list as it is now, under the
// lock, and the result replaces the record through a synced temporary file
// (no file when the list is empty). A record that cannot be read is set
// aside beside it (".damaged") and logged, so that nothing in it is lost.
// False with the reason in *error when the new record could not be
// written; the old one then stays as it was.
bool EditNameRepairs(const std::function<void(QList<TNameRepair>&)>& change, QString* error = nullptr);

// RenameToValidName, recorded: the record names the new path before the
// file gets it, and loses it again when the rename fails. A rename that
// cannot be recorded is not made (empty answer, the reason in *error).
QString RenameToValidNameRecorded(const QByteArray& nativePath, QString* error);

// What giving a recorded file its old name back came to.
enum class TNameGiveBack {
    // The file has its old name again.
    Restored,
    // A title or picture of the library names the file: the new name is final.
    InLibrary,
    // The old name is taken by another entry now: the file keeps the new one.
    Taken,
    // Another file bears the new name now, or the file was changed: it is
    // left alone.
    Replaced,
    // No file bears the new name any more.
    Gone,
    // The file's folder cannot be reached (a drive that is not mounted):
    // the record stays for a later try.
    Unreachable,
    // The rename failed otherwise: the record stays for a later try.
    Failed,
};
// Whether the record is dropped after that outcome.
bool NameGiveBackDropsRecord(TNameGiveBack outcome);
// A short English word for logs and the driver ("restored", "taken", …).
QString NameGiveBackWord(TNameGiveBack outcome);
// Gives the recorded file its old name, never replacing an entry; the
// reason of any other outcome than Restored in *reason.
TNameGiveBack GiveBackOriginalName(const TNameRepair& repair, QString* reason);
