#pragma once
// The visualisation's data side: the built-in spectrum bars computed from
// what the main output last played, and the listing of the preset folder.
// Listing a folder only reads names: no file of it is opened or run, and
// only ".milk" presets are offered (plug-in programs of other systems,
// ".svp" and "vis_*.dll", never are).
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class TBassAccess;

namespace vis {

// Settings ("Settings"): the preset folder and the preset chosen last.
QString PresetFolder();
void SetPresetFolder(const QString& folder);
QString ChosenPreset();
void SetChosenPreset(const QString& path);

// The ".milk" files of the folder (not its sub-folders), by name, full paths.
QStringList ListPresets(const QString& folder);
// The plug-in programs of another system in the folder (".svp" and ".dll"
// files, not the two helper libraries that lived beside them), by name: they
// are shown as not loadable and are never opened.
QStringList ListForeignPlugins(const QString& folder);
bool IsForeignPlugin(const QString& path);
// Reads a preset's text and checks that it is one: a text file whose lines
// are "name=value" pairs (a "[preset00]" header allowed) with equations whose
// brackets close. False with a message when it cannot be read or is no
// preset; a foreign plug-in is refused without being opened.
bool CheckPreset(const QString& path, QString& message);

// Bar heights 0..1 from interleaved stereo frames (at least 1024 of them;
// fewer are zero-padded), on a logarithmic frequency scale.
std::vector<float> SpectrumBars(const float* stereoFrames, int frames, int bars);
// The frames the main output played last (zeros when nothing plays).
std::vector<float> RecentFrames(TBassAccess* bass, int frames);

} // namespace vis
