// Error texts, device counts and the version of the audio layer.
#include "player/BassAccess.h"

#include "core/audio/decode/AudioDsp.h"

// Turns an audio layer error code into English text for logs and exceptions. The number is added
// each time, so a code without an entry can still be looked up: 10 gives "Unknown error (Code:
// 10)". The texts are plain ASCII, which is why callers may convert them with fromLatin1.
QByteArray TBassAccess::GetBassErrorText(int code)
{
    // Stays in place for codes that match no case. Code -1 has an entry of its own and is not the
    // same as an unknown code.
    const char* text = "Unknown error";
    switch (code) {
    case -1: text = "Some other mystery error"; break;
    case 0: text = "All is OK"; break;
    case 1: text = "Memory error"; break;
    case 2: text = "Can't open the file"; break;
    case 3: text = "Can't find a free/valid driver"; break;
    case 4: text = "The sample buffer was lost"; break;
    case 5: text = "Invalid handle"; break;
    case 6: text = "Unsupported sample format"; break;
    case 7: text = "Invalid playback position"; break;
    case 8: text = "BASS_Init has not been successfully called"; break;
    case 9: text = "BASS_Start has not been successfully called"; break;
    case 12: text = "No CD in drive"; break;
    case 13: text = "Invalid track number"; break;
    case 14: text = "Already initialized/paused/whatever"; break;
    case 16: text = "Not paused"; break;
    case 17: text = "Not an audio track"; break;
    case 18: text = "Can't get a free channel"; break;
    case 19: text = "An illegal type was specified"; break;
    case 20: text = "An illegal parameter was specified"; break;
    case 21: text = "No 3D support"; break;
    case 22: text = "No EAX support"; break;
    case 23: text = "Illegal device number"; break;
    case 24: text = "Not playing"; break;
    case 25: text = "Illegal sample rate"; break;
    case 27: text = "The stream is not a file stream"; break;
    case 29: text = "No hardware voices available"; break;
    case 31: text = "The MOD music has no sequence data"; break;
    case 32: text = "No internet connection could be opened"; break;
    case 33: text = "Couldn't create the file"; break;
    case 34: text = "Effects are not available"; break;
    case 35: text = "The channel is playing"; break;
    case 37: text = "Requested data is not available"; break;
    case 38: text = "The channel is a 'decoding channel'"; break;
    case 39: text = "A sufficient DirectX version is not installed"; break;
    case 40: text = "Connection timedout"; break;
    case 41: text = "Unsupported file format"; break;
    case 42: text = "Unavailable speaker"; break;
    case 43: text = "Invalid BASS version (used by add-ons)"; break;
    case 44: text = "Codec is not available/supported"; break;
    case 45: text = "The channel/file has ended"; break;
    case 46: text = "The device is busy (eg. in \"exclusive\" use by another process)"; break;
    // From here on the codes belong to add-ons, and each text starts with the add-on's name to
    // tell it apart from the core messages above.
    case 1000: text = "BassWma: the file is protected"; break;
    case 1001: text = "BassWma: WM9 is required"; break;
    case 1002: text = "BassWma: access denied (user/pass is invalid)"; break;
    case 1003: text = "BassWma: no appropriate codec is installed"; break;
    case 1004: text = "BassWma: individualization is needed"; break;
    case 2000: text = "BassEnc: ACM codec selection cancelled"; break;
    case 2100: text = "BassEnc: Access denied (invalid password)"; break;
    case 3000: text = "BassVst: the given effect has no inputs and is probably a VST instrument and no effect"; break;
    case 3001: text = "BassVst: the given effect has no outputs"; break;
    case 3002: text = "BassVst: the given effect does not support realtime processing"; break;
    case 5000: text = "BASSWASAPI: no WASAPI available"; break;
    case 6000: text = "BASS_AAC: non-streamable due to MP4 atom order ('mdat' before 'moov')"; break;
    default: break;
    }
    return QByteArray(text) + " (Code: " + QByteArray::number(code) + ")";
}

// Probes device numbers from 1 upwards until the query fails. With devices 1 and 2 present, the
// query for 3 fails and the result is 2. Number 0 is not counted, and counting ends at the first
// gap.
int TBassAccess::GetBassDeviceCount()
{
    int n = 0;
    mmkaudio::OutputDeviceInfo info;
    while (mmkaudio::GetOutputDeviceInfo(n + 1, info))
        ++n;
    return n;
}

// Walks the same numbers as GetBassDeviceCount but counts only enabled devices. The result is no
// upper limit for device numbers: if 1 and 3 are enabled and 2 is not, it returns 2 although 3 is
// usable.
int TBassAccess::GetEnabledBassDeviceCount()
{
    int n = 0;
    mmkaudio::OutputDeviceInfo info;
    // The index advances for disabled devices too, so one of them does not end the search.
    for (int i = 1; mmkaudio::GetOutputDeviceInfo(i, info); ++i)
        if (info.enabled)
            ++n;
    return n;
}

// Converts to Latin-1, so the version text should stay within that character set; anything else
// would be lost.
QByteArray TBassAccess::GetBassVersionString()
{
    return mmkaudio::DecoderVersionString().toLatin1();
}
