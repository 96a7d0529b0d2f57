// What OK and Apply of the settings dialog store, through "mmkcli gui", read
// back with "mmkcli settings", the settings store and "mmkcli sql"; and the
// values a save refuses without storing anything.
#include "SettingsGuiTest.h"

#include <QCryptographicHash>

#include <QDirIterator>

using namespace settingstest;

// Every Gui call is a run of its own, so a value read afterwards has left the dialog and reached
// its store. The three saves cover the lower limit, the upper limit and a change too small to
// count.
TEST_F(SettingsGui, TheDatabaseCacheIsClampedAndAppliedOnlyWhenItChanges)
{
    auto r = Gui({"set sRecommendedCacheSize=30", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Store(QStringLiteral("Settings"), QStringLiteral("DBCacheSize")), QStringLiteral("50"));
    EXPECT_EQ(Sql(QStringLiteral("PRAGMA cache_size")), QStringList{QStringLiteral("12800")});
    // 5000 lies above the upper limit and is cut to 1500.
    r = Gui({"set sRecommendedCacheSize=5000", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Store(QStringLiteral("Settings"), QStringLiteral("DBCacheSize")), QStringLiteral("1500"));
    // Within 2 MB of the cache in use: nothing written.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "DBCacheSize", "100"}).exitCode, 0);
    // The stored 100 and the typed 101 differ by 1 MB, so the old number has to survive. The album
    // option changes in the same run, so OK still has something to save and the untouched cache
    // size is not just the result of an empty save.
    r = Gui({"set sRecommendedCacheSize=101", "set cHideAlbums=1", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Store(QStringLiteral("Settings"), QStringLiteral("DBCacheSize")), QStringLiteral("100"));
}

// Two things are checked in turn: what the controls show for given stored values, and what a save
// makes of the shown values. Some scales do not give back the number they started from, so the
// second part compares with its own expected values.
TEST_F(SettingsGui, ScaledValuesComeBackAsTheTableSays)
{
    Set(QStringLiteral("NodeHeightFactor"), QStringLiteral("3.0"));
    Set(QStringLiteral("SoundexFactor"), QStringLiteral("-0.3"));
    // Pictures keep to the model's one size range, 64 to 4096 pixels: 64 stays.
    Set(QStringLiteral("ResizeX"), QStringLiteral("64"));
    auto r = Gui({"dump settings-keys"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Keys maps a setting's name to the fields of its dump row; the field at index 3 is the value
    // as the dialog shows it. A missing name gives an empty text, which fails the comparison
    // instead of crashing.
    auto keys = Keys(r.out);
    EXPECT_EQ(keys.value(QStringLiteral("NodeHeightFactor")).value(3), QStringLiteral("90"));
    EXPECT_EQ(keys.value(QStringLiteral("SoundexFactor")).value(3), QStringLiteral("7"));
    // This one is not set above, so the row shows the default: 60000 milliseconds appear as 60
    // seconds.
    EXPECT_EQ(keys.value(QStringLiteral("CountAsPlayedMS")).value(3), QStringLiteral("60"));
    EXPECT_EQ(keys.value(QStringLiteral("ResizeX")).value(3), QStringLiteral("64"));
    // Two fields are emptied on purpose to reach their fallbacks. The user-defined duration
    // comparison in seconds has no number to work with once its field is empty.
    r = Gui({"set sMaxTracksInList=", "set sCompareDurationValue=", "set rCompareDurationUserdefined=1", "set cbCompareDurationMode=Sekunden",
             "set sMarkAsPlayed=45", "set tbPreAmpRG=-25", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The slider was not touched in this run, yet OK writes the shown value back through the
    // scale: 3.0 is shown as 90, and 90 is stored as 2.75.
    EXPECT_EQ(Get(QStringLiteral("NodeHeightFactor")), QStringLiteral("2.75"));
    EXPECT_EQ(Get(QStringLiteral("SoundexFactor")), QStringLiteral("-0.3"));
    EXPECT_EQ(Get(QStringLiteral("ResizeX")), QStringLiteral("64"));
    EXPECT_EQ(Get(QStringLiteral("MaxTracksInList")), QStringLiteral("5000"));
    // With the tolerance empty, the choice of seconds is dropped as well: the mode goes back to 1
    // and the value to 5.
    EXPECT_EQ(Get(QStringLiteral("CompareDuratioMode")), QStringLiteral("1"));
    EXPECT_EQ(Get(QStringLiteral("CompareDuratioValue")), QStringLiteral("5"));
    // 45 seconds times 1000. The pre-amplification below works in tenths, so slider position -25
    // is stored as -2.5, with a point even though the dialog shows a comma.
    EXPECT_EQ(Get(QStringLiteral("CountAsPlayedMS")), QStringLiteral("45000"));
    EXPECT_EQ(Get(QStringLiteral("PreAmpReplayGain")), QStringLiteral("-2.5"));
    // An empty field gave 5000 above, but a number that is too small is raised to the minimum, so
    // 100 becomes 2000.
    r = Gui({"set sMaxTracksInList=100", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Get(QStringLiteral("MaxTracksInList")), QStringLiteral("2000"));
}

TEST_F(SettingsGui, ReadOutsFollowTheSliders)
{
    // The steps run in order and the dump comes last, so the labels are read after all sliders
    // have moved. The last argument names the page the dialog opens on.
    const auto r = Gui({"set tbPreAmpRG=-25", "set tbPreampNonRG=1", "set cVerifyBitrateFromFile=1", "set sVBR=128", "set tbPreferVBR=33", "dump widgets"},
                       {}, QStringLiteral("W1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList w = Lines(r.out, QStringLiteral("widget|"));
    // Field 2 of a widget row is the control's name, and the text starts at field 5. Taking
    // everything from there to the end keeps a text whole that itself contains a bar.
    auto text = [&](const QString& name) {
        for (const QString& l : w)
            if (l.section(QLatin1Char('|'), 2, 2) == name)
                return l.section(QLatin1Char('|'), 5);
        return QString();
    };
    EXPECT_EQ(text(QStringLiteral("lPreAmpRG")), QStringLiteral("-2,5 db"));
    EXPECT_EQ(text(QStringLiteral("lPreAmpNonRG")), QStringLiteral("+0,1 db"));
    // The slider adds 33 percent to the 128 typed for variable bitrate: 128 * 1.33 = 170.24, shown
    // as 170.
    EXPECT_EQ(text(QStringLiteral("sCBR")), QStringLiteral("170"));
}

TEST_F(SettingsGui, ID3OptionsCoupleVersionAndEncoding)
{
    // The dump after each change catches the coupling in both directions: first the encoding moves
    // the version, then the version moves the encoding back.
    const auto r = Gui({"set cbEncoding=UTF-8", "dump settings-keys", "set cbID3Format=ID3V2.3", "dump settings-keys", "press btOK"}, {},
                       QStringLiteral("T1"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Every dump begins with the AllowVersionCheck row, so two dumps split into three parts, the
    // first being whatever was printed before them. The split removes that row's beginning, which
    // is why it is put back before Keys parses a part.
    const QStringList dumps = r.out.split(QStringLiteral("setting|AllowVersionCheck|"));
    ASSERT_EQ(dumps.size(), 3);
    // Choosing UTF-8 raises the version to 3, since ID3v2.3 has no UTF-8 encoding. Going back to
    // ID3V2.3 afterwards takes the encoding from UTF-8 down to 1, and that last pair, 2 and 1, is
    // what OK stores.
    EXPECT_EQ(Keys(QStringLiteral("setting|AllowVersionCheck|") + dumps[1]).value(QStringLiteral("ID3V2_Format")).value(3), QStringLiteral("3"));
    EXPECT_EQ(Keys(QStringLiteral("setting|AllowVersionCheck|") + dumps[2]).value(QStringLiteral("ID3V2_Encoding")).value(3), QStringLiteral("1"));
    EXPECT_EQ(Get(QStringLiteral("ID3V2_Format")), QStringLiteral("2"));
    EXPECT_EQ(Get(QStringLiteral("ID3V2_Encoding")), QStringLiteral("1"));
}

TEST_F(SettingsGui, RatingOwnersAreNormalisedOnSave)
{
    // Each step is wrapped in quotes because its text contains spaces and line breaks; every line
    // of a memo is one owner.
    const auto r = Gui({"set \"mRatingsOut=no@email   (MediaMonkey)\n*\n\"", "set \"mRatingsIn=Win?\nabc\"", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // For writing, the bracketed program name and the spaces before it are cut off, and the line
    // with the star and the empty line disappear.
    EXPECT_EQ(Get(QStringLiteral("RatingsOut")), QStringLiteral("no@email"));
    // For reading, a star is allowed: an entry with a wildcard such as "Win?" turns into "*". The
    // owners are joined with a tab.
    EXPECT_EQ(Get(QStringLiteral("RatingsIn")), QStringLiteral("*\tabc"));
}

// The key is followed to every place where it could show up: the dialog's dump, the command line's
// output, the library's registry table and the log files. Only the settings store may hold it in
// readable form.
TEST_F(SettingsGui, AClientKeyIsStoredOnlyInTheSettingsStore)
{
    const QString key = QStringLiteral("Xk7-client-key");
    const auto r = Gui({"set sAcoustIDClientKey=" + key, "dump settings-keys", "press btOK"}, {}, QStringLiteral("O9"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The dump comes before OK, so the mask already applies to a key that has just been typed and
    // not yet saved.
    EXPECT_EQ(Keys(r.out).value(QStringLiteral("AcoustIDClientKey")).value(3), QStringLiteral("***"));
    EXPECT_FALSE(r.out.contains(key));
    EXPECT_EQ(Get(QStringLiteral("AcoustIDClientKey")), key);
    // What the fingerprint lookup reads.
    const auto settings = mmktest::Mmkcli({"fp", "settings"});
    ASSERT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    // The command prints a SHA-1 of the key beside the mask. Comparing hashes proves that the
    // lookup reads exactly this key without the key appearing in the output.
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    EXPECT_TRUE(settings.out.contains(QStringLiteral("clientkey|***|") + sha1)) << settings.out.toStdString();
    EXPECT_FALSE(settings.out.contains(key));
    // The query looks for the name and for part of the value, so a row stored under another name
    // would be found too.
    EXPECT_TRUE(Sql(QStringLiteral("select regname from registry where regname like '%ACOUSTID%' or ValueStr like '%Xk7%'")).isEmpty());
    EXPECT_FALSE(mmktest::Mmkcli({"settings", "list"}).out.contains(key));
    // The trailing star in the pattern also takes in log files with something appended to the
    // name, and the search goes through all folders below the test's home.
    QDirIterator logs(home, {QStringLiteral("Logfile.txt*")}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile f(logs.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The log is read as UTF-16, two bytes to a character, hence half the byte count. A search
        // for the key in the raw bytes as UTF-8 would find nothing even if the key were there.
        EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2).contains(key));
    }
    // The mask keeps just the rights of group and others; the result must be empty, so nobody but
    // the owner can read or write the file with the key.
    EXPECT_EQ(QFileInfo(home + QStringLiteral("/config/Trovane/MeloMK.ini")).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(SettingsGui, BadValuesStopTheSaveBeforeAnythingIsStored)
{
    // One refused save: the page to open, the steps that enter the bad value, and the message the
    // dialog must show.
    struct Case {
        QString Page;
        QStringList Steps;
        QString Message;
    };
    const QList<Case> cases = {
        {QStringLiteral("W1"), {"set sFadingDuration=60000"}, QStringLiteral("Ungültiger Wert")},
        {QStringLiteral("N0"), {"set cAlbumMetadataInSubfolder=1", "set sAlbumMetaDataInSubfolder=Bil?der"},
         QStringLiteral("Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!")},
        {QStringLiteral("O8"), {"set sCacheSize=abc"}, QStringLiteral("Ungültige Cache-Größe!")},
    };
    for (const Case& c : cases) {
        // Two valid changes go in before the bad value, one kept as an ordinary setting and one in
        // the settings store. If the check ran in the middle of a save, one of them would already
        // be written.
        QStringList steps{"set cHideAlbums=1", "set sRecommendedCacheSize=300"};
        steps += c.Steps;
        // The state is dumped after OK was pressed, which shows whether the refusal left the
        // dialog open. The first answer, OK, closes the message.
        steps << "press btOK" << "dump settings-state";
        // "No" to the save question when the run closes the dialog.
        const auto r = Gui(steps, {"--answer", "OK", "--answer", "No"}, c.Page);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.Message)) << c.Message.toStdString() << "\n" << r.out.toStdString();
        EXPECT_EQ(State(r.out).value(1), QStringLiteral("1")) << "the dialog stays open with its changes";
        EXPECT_EQ(Get(QStringLiteral("HideExcludedAlbums")), QStringLiteral("False")) << c.Message.toStdString();
        // Compared with "not 300" because only the refused number matters here, whatever the store
        // held before.
        EXPECT_NE(Store(QStringLiteral("Settings"), QStringLiteral("DBCacheSize")), QStringLiteral("300")) << c.Message.toStdString();
    }
}

TEST_F(SettingsGui, NumberFieldsTakeDigitsOnlyAndClampWhenLeft)
{
    // The field is emptied first and then typed into key by key, since setting the text in one
    // step would bypass the key filter. "a" and "-" are swallowed, and 5, 0, 0, 0 make 5000. The
    // limit must not act during typing; it applies when the focus moves to sMaxDirLen.
    const auto r = Gui({"focus sMaxTotalLen", "key Ctrl+A sMaxTotalLen", "key Backspace sMaxTotalLen", "key a sMaxTotalLen", "key - sMaxTotalLen", "key 5 sMaxTotalLen",
                        "key 0 sMaxTotalLen", "key 0 sMaxTotalLen", "key 0 sMaxTotalLen", "dump widgets", "focus sMaxDirLen",
                        "set sMarkAsPlayed=3", "dump widgets"},
                       {}, QStringLiteral("N3"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList w = Lines(r.out, QStringLiteral("widget|"));
    QStringList totals, played;
    for (const QString& l : w) {
        if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String("sMaxTotalLen"))
            totals << l.section(QLatin1Char('|'), 5);
        if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String("sMarkAsPlayed"))
            played << l.section(QLatin1Char('|'), 5);
    }
    // One entry for each dump: the first while the field still has the focus, the second after it
    // was left.
    ASSERT_EQ(totals.size(), 2);
    EXPECT_EQ(totals[0], QStringLiteral("5000")) << "letters and signs are not taken";
    EXPECT_EQ(totals[1], QStringLiteral("1999")) << "clamped when the field is left";
    // The second dump follows the set step: 3 is below the minimum of 10.
    EXPECT_EQ(played.value(1), QStringLiteral("10"));
}

TEST_F(SettingsGui, ARuleFileWithoutRulesChangesNothing)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("rules"));
    QFile empty(dir + QStringLiteral("/empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile binary(dir + QStringLiteral("/binary.txt"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes; without it QByteArray would stop
    // at the first one and the file would be empty like the other. The count is 6 + 7 for the word
    // + 1 = 14.
    binary.write(QByteArray("\x00\x01\x02\xff\xfe\x00garbage\x00", 14));
    binary.close();
    // A stored rule has to exist beforehand, otherwise an import that cleared the table would look
    // the same as one that changed nothing.
    ASSERT_EQ(mmktest::Mmkcli({"sql", "insert into userdictionary (SearchPattern, ReplaceText, SearchType, SearchKinds, isCaseSensitive) "
                                      "values ('teh', 'the', 1, 1, 0)"})
                  .exitCode,
              0);
    // OK is pressed after the refused import, so the test also covers a save that would write an
    // empty rule list over the stored one.
    for (const QString& file : {empty.fileName(), binary.fileName()}) {
        const auto r = Gui({"press tbRestoreDictionary", "press btOK"}, {"--file", file}, QStringLiteral("O13"));
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("enthält keine gültigen Regeln"))) << r.out.toStdString();
        EXPECT_EQ(Sql(QStringLiteral("select SearchPattern from userdictionary")), QStringList{QStringLiteral("teh")});
    }
}

TEST_F(SettingsGui, AnImportedRuleFileWaitsForOK)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("rules2"));
    const QString file = dir + QStringLiteral("/rules.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One rule per line, its fields separated by tabs; the first field ends up as SearchPattern.
    const QString line = QStringLiteral("recieve\treceive\t1\t1\t0\t\r\n");
    // The byte order mark for little-endian UTF-16. The text after it is written in the machine's
    // own byte order, two bytes per unit, so mark and text agree on a little-endian machine.
    f.write("\xff\xfe");
    f.write(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    f.close();
    // Cancel after the import keeps the stored rules.
    auto r = Gui({"press tbRestoreDictionary", "press btCancel"}, {"--file", file, "--answer", "Yes", "--answer", "No"},
                 QStringLiteral("O13"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Sql(QStringLiteral("select SearchPattern from userdictionary")).isEmpty()) << r.out.toStdString();
    // Same import, now confirmed with OK. Only one answer is needed: Yes belongs to the import,
    // while the No of the first run answered the question raised by Cancel.
    r = Gui({"press tbRestoreDictionary", "press btOK"}, {"--file", file, "--answer", "Yes"}, QStringLiteral("O13"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select SearchPattern from userdictionary")), QStringList{QStringLiteral("recieve")}) << r.out.toStdString();
}

TEST_F(SettingsGui, ADataFolderThatCannotBeWrittenKeepsTheOldOne)
{
    // Permission bits do not hold back root, so the refusal can only be seen as an ordinary user.
    // When the helper returns true, this process has nothing more to check.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    const QString locked = mmktest::FreshDir(QStringLiteral("locked"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto r = Gui({"press btChangeApplicationDataFolder"}, {"--file", locked}, QStringLiteral("O3"));
    // The write permission comes back before the first check that could end the test, so a failure
    // does not leave a folder behind that cannot be cleared.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("kann nicht geschrieben werden"))) << r.out.toStdString();
    EXPECT_TRUE(Store(QStringLiteral("Settings"), QStringLiteral("ApplicationDataFolder")).isEmpty());
}

TEST_F(SettingsGui, TheDataFolderMovesWithAVerifiedCopyOfTheDatabase)
{
    // Proves that the library opens and has its title table before it is moved.
    ASSERT_EQ(mmktest::Mmkcli({"sql", "select count(*) from title"}).exitCode, 0);
    const QString target = mmktest::FreshDir(QStringLiteral("newdata"));
    // No OK among the steps: the button itself copies the database and stores the new folder.
    const auto r = Gui({"press btChangeApplicationDataFolder"}, {"--file", target}, QStringLiteral("O3"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bitte starten Sie Melomark neu"))) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Melomark.db3")));
    // cleanPath removes a trailing or doubled slash, so only the folder itself is compared.
    EXPECT_EQ(QDir::cleanPath(Store(QStringLiteral("Settings"), QStringLiteral("ApplicationDataFolder"))), target);
}

TEST_F(SettingsGui, AClientKeyLeftInTheLibraryMovesIntoTheSettingsStore)
{
    const QString key = QStringLiteral("Qz9-older-key");
    // Puts the key straight into the library's table, past the code that would send it to the
    // settings store.
    ASSERT_EQ(mmktest::Mmkcli({"sql", "insert into registry (regkey, regname, ValueStr) values ('SETTINGS', 'ACOUSTIDCLIENTKEY', '" + key + "')"})
                  .exitCode,
              0);
    // Merely reading the settings triggers the move. The hash shows that the key is already usable
    // in this same run, and the checks below show that it arrived in the store and left the table.
    const auto settings = mmktest::Mmkcli({"fp", "settings"});
    ASSERT_EQ(settings.exitCode, 0) << settings.err.toStdString();
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    EXPECT_TRUE(settings.out.contains(QStringLiteral("clientkey|***|") + sha1)) << settings.out.toStdString();
    EXPECT_EQ(Get(QStringLiteral("AcoustIDClientKey")), key);
    // Searches by value, so the key counts as left behind under any name.
    EXPECT_TRUE(Sql(QStringLiteral("select regname from registry where ValueStr like '%Qz9%'")).isEmpty());
    const auto r = Gui({"dump settings-keys"}, {}, QStringLiteral("O9"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Keys(r.out).value(QStringLiteral("AcoustIDClientKey")).value(3), QStringLiteral("***"));
}
