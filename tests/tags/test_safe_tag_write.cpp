// The safe tag write's audio check: a tag write that only changes tags is
// accepted by comparing the stream bytes the container's layout places (no
// decoding), and a copy whose audio was damaged is refused, the original
// kept as it was. Fixtures are made at test time (sox, lame, flac, oggenc,
// opusenc, ffmpeg); the damage is confirmed by FFmpeg's demuxed packets.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "tags/AudioGenie3.h"
#include "tags/AudioStreamBytes.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/SafeTagWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

using namespace tagtest;

namespace {

struct Case {
    Kind kind;
    const char* format; // of the layout; empty: no layout known
};

const Case kCases[] = {
    {Kind::Mp3, "mpeg"}, {Kind::Mp3Id3v23, "mpeg"}, {Kind::Mp3Id3v1, "mpeg"}, {Kind::Mp3Ape, "mpeg"},
    {Kind::Flac, "flac"}, {Kind::Ogg, "ogg"},       {Kind::Opus, "ogg"},      {Kind::M4a, "mp4"},
    {Kind::Wav, "wav"},   {Kind::Wma, ""},
};

// Tags that grow: the stream moves within the file (and the Ogg header
// pages grow, so every audio page is renumbered).
void WriteGrownTags(const QString& file, const QString& picture, Kind k)
{
    TID3AccessTaglib t(0, 1);
    t.SetFileName(file);
    ASSERT_TRUE(t.Valid) << file.toStdString();
    t.SetTitle(QString(700, QLatin1Char('t')));
    t.SetComment(QStringLiteral("only the tags change"));
    if (k != Kind::Wav)
        t.AddPicture(picture, 3, QStringLiteral("front"));
    ASSERT_TRUE(t.Commit(true)) << t.GetLastErrorText().toStdString();
    t.SetActive(false);
}

// Flips one byte in the middle of the stream's largest piece (a page body,
// the mdat, the frames).
void Damage(const QString& file)
{
    const TAudioStreamLayout l = AudioStreamLayoutOfFile(file);
    ASSERT_TRUE(l.Valid);
    auto piece = l.Pieces.first();
    for (const auto& p : l.Pieces)
        if (p.Length > piece.Length)
            piece = p;
    const qint64 at = piece.Offset + piece.Length / 2;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.putChar(char(c ^ 0x5A)));
}

} // namespace

TEST(SafeTagWrite, TagsAloneAreCheckedByTheStreamBytesAndDamagedAudioIsRefused)
{
    mmkaudio::LoadFFmpeg();
    const QString dir = mmktest::FreshDir(QStringLiteral("safewrite"));
    const QString picture = MakePicture(dir, QStringLiteral("cover"), false, 20000);
    for (const Case& c : kCases) {
        const std::string name = KindName(c.kind).toStdString();
        const QString file = MakeFixture(c.kind, dir, QStringLiteral("song"));
        if (file.isEmpty())
            GTEST_SKIP() << "fixture tools missing for " << name;
        const TAudioStreamLayout layout = AudioStreamLayoutOfFile(file);
        EXPECT_EQ(layout.Valid, *c.format != 0) << name;
        if (layout.Valid) {
            EXPECT_STREQ(layout.Format, c.format) << name;
            // Tiny fixtures: padding and codec set-up can outweigh the audio.
            EXPECT_GT(layout.StreamLength(), 0) << name;
            EXPECT_LE(layout.StreamLength(), QFileInfo(file).size()) << name;
        }
        const QByteArray audio = AudioDataMD5Hex(file);
        ASSERT_FALSE(audio.isEmpty()) << name;

        {
            TSafeTagWrite w(file);
            ASSERT_EQ(w.Begin(), 0) << name;
            WriteGrownTags(w.WorkingFile(), picture, c.kind);
            ASSERT_TRUE(w.Finish()) << name << ": " << w.ErrorText().toStdString();
            EXPECT_EQ(w.AudioCheck(), layout.Valid ? TSafeTagWrite::TAudioCheck::StreamBytes : TSafeTagWrite::TAudioCheck::Packets)
                << name;
        }
        EXPECT_EQ(AudioDataMD5Hex(file), audio) << name;
        {
            // ASF keeps its texts as UTF-16.
            const QString longTitle(700, QLatin1Char('t'));
            const QByteArray utf16(reinterpret_cast<const char*>(longTitle.utf16()), longTitle.size() * 2);
            const QByteArray bytes = FileBytes(file);
            EXPECT_TRUE(bytes.contains(longTitle.toLatin1()) || bytes.contains(utf16)) << name << ": the tags were written";
        }
        if (!layout.Valid)
            continue;

        // Tags written, then the audio of the copy damaged: refused.
        const QByteArray before = FileBytes(file);
        {
            TSafeTagWrite w(file);
            ASSERT_EQ(w.Begin(), 0) << name;
            {
                TID3AccessTaglib t(0, 1);
                t.SetFileName(w.WorkingFile());
                ASSERT_TRUE(t.Valid) << name;
                t.SetComment(QStringLiteral("a second comment"));
                ASSERT_TRUE(t.Commit(true)) << name;
                t.SetActive(false);
            }
            Damage(w.WorkingFile());
            EXPECT_NE(AudioDataMD5Hex(w.WorkingFile()), audio) << name << ": the damage is in the audio";
            EXPECT_FALSE(w.Finish()) << name << ": damaged audio replaced the file";
            EXPECT_FALSE(w.ErrorText().isEmpty()) << name;
            EXPECT_FALSE(QFileInfo::exists(w.WorkingFile())) << name << ": the working copy stays";
        }
        EXPECT_EQ(FileBytes(file), before) << name << ": the original changed";
    }
}

