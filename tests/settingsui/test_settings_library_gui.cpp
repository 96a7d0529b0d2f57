// The library updates a save of the settings dialog offers: renaming the
// committed files to a changed naming scheme, and putting multi-disc albums
// into preview. Fixtures are one-second mp3 files made by sox and lame.
#include "SettingsGuiTest.h"

#include <QDirIterator>

using namespace settingstest;

namespace {

// Gives each test its own source folder, target folder and tone. A test first makes files with
// Mp3(), then calls ImportAndCommit(), and only then runs the dialog, since the offered updates
// concern committed files.
class SettingsLibrary : public SettingsGui {
protected:
    void SetUp() override
    {
        SettingsGui::SetUp();
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        src = mmktest::FreshDir(QStringLiteral("libsrc"));
        lib = mmktest::FreshDir(QStringLiteral("libtarget"));
        // Outside the import folder: the import would take the tone too.
        wav = mmktest::FreshDir(QStringLiteral("libtone")) + QStringLiteral("/tone.wav");
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        // Commit has to write into lib, because Files() looks only there.
        Set(QStringLiteral("TargetDir"), lib);
    }
    // With disc 0 no disc tag is written; disc 2 writes TPOS=2/2, the second of two. A failed
    // ASSERT in here ends only this helper, while the calling test goes on and is reported as
    // failed.
    void Mp3(const QString& name, const QString& album, const QString& title, int track, int disc = 0)
    {
        QStringList args{"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", album, "--tt", title, "--tn", QString::number(track)};
        if (disc > 0)
            args << "--tv" << QStringLiteral("TPOS=%1/2").arg(disc);
        args << wav << src + QLatin1Char('/') + name;
        ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), args).exitCode, 0);
    }
    void ImportAndCommit()
    {
        ASSERT_EQ(mmktest::Mmkcli({"import", src}, 300000).exitCode, 0);
        const auto r = mmktest::Mmkcli({"commit"}, 300000);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    }
    // Full paths, sorted because QDirIterator promises no order. RowFiles() sorts the same way, so
    // the two lists can be compared directly.
    QStringList Files()
    {
        QStringList r;
        QDirIterator it(lib, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        r.sort();
        return r;
    }
    QStringList RowFiles()
    {
        QStringList r = Sql(QStringLiteral("select filename from title where main=1 and deleted=0"));
        r.sort();
        return r;
    }
    QString src, lib, wav;
};

} // namespace

TEST_F(SettingsLibrary, ANewFileMaskRenamesOnlyWhenTheUserSaysYes)
{
    Mp3(QStringLiteral("a1.mp3"), QStringLiteral("Erstes"), QStringLiteral("Morgen"), 1);
    Mp3(QStringLiteral("a2.mp3"), QStringLiteral("Erstes"), QStringLiteral("Abend"), 2);
    ImportAndCommit();
    const QStringList before = Files();
    ASSERT_EQ(before.size(), 2);
    // The starting point for the later checks: the database names exactly the files on disk.
    ASSERT_EQ(RowFiles(), before);

    // Cancel: nothing stored, nothing renamed.
    auto r = Gui({"set cmb1=%title%", "press btOK", "dump settings-state"}, {"--answer", "Cancel", "--answer", "No"},
                 QStringLiteral("N1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The rename question, then the save question when the run closes the dialog.
    ASSERT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 2) << r.out.toStdString();
    EXPECT_EQ(Get(QStringLiteral("MaskStandard")), QStringLiteral("%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%"));
    EXPECT_EQ(Files(), before);

    // No: the mask is stored, the files stay.
    r = Gui({"set cmb1=%title%", "press btOK"}, {"--answer", "No"}, QStringLiteral("N1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Get(QStringLiteral("MaskStandard")), QStringLiteral("%title%"));
    EXPECT_EQ(Files(), before);

    // Yes: the files take the new mask and the rows follow.
    r = Gui({"set cmb1=$num(%track%,2)-%title%", "press btOK"}, {"--answer", "Yes"}, QStringLiteral("N1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList after = Files();
    ASSERT_EQ(after.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(after[0].endsWith(QStringLiteral("/01-Morgen.mp3"))) << after.join(' ').toStdString();
    EXPECT_TRUE(after[1].endsWith(QStringLiteral("/02-Abend.mp3"))) << after.join(' ').toStdString();
    // A rename on disk alone would not do: the rows must hold the new paths too.
    EXPECT_EQ(RowFiles(), after);
}

TEST_F(SettingsLibrary, TheMultiDiscQuestionOnlyWithACommittedMultiDiscAlbum)
{
    Mp3(QStringLiteral("b1.mp3"), QStringLiteral("Einzeln"), QStringLiteral("Eins"), 1);
    ImportAndCommit();
    // No answer is passed because none may be needed: with only a single-disc album committed, the
    // new choice is stored without a question.
    auto r = Gui({"set cmdaOnlyToken=1", "press btOK"}, {}, QStringLiteral("N0"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, QStringLiteral("question|")).isEmpty()) << r.out.toStdString();
    EXPECT_EQ(Get(QStringLiteral("UseSubfolderForMultiDiscAlbum")), QStringLiteral("3"));

    Mp3(QStringLiteral("c1.mp3"), QStringLiteral("Doppel"), QStringLiteral("Zwei"), 1, 2);
    ImportAndCommit();
    // Makes sure the second half tests what it claims. Disc 2 of 2 has to arrive in the database
    // as a committed album that is not in preview; otherwise a missing question would prove
    // nothing.
    ASSERT_FALSE(Sql(QStringLiteral("select albumid from album where main=1 and deleted=0 and preview=0 and (discnumber > 1 or disccount > 1)"))
                     .isEmpty());
    // The first run left the value 3, so this choice is a real change again and ends as 0.
    r = Gui({"set cmdaNoneDefault=1", "press btOK"}, {"--answer", "Yes"}, QStringLiteral("N0"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 1) << r.out.toStdString();
    EXPECT_EQ(Get(QStringLiteral("UseSubfolderForMultiDiscAlbum")), QStringLiteral("0"));
}

TEST_F(SettingsLibrary, ThePictureEditorOpensThePictureSizePage)
{
    Mp3(QStringLiteral("a1.mp3"), QStringLiteral("Erstes"), QStringLiteral("Morgen"), 1);
    ImportAndCommit();
    const QStringList ids = Sql(QStringLiteral("select trackid from title where main=1 and deleted=0"));
    // Exactly one row is needed, as ids[0] goes into the command that opens the editor.
    ASSERT_EQ(ids.size(), 1);
    // The state is dumped before Cancel and close, while the settings dialog opened by the action
    // is still there to report its page.
    const auto r = mmktest::Mmkcli({"gui", "open TFileImageEditForm " + ids[0], "action acSettings", "dump settings-state", "press btCancel", "close"},
                                   180000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(State(r.out).value(5), QStringLiteral("T2")) << r.out.toStdString();
}
