// The main window's audio area in "mmkcli gui":
//
// Steps:  prelisten FILE|stop|toggle|next|prev|activate
//                                 pre-listens a file on the second output, or
//                                 runs that pre-listening command
//         prelistenvolume N      the pre-listening volume (0..100)
//         device main|prelisten ID
//                                 moves an output to a device
//         devicecheck             looks for a vanished main device at once
//         simdevices COUNT [DEFAULT]
//                                 the simulated sound devices change (a
//                                 device vanishes while the program runs)
//         eqband BAND POS         moves a band slider (-150..150; "wait 150"
//                                 lets the change reach the player)
//         reverb POS              moves the echo slider (0..200)
//         historyplay FILE [ARTIST [TITLE]]
//                                 records a play in the history as the player
//                                 reports one
//         history ACTION [ROW,…]  selects rows of the history window (when
//                                 given) and triggers one of its actions
//         historyfocus ROW        focuses a row of the history window
//         historywindow           makes the history window current
//         vispreset N             chooses the visualisation's preset N
//         viswindow               makes the visualisation window current
// Dumps:  devices                 device|CHANNEL|ID|NAME|CHECKED|ENABLED,
//                                 devices|HASSECOND|PRELISTENTAB
//         prelisten               prelisten|STATE|FILE|BYTEPOS|VOLUME|OUTPUT|ARTIST|TITLE
//         equalizer               eq|BAND|CENTRE|BANDWIDTH|GAIN|APPLIED|LABEL|SLIDER,
//                                 eqstate|USE|PRESET|SAVEENABLED|REVERBSLIDER|MIX
//         history                 history|ROW|DATE|TITLE|ARTIST|ALBUM|DURATION|FILE
//                                 (the window's rows, else the history's)
//         visualization           vis|OPEN|ACTIVE|PRESET|PRESETS|PEAK|VIEW|FRAMES|MESSAGE
//                                 (VIEW bars or projectm, FRAMES the frames
//                                 projectM rendered), preset|PATH,
//                                 foreign|PATH (plug-ins listed as not
//                                 loadable)
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "core/audio/output/AudioClock.h"
#include "core/audio/output/AudioOutput.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormAudio.h"
#include "mainwindow/ui/MainRoad.h"
#include "player/AudioDevices.h"
#include "player/BassAccess.h"
#include "player/EqualizerSettings.h"
#include "player/PlayHistoryOps.h"
#include "player/PlayInfo.h"
#include "player/ui/PlayInfoForm.h"
#include "player/ui/ProjectMView.h"
#include "player/ui/VisualizationForm.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

using CliEngine::Bit;

namespace {

TMainAudio& audio(TGuiRun& run)
{
    TMainForm* f = GuiMainForm(run);
    // The player first: its creation sets the audio area up.
    f->Road().Player();
    TMainAudio* a = TMainAudio::Of(*f);
    if (!a)
        throw CliError(QStringLiteral("the main window has no audio area"));
    return *a;
}

TBassAccess& bass(TGuiRun& run)
{
    TBassAccess* b = audio(run).Bass();
    if (!b)
        throw CliError(QStringLiteral("no player"));
    return *b;
}


// The recorder of the window's run (the driver's window may start without one).
TPlayInfo& recorder()
{
    if (!PlayInfo)
        CreatePlayInfo();
    if (!PlayInfo)
        throw CliError(QStringLiteral("no play history"));
    return *PlayInfo;
}

TPlayInfoForm& historyWindow(TGuiRun& run)
{
    TPlayInfoForm* w = audio(run).HistoryWindow();
    if (!w)
        throw CliError(QStringLiteral("the history window is not open"));
    return *w;
}

} // namespace

MMK_GUI_STEP("prelisten", "FILE|stop|toggle|next|prev|activate", [](const QStringList& a, TGuiRun& run) {
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    TMainAudio& au = audio(run);
    const QString what = CliArg(a, 0, "file or command");
    if (what == QLatin1String("stop"))
        au.StopPrelisten();
    else if (what == QLatin1String("toggle"))
        au.TogglePrelisten();
    else if (what == QLatin1String("next"))
        au.PrelistenNext();
    else if (what == QLatin1String("prev"))
        au.PrelistenPrevious();
    else if (what == QLatin1String("activate"))
        au.ActivatePrelistenSong();
    else {
        TMP3Item item;
        item.FileName = what;
        item.ArtistName = a.value(1);
        item.TrackName = a.value(2);
        au.StartPrelisten(&item);
    }
});

