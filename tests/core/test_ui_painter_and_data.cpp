// The drag data of files, caption helpers, repeatable actions and version
// information.
#include "test_ui_support.h"

#include "core/AppFolders.h"
#include "core/DragData.h"
#include "core/MenuCaption.h"
#include "core/MmkActions.h"
#include "core/ProgramState.h"
#include "core/VersionInfo.h"
#include "common/TestEnv.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

TEST(UiDragData, TwoFilesAsUriList)
{
    // The names hold an umlaut and spaces, which must be escaped in the URIs and come back
    // unchanged from the drop.
    const QStringList files{QStringLiteral("/music/Ärzte/01 Schrei nach Liebe.mp3"), QStringLiteral("/music/b c.flac")};
    TMP3DataObject data(files);
    EXPECT_TRUE(data.hasFormat(QStringLiteral("text/uri-list")));
    // Ä becomes its two UTF-8 bytes, %C3%84, and a space %20, while the slashes stay. The last URI
    // ends with CR LF too.
    EXPECT_EQ(FileDragFormatData(files, QStringLiteral("text/uri-list")),
              QByteArray("file:///music/%C3%84rzte/01%20Schrei%20nach%20Liebe.mp3\r\nfile:///music/b%20c.flac\r\n"));
    EXPECT_EQ(data.urls().size(), 2);
    EXPECT_EQ(FilesFromDropData(&data), files);
    // As plain text the files are ordinary paths, one to a line and without escapes.
    EXPECT_EQ(data.text(), files.join(QLatin1Char('\n')));
    EXPECT_TRUE(data.data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\nfile:///music/"));
    TMP3DataObject empty;
    // Without files no format is offered at all, not even an empty list.
    EXPECT_TRUE(empty.formats().isEmpty());
    EXPECT_FALSE(empty.hasUrls());
}

TEST(UiCaptions, HintsAccelerantsAndNames)
{
    struct Case {
        const char* text;
        const char* caption;
        const char* hint;
    } cases[] = {{"Play (Ctrl+P)", "Play", "Ctrl+P"},
                 {"Play (now", "Play (now", ""},
                 {"(Ctrl+P)", "(Ctrl+P)", ""},
                 {"Export (CSV) (F9)", "Export", "CSV) (F9"},
                 {"", "", ""}};
    // The text is cut at the first " (" and loses its last bracket, so "Export (CSV) (F9)" gives
    // "Export" and "CSV) (F9". Without a closing bracket, or with nothing before the opening one,
    // the text stays whole and the hint is empty.
    for (const Case& c : cases) {
        QString caption, hint;
        SplitCaption(QString::fromUtf8(c.text), caption, hint);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption)) << c.text;
        EXPECT_EQ(hint, QString::fromUtf8(c.hint)) << c.text;
    }
    // A single ampersand marks the access key and is dropped; a doubled one stands for a real
    // ampersand.
    EXPECT_EQ(StripMenuAmpersands(QStringLiteral("&Play && Pause")), QStringLiteral("Play & Pause"));
    EXPECT_EQ(ActionCaptionWithoutHint(QStringLiteral("Als erledigt markieren (F6)")),
              QStringLiteral("Als erledigt markieren"));
    EXPECT_EQ(ActionCaptionWithoutHint(QStringLiteral("(F6)")), QStringLiteral("(F6)"));
    EXPECT_EQ(ActionCaptionWithoutHint(QStringLiteral("Ohne Klammer")), QStringLiteral("Ohne Klammer"));
    EXPECT_EQ(StripToAlphanumeric(QStringLiteral("Lyrics & Info")), QStringLiteral("LyricsInfo"));
}

