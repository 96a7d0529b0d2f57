// The settings store: typed reads with defaults, writes, deletion, reset,
// names without regard to case, damaged files, and the folders built on it.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Registry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The log is read as UTF-16 in the machine's byte order, two bytes to a character. A log that
// cannot be opened gives an empty string, so a check that some text is absent also holds when
// there is no log yet.
QString logFileText()
{
    QFile f(LogFileName());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray b = f.readAll();
    // The length is given in characters: 10 bytes make 5, and an odd last byte is dropped by the
    // division.
    return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
}

// The fatal check inside needs a function that returns void, and it leaves only this helper: the
// calling test goes on after a failed open. Truncate makes the given bytes the whole contents of
// the file.
void writeFileMakingFolder(const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unreadable file gives the same empty array as an empty one, so compare the result
// only with contents that are not empty.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SettingsStore, ReadsDefaultsAndWrittenValues)
{
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Nothing", "dflt"), QString("dflt"));
    // The text carries umlauts, a comma, an equals sign and quotes, each of which could be lost or
    // split in an INI file. It is written with a backslash in the section name and read with a
    // slash, so both separators must lead to the same group.
    RegistryWriteString("Settings\\Sub", "Name", QString::fromUtf8("Müller, Jörg = \"x\""));
    EXPECT_EQ(RegistryReadStringDefault("Settings/Sub", "Name", ""), QString::fromUtf8("Müller, Jörg = \"x\""));
    RegistryWriteInteger("Settings", "Count", -42);
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Count", 0), -42);
    // Reading the flag back as a string pins the stored form: true is kept as 1 and false as 0.
    RegistryWriteBoolean("Settings", "Flag", true);
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Flag", ""), QString("1"));
    RegistryWriteBoolean("Settings", "Flag", false);
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Flag", ""), QString("0"));
    // A number other than 0 and 1 still reads as true. The default is false, so falling back to it
    // could not pass for the right answer.
    RegistryWriteInteger("Settings", "Five", 5);
    EXPECT_TRUE(RegistryReadBoolDefault("Settings", "Five", false));
    // Deleting a section takes the sections below it along: the name stored in Settings/Sub is
    // gone too, and both reads return their defaults.
    RegistryDeleteKey("Settings");
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Count", 7), 7);
    EXPECT_EQ(RegistryReadStringDefault("Settings/Sub", "Name", "gone"), QString("gone"));
}

TEST(SettingsStore, OnlyItsOwnerMayReadTheStore)
{
    // Service keys live in the store, so other users must not read it.
    RegistryWriteString("Settings", "AmazonSecretKey", "s3cret");
    // The permissions are asked for after the write, so that there is a store file to look at. The
    // owner's right to read is checked as well, since a file with no rights at all would satisfy
    // the second check alone.
    const QFile::Permissions p = QFile::permissions(SettingsStoreFileName());
    EXPECT_TRUE(p & QFileDevice::ReadOwner);
    EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST(SettingsStore, OnlyAValueOfAnotherKindIsLogged)
{
    RegistryWriteString("Settings", "Word", "abc");
    // A missing section and a missing value are ordinary cases that return the default without a
    // word in the log. This has to be checked before the mistyped reads below, which add the very
    // text that must be absent here.
    EXPECT_EQ(RegistryReadIntegerDefault("NoSection", "Width", 3), 3);
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Missing", 4), 4);
    EXPECT_FALSE(logFileText().contains("RegistryRead"));
    // "abc" is neither a number nor a boolean, so both reads return the caller's default, 5 and
    // true, and each leaves a log line that names the function and the value.
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Word", 5), 5);
    EXPECT_TRUE(RegistryReadBoolDefault("Settings", "Word", true));
    const QString text = logFileText();
    EXPECT_TRUE(text.contains("RegistryReadIntegerDefault(..., Word)")) << text.toStdString();
    EXPECT_TRUE(text.contains("RegistryReadBoolDefault(..., Word)"));
}

TEST(SettingsStore, NamesMatchWithoutRegardToCase)
{
    RegistryWriteInteger("Settings\\HTTPCACHE", "MaxSize", 10);
    EXPECT_EQ(RegistryReadIntegerDefault("settings/httpcache", "maxsize", 0), 10);
    // The second write uses another spelling of both section and value, yet replaces 10 by 11 in
    // place. The list of names then holds one entry, spelled as the first write spelled it.
    RegistryWriteInteger("SETTINGS\\HttpCache", "MAXSIZE", 11);
    EXPECT_EQ(RegistryReadIntegerDefault("Settings/HTTPCACHE", "MaxSize", 0), 11);
    EXPECT_EQ(RegistryValueNames("Settings/HTTPCACHE"), QStringList{"MaxSize"}) << "written under the stored spelling";
    // A key opened under another spelling finds the same group, and reads through it ignore case
    // in value names too.
    TRegistryKey key("settings\\httpcache");
    EXPECT_EQ(RegistryReadIntegerDefaultFromKey(key, "MAXSIZE", 0), 11);
    EXPECT_EQ(RegistryReadStringDefaultFromKey(key, "Other", "d"), QString("d"));
}

// Reads in another spelling see every change: one of this program, inside
// and outside a write batch, and one of another program (the file changed).
TEST(SettingsStore, ReadsInAnotherSpellingFollowEveryChange)
{
    // Reading before the value exists matters: a lookup that remembered this miss would wrongly
    // answer -1 again after the write below.
    EXPECT_EQ(RegistryReadIntegerDefault("settings/spelling", "value", -1), -1);
    RegistryWriteInteger("Settings\\Spelling", "Value", 1);
    EXPECT_EQ(RegistryReadIntegerDefault("settings/spelling", "value", -1), 1);
    {
        // While the batch is open, reads must already see its write and its deletion, again
        // through another spelling. Finish is called by hand at the end of the block, after these
        // reads.
        TRegistryWriteBatch batch;
        RegistryWriteInteger("Settings\\Spelling", "Other", 2);
        EXPECT_EQ(RegistryReadIntegerDefault("SETTINGS/SPELLING", "OTHER", -1), 2) << "a write of the open batch";
        RegistryDeleteValue("Settings\\Spelling", "Value");
        EXPECT_EQ(RegistryReadIntegerDefault("settings/spelling", "value", -1), -1);
        batch.Finish();
    }
    // Each value is set by a separate process, so the reads here can only be right if the change
    // of the file is noticed. 3 and 4 are equally long, so the file's size alone need not give the
    // second change away.
    for (const char* value : {"3", "4"}) {
        const auto r = mmktest::Mmkcli({"settings-store", "set", "Settings\\Spelling", "Value", value});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(RegistryReadStringDefault("settings\\SPELLING", "vALUE", ""), QString::fromLatin1(value)) << "written by another program";
    }
    // The section was created as Settings\Spelling. Deleting it under a third spelling must still
    // remove both the value written from outside and the one left from the batch.
    RegistryDeleteKey("SETTINGS/spelling");
    EXPECT_EQ(RegistryReadIntegerDefault("settings/spelling", "value", -1), -1);
    EXPECT_EQ(RegistryReadIntegerDefault("settings/spelling", "other", -1), -1);
}

// A store that holds one name in two spellings answers as before: the
// spelling of the caller's groups first, then the first of the others.
TEST(SettingsStore, TwoStoredSpellingsOfOneNameKeepTheirOrderOfPreference)
{
    // The file is written by hand because the store's own writes keep the first spelling and would
    // not create a second group. [Twin] holds A=upper; [twin] holds b=lower and A=second.
    writeFileMakingFolder(SettingsStoreFileName(), "[Twin]\nA=upper\n\n[twin]\nb=lower\nA=second\n");
    EXPECT_EQ(RegistryReadStringDefault("twin", "b", ""), QString("lower"));
    EXPECT_EQ(RegistryReadStringDefault("twin", "B", "none"), QString("lower"));
    // No group is spelled TWIN, so the first one that differs only in case, [Twin], answers with
    // upper. The next read names [twin] exactly and gets second from there, although [Twin] stands
    // earlier in the file.
    EXPECT_EQ(RegistryReadStringDefault("TWIN", "a", ""), QString("upper"));
    EXPECT_EQ(RegistryReadStringDefault("twin", "a", ""), QString("second"));
    // The search settles on one group, [Twin], and does not go on to [twin] when the value is
    // missing there, so the b stored in the latter is not found.
    EXPECT_EQ(RegistryReadStringDefault("tWIN", "b", "none"), QString("none")) << "the first group in another spelling holds no b";
    QFile::remove(SettingsStoreFileName());
}

TEST(SettingsStore, SeveralValuesAreWrittenAtOnce)
{
    RegistryWriteString(QStringLiteral("Settings\\Batch"), QStringLiteral("Keep"), QStringLiteral("old"));
    RegistryWriteString(QStringLiteral("Settings\\Batch"), QStringLiteral("MixedCase"), QStringLiteral("1"));
    // The section starts with Keep and MixedCase. The name a is new, while mixedcase lands on the
    // existing MixedCase and turns 1 into 2, so three names remain. Keep is not in the list and
    // must stay as it was. The comma in "x, y" must not split the value in two.
    RegistryWriteStrings(QStringLiteral("settings/batch"), {{QStringLiteral("a"), QStringLiteral("x, y")},
                                                           {QStringLiteral("mixedcase"), QStringLiteral("2")}});
    EXPECT_EQ(RegistryReadStringDefault(QStringLiteral("Settings\\Batch"), QStringLiteral("A"), QString()), QStringLiteral("x, y"));
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings\\Batch"), QStringLiteral("MixedCase"), 0), 2);
    EXPECT_EQ(RegistryReadStringDefault(QStringLiteral("Settings\\Batch"), QStringLiteral("Keep"), QString()), QStringLiteral("old"));
    // The existing spelling is kept: no second value of the same name.
    EXPECT_EQ(RegistryValueNames(QStringLiteral("Settings\\Batch")).size(), 3);
}

TEST(SettingsStore, ResetDeletesTheNineSectionsOnly)
{
    const char* reset[] = {"Settings", "Storage", "Tools", "ReplayFilter", "QuickFilter", "MruQuickFilter", "DetailSearch", "CsvImport", "CsvImport2"};
    for (const char* s : reset)
        RegistryWriteInteger(s, "V", 1);
    // A section below a deleted one has to go with it, while MRU must stay although
    // MruQuickFilter, which begins with the same letters, is deleted.
    RegistryWriteInteger("Storage\\TMainForm", "Left", 5);
    RegistryWriteInteger("MRU", "V", 1);
    // An empty section name addresses a value outside all sections. It is stored as 0 and read
    // below with the default 1, so a lost value would show.
    RegistryWriteInteger(QString(), "LogLevel", 0);
    DeleteProgramRegistryKeys();
    for (const char* s : reset)
        EXPECT_FALSE(RegistryValueExists(s, "V")) << s;
    EXPECT_FALSE(RegistryValueExists("Storage/TMainForm", "Left"));
    EXPECT_TRUE(RegistryValueExists("MRU", "V"));
    EXPECT_EQ(RegistryReadIntegerDefault(QString(), "LogLevel", 1), 0);
}

TEST(SettingsStore, FailedWriteIsLoggedWithItsArgumentsAndRaised)
{
    // The store's folder cannot exist below a plain file, even for root.
    const QString blocker = mmktest::FreshDir("cfg") + "/file";
    writeFileMakingFolder(blocker, "x");
    // The variable is changed only after the blocking file has been made. The checks up to its
    // restoration are EXPECT ones, which let the test go on, so a failure among them cannot leave
    // the variable pointing at the blocker.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    EXPECT_THROW(RegistryWriteBoolean("Settings", "Flag", true), EMelomark);
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "Flag", 9), 9) << "reads still answer defaults";
    qputenv("XDG_CONFIG_HOME", saved);
    // The log gives the boolean argument true as -1, although the store keeps it as 1.
    EXPECT_TRUE(logFileText().contains("RegistryWriteBoolean(Settings, Flag, -1): ")) << logFileText().toStdString();
}