MMK_GUI_STEP("prelistenvolume", "N", [](const QStringList& a, TGuiRun& run) {
    audio(run).SetPrelistenVolume(int(CliIntArg(a, 0, "volume")));
});

MMK_GUI_STEP("device", "main|prelisten ID", [](const QStringList& a, TGuiRun& run) {
    const QString which = CliArg(a, 0, "output");
    const int id = int(CliIntArg(a, 1, "device"));
    if (which == QLatin1String("main"))
        audio(run).SelectMainDevice(id);
    else if (which == QLatin1String("prelisten"))
        audio(run).SelectPrelistenDevice(id);
    else
        throw CliError(QStringLiteral("output must be main or prelisten"));
});

MMK_GUI_STEP("devicecheck", "", [](const QStringList&, TGuiRun& run) { audio(run).CheckDevices(); });

// The sound server's devices change under the running program (a sink
// unloaded): the simulated devices become COUNT, DEFAULT the default one.
MMK_GUI_STEP("simdevices", "COUNT [DEFAULT]", [](const QStringList& a, TGuiRun&) {
    mmkaudio::SetSimulatedOutputDevices(int(CliIntArg(a, 0, "count")), a.size() > 1 ? int(CliIntArg(a, 1, "default")) : 1);
});

MMK_GUI_STEP("eqband", "BAND POS", [](const QStringList& a, TGuiRun& run) {
    audio(run).SetBandSlider(int(CliIntArg(a, 0, "band")), int(CliIntArg(a, 1, "position")));
});

MMK_GUI_STEP("reverb", "POS", [](const QStringList& a, TGuiRun& run) {
    audio(run).SetReverbSlider(int(CliIntArg(a, 0, "position")));
});

MMK_GUI_STEP("historyplay", "FILE [ARTIST [TITLE]]", [](const QStringList& a, TGuiRun& run) {
    audio(run);
    recorder();
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    PlayInfo->TrackStarted(CliArg(a, 0, "file"), a.value(1), QStringLiteral("Album"), a.value(2), 180.0 / 86400.0);
    // The next play starts a little later.
    mmkaudio::StepOutputClock(5000);
    PlayInfo->TrackStopped();
});

MMK_GUI_STEP("history", "ACTION [ROW,…]", [](const QStringList& a, TGuiRun& run) {
    TPlayInfoForm& w = historyWindow(run);
    if (a.size() > 1) {
        w.List()->clearSelection();
        for (const QString& r : a[1].split(QLatin1Char(','))) {
            QTreeWidgetItem* it = w.List()->topLevelItem(r.toInt());
            if (!it)
                throw CliError(QStringLiteral("no row %1").arg(r));
            it->setSelected(true);
        }
    }
    QAction* act = w.Action(CliArg(a, 0, "action"));
    if (!act)
        throw CliError(QStringLiteral("no action %1").arg(a[0]));
    act->trigger();
});

MMK_GUI_STEP("historywindow", "", [](const QStringList&, TGuiRun& run) { run.SetWindow(&historyWindow(run)); });

MMK_GUI_STEP("historyfocus", "ROW", [](const QStringList& a, TGuiRun& run) {
    TPlayInfoForm& w = historyWindow(run);
    QTreeWidgetItem* it = w.List()->topLevelItem(int(CliIntArg(a, 0, "row")));
    if (!it)
        throw CliError(QStringLiteral("no such row"));
    w.List()->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
});

MMK_GUI_STEP("vispreset", "N", [](const QStringList& a, TGuiRun& run) {
    TVisualizationForm* v = audio(run).VisualizationWindow();
    if (!v)
        throw CliError(QStringLiteral("the visualisation is not open"));
    v->ChoosePreset(int(CliIntArg(a, 0, "preset")));
});

MMK_GUI_STEP("viswindow", "", [](const QStringList&, TGuiRun& run) {
    TVisualizationForm* v = audio(run).VisualizationWindow();
    if (!v)
        throw CliError(QStringLiteral("the visualisation is not open"));
    run.SetWindow(v);
});

