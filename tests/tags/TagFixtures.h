#pragma once
// Audio fixtures for the tag tests, generated at test time, and an
// independent reader (mutagen under /usr/bin/python3) to check what was
// written.
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class TID3AccessBase;

namespace tagtest {

// The two tag back ends, each made with format mode 0 and encoding 1 (no
// settings read) and opened on a file.
enum class Backend { Taglib, Second };
const char* BackendName(Backend b);
std::unique_ptr<TID3AccessBase> OpenWith(Backend backend, const QString& file);

// Kinds of fixture files.
enum class Kind { Mp3, Mp3Id3v23, Mp3Id3v1, Mp3Ape, Flac, Ogg, Opus, M4a, Wma, Wav };

QString KindName(Kind k);
QString KindExtension(Kind k);
// A short silent-ish tone of that kind in folder (named name + extension);
// empty when the tools are missing (the test then skips).
QString MakeFixture(Kind k, const QString& folder, const QString& name = QStringLiteral("t"));
// A small picture file (PNG or JPEG) of about the given size in bytes.
QString MakePicture(const QString& folder, const QString& name, bool png, int minBytes = 200);
// Runs python code with mutagen; argv[1..] are the arguments. Returns stdout;
// fails the current test on a non-zero exit.
QString Python(const QString& code, const QStringList& args);
// Every tag item of the file as mutagen sees it: "KEY" -> value. ID3 frames
// by their hash key ("TXXX:ORCHESTRA", "POPM:owner" -> rating byte, "USLT"),
// Vorbis fields upper-cased, MP4 atoms, ASF attributes; pictures as
// "PIC<n>" -> "type|description|mime|bytes".
QMap<QString, QString> MutagenTags(const QString& file);
bool HaveMutagen();
QByteArray FileBytes(const QString& file);
bool StoreBytes(const QString& file, const QByteArray& data);

// Damaged files made from good ones.
// A FLAC stream with a picture block inserted after STREAMINFO whose data
// length or description length is the given value (the real lengths when
// negative), so that the block runs past its own end.
QByteArray FlacWithBadPicture(const QByteArray& flac, qint64 dataLength, qint64 descriptionLength);
// The pages of an Ogg stream that hold its headers only (no audio page).
QByteArray OggHeadersOnly(const QByteArray& ogg);
// An ASF file cut right after its header and the data object's header.
QByteArray AsfHeaderOnly(const QByteArray& wma);

} // namespace tagtest
