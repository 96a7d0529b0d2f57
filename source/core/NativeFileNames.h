#pragma once
// File names as the file system holds them. Qt decodes a name's bytes as
// UTF-8 (the locale's codec); a name whose bytes are not UTF-8, common in
// collections made on older systems, comes back from QString as other bytes
// and names no file. These helpers tell such names, show them and give them
// a name that does survive the round trip.
#include <QByteArray>
#include <QString>

#include <functional>

// True when the bytes come back unchanged through QFile::decodeName and
// QFile::encodeName.
bool NativeNameRoundTrips(const QByteArray& native);
// The bytes as text for messages and logs: valid UTF-8 as it stands, every
// other byte as "\xNN" (and a backslash as "\\", so that nothing reads as
// an escape that was not one).
QString EscapedNativeName(const QByteArray& native);
// The same for a QString that came from bytes: the bytes when they round
// trip, else the text itself.
QString EscapedNativeName(const QString& path, const QByteArray& native);
// A valid name for the bytes of one name (no "/" in it): valid UTF-8 kept,
// each other byte read as Windows-1252, the code page such names mostly
// come from; bytes that it leaves undefined or that would be control
// characters become "_".
QString RepairedNativeName(const QByteArray& native);

// Gives the file at nativePath the repaired name of its last part in the
// same folder, never replacing an entry; a taken name gets " (2)", " (3)",
// … before its extension. Answers the new path, or an empty text with the
// reason in *error (the old name then stays). beforeRename, when given, is
// called with each free name just before the file gets it; when it answers
// false (with its reason in *why) the file keeps its name.
using TBeforeValidRename = std::function<bool(const QByteArray& target, QString* why)>;
QString RenameToValidName(const QByteArray& nativePath, QString* error, const TBeforeValidRename& beforeRename = {});