TEST(UiActions, SameAsAndCaptions)
{
    const QList<QPair<QString, int>> tags{{QStringLiteral("rock"), 5}, {QStringLiteral("live"), 7}};
    TMmkTagAction add1(TMmkTagAction::Add, {}, tags), add2(TMmkTagAction::Add, {}, tags), set(TMmkTagAction::Set, {}, tags);
    // The caption sorts the names, so "live" comes before "rock" although it was given second. The
    // numbers do not appear in it.
    EXPECT_EQ(add1.GetCaption(), QStringLiteral("Schlagworte hinzufügen: \"live rock\""));
    EXPECT_TRUE(add1.IsSameAs(&add2));
    // The tags are equal, but adding and setting are different actions.
    EXPECT_FALSE(add1.IsSameAs(&set));
    TMmkTagAction all(TMmkTagAction::RemoveAll, {}, {});
    EXPECT_EQ(all.GetCaption(), QStringLiteral("Alle Schlagworte entfernen."));

    int lookups = 0;
    // The lookups count calls through a reference to a local variable, so they must be taken out
    // again before this test ends.
    TMmkActionLookups l;
    l.AlbumName = [&](int) {
        ++lookups;
        return QStringLiteral("Blue Train");
    };
    l.FolderName = [&](int) { return QStringLiteral("Jazz"); };
    SetMmkActionLookups(l);
    TMmkSendToAction album(TMmkSendToAction::ToAlbum, {}, 12, -1, 3);
    EXPECT_EQ(album.GetCaption(), QStringLiteral("Verschieben in Album: Blue Train [Jazz]"));
    // The action keeps its caption data after the first call, so the counter stays at 1.
    album.GetCaption();
    EXPECT_EQ(lookups, 1) << "the name is looked up once";
    SetMmkActionLookups({});

    TMmkPlayExternalAction ext(QStringLiteral("&VLC && Co"), 4, {});
    EXPECT_EQ(ext.GetCaption(), QStringLiteral("VLC & Co"));
    TMmkPlaylistAction pl(QStringLiteral("/home/u/lists/party.m3u"), {});
    // The file name comes first, then its folder in brackets with the closing slash.
    EXPECT_EQ(pl.GetCaption(), QStringLiteral("Hinzufügen zu Playliste: party.m3u (/home/u/lists/)"));
}

TEST(UiActions, KeeperRunsTheCallbackAndDropsRepeats)
{
    int calls = 0;
    QObject view;
    TMmkLastAction keeper;
    // Checks that the keeper has set the view and the tree flag on the action before the callback
    // runs; true arrives as 1.
    auto cb = [&](TMmkAction* a) {
        ++calls;
        EXPECT_EQ(a->View(), &view);
        EXPECT_EQ(a->FromTree(), 1);
    };
    EXPECT_TRUE(keeper.Offer(new TMmkModifyTagAction(cb)));
    // An action equal to the kept one is refused, so repeating a change does not replace the
    // entry.
    EXPECT_FALSE(keeper.Offer(new TMmkModifyTagAction(cb)));
    EXPECT_EQ(keeper.StatusText(), QStringLiteral("F4: Feldübergreifende Änderung wiederholen"));
    EXPECT_TRUE(keeper.ExecuteOn(&view, true));
    EXPECT_EQ(calls, 1);
    // A different kind of action replaces the kept one, and the status text follows.
    EXPECT_TRUE(keeper.Offer(new TMmkSendToDirectoryAction(QStringLiteral("/export"), cb, 2)));
    EXPECT_EQ(keeper.StatusText(), QStringLiteral("F4: Exportiere in Verzeichnis: /export"));
}

TEST(UiVersionInfo, OwnBuildAndForeignFiles)
{
    TVersionInfo self(QCoreApplication::applicationFilePath());
    EXPECT_EQ(self.GetVersionText(), FileVersionText());
    EXPECT_EQ(self.ProductName, QStringLiteral("Melomark"));
    TVersionInfo other(QStringLiteral("/bin/sh"));
    // A file without version information gives empty texts and no error, and a missing file below
    // does the same.
    EXPECT_TRUE(other.GetVersionText().isEmpty());
    EXPECT_TRUE(other.CompanyName.isEmpty());
    EXPECT_TRUE(GetVersionInfoString(QStringLiteral("/no/such/file"), QStringLiteral("FileVersion")).isEmpty());
    quint32 ms = 0, ls = 0;
    ASSERT_TRUE(ParseVersionWords(QStringLiteral("1.2.3.4"), ms, ls));
    // Two numbers share one 32-bit word, the first in the upper half: 1 and 2 give 0x00010002, 3
    // and 4 give 0x00030004.
    EXPECT_EQ(ms, 0x00010002u);
    EXPECT_EQ(ls, 0x00030004u);
    // All four numbers are required.
    EXPECT_FALSE(ParseVersionWords(QStringLiteral("1.2.3"), ms, ls));
}

// Runs the same helpers through the command line program and compares what it prints.
TEST(UiDriver, CaptionAndDragDataCalls)
{
    auto r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("SplitCaption"), QStringLiteral("Play (Ctrl+P)")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("caption=Play\nhint=Ctrl+P\n"));
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("FileDragFormatData"), QStringLiteral("text/uri-list"),
                         QStringLiteral("/m/a b.mp3"), QStringLiteral("/m/c.flac")});
    // The data itself ends with CR LF; the program adds one more line feed after it.
    EXPECT_EQ(r.out, QStringLiteral("file:///m/a%20b.mp3\r\nfile:///m/c.flac\r\n\n"));
    r = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMmkTagAction.GetCaption"), QStringLiteral("7")});
    // A call that cannot be carried out must show in the exit code and also leave a message on the
    // error output.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());
}
