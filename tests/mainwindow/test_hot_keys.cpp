// The player's hot keys: the standard media keys, the seven configured keys
// in table order, exact modifiers, and Qt keys as virtual-key codes.
#include "settingsui/HotKeys.h"

#include <gtest/gtest.h>

TEST(HotKeys, StandardMediaKeysWithDefaultOn)
{
    THotKeyTable t;
    t.UseDefault = true;
    t.Keys[0] = {'P', hmCtrl}; // ignored while Default is on
    struct Case {
        int vk;
        const char* action;
    } cases[] = {{179, "acPlayFile"},      {178, "acStopPlaying"}, {175, "acIncreaseVolume"}, {174, "acDecreaseVolume"},
                 {173, "acMute"},          {176, "acPlayNextTrack"}, {177, "acPlayPreviousTrack"}, {'P', ""}};
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyAction(t, c.vk, hmCtrl), QLatin1String(c.action)) << c.vk;
}

TEST(HotKeys, ConfiguredKeysInTableOrderWithExactModifiers)
{
    THotKeyTable t;
    t.UseDefault = false;
    t.Keys[1] = {'S', hmCtrl};          // HKStop
    t.Keys[4] = {'S', hmCtrl};          // HKMute on the same key: never reached
    t.Keys[5] = {0x27, hmCtrl | hmAlt}; // HKNext
    struct Case {
        int vk, mods;
        const char* action;
    } cases[] = {
        {'S', hmCtrl, "acStopPlaying"},
        {'S', hmCtrl | hmShift, ""}, // Shift also held
        {'S', 0, ""},
        {0x27, hmCtrl | hmAlt, "acPlayNextTrack"},
        {179, 0, ""}, // the media key is no hot key while Default is off
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyAction(t, c.vk, c.mods), QLatin1String(c.action)) << c.vk << " " << c.mods;
}

TEST(HotKeys, AnUnsetHotKeyNeverMatches)
{
    EXPECT_FALSE(MatchHotKey(0, 0, THotKey{}));
    EXPECT_FALSE(MatchHotKey('A', 0, THotKey{}));
    EXPECT_TRUE(MatchHotKey('A', hmShift, THotKey{'A', hmShift}));
}

TEST(HotKeys, QtKeysAsVirtualKeyCodes)
{
    struct Case {
        int qt, vk;
    } cases[] = {{Qt::Key_A, 'A'},          {Qt::Key_Z, 'Z'},           {Qt::Key_5, '5'},
                 {Qt::Key_F1, 0x70},        {Qt::Key_F12, 0x7B},        {Qt::Key_MediaTogglePlayPause, 179},
                 {Qt::Key_MediaPlay, 179},  {Qt::Key_VolumeMute, 173},  {Qt::Key_MediaNext, 176},
                 {Qt::Key_Escape, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qt), c.vk) << c.qt;
    EXPECT_EQ(HotKeyModifiersFromQt(Qt::ShiftModifier | Qt::ControlModifier), hmShift | hmCtrl);
    EXPECT_EQ(HotKeyModifiersFromQt(Qt::AltModifier | Qt::MetaModifier), hmAlt | hmMeta);
}