TEST(SettingsStore, CorruptFileIsReportedAndNeverOverwritten)
{
    static const char damaged[] = "\x00\x01\x02[Settings\n\xff\xfe=\x00garbage\n[[[\n";
    // The length comes from the array, less its closing zero byte. The data itself begins with a
    // zero byte, so a constructor that looks for the end of the string would yield nothing.
    const QByteArray garbage(damaged, sizeof damaged - 1);
    writeFileMakingFolder(SettingsStoreFileName(), garbage);
    // An empty text means that the store was read without trouble. In that case the refusals
    // checked below would not happen, so the test is skipped.
    const QString problem = SettingsStoreProblem();
    if (problem.isEmpty())
        GTEST_SKIP() << "this Qt reads the damaged file without complaint";
    // Reads of a damaged store answer with the default, while a write throws before the file is
    // touched: its bytes are compared with those written above.
    EXPECT_EQ(RegistryReadIntegerDefault("Settings", "X", 3), 3);
    EXPECT_THROW(RegistryWriteInteger("Settings", "X", 1), EMelomark);
    EXPECT_EQ(readFile(SettingsStoreFileName()), garbage) << "the user's file is left as it was";
    EXPECT_TRUE(logFileText().contains(SettingsStoreFileName()));

    // The command-line driver, a process of its own, meets the same file. It must fail and say why
    // instead of treating the value as merely missing.
    auto r = mmktest::Mmkcli({"settings-store", "get", "Settings", "X"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("not a valid INI file")) << r.err.toStdString();
}

TEST(SettingsStore, DriverSeesTheSameStore)
{
    // The value goes in through another process and is read here, then read, deleted and asked for
    // again through the driver. Asking for a deleted value ends with an exit code other than 0.
    auto r = mmktest::Mmkcli({"settings-store", "set", "Settings", "Probe", "abc"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(RegistryReadStringDefault("Settings", "Probe", ""), QString("abc"));
    r = mmktest::Mmkcli({"settings-store", "get", "settings", "probe"});
    EXPECT_EQ(r.out.trimmed(), QString("abc"));
    r = mmktest::Mmkcli({"settings-store", "delete", "Settings", "Probe"});
    EXPECT_EQ(r.exitCode, 0);
    r = mmktest::Mmkcli({"settings-store", "get", "Settings", "Probe"});
    EXPECT_NE(r.exitCode, 0);
    // The driver can call a function by name, so this compares the data folder that two processes
    // work out from the same store.
    r = mmktest::Mmkcli({"call", "GetApplicationDataFolder"});
    EXPECT_EQ(r.out.trimmed(), GetApplicationDataFolder());
}

TEST(AppFolders, ConfiguredDataFolderIsUsedAsItStandsElseTheDefault)
{
    const QString def = GetDefaultApplicationDataFolder();
    EXPECT_TRUE(def.endsWith("/MeloMK/"));
    const QString mine = mmktest::FreshDir("mydata");
    // The setting has no slash at its end; the folder that comes back has one, so file names can
    // be appended to it directly.
    RegistryWriteString("Settings", "ApplicationDataFolder", mine);
    EXPECT_EQ(GetApplicationDataFolder(), mine + "/");
    // A folder that does not exist yet, nor its parent, is accepted just as an existing one is.
    const QString toCreate = mine + "/new/deeper";
    RegistryWriteString("Settings", "ApplicationDataFolder", toCreate);
    EXPECT_EQ(GetApplicationDataFolder(), toCreate + "/");
    // Nothing can be created below a plain file, so this setting cannot be met and the default
    // folder is used.
    const QString blocker = mine + "/file";
    writeFileMakingFolder(blocker, "x");
    RegistryWriteString("Settings", "ApplicationDataFolder", blocker + "/sub");
    EXPECT_EQ(GetApplicationDataFolder(), def) << "an impossible folder falls back to the default";
    // The impossible setting is still in force, so both folders lie below the default one.
    // TempMusic exists once its name has been asked for, while the report folder is only named and
    // not created.
    EXPECT_EQ(GetTempMusicFolder(), def + "TempMusic/");
    EXPECT_TRUE(QFileInfo(def + "TempMusic").isDir());
    EXPECT_EQ(GetReportFolder(), def + "report/");
    EXPECT_FALSE(QFileInfo::exists(def + "report"));
}

TEST(AppFolders, TempFileNames)
{
    const QString created = CreateTempFileName("txt");
    EXPECT_TRUE(created.startsWith(GetTempFolder() + "~"));
    EXPECT_TRUE(created.endsWith(".txt"));
    // One tilde, 32 characters and the four of ".txt" make 37.
    EXPECT_EQ(QFileInfo(created).fileName().size(), 1 + 32 + 4);
    EXPECT_TRUE(QFileInfo(created).isFile());
    EXPECT_EQ(QFileInfo(created).size(), 0);
    QFile::remove(created);
    // A lone dot as the extension gives ".tmp". With the second argument true only a name is
    // returned and no file is created, unlike the empty file made above.
    const QString nameOnly = CreateTempFileName(".", true);
    EXPECT_TRUE(nameOnly.endsWith(".tmp"));
    EXPECT_FALSE(QFileInfo::exists(nameOnly));
}