// Bytes that merely frame the stream differ between the files, the stream
// does not: equal. Bytes of the stream or its set-up differ: different.
TEST(SafeTagWrite, StreamComparisonIgnoresOnlyWhatFramesTheStream)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("streamcompare"));
    const QString ogg = MakeFixture(Kind::Ogg, dir, QStringLiteral("a"));
    if (ogg.isEmpty())
        GTEST_SKIP() << "oggenc missing";
    const QByteArray data = FileBytes(ogg);
    const TAudioStreamLayout l = AudioStreamLayoutOfFile(ogg);
    ASSERT_TRUE(l.Valid);
    ASSERT_GE(l.Pieces.size(), 2);
    // The last audio page: its sequence number and CRC (bytes 18 to 25 of
    // the page header, just before the segment count) change; then its
    // granule position.
    const qint64 page = l.Pieces.at(l.Pieces.size() - 2).Offset - 5;
    auto variant = [&](qint64 at, const QString& name) {
        QByteArray changed = data;
        changed[at] = char(changed.at(at) ^ 0x01);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".ogg");
        EXPECT_TRUE(StoreBytes(path, changed));
        return path;
    };
    EXPECT_EQ(CompareAudioStreams(ogg, variant(page + 18, QStringLiteral("sequence"))), TAudioStreamCompare::Same);
    EXPECT_EQ(CompareAudioStreams(ogg, variant(page + 22, QStringLiteral("crc"))), TAudioStreamCompare::Same);
    EXPECT_EQ(CompareAudioStreams(ogg, variant(page + 6, QStringLiteral("granule"))), TAudioStreamCompare::Different);
    // The set-up header (third header packet) is part of what is compared.
    const qint64 setup = data.indexOf("\x05vorbis");
    ASSERT_GT(setup, 0);
    EXPECT_EQ(CompareAudioStreams(ogg, variant(setup + 40, QStringLiteral("setup"))), TAudioStreamCompare::Different);
    // A file of another format, and one with no layout.
    const QString wav = MakeFixture(Kind::Wav, dir, QStringLiteral("w"));
    EXPECT_EQ(CompareAudioStreams(ogg, wav), TAudioStreamCompare::Different);
    const QString text = dir + QStringLiteral("/notes.ogg");
    ASSERT_TRUE(StoreBytes(text, QByteArray("no audio in here, only words")));
    EXPECT_EQ(CompareAudioStreams(ogg, text), TAudioStreamCompare::NoLayout);
    // A file cut short in its last page has no layout either.
    const QString cut = dir + QStringLiteral("/cut.ogg");
    ASSERT_TRUE(StoreBytes(cut, data.left(data.size() - 100)));
    EXPECT_FALSE(AudioStreamLayoutOfFile(cut).Valid);
}

