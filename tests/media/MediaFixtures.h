#pragma once
// Fixtures of the encoding and burning tests, generated at test time: tones,
// tagged FLAC files with a front cover, encoders that misbehave on purpose,
// and an independent look at written files (mutagen, isoinfo).
#include <QMap>
#include <QString>
#include <QStringList>

namespace mediatest {

// Skips unless every tool is on the PATH (the test returns when false).
bool HaveTools(const QStringList& tools);
// A 16-bit PCM tone (sox) of that length.
QString Tone(const QString& file, double seconds, int rate = 44100, int channels = 2);
// A FLAC tone tagged by metaflac (ARTIST, TITLE, ALBUM, TRACKNUMBER, DATE,
// GENRE) and, with picture set, holding one front cover.
QString TaggedFlac(const QString& file, double seconds, bool picture);
// An executable shell script in folder that writes `bytes` zero bytes to its
// last argument and exits with code; returns its path.
QString FakeEncoder(const QString& folder, const QString& name, int bytes, int code = 0);
// Every tag item as mutagen reads it (see tags/TagFixtures.h).
QMap<QString, QString> Tags(const QString& file);
// Pictures among them ("PIC1" …) as "type|description|mime|bytes".
QStringList Pictures(const QMap<QString, QString>& tags);
QByteArray Bytes(const QString& file);
// Files of a folder (names only, sorted).
QStringList Entries(const QString& folder);

} // namespace mediatest
