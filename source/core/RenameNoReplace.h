#pragma once
// Renaming a file or folder without ever replacing an entry of the target
// name: what every move and rename of the program needs, so that a file of
// the user's is never overwritten by a name that happens to be taken.
#include <QByteArray>
#include <QString>

// 0 when the entry now has the target name, else the errno of the failure:
// EEXIST when the name is taken (by anything but the entry itself: a change
// of case only, on a file system that folds case, is carried out through a
// temporary name beside it, CaseRenameTempName), EXDEV
// when the two names lie on different file systems (a caller that moves
// across them copies), anything else as the system said.
int RenameNoReplace(const QString& source, const QString& target);
// The same on the names' bytes, for names that are no valid UTF-8.
int RenameNoReplaceNative(const QByteArray& source, const QByteArray& target);

// The temporary names a change of case on a case-folding file system passes
// through, in the target's folder: ".mmk-case.tmp", then numbered ones.
QString CaseRenameTempName(int n);