// An MP4 whose tag write moves the mdat rewrites its chunk offsets: equal
// as long as they still point at the same places of the stream.
TEST(SafeTagWrite, Mp4ChunkOffsetsCountRelativeToTheStream)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("mp4offsets"));
    const QString m4a = MakeFixture(Kind::M4a, dir, QStringLiteral("a"));
    if (m4a.isEmpty())
        GTEST_SKIP() << "ffmpeg missing";
    const QByteArray data = FileBytes(m4a);
    const qint64 stco = data.indexOf("stco");
    ASSERT_GT(stco, 0);
    // The first chunk offset (after version, flags and the entry count).
    const qint64 first = stco + 4 + 4 + 4;
    QByteArray moved = data;
    moved[first + 3] = char(moved.at(first + 3) + 1);
    const QString path = dir + QStringLiteral("/moved.m4a");
    ASSERT_TRUE(StoreBytes(path, moved));
    EXPECT_EQ(CompareAudioStreams(m4a, path), TAudioStreamCompare::Different) << "a chunk offset that points elsewhere";
}

// The tag write of a new copy: the copy is made from the source, tagged and
// checked against it, and gets its name only then, never replacing a file
// of that name. The source is never written; a refused write leaves no file
// at the target and no working copy.
TEST(SafeTagWrite, ANewCopyGetsItsNameOnlyWhenWholeAndTheSourceStaysAsItWas)
{
    mmkaudio::LoadFFmpeg();
    const QString dir = mmktest::FreshDir(QStringLiteral("newcopy"));
    const QString picture = MakePicture(dir, QStringLiteral("cover"), false, 20000);
    for (Kind kind : {Kind::Mp3, Kind::Flac}) {
        const std::string name = KindName(kind).toStdString();
        const QString source = MakeFixture(kind, dir, QStringLiteral("source"));
        if (source.isEmpty())
            GTEST_SKIP() << "fixture tools missing for " << name;
        const QByteArray sourceBytes = FileBytes(source);
        const QString target = dir + QStringLiteral("/copy.") + QFileInfo(source).suffix();

        // Damaged audio: refused; nothing at the target, no working copy.
        {
            TSafeTagWrite w(target, source);
            ASSERT_TRUE(w.IsNewCopy());
            ASSERT_EQ(w.Begin(), 0) << name;
            EXPECT_EQ(w.WorkingFile(), TSafeTagWrite::WorkingNameOf(target));
            EXPECT_FALSE(QFileInfo::exists(target)) << name << ": the copy has its name before it is finished";
            WriteGrownTags(w.WorkingFile(), picture, kind);
            Damage(w.WorkingFile());
            EXPECT_FALSE(w.Finish(false, false)) << name << ": damaged audio got the target's name";
            EXPECT_FALSE(w.Finished());
            EXPECT_FALSE(w.ErrorText().isEmpty()) << name;
        }
        EXPECT_FALSE(QFileInfo::exists(target)) << name;
        EXPECT_FALSE(QFileInfo::exists(TSafeTagWrite::WorkingNameOf(target))) << name;
        EXPECT_EQ(FileBytes(source), sourceBytes) << name << ": the source changed";

        // Tags alone: the copy gets its name, holding the tags and the
        // source's audio.
        {
            TSafeTagWrite w(target, source);
            ASSERT_EQ(w.Begin(), 0) << name;
            WriteGrownTags(w.WorkingFile(), picture, kind);
            ASSERT_TRUE(w.Finish(false, false)) << name << ": " << w.ErrorText().toStdString();
            EXPECT_TRUE(w.Finished());
            EXPECT_EQ(w.AudioCheck(), TSafeTagWrite::TAudioCheck::StreamBytes) << name;
        }
        EXPECT_EQ(AudioDataMD5Hex(target), AudioDataMD5Hex(source)) << name;
        EXPECT_TRUE(FileBytes(target).contains(QString(700, QLatin1Char('t')).toLatin1())) << name << ": the tags were written";
        EXPECT_EQ(FileBytes(source), sourceBytes) << name << ": the source changed";

        // A file of that name is never replaced: the write does not begin.
        const QByteArray placed = FileBytes(target);
        {
            TSafeTagWrite w(target, source);
            EXPECT_EQ(w.Begin(), EEXIST) << name;
        }
        EXPECT_EQ(FileBytes(target), placed) << name;
        EXPECT_FALSE(QFileInfo::exists(TSafeTagWrite::WorkingNameOf(target))) << name;
    }
}