MMK_GUI_DUMP("devices", "", [](const QStringList&, TGuiRun& run) {
    TMainAudio& au = audio(run);
    const TDeviceMenus m = BuildDeviceMenus(au.Bass());
    for (int ch = 0; ch < 2; ++ch)
        for (const TDeviceChoice& c : ch == 0 ? m.Main : m.Prelisten)
            run.Out.row({QStringLiteral("device"), QString::number(ch), QString::number(c.Id), c.Name, Bit(c.Checked), Bit(c.Enabled)});
    TMainForm* f = GuiMainForm(run);
    bool tab = false;
    for (QWidget* w : f->PageSheetWidgets())
        if (w->objectName() == QLatin1String("tsPreListen"))
            tab = f->PageControl()->isTabVisible(f->PageControl()->indexOf(w));
    run.Out.row({QStringLiteral("devices"), Bit(au.HasSecondDevice()), Bit(tab)});
});

MMK_GUI_DUMP("prelisten", "", [](const QStringList&, TGuiRun& run) {
    TMainAudio& au = audio(run);
    TBassAccess& b = bass(run);
    static const char* const states[] = {"none", "playing", "paused", "stopped"};
    const int s = b.GetPrelistenState();
    const TMP3Item* it = au.PrelistenItem();
    run.Out.row({QStringLiteral("prelisten"), QLatin1String(s >= 0 && s <= 3 ? states[s] : "unknown"), b.ChannelFile[1],
                 QString::number(s == 0 ? 0 : b.GetPositionBytes(1)), QString::number(b.GetVolume(1)), OutputDeviceName(&b, 1),
                 it ? it->ArtistName : QString(), it ? it->TrackName : QString()});
});

MMK_GUI_DUMP("equalizer", "", [](const QStringList&, TGuiRun& run) {
    TMainAudio& au = audio(run);
    TBassAccess& b = bass(run);
    for (int i = 0; i < eq::BandCount; ++i) {
        float gain = 0, octaves = 0, centre = 0;
        b.AppliedEQBand(i, gain, octaves, centre);
        run.Out.row({QStringLiteral("eq"), QString::number(i), QString::number(b.GetEQCenter(i)), QString::number(b.GetEQBandwidth(i)),
                     QString::number(b.GetEQGain(i)), b.EffectsApplied() ? QString::number(gain) : QString(),
                     au.BandLabel(i)->text(), QString::number(au.BandSlider(i)->value())});
    }
    TActionSet& acts = GuiMainForm(run)->Frame().Actions();
    run.Out.row({QStringLiteral("eqstate"), Bit(au.UseEqualizer()), au.EqualizerPresetName(),
                 Bit(acts.Has(QStringLiteral("acSaveEqualizer")) && acts.Enabled(QStringLiteral("acSaveEqualizer"))),
                 QString::number(au.ReverbSlider()->value()), QString::number(b.ReverbMix)});
});

MMK_GUI_DUMP("history", "", [](const QStringList&, TGuiRun& run) {
    TMainAudio& au = audio(run);
    recorder();
    if (TPlayInfoForm* w = au.HistoryWindow()) {
        for (int i = 0; i < w->List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w->List()->topLevelItem(i);
            QStringList row{QStringLiteral("history"), QString::number(i)};
            for (int c = 0; c < 6; ++c)
                row << it->text(c);
            run.Out.row(row);
        }
        return;
    }
    const QList<THistoryRow> rows = HistoryRows(PlayInfo->History);
    for (int i = 0; i < rows.size(); ++i)
        run.Out.row({QStringLiteral("history"), QString::number(i), HistoryDateText(rows[i].PlayedAt), rows[i].Title, rows[i].Artist,
                     rows[i].Album, HistoryDurationText(rows[i].Duration), rows[i].FileName});
});

MMK_GUI_DUMP("visualization", "", [](const QStringList&, TGuiRun& run) {
    TVisualizationForm* v = audio(run).VisualizationWindow();
    if (!v) {
        run.Out.row({QStringLiteral("vis"), QStringLiteral("0")});
        return;
    }
    const std::vector<float>& bars = v->View()->Bars();
    const float peak = bars.empty() ? 0.0f : *std::max_element(bars.begin(), bars.end());
    run.Out.row({QStringLiteral("vis"), QStringLiteral("1"), Bit(v->Active()), v->CurrentPreset(), QString::number(v->Presets().size()),
                 QString::number(double(peak), 'f', 2), v->ShowsPreset() ? QStringLiteral("projectm") : QStringLiteral("bars"),
                 QString::number(v->PresetView() ? v->PresetView()->FrameCount() : 0), v->Message()});
    for (const QString& p : v->Presets())
        run.Out.row({QStringLiteral("preset"), p});
    for (const QString& p : v->ForeignPlugins())
        run.Out.row({QStringLiteral("foreign"), p});
});
