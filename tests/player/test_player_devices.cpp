// Device choice, separation of the two outputs, fallbacks and their log lines,
// on simulated devices.
#include "PlayerFixture.h"

#include "core/Errors.h"

namespace {

// Three devices leave one free when both outputs want the same one, so a test can see which way
// the displaced output moves.
class DeviceFixture : public PlayerFixture {
protected:
    int SimulatedDevices() const override { return 3; }
};

class TwoDevices : public PlayerFixture {
protected:
    int SimulatedDevices() const override { return 2; }
};

class OneDevice : public PlayerFixture {
protected:
    int SimulatedDevices() const override { return 1; }
};

} // namespace

// P() makes the player on first use, and the devices are enumerated then. The simulated set, here
// three devices with 2 as default, therefore has to be in place before the first P().
TEST_F(DeviceFixture, LogsTheDevicesAndStartsOnTheDefault)
{
    mmkaudio::SetSimulatedOutputDevices(3, 2);
    P();
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Enumerating available audio devices...")));
    // The line break directly after "enabled" is part of the check: it shows that device 1 is not
    // marked as the default.
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Device 1: Name: Simulated device 1, Driver: sim1, flags: enabled\r\n")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Device 2: Name: Simulated device 2, Driver: sim2, flags: enabled, default device")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Enumerating available audio devices finished.")));
    EXPECT_EQ(P().DefaultDevice, 2);
    EXPECT_EQ(P().GetDeviceID1(), 2);
    EXPECT_EQ(P().GetDeviceID2(), -2) << "no pre-listen device chosen";
    EXPECT_TRUE(AudioDeviceReady[0]);
    EXPECT_EQ(TBassAccess::GetBassDeviceCount(), 3);
    EXPECT_EQ(TBassAccess::GetEnabledBassDeviceCount(), 3);
}

// The stored device numbers are read when the player is made, so they are written before the first
// P().
TEST_F(DeviceFixture, SettingsChooseBothOutputs)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 3);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 1);
    EXPECT_EQ(P().GetDeviceID1(), 3);
    EXPECT_EQ(P().GetDeviceID2(), 1);
    EXPECT_TRUE(AudioDeviceReady[0]);
    EXPECT_TRUE(AudioDeviceReady[1]);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Intializing Device \"Simulated device 3\" with ID 3")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Successfully initialized device id 1 -> 1")));
    // Saving writes the setting for output 1 but does not move the running output: the setting
    // reads 2 afterwards, while the stream below still lands on device 1.
    P().SaveDeviceSetting(1, 2);
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 0), 2);
    // The streams land on the outputs' devices.
    const QString f = Wav(QStringLiteral("a.wav"), 2.0, ptest::Constant(0.1f));
    P().Play(f, 0, 0, -100);
    P().Play(f, 1, 0, -100);
    EXPECT_EQ(mmkaudio::OutputStreamDevice(P().ChannelStream[0]), 3);
    EXPECT_EQ(mmkaudio::OutputStreamDevice(P().ChannelStream[1]), 1);
}

// When one output is put on the other's device, the output being set wins and the other one gives
// way to the next lower number.
TEST_F(DeviceFixture, SharingADeviceMovesTheOtherOutput)
{
    struct Case {
        int main, prelisten;   // before
        int channel, device;   // the change
        int expectMain, expectPrelisten;
    } cases[] = {
        {3, 1, 1, 3, 2, 3},   // pre-listen onto the main device: main moves down
        {1, 2, 0, 2, 2, 1},   // main onto the pre-listen device: pre-listen moves down
        {2, 3, 1, 1, 2, 1},   // no conflict
    };
    for (const auto& c : cases) {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), c.main);
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), c.prelisten);
        // Each case needs a player that starts from the settings just written. The old player goes
        // first, then its devices are released, and the next P() initializes them again.
        m_player.reset();
        mmkaudio::FreeAllOutputDevices();
        ASSERT_EQ(P().GetDeviceID1(), c.main);
        ASSERT_EQ(P().GetDeviceID2(), c.prelisten);
        if (c.channel == 0)
            P().SetDeviceID1(c.device);
        else
            P().SetDeviceID2(c.device);
        EXPECT_EQ(P().GetDeviceID1(), c.expectMain) << c.main << "/" << c.prelisten << " -> " << c.device;
        EXPECT_EQ(P().GetDeviceID2(), c.expectPrelisten) << c.main << "/" << c.prelisten << " -> " << c.device;
    }
}

