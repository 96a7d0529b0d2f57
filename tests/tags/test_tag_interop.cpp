// Items as other taggers write them, over files tagged by mutagen: the
// ReplayGain names of M4A and WMA in any case, and the Vorbis track and disc
// totals kept apart from the "N/M" form.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"

#include <QFileInfo>
#include <QFile>

#include <cmath>
#include <memory>

using namespace tagtest;

namespace {

// Plants gains and totals in audio files with small mutagen scripts and checks that the readers
// give back the same numbers. Each test makes one base file per format, copies it for every case,
// runs its script on the copy and then opens that copy, so fields planted by one case cannot reach
// the next. SetUp skips the test without mutagen, puts the tag settings back to their defaults and
// fills dir, on which all the file paths depend. The gain test also goes the other way: it saves a
// gain through TagLib and lets mutagen list what the file then holds.
struct TagInterop : ::testing::Test {
    QString dir;
    void SetUp() override
    {
        if (!HaveMutagen())
            GTEST_SKIP() << "mutagen missing";
        SetTagSettings(TTagSettings());
        dir = mmktest::FreshDir(QStringLiteral("interop"));
    }
};

// Gives the target path, or a null string when the copy fails. QFile::copy never overwrites, and
// the loops use the same target name for every case, so without the removal the second case would
// get no copy.
QString Copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to) ? to : QString();
}

} // namespace

