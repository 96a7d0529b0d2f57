#pragma once
// Audio files tagged the way other programs tag them (mutagen writes a rich
// set of values: several artists, an album artist, track and disc totals,
// MusicBrainz ids, another player's rating, pictures, lyrics …), and the
// values an independent reader (mutagen) sees in a file, for the tests that
// check that a write changes nothing but what it was asked to change.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace richtags {

// One kind of file: the rich set's name for it, the file extension, and the
// keys under which the independent reader shows its year and its title.
struct TRichKind {
    const char* Kind;
    const char* Extension;
    const char* YearKey;
    const char* TitleKey;
};
// mp3v23, mp3v24, flac, ogg, opus, m4a, wma, wav, wv, ape.
const QList<TRichKind>& RichKinds();
const TRichKind& RichKind(const QString& kind);

// A 0.2-second tone of that kind at folder/name + extension, tagged with the
// rich set. Empty, with the missing tool in *missing, when a tool is missing.
QString MakeRichFile(const QString& kind, const QString& folder, const QString& name, QString* missing);
// A tone of the type extension (".mp3", ".flac", …) at folder/name +
// extension, tagged in one of the odd ways of tests/common/odd_tags.py
// (oddClass: long, huge, spaces, several, date; for MP3 also v1, v22, v23v1,
// v24v1, v23commv1, v24commv1). Empty, with the missing tool in *missing, when
// a tool is missing.
QString MakeOddFile(const QString& extension, const QString& oddClass, const QString& folder, const QString& name,
                    QString* missing);
// Every value of the file as mutagen reads it: key -> value, several values
// joined by "|", pictures as "PICTURE<n>" -> "type|description|mime|md5" in
// the order the reader gives them.
QMap<QString, QString> ReadValues(const QString& file);
// One line "key: before -> after" for every value that differs, leaving out
// the keys named in edited ("-" stands for a missing value).
QStringList ChangedValues(const QMap<QString, QString>& before, const QMap<QString, QString>& after,
                          const QStringList& edited);

} // namespace richtags
