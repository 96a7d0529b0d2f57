/*
 * Lists the output devices for the menus and moves the main and pre-listen outputs between devices
 * without losing what they play. A move has three steps: Remember notes file, state, position and
 * gain, the player changes the device, and GoOn plays the title again if its stream did not
 * survive on the right device. The order matters, because changing a device clears the player's
 * record of the file.
 */
#include "AudioDevices.h"

#include "core/Logging.h"
#include "player/BassAccess.h"

namespace {

const char* const kSender = "TMainForm";

// What an output played, to go on with it on another device.
struct TPlayingState {
    QString File;
    int State = 0;
    double Position = 0;
    // Below -99, which TBassAccess::ApplyVolume treats as "no gain known".
    double Gain = -100;
};

TPlayingState Remember(TBassAccess& bass, int channel)
{
    TPlayingState s;
    s.State = bass.CheckState(channel);
    // Only playing (1) and paused (2) titles are noted; otherwise File stays empty and GoOn does
    // nothing.
    if (s.State == 1 || s.State == 2) {
        s.File = bass.ChannelFile[channel];
        s.Position = bass.GetPosition(channel);
        s.Gain = bass.Gain;
    }
    return s;
}

void GoOn(TBassAccess& bass, int channel, const TPlayingState& s)
{
    if (s.File.isEmpty())
        return;
    // Still on its stream on the output's device: nothing moved.
    const int device = channel == 0 ? bass.GetDeviceID1() : bass.GetDeviceID2();
    const TBassHandle h = bass.ChannelStream[channel];
    if (!bass.ChannelFile[channel].isEmpty() && h && mmkaudio::OutputStreamDevice(h) == device)
        return;
    try {
        bass.Play(s.File, channel, s.Position, s.Gain);
        // Play starts the title, so a paused one has to be paused again.
        if (s.State == 2)
            bass.Pause(channel);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Continuing on the new device"), &e);
    }
}

} // namespace

TDeviceMenus BuildDeviceMenus(TBassAccess* bass)
{
    TDeviceMenus m;
    if (!bass)
        return m;
    const int main = bass->GetDeviceID1();
    const int pre = bass->GetDeviceID2();
    TBassDeviceInfo info;
    if (bass->GetDeviceInfo(0, info))
        m.Main.append({0, QString::fromUtf8(info.Name), info.Enabled, main == 0});
    int enabled = 0;
    int firstPre = -1;
    int tickedPre = -1;
    // Ids are consecutive; the first unknown one ends the list.
    for (int id = 1; bass->GetDeviceInfo(id, info); ++id) {
        m.Main.append({id, QString::fromUtf8(info.Name), info.Enabled, id == main});
        if (!info.Enabled)
            continue;
        ++enabled;
        const bool ticked = id == pre && id != main;
        m.Prelisten.append({id, QString::fromUtf8(info.Name), true, ticked});
        if (firstPre < 0)
            firstPre = int(m.Prelisten.size()) - 1;
        if (ticked)
            tickedPre = int(m.Prelisten.size()) - 1;
    }
    // Example: devices 1 and 2 enabled, main on 1, no pre-listen device: the item for 2 is ticked.
    if (tickedPre < 0) {
        // The first device that is not the main output's stands in.
        for (int i = 0; i < m.Prelisten.size(); ++i)
            if (m.Prelisten[i].Id != main) {
                tickedPre = i;
                m.Prelisten[i].Checked = true;
                break;
            }
    }
    m.HasSecondDevice = enabled > 1;
    m.AnyDevice = !m.Main.isEmpty();
    // With a single enabled device an item may be ticked, yet PrelistenDevice stays -2.
    if (tickedPre >= 0 && m.HasSecondDevice)
        m.PrelistenDevice = m.Prelisten[tickedPre].Id;
    return m;
}

void SelectOutputDevice(TBassAccess& bass, int channel, int device)
{
    channel = channel == 1 ? 1 : 0;
    // Both outputs are noted before anything changes, since moving one may push the other off its
    // device.
    const TPlayingState s[2] = {Remember(bass, 0), Remember(bass, 1)};
    bass.SaveDeviceSetting(channel, device);
    if (channel == 0)
        bass.SetDeviceID1(device);
    else
        bass.SetDeviceID2(device);
    // The separation may have moved the other output as well.
    GoOn(bass, 0, s[0]);
    GoOn(bass, 1, s[1]);
}

bool RepairOutputDevices(TBassAccess& bass)
{
    const int id = bass.GetDeviceID1();
    TBassDeviceInfo info;
    bool present = false;
    try {
        // -1 stands for the default device and counts as present without a lookup.
        present = id == -1 || (bass.GetDeviceInfo(id, info) && info.Enabled);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reading the device"), &e);
    }
    const TPlayingState s = Remember(bass, 0);
    if (present) {
        bass.InitDevicesFromSettings();
        return false;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Previously selected device with ID %1 is no longer available. Retrying with default device...")
                      .arg(id));
    bass.SetDeviceID1(-1);
    GoOn(bass, 0, s);
    return true;
}

QString OutputDeviceName(TBassAccess* bass, int channel)
{
    if (!bass)
        return QStringLiteral("none");
    const int id = channel == 1 ? bass->GetDeviceID2() : bass->GetDeviceID1();
    TBassDeviceInfo info;
    // Ids below -1 mean the output has no device; -1 is looked up as the default device.
    if (id < -1 || !bass->GetDeviceInfo(id == -1 ? bass->DefaultDevice : id, info))
        return QStringLiteral("none");
    return QString::fromUtf8(info.Name);
}
