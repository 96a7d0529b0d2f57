// The output device menus, moving the outputs, the fallback of a vanished
// device, and one gain per output - on simulated devices and "No sound".
#include "PlayerFixture.h"

#include "player/AudioDevices.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

class SimDevices : public PlayerFixture {
protected:
    // SetUp asks for this count, so devices 1 to 3 exist beside "No sound", which has id 0.
    int SimulatedDevices() const override { return 3; }
};

// Flattens a menu into one string per entry, so a whole list compares at once: "3:Simulated device
// 3*" is ticked, a trailing "-" marks a disabled device.
QStringList Names(const QList<TDeviceChoice>& l)
{
    QStringList r;
    for (const auto& c : l)
        r << QStringLiteral("%1:%2%3%4").arg(QString::number(c.Id), c.Name, c.Checked ? QStringLiteral("*") : QString(),
                                             c.Enabled ? QString() : QStringLiteral("-"));
    return r;
}

} // namespace

TEST_F(PlayerFixture, NoSoundAloneOffersNoPrelistening)
{
    const TDeviceMenus m = BuildDeviceMenus(&P());
    ASSERT_FALSE(m.Main.isEmpty());
    EXPECT_EQ(m.Main.first().Id, 0);
    EXPECT_EQ(m.Main.first().Name, QStringLiteral("No sound"));
    EXPECT_FALSE(m.HasSecondDevice);
    EXPECT_TRUE(m.AnyDevice);
    EXPECT_EQ(m.PrelistenDevice, -2);
    EXPECT_TRUE(BuildDeviceMenus(nullptr).Main.isEmpty()) << "no player, no devices";
    EXPECT_FALSE(BuildDeviceMenus(nullptr).AnyDevice);
}

TEST_F(SimDevices, MenusListNoSoundFirstAndTickBothOutputs)
{
    // Replaces the set made by SetUp, now with device 2 disabled. This and the registry value come
    // before the first P(), which builds the player.
    mmkaudio::SetSimulatedOutputDevices(3, 1, {2});
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 1);
    const TDeviceMenus m = BuildDeviceMenus(&P());
    EXPECT_EQ(Names(m.Main), (QStringList{QStringLiteral("0:No sound"), QStringLiteral("1:Simulated device 1*"),
                                          QStringLiteral("2:Simulated device 2-"), QStringLiteral("3:Simulated device 3")}));
    // Only enabled devices for pre-listening; the first one that is not the
    // main output's stands in.
    EXPECT_EQ(Names(m.Prelisten), (QStringList{QStringLiteral("1:Simulated device 1"), QStringLiteral("3:Simulated device 3*")}));
    EXPECT_TRUE(m.HasSecondDevice);
    // Device 1 belongs to the main output and 2 is disabled, which leaves 3.
    EXPECT_EQ(m.PrelistenDevice, 3);
}

TEST_F(SimDevices, ChoosingTheMainDeviceForPrelisteningKeepsThemApart)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 2);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 3);
    // The second argument is the output (0 main, 1 pre-listening), the third the device id. Device
    // 2 is the one configured for the main output, so the two would collide unless the main output
    // gives way.
    SelectOutputDevice(P(), 1, 2);
    EXPECT_EQ(P().GetDeviceID2(), 2);
    EXPECT_NE(P().GetDeviceID1(), 2) << "the main output moved to a neighbour";
    // The choice is also written back, replacing the 3 stored above.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID2"), 0), 2);
    const TDeviceMenus m = BuildDeviceMenus(&P());
    for (const auto& c : m.Prelisten)
        EXPECT_EQ(c.Checked, c.Id == 2) << c.Id;
}