// Below device 1 there is just "No sound", so an output displaced from 1 moves up to 2 instead of
// down. The second half repeats this with the roles of the outputs swapped.
TEST_F(TwoDevices, DeviceOneSharedMovesTheOtherToTwo)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 2);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 1);
    P().SetDeviceID1(1);
    EXPECT_EQ(P().GetDeviceID1(), 1);
    EXPECT_EQ(P().GetDeviceID2(), 2);
    P().SetDeviceID2(1);
    EXPECT_EQ(P().GetDeviceID2(), 1);
    EXPECT_EQ(P().GetDeviceID1(), 2);
}

// A conflict found in the settings at start and one chosen at run time end differently. The stored
// choice is dropped, but an explicit SetDeviceID2() is honoured, since there is no other device to
// move the main output to.
TEST_F(OneDevice, WithOneDeviceBothOutputsShareIt)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 1);
    EXPECT_EQ(P().GetDeviceID1(), 1);
    // The stored pre-listen device equals the main one: not applied.
    EXPECT_EQ(P().GetDeviceID2(), -2);
    P().SetDeviceID2(1);
    EXPECT_EQ(P().GetDeviceID1(), 1);
    EXPECT_EQ(P().GetDeviceID2(), 1);
}

TEST_F(DeviceFixture, AMissingMainDeviceFallsBackToTheDefault)
{
    mmkaudio::SetSimulatedOutputDevices(3, 2);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 7);
    // 7 fails, the default (2) is taken by the retry.
    EXPECT_EQ(P().GetDeviceID1(), 2);
    EXPECT_TRUE(AudioDeviceReady[0]);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Failed to get device info for id 7, Illegal device number (Code: 23)")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Retrying default ID0 succeeded, now using 2")));
}

// The list names the disabled devices. Device 3 still exists and can be queried, but it is left
// out of the enabled count and cannot be initialized; the main output ends on the default, 1.
TEST_F(DeviceFixture, ADisabledDeviceIsRefusedAndLogged)
{
    mmkaudio::SetSimulatedOutputDevices(3, 1, {3});
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 3);
    EXPECT_EQ(P().GetDeviceID1(), 1);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Device \"Simulated device 3\" with ID 3 is not enabled!")));
    EXPECT_EQ(TBassAccess::GetEnabledBassDeviceCount(), 2);

    // The pre-listen output has no fallback: it stays where it was, not ready.
    P().SetDeviceID2(3);
    EXPECT_EQ(P().GetDeviceID2(), -2);
    EXPECT_FALSE(AudioDeviceReady[1]);
    TBassDeviceInfo info;
    ASSERT_TRUE(P().GetDeviceInfo(3, info));
    EXPECT_EQ(info.Name, QByteArray("Simulated device 3"));
    EXPECT_FALSE(info.Enabled);
    EXPECT_FALSE(info.Initialized);
    // With three devices, 4 is past the end, so the query reports failure instead of filling info.
    EXPECT_FALSE(P().GetDeviceInfo(4, info));
}

// Without any device the main output settles on device 0 and still counts as ready, so titles can
// play there without hardware.
TEST_F(PlayerFixture, WithoutSoundHardwareTheMainOutputUsesNoSound)
{
    EXPECT_EQ(P().GetDeviceID1(), 0);
    EXPECT_TRUE(AudioDeviceReady[0]);
    EXPECT_EQ(TBassAccess::GetBassDeviceCount(), 0);
    TBassDeviceInfo info;
    ASSERT_TRUE(P().GetDeviceInfo(0, info));
    EXPECT_EQ(info.Name, QByteArray("No sound"));
    EXPECT_TRUE(info.Enabled);
    EXPECT_TRUE(info.Initialized);
}

// The outputs sit on different devices here, so setting one volume must leave the other alone. An
// untouched device starts at 100.
TEST_F(DeviceFixture, DeviceVolumeIsPerDevice)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 1);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 2);
    EXPECT_EQ(P().GetVolume(0), 100);
    P().SetVolume(40, 0);
    P().SetVolume(70, 1);
    EXPECT_EQ(P().GetVolume(0), 40);
    EXPECT_EQ(P().GetVolume(1), 70);
}
