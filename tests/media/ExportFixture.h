#pragma once
// A fresh library per test for the list exports, the statistics report and
// the title-properties import: the explorer tests' small library plus the
// values the writers read (sizes, bit rates, gains).
#include "explorer/ExplorerFixture.h"

#include "database/Settings.h"

#include <QFile>

namespace exporttest {

using namespace explorertest;

struct ExportTest : ::testing::Test {
    void SetUp() override
    {
        QFile::remove(GetApplicationDataFolder() + QStringLiteral("Melomark.db3"));
        ASSERT_TRUE(OpenConnection());
        settings = std::make_unique<TSettings>();
        dir = mmktest::FreshDir(QStringLiteral("exports"));
    }
    void TearDown() override
    {
        settings.reset();
        FreeGlobalConnection();
    }
    // The small library with file sizes, bit rates and one title with gains.
    void Library()
    {
        SmallLibrary();
        Exec(QStringLiteral("update title set filesize = 4000000, bitrate = 192, samplerate = 44100, filetype = 'mp3', "
                            "channelmode = 1, isvbr = 0"));
        Exec(QStringLiteral("update album set discnumber = 1"));
        Exec(QStringLiteral("update title set hasreplaygain = 1, trackgain = -3.25, albumgain = 1.5 where trackid = 1"));
        GlobalConnection->CommitTrans();
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::unique_ptr<TSettings> settings;
    QString dir;
};

} // namespace exporttest