TEST_F(SimDevices, MovingThePlayingOutputGoesOnAtItsPosition)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 1);
    const QString f = Wav(QStringLiteral("a.wav"), 10.0, ptest::Constant(0.1f));
    P().Play(f, 0, 0, -100);
    // Past the start, however long the output takes to get there.
    QElapsedTimer t;
    t.start();
    // The loop ends at 0.3 s of playback or after 30 s of waiting; the assertion below tells the
    // two apart.
    while (Sec(P().GetPosition(0)) < 0.3 && t.elapsed() < 30000)
        QThread::msleep(10);
    const double before = Sec(P().GetPosition(0));
    ASSERT_GE(before, 0.3) << "the title plays";
    SelectOutputDevice(P(), 0, 3);
    EXPECT_EQ(P().GetDeviceID1(), 3);
    EXPECT_EQ(P().CheckState(0), 1);
    // Asks the stream itself as well, since the player's device id alone would not show that the
    // sound moved.
    EXPECT_EQ(mmkaudio::OutputStreamDevice(P().ChannelStream[0]), 3);
    // The position was at least 0.3 s, so a title restarted from zero would fall outside the 0.2 s
    // tolerance right after the move.
    EXPECT_NEAR(Sec(P().GetPosition(0)), before, 0.2);
}

TEST_F(SimDevices, AVanishedMainDeviceFallsBackToTheDefaultAndPlaysOn)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AudioDeviceID1"), 3);
    const QString f = Wav(QStringLiteral("a.wav"), 10.0, ptest::Constant(0.1f));
    P().Play(f, 0, 0, -100);
    Step(1500);
    ASSERT_EQ(P().GetDeviceID1(), 3);
    // Simulated devices play in real time.
    const double before = Sec(P().GetPosition(0));
    // Two devices leave ids 1 and 2 with 1 as the default, so the id 3 in use no longer exists.
    mmkaudio::SetSimulatedOutputDevices(2, 1); // device 3 unplugged
    EXPECT_TRUE(RepairOutputDevices(P()));
    EXPECT_TRUE(ptest::LogHas(
        QStringLiteral("Previously selected device with ID 3 is no longer available. Retrying with default device...")));
    EXPECT_EQ(P().GetDeviceID1(), 1);
    EXPECT_EQ(P().CheckState(0), 1) << "playback goes on";
    EXPECT_NEAR(Sec(P().GetPosition(0)), before, 0.3) << "at the position it had";
    EXPECT_EQ(OutputDeviceName(&P(), 0), QStringLiteral("Simulated device 1"));
    // With the device present nothing falls back.
    EXPECT_FALSE(RepairOutputDevices(P()));
}

TEST_F(PlayerFixture, EachOutputKeepsItsOwnGainOnOneDevice)
{
    // Both outputs on "No sound": the pre-listen volume leaves the main one.
    const QString a = Wav(QStringLiteral("a.wav"), 5.0, ptest::Constant(0.8f));
    // Silence on the pre-listen output means that the captured level comes from the main output
    // alone. If the pre-listen gain reached it, 0.8 would drop to 0.8 * 0.04 = 0.032.
    const QString b = Wav(QStringLiteral("b.wav"), 5.0, ptest::Constant(0.0f));
    P().SetVolume(100, 0);
    P().Play(a, 0, 0, -100);
    P().Play(b, 1, 0, -100);
    P().SetVolume(20, 1);
    Step(50);
    // The capture starts after the first 50 ms step, so LeftAt(20) reads a point 70 ms into the
    // stepped time. The next step has to come before it is read, as LeftAt gives NAN past the
    // captured samples.
    ptest::TCapture cap;
    Step(50);
    EXPECT_EQ(P().GetVolume(0), 100);
    EXPECT_EQ(P().GetVolume(1), 20);
    EXPECT_NEAR(cap.LeftAt(20), 0.8f, 1e-4f) << "main output at full volume";
    // The stream gain is the square of the volume: 20 of 100 gives 0.2 * 0.2 = 0.04.
    EXPECT_NEAR(mmkaudio::OutputStreamGetVolume(P().ChannelStream[1]), 0.04f, 1e-4f);
    EXPECT_EQ(OutputDeviceName(&P(), 0), QStringLiteral("No sound"));
    EXPECT_EQ(OutputDeviceName(nullptr, 0), QStringLiteral("none"));
}
