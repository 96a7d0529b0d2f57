// The encoder presets of the user-defined encoder pages and their menu.
#include "player/EncoderPresets.h"
#include "media/ui/DefaultEncoder.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>

// Checks the command lines built for the encoder presets, and the object that offers these presets
// in a popup menu and writes the chosen one into two line edits. The builder's second argument
// picks the input: 1 puts the source file placeholder into the command, 0 puts a lone "-" for
// standard input. The same 0 as the first constructor argument of the menu object makes its first
// menu entry write the standard-input form.
TEST(EncoderPresets, CommandLinesForFileAndStandardInput)
{
    const QString mp3File = EncoderPresetCommandLine(EncoderPresetMP3, 1);
    EXPECT_TRUE(mp3File.endsWith(QStringLiteral(" -V 1 \"%%sourcefilename%%\" \"%%targetfilename%%\""))) << mp3File.toStdString();
    // Only the text up to the first space is looked at, which is the program's path, so the check
    // holds for whatever folder comes before "/lame".
    EXPECT_TRUE(mp3File.section(QLatin1Char(' '), 0, 0).endsWith(QLatin1String("/lame")));
    const QString mp3In = EncoderPresetCommandLine(EncoderPresetMP3, 0);
    EXPECT_TRUE(mp3In.endsWith(QStringLiteral(" -V 1 - \"%%targetfilename%%\""))) << mp3In.toStdString();
    EXPECT_TRUE(EncoderPresetCommandLine(EncoderPresetFLAC, 1).contains(QStringLiteral("--output-name=\"%%targetfilename%%\" --force --silent")));
    EXPECT_TRUE(EncoderPresetCommandLine(EncoderPresetOGG, 0).contains(QStringLiteral(" - -o \"%%targetfilename%%\" -q 9")));
    EXPECT_TRUE(EncoderPresetCommandLine(EncoderPresetOpus, 1).contains(QStringLiteral("opusenc")));
    // Each argument is put out of range on its own: a known preset with mode 2, then preset 9 with
    // a valid mode. Either one gives an empty string.
    EXPECT_TRUE(EncoderPresetCommandLine(EncoderPresetMP3, 2).isEmpty());
    EXPECT_TRUE(EncoderPresetCommandLine(9, 1).isEmpty());
    EXPECT_EQ(EncoderPresetExtension(EncoderPresetOGG), QStringLiteral("ogg"));
}

TEST(EncoderPresets, TheMenuFillsTheEditsAndAttachesWhereItMay)
{
    QDialog dialog;
    // The dialog on the stack owns the widgets through Qt's parent chain; the page is made without
    // a parent and gets one from addTab.
    auto* tabs = new QTabWidget(&dialog);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("Benutzerdefiniert"));
    auto* line = new QLineEdit(page);
    auto* ext = new QLineEdit(page);
    auto* group = new QGroupBox(&dialog);

    TDefaultEncoder stdinPresets(0, &dialog, line, ext, page);
    ASSERT_EQ(stdinPresets.PresetMenu()->actions().size(), 4);
    EXPECT_EQ(stdinPresets.PresetMenu()->actions().first()->text(), QStringLiteral("Standardeinstellungen für MP3 laden..."));
    EXPECT_TRUE(stdinPresets.Attached(page));
    EXPECT_TRUE(stdinPresets.Attached(line) && stdinPresets.Attached(ext));
    // trigger() runs the connected slot before it returns, so both edits can be read on the next
    // lines without an event loop.
    stdinPresets.PresetMenu()->actions().first()->trigger();
    EXPECT_EQ(ext->text(), QStringLiteral("mp3"));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral(" -V 1 - \"%%targetfilename%%\"")));

    // Another mode changes only the extension.
    line->setText(QStringLiteral("mine"));
    TDefaultEncoder other(5, &dialog, line, ext, nullptr);
    other.PresetClick(EncoderPresetFLAC);
    EXPECT_EQ(ext->text(), QStringLiteral("flac"));
    EXPECT_EQ(line->text(), QStringLiteral("mine"));
    EXPECT_FALSE(other.Attached(page)) << "no popup target: only the edits";

    // A group box is not a place for the menu.
    TDefaultEncoder grouped(1, &dialog, line, ext, group);
    EXPECT_FALSE(grouped.Attached(group));
    EXPECT_TRUE(grouped.Attached(line));
}