TEST_F(TagInterop, ReplayGainUnderEverySpellingOfItsName)
{
    const QString m4a = MakeFixture(Kind::M4a, dir, QStringLiteral("g"));
    const QString wma = MakeFixture(Kind::Wma, dir, QStringLiteral("g"));
    if (m4a.isEmpty() || wma.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // argv[2] and argv[3]: the names of the track and the album gain.
    const QString tagM4a = QStringLiteral(
        "import sys\nfrom mutagen.mp4 import MP4, MP4FreeForm\nf = MP4(sys.argv[1])\n"
        "f['----:com.apple.iTunes:' + sys.argv[2]] = [MP4FreeForm(b'-6.48 dB')]\n"
        "f['----:com.apple.iTunes:' + sys.argv[3]] = [MP4FreeForm(b'+1.20 dB')]\nf.save()\n");
    // Takes its arguments in the same order as the MP4 script, so that the loop can pair either
    // script with its base file. Here the name goes in as it stands, with no prefix before it.
    const QString tagWma = QStringLiteral(
        "import sys, mutagen\nfrom mutagen.asf import ASFUnicodeAttribute as U\nf = mutagen.File(sys.argv[1])\n"
        "f[sys.argv[2]] = [U('-6.48 dB')]\nf[sys.argv[3]] = [U('+1.20 dB')]\nf.save()\n");
    struct Spelling {
        const char* track;
        const char* album;
    } spellings[] = {
        {"replaygain_track_gain", "replaygain_album_gain"}, // foobar2000, mutagen's own examples
        {"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_ALBUM_GAIN"}, // what this program writes
        {"ReplayGain_Track_Gain", "ReplayGain_Album_Gain"},
    };
    for (const Spelling& s : spellings) {
        for (const auto& [base, code] : {std::pair{m4a, tagM4a}, std::pair{wma, tagWma}}) {
            // The suffix is added once more so that the copy keeps its extension: x.m4a becomes
            // x.m4a.copy.m4a.
            const QString file = Copy(base, base + QStringLiteral(".copy.") + QFileInfo(base).suffix());
            Python(code, {file, QLatin1String(s.track), QLatin1String(s.album)});
            const std::string what = QFileInfo(base).suffix().toStdString() + " " + s.track;
            TID3Access facade(0, 1);
            facade.SetFileName(file);
            // Held as pointers to the base class so that get() has the same type as GetAccess().
            // The braced list of pairs in the loop below needs one common type.
            std::unique_ptr<TID3AccessBase> taglib = std::make_unique<TID3AccessTaglib>(0, 1);
            std::unique_ptr<TID3AccessBase> second = std::make_unique<TID3AccessAG3>(0, 1);
            taglib->SetFileName(file);
            second->SetFileName(file);
            for (const auto& [who, a] : {std::pair{"facade", facade.GetAccess()}, std::pair{"TagLib", taglib.get()},
                                         std::pair{"second", second.get()}}) {
                ASSERT_TRUE(a->Valid) << what << " " << who;
                // The second back end keeps no gains of MP4 files.
                if (base == m4a && a == second.get())
                    continue;
                // The text is "-6.48 dB" and, for the album, "+1.20 dB", so the reader has to cope
                // with the unit and the leading plus sign. Neither number has an exact binary
                // form, hence the tolerance.
                EXPECT_NEAR(a->GetTrackGain(), -6.48, 1e-4) << what << " " << who;
                EXPECT_NEAR(a->GetAlbumGain(), 1.2, 1e-4) << what << " " << who;
            }
        }
    }

    // A gain written to a WMA file goes under the upper-case name, and the
    // older value under another spelling does not stay behind.
    const QString file = Copy(wma, dir + QStringLiteral("/written.wma"));
    // Both gains start under lower-case names, but only the track gain is set below. The album
    // gain thus shows that a save leaves an item alone that was not changed.
    Python(tagWma, {file, QStringLiteral("replaygain_track_gain"), QStringLiteral("replaygain_album_gain")});
    {
        TID3AccessTaglib a(0, 1);
        a.SetFileName(file);
        ASSERT_TRUE(a.Valid);
        a.SetTrackGain(-3.5f);
        ASSERT_TRUE(a.Commit(true)) << a.GetLastErrorText().toStdString();
    }
    // The filter lowers each name first, so a track gain left under its old spelling would show up
    // as a third entry. Capitals sort before small letters, which puts the new name first.
    EXPECT_EQ(Python(QStringLiteral("import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
                                    "print(sorted((k, str(v[0])) for k, v in f.tags.items() if 'gain' in k.lower()))\n"),
                     {file})
                  .trimmed(),
              QStringLiteral("[('REPLAYGAIN_TRACK_GAIN', '-3.500000'), ('replaygain_album_gain', '+1.20 dB')]"));
}

TEST_F(TagInterop, VorbisTotalsGiveTheCountsWhereNoSlashFormHasThem)
{
    const QString flac = MakeFixture(Kind::Flac, dir, QStringLiteral("t"));
    const QString ogg = MakeFixture(Kind::Ogg, dir, QStringLiteral("t"));
    if (flac.isEmpty() || ogg.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // argv[2..]: NAME=VALUE fields, each the only one of its name.
    const QString tag = QStringLiteral(
        "import sys, mutagen\nf = mutagen.File(sys.argv[1])\n"
        "for item in sys.argv[2:]:\n    k, v = item.split('=', 1)\n    f[k] = [v]\nf.save()\n");
    // A count after the slash wins over a separate total: TRACKNUMBER=3/10 with TRACKTOTAL=12
    // expects 10. With neither of them the track count is 0, as in the three disc cases.
    struct Case {
        QStringList fields;
        int trackCount;
        int discCount;    // -1: not looked at
        int oggDiscCount; // the second engine's Ogg reader: DISCCOUNT, else DISCTOTAL, never the "N/M" count
    } cases[] = {
        {{QStringLiteral("TRACKNUMBER=3"), QStringLiteral("TRACKTOTAL=12")}, 12, -1, -1},
        {{QStringLiteral("TRACKNUMBER=3"), QStringLiteral("TOTALTRACKS=9")}, 9, -1, -1},
        {{QStringLiteral("TRACKNUMBER=3/10"), QStringLiteral("TRACKTOTAL=12")}, 10, -1, -1},
        {{QStringLiteral("TRACKNUMBER=3"), QStringLiteral("DISCNUMBER=2"), QStringLiteral("DISCTOTAL=3")}, 0, 3, 3},
        {{QStringLiteral("TRACKNUMBER=3"), QStringLiteral("DISCNUMBER=2"), QStringLiteral("TOTALDISCS=4")}, 0, 4, 4},
        {{QStringLiteral("TRACKNUMBER=3"), QStringLiteral("DISCNUMBER=1/2"), QStringLiteral("DISCTOTAL=5")}, 0, 2, 1},
    };
    for (const Case& c : cases) {
        for (const QString& base : {flac, ogg}) {
            const QString file = Copy(base, base + QStringLiteral(".copy.") + QFileInfo(base).suffix());
            // The file has to come first, as the script opens argv[1] and splits everything after
            // it at the first equals sign.
            QStringList args{file};
            args << c.fields;
            Python(tag, args);
            const std::string what = QFileInfo(base).suffix().toStdString() + " " + c.fields.join(QLatin1Char(' ')).toStdString();
            TID3AccessTaglib taglib(0, 1);
            TID3AccessAG3 second(0, 1);
            taglib.SetFileName(file);
            second.SetFileName(file);
            for (TID3AccessBase* a : {static_cast<TID3AccessBase*>(&taglib), static_cast<TID3AccessBase*>(&second)}) {
                const std::string who = a == &taglib ? " TagLib" : " second";
                ASSERT_TRUE(a->Valid) << what << who;
                EXPECT_EQ(a->TrackNumber, 3) << what << who;
                EXPECT_EQ(a->TrackCount, c.trackCount) << what << who;
                // Only the second back end on the Ogg file is held to its own column. For
                // DISCNUMBER=1/2 with DISCTOTAL=5 that means 1, while the other three readings
                // must give 2.
                const int disc = a == &second && base == ogg ? c.oggDiscCount : c.discCount;
                if (disc >= 0) {
                    EXPECT_EQ(a->DiscCount, disc) << what << who;
                }
            }
        }
    }
}
