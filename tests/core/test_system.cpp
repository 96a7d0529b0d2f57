// Platform answers, error texts, processors and memory, power and task-bar
// progress.
#include "common/TestEnv.h"
#include "core/ExecuteProgram.h"
#include "core/MemoryProbe.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TaskbarProgress.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace mmktest;

TEST(System, PlatformAnswers)
{
    EXPECT_FALSE(UseChromium());
    EXPECT_TRUE(GetOSVersionText().startsWith(QStringLiteral("Linux")));
}

TEST(System, FormStorageNames)
{
    struct Case {
        const char* form;
        const char* storage;
    } cases[] = {{"TracksForm_2", "TracksForm"}, {"TracksForm2", "TracksForm2"}, {"TracksForm_12", "TracksForm"},
                 {"TracksForm_", "TracksForm_"}, {"TracksForm_2a", "TracksForm_2a"}, {"_3", ""},
                 {"", ""},                       {"A_1_2", "A_1"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetFormStorageName(QString::fromUtf8(c.form)), QString::fromUtf8(c.storage)) << c.form;
}

TEST(System, IsMainThreadOnlyOnTheApplicationThread)
{
    EXPECT_TRUE(IsMainThread());
    bool inWorker = true;
    std::thread([&inWorker] { inWorker = IsMainThread(); }).join();
    EXPECT_FALSE(inWorker);
}

TEST(System, OSErrorTexts)
{
    EXPECT_EQ(GetOSErrorText(0), QStringLiteral("Unbekannter Fehler"));
    EXPECT_EQ(GetOSErrorText(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_EQ(GetOSErrorText(EACCES), QStringLiteral("Permission denied"));
    EXPECT_EQ(GetOSErrorText(99999), QStringLiteral("Unspecified error (99999) from system."));
    EXPECT_EQ(GetOSErrorText(-5), QStringLiteral("Unspecified error (-5) from system."));
}

TEST(System, ClipboardFormatNames)
{
    struct Case {
        int format;
        const char* text;
    } cases[] = {{1, "CF_TEXT"},   {2, "CF_BITMAP"},    {13, "CF_UNICODETEXT"}, {15, "CF_HDROP"},
                 {17, "CF_MAX"},   {0, "??? 0"},        {18, "??? 18"},         {49999, "??? 49999"},
                 {-1, "??? -1"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClipboardFormatToText(c.format), QString::fromLatin1(c.text)) << c.format;
}

TEST(System, ProcessorCountFromProc)
{
    const int n = GetProcessorCount();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 65536);
    EXPECT_LE(n, int(std::max(::sysconf(_SC_NPROCESSORS_CONF), ::sysconf(_SC_NPROCESSORS_ONLN))));
}

TEST(System, MemoryChecks)
{
    EXPECT_NO_THROW(TryAllocateRAM(0));
    EXPECT_NO_THROW(TryAllocateRAM(8));
    EXPECT_NO_THROW(EnsureFreeRAM(0));
    EXPECT_NO_THROW(EnsureFreeRAM(8));

    auto svc = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(svc);
    EXPECT_TRUE(CheckAvailableRAM(4));
    EXPECT_TRUE(svc->Asked().isEmpty());
    // No machine has 2 PB to give: the check fails with the standard message.
    EXPECT_FALSE(CheckAvailableRAM(2000000000));
    ASSERT_EQ(svc->Asked().size(), 1);
    EXPECT_TRUE(svc->Asked().first().Text.startsWith(QStringLiteral("Nicht genügend freier Arbeitsspeicher")));
    EXPECT_FALSE(CheckAvailableRAM(2000000000, QStringLiteral("Zu wenig Speicher")));
    EXPECT_EQ(svc->Asked().last().Text, QStringLiteral("Zu wenig Speicher"));
}

TEST(System, ID3V2SettingsFallBackToTheStore)
{
    SetDatabaseSettingReader(nullptr);
    EXPECT_EQ(GetID3V2Format(), 0);
    EXPECT_EQ(GetID3V2Encoding(), 1);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ID3V2_Encoding"), 3);
    EXPECT_EQ(GetID3V2Encoding(), 3);
    SetDatabaseSettingReader([](const QString& section, const QString& name, int def) {
        EXPECT_EQ(section, QStringLiteral("Settings"));
        return name == QLatin1String("ID3V2_Format") ? 4 : def;
    });
    EXPECT_EQ(GetID3V2Format(), 4);
    EXPECT_EQ(GetID3V2Encoding(), 1);
    // A reader that fails leaves the store to answer.
    SetDatabaseSettingReader([](const QString&, const QString&, int) -> int { throw std::runtime_error("locked"); });
    EXPECT_EQ(GetID3V2Encoding(), 3);
    SetDatabaseSettingReader(nullptr);
}

namespace mmkns {
struct TInner {
    virtual ~TInner() = default;
};
} // namespace mmkns

TEST(System, ClassNames)
{
    mmkns::TInner inner;
    EXPECT_EQ(ClassNameOf(typeid(inner)), QStringLiteral("TInner"));
    EXPECT_EQ(ClassNameOf(typeid(int)), QStringLiteral("int"));
}

TEST(System, ImageAndExecutableExtensions)
{
    struct Case {
        const char* ext;
        bool image;
    } cases[] = {{".jpeg", true}, {" tif ", true}, {"jfif", false}, {"", false},   {"PNG", true},
                 {"..png", false}, {".Dat", true}, {"  ", false},   {"jpg2", false}, {".", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsImageExtension(QString::fromUtf8(c.ext)), c.image) << "'" << c.ext << "'";

    struct FileCase {
        const char* name;
        bool exe;
    } files[] = {{"/x/setup.exe", true}, {"/x/run.BAT", true}, {"/x.exe/file", false},
                 {"/x/noext", false},     {"", false},          {"/x/song.mp3", false}};
    for (const FileCase& c : files)
        EXPECT_EQ(IsExecutableFile(QString::fromUtf8(c.name)), c.exe) << c.name;
}

TEST(System, ShellOpenHandsTheNameToTheDesktop)
{
    const QString bin = FreshDir(QStringLiteral("fakebin"));
    const QString out = bin + QStringLiteral("/opened.txt");
    {
        QFile f(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> '%1'\n").arg(out).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    auto svc = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(svc);

    EXPECT_TRUE(ShellOpen("https://musicbrainz.org/?a=1&b=$(id)"));
    EXPECT_TRUE(ShellOpen("-rf"));
    auto readOut = [&out] {
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Each open runs its own opener, unwaited for: they may end in either
    // order, and once both have ended each has had its name, whole.
    EXPECT_TRUE(WaitForShellOpens(60000));
    QStringList handed = readOut().split(QLatin1Char('|'));
    EXPECT_EQ(handed.takeLast(), QString()) << readOut().toStdString();
    handed.sort();
    EXPECT_EQ(handed, (QStringList{QStringLiteral("./-rf"), QStringLiteral("https://musicbrainz.org/?a=1&b=$(id)")}))
        << readOut().toStdString();
    EXPECT_TRUE(svc->Asked().isEmpty());

    EXPECT_FALSE(ShellOpen(QByteArray()));
    qputenv("PATH", QFile::encodeName(FreshDir(QStringLiteral("emptybin"))));
    EXPECT_FALSE(ShellOpen("/music/a.mp3"));
    qputenv("PATH", oldPath);
    ASSERT_EQ(svc->Asked().size(), 2);
    // The file is not what is missing: the message names the opener.
    const QString text = svc->Asked().last().Text;
    EXPECT_FALSE(text.contains(QStringLiteral("No such file or directory"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("xdg-open")) && text.contains(QStringLiteral("xdg-utils"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n/music/a.mp3"))) << text.toStdString();
}

TEST(System, AnOpenerThatFailsIsToldWithTheNameItsCodeAndItsWords)
{
    const QString bin = FreshDir(QStringLiteral("failbin"));
    const QString opener = bin + QStringLiteral("/xdg-open");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    auto svc = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(svc);
    const struct {
        const char* script;
        const char* told; // empty: nothing is told
    } cases[] = {
        {"exit 0", ""},
        {"echo \"gio: $1: no application is registered\" >&2\nexit 4",
         "xdg-open endete mit dem Code 4 (Das Öffnen ist fehlgeschlagen).\ngio: /music/a b.flac: no application is registered"},
        {"exit 1", "xdg-open endete mit dem Code 1 (Fehler in der Befehlszeile)."},
        {"exit 9", "xdg-open endete mit dem Code 9."},
        {"kill -9 $$", "xdg-open wurde durch das Signal 9 beendet."},
    };
    for (const auto& c : cases) {
        QFile::remove(opener);
        QFile f(opener);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        svc->Clear();
        // Started is all the caller learns at once; the end is told later.
        EXPECT_TRUE(ShellOpen("/music/a b.flac")) << c.script;
        ASSERT_TRUE(WaitForShellOpens(60000)) << c.script;
        if (!*c.told) {
            EXPECT_TRUE(svc->Asked().isEmpty()) << c.script;
            continue;
        }
        ASSERT_EQ(svc->Asked().size(), 1) << c.script;
        EXPECT_EQ(svc->Asked().first().Kind, TQuestionKind::Error);
        EXPECT_EQ(svc->Asked().first().Text, QStringLiteral("Die Datei oder Adresse konnte nicht geöffnet werden:\n\n/music/a b.flac\n\n")
                                                 + QString::fromUtf8(c.told))
            << c.script << ": " << svc->Asked().first().Text.toStdString();
    }
    qputenv("PATH", oldPath);
    SetQuestionService(nullptr);
}

// --- Power ---------------------------------------------------------------------

namespace {
class TFakePower : public IPowerBackend {
public:
    TFakePower(bool hibernate, bool suspend) : m_h(hibernate), m_s(suspend) {}
    bool CanHibernate() override { return m_h; }
    bool CanSuspend() override { return m_s; }
    bool Hibernate() override { actions += QStringLiteral("hibernate;"); return accept; }
    bool Suspend() override { actions += QStringLiteral("suspend;"); return accept; }
    bool PowerOff() override { actions += QStringLiteral("poweroff;"); return accept; }
    QString actions;
    bool accept = true;
private:
    bool m_h, m_s;
};
class TThrowingPower : public IPowerBackend {
public:
    bool CanHibernate() override { throw std::runtime_error("bus gone"); }
    bool CanSuspend() override { throw std::runtime_error("bus gone"); }
    bool Hibernate() override { throw std::runtime_error("bus gone"); }
    bool Suspend() override { throw std::runtime_error("bus gone"); }
    bool PowerOff() override { throw std::runtime_error("bus gone"); }
};
} // namespace

TEST(System, PowerSaveChoosesTheAction)
{
    struct Case {
        bool hibernate, suspend;
        const char* caption;
        const char* powerDown;
        bool radioEnabled;
    } cases[] = {
        {true, true, "Ruhezustand aktivieren", "hibernate;", true},
        {true, false, "Ruhezustand aktivieren", "hibernate;", true},
        {false, true, "Energiesparmodus aktivieren", "suspend;", true},
        {false, false, "Computer herunterfahren", "poweroff;", false},
    };
    for (const Case& c : cases) {
        auto fake = std::make_shared<TFakePower>(c.hibernate, c.suspend);
        SetPowerBackend(fake);
        EXPECT_EQ(TPowerSave::GetActionCaption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(TPowerSave::IsHibernateAllowed(), c.hibernate);
        EXPECT_EQ(TPowerSave::IsSuspendAllowed(), c.suspend);
        EXPECT_TRUE(TPowerSave::PowerDown());
        EXPECT_EQ(fake->actions, QString::fromUtf8(c.powerDown));
        QString caption;
        bool enabled = !c.radioEnabled;
        TPowerSave::GetRadioButtonSetup(caption, enabled);
        EXPECT_EQ(enabled, c.radioEnabled);
        EXPECT_EQ(caption, QStringLiteral("...") + QString::fromUtf8(c.hibernate ? "Ruhezustand aktivieren"
                                                                               : "Energiesparmodus aktivieren"));
    }
    // Suspend with neither state allowed does nothing and answers false.
    auto none = std::make_shared<TFakePower>(false, false);
    SetPowerBackend(none);
    EXPECT_FALSE(TPowerSave::Suspend());
    EXPECT_TRUE(none->actions.isEmpty());
    // A refusal of the system is a failure, not a success.
    auto refusing = std::make_shared<TFakePower>(false, true);
    refusing->accept = false;
    SetPowerBackend(refusing);
    EXPECT_FALSE(TPowerSave::PowerDown());
    // Failures of the backend never escape.
    SetPowerBackend(std::make_shared<TThrowingPower>());
    EXPECT_FALSE(TPowerSave::IsHibernateAllowed());
    EXPECT_FALSE(TPowerSave::Suspend());
    EXPECT_FALSE(TPowerSave::PowerOff());
    EXPECT_EQ(TPowerSave::GetActionCaption(), QStringLiteral("Computer herunterfahren"));
    SetPowerBackend(CreateSimulatedPowerBackend(QString()));
}

TEST(System, SimulatedPowerBackendParsesCapabilities)
{
    auto b = CreateSimulatedPowerBackend(QStringLiteral(" Hibernate=0 , suspend=1,bogus"));
    EXPECT_FALSE(b->CanHibernate());
    EXPECT_TRUE(b->CanSuspend());
    EXPECT_TRUE(b->Suspend());
}

// --- Task-bar progress ------------------------------------------------------------

namespace {
class TRecordingSink : public ITaskbarProgressSink {
public:
    void SetProgressState(quintptr, int state) override { calls.append(QStringLiteral("state %1").arg(state)); }
    void SetProgressValue(quintptr, qint64 pos, qint64 max) override
    {
        calls.append(QStringLiteral("value %1/%2").arg(pos).arg(max));
    }
    QStringList calls;
};
} // namespace

TEST(System, TaskbarProgress)
{
    auto sink = std::make_shared<TRecordingSink>();
    {
        TWin7TaskProgressBar bar(42, sink);
        EXPECT_EQ(bar.Max(), 100);
        EXPECT_EQ(bar.Position(), 10);
        EXPECT_EQ(bar.State(), 0);
        EXPECT_FALSE(bar.Active());
        sink->calls.clear();

        bar.SetPosition(50);
        bar.SetPosition(50);
        EXPECT_EQ(sink->calls, QStringList{QStringLiteral("value 50/100")});
        sink->calls.clear();

        struct Case {
            int index, value;
        } states[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 8}, {9, 0}};
        for (const Case& c : states) {
            bar.SetState(c.index);
            EXPECT_EQ(bar.State(), c.index);
            EXPECT_EQ(sink->calls.last(), QStringLiteral("state %1").arg(c.value));
        }
        bar.SetState(2);
        sink->calls.clear();
        bar.SetActive(true); // already normal: the task bar is not told again
        EXPECT_TRUE(sink->calls.isEmpty());
        EXPECT_TRUE(bar.Active());
        bar.SetMax(200);
        bar.SetMax(200);
        EXPECT_EQ(sink->calls, QStringList{QStringLiteral("value 50/200")});
        sink->calls.clear();
    }
    EXPECT_EQ(sink->calls, QStringList{QStringLiteral("state 0")});

    // Without a task bar nothing happens and nothing fails.
    TWin7TaskProgressBar quiet(0);
    quiet.SetPosition(5);
    quiet.SetMax(7);
    quiet.SetActive(true);
    EXPECT_EQ(quiet.Position(), 10);
    EXPECT_EQ(quiet.Max(), 7);
    EXPECT_EQ(quiet.State(), 2);
}

// --- The driver ----------------------------------------------------------------------

TEST(System, DriverCalls)
{
    struct Case {
        QStringList args;
        QString out;
    } cases[] = {
        {{QStringLiteral("GetOSErrorText"), QStringLiteral("2")}, QStringLiteral("No such file or directory\n")},
        {{QStringLiteral("ClipboardFormatToText"), QStringLiteral("17")}, QStringLiteral("CF_MAX\n")},
        {{QStringLiteral("IsPathInFolder"), QStringLiteral("/Music/A"), QStringLiteral("/Music")}, QStringLiteral("True\n")},
        {{QStringLiteral("SplitPath"), QStringLiteral("/m/a.mp3")}, QStringLiteral("name=a.mp3\nfolder=/m\n")},
        {{QStringLiteral("IsImageExtension"), QStringLiteral(" tif ")}, QStringLiteral("True\n")},
        {{QStringLiteral("TWin7TaskProgressBar"), QStringLiteral("active=1"), QStringLiteral("pos=5")},
         QStringLiteral("100|10|2|True\n")},
    };
    for (const Case& c : cases) {
        const RunResult r = Mmkcli(QStringList{QStringLiteral("call")} + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(' ').toStdString();
    }
    // Power actions refuse to run without a simulated backend.
    const RunResult refused = Mmkcli({QStringLiteral("call"), QStringLiteral("TPowerSave.PowerOff")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("MMK_POWER_SIMULATE")));
}
