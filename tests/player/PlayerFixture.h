/*
 * Puts audio tests on a stepped output and a fresh folder, then builds the player only on the
 * first P() call, so a test can still set registry values or simulated devices before the player
 * exists. Wav writes into that folder, Sec and Day convert between seconds and fractions of a day,
 * and Step drives the clock.
 */
#pragma once
// A player on "No sound" with a stepped clock, and WAV fixtures in a fresh folder.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "player/BassAccess.h"

#include <gtest/gtest.h>
#include <memory>

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ptest::UseSteppedNoSound(SimulatedDevices());
        m_dir = mmktest::FreshDir(QStringLiteral("player"));
    }
    void TearDown() override
    {
        // The player goes first, so it does not outlive the devices freed next.
        m_player.reset();
        mmkaudio::FreeAllOutputDevices();
    }
    virtual int SimulatedDevices() const { return 0; }

    TBassAccess& P()
    {
        if (!m_player)
            m_player = std::make_unique<TBassAccess>(nullptr);
        return *m_player;
    }
    QString Wav(const QString& name, double seconds, const std::function<float(int64_t, int)>& gen, int rate = 44100,
                int channels = 2, bool floatSamples = true)
    {
        const QString path = m_dir + QLatin1Char('/') + name;
        ptest::WriteWav(path, rate, channels, seconds, gen, floatSamples);
        return path;
    }
    static double Sec(double dayFraction) { return dayFraction * 86400.0; }
    // 125 s become about 0.00145 of a day.
    static double Day(double seconds) { return seconds / 86400.0; }
    void Step(double ms) { mmkaudio::StepOutputClock(ms); }

    QString m_dir;
    std::unique_ptr<TBassAccess> m_player;
};
