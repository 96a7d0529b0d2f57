// The pages of the duplicates, of playback and of the display.
#include "settingsui/ui/SettingsForm.h"

#include "core/Translator.h"
#include "core/ui/SmallControls.h"
#include "settingsui/SettingsRules.h"
#include "settingsui/ui/ColourBox.h"
#include "settingsui/ui/SettingsPageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds the pages for duplicates, playback and display, with one method for each of the three
// areas. The methods share no data beyond the translator and the builder passed in, whose current
// page, group and row decide where the next control goes. Many choices are spread over several
// controls, such as a radio button with its value field, or a slider with an empty label for its
// reading, and these are tied together only by their names and by standing in one row. The menu
// style list is the one place where entries come from the settings rules instead of being written
// out.
const TTranslator Tr("TSettingsForm");
} // namespace

// Five pages, each starting with its own page() call. Only D3 and D6 end with extras(), so a
// setting assigned to D1, D2 or D7 in the table needs a designed control here to be visible.
void TSettingsForm::buildDuplicatePages(TPageBuilder& b)
{
    // "Dubletten", "Allgemein"
    b.page("D1", "PanelDuplicates");
    b.group(Tr("Dubletten erkennen anhand..."));
    // The two ways of recognising a duplicate are alternatives and exclude each other within this
    // group box. The checks in the next group are independent of one another and can be combined.
    b.radio("cUseIDTags", Tr("...der ID-Tags (Interpret, Titel, Album)"));
    b.radio("cUseMD5", Tr("...der MD5-Summe der Audiodaten (langsamer)"));
    b.endGroup();
    b.group(Tr("Erkennung"));
    b.check("cExtendedCheck", Tr("Erweiterte Prüfung der Qualität"));
    b.check("cOnlyOneTrackPerArtist", Tr("Nur einen Titel gleichen Namens je Interpret behalten"));
    // The word "dabei" in the caption refers to the check box directly above, so the two have to
    // stay together and in this order.
    b.check("cOnlyOneTrackPerArtistSampler", Tr("Compilations dabei nicht berücksichtigen"));
    b.endGroup();
    // Placed after endGroup() and therefore directly on the page, below both boxes. As it comes
    // before stretch(), it stays close to them and is not pushed to the bottom edge.
    b.button("sbHelp", Tr("Wichtige Infos"));
    b.stretch();

    // "Dubletten zulassen"
    b.page("D2", "PanelDupAllow");
    b.group(Tr("Titel nicht als Dubletten behandeln, wenn..."));
    // Each caption finishes the sentence begun by the group title. These are check boxes and not
    // radio buttons because several exceptions may apply at once. A new one has to read on from
    // "wenn..." as well.
    b.check("cDupDurationDiff", Tr("...sich die Dauer unterscheidet"));
    b.check("cDupYearDiff", Tr("...sich das Jahr unterscheidet"));
    b.check("cDupMD5Diff", Tr("...sich die MD5-Summe unterscheidet"));
    b.check("cDupPUIDDiff", Tr("...sich der akustische Fingerabdruck unterscheidet"));
    b.check("cDupRemixDiff", Tr("...sich der Remix-Interpret unterscheidet"));
    b.check("cDupTracknumber", Tr("...sich die Titelnummer unterscheidet"));
    b.check("cAllowDuplicatesInDifferentFolders", Tr("...sie in verschiedenen Ordnern liegen"));
    b.endGroup();
    b.stretch();

    // "Vergleich der Qualität"
    b.page("D3", "PanelDupQuality");
    // The two adjacent literals are joined by the compiler before Tr sees them, so this is one
    // text to translate and not two. Where the line is broken makes no difference, but the space
    // before the closing quote of the first part does.
    b.label(Tr("Bei einer Dublette behält Melomark die Datei mit der besseren Qualität. Die Qualität ergibt sich aus Bitrate, "
               "Dateityp und Dauer."),
            "lQualityInfo");
    b.group(Tr("Dubletten mit besserer Qualität..."));
    // The first and third groups on this page offer the same four captions for different cases:
    // better quality here, equal quality with a different duration there. The names in the third
    // group end in 2 to keep them apart. Each set also needs its own group box, since Qt would
    // otherwise allow only one selection across them.
    b.radio("rPreferAlways", Tr("...immer übernehmen"));
    b.radio("rPreferNever", Tr("...nie übernehmen"));
    b.radio("rPreferLongTracks", Tr("...nur übernehmen, wenn sie länger sind"));
    b.radio("rPreferShortTracks", Tr("...nur übernehmen, wenn sie kürzer sind"));
    b.endGroup();
    b.group(Tr("Dubletten mit gleicher Qualität und gleicher Dauer..."));
    // With quality and duration equal, neither can decide, so this group falls back on file size
    // or on which file was there first.
    b.radio("rPreferSmallTracks", Tr("...kleinere Datei behalten"));
    b.radio("rPreferLargeTracks", Tr("...größere Datei behalten"));
    b.radio("rPreferExisting", Tr("...vorhandene Datei behalten"));
    b.radio("rPreferNew", Tr("...neue Datei übernehmen"));
    b.endGroup();
    b.group(Tr("Dubletten mit gleicher Qualität und unterschiedlicher Dauer..."));
    b.radio("rPreferAlways2", Tr("...immer übernehmen"));
    b.radio("rPreferNever2", Tr("...nie übernehmen"));
    b.radio("rPreferLongTracks2", Tr("...nur übernehmen, wenn sie länger sind"));
    b.radio("rPreferShortTracks2", Tr("...nur übernehmen, wenn sie kürzer sind"));
    b.endGroup();
    b.button("SpeedButton1", Tr("Wichtige Infos"));
    b.extras("D3");
    b.stretch();

    // "Bewertung von Bitrate / Dateityp"
    b.page("D6", "PanelDupBitrate");
    b.group(Tr("Bitrate"));
    b.radio("cVerifyBitrateFromFile", Tr("Bitrate aus den Dateiinformationen verwenden"));
    b.radio("cVerifyBitrate", Tr("Tatsächliche Bitrate vergleichen, nicht auf die Dateiinformationen verlassen (etwas langsamer)"));
    b.button("sbConfigTriggerFrequency", Tr("Konfigurieren..."));
    b.label(Tr("Variable Bitrate (VBR) gegenüber konstanter Bitrate (CBR) bevorzugen:"));
    b.row();
    // The range is symmetric, which puts 0 exactly in the middle of the track. The empty label
    // after it shares the row, so a text set there appears right beside the handle.
    b.slider("tbPreferVBR", -100, 100, 260);
    b.label(QString(), "lPreferVBR");
    b.endRow();
    b.row();
    // Both fields leave the label empty and put their words into the unit, so that the row reads
    // as one sentence. With 190 and 200 entered it says that 190 kbps average VBR is better than
    // 200 kbps CBR. The order of the two calls is thus part of the meaning.
    b.number("sVBR", QString(), 50, Tr("kbps (durchschnittliche VBR) ist besser als"));
    b.number("sCBR", QString(), 50, Tr("kbps (CBR)"));
    b.endRow();
    b.endGroup();
    b.group(Tr("Bevorzugte Dateitypen (höchste Priorität zuerst)"));
    b.row();
    // list() accepts a height but no width, so the width is fixed on the returned widget. Without
    // that the list could spread across the row, far wider than short file types need.
    b.list("lbPrioList", 110)->setFixedWidth(160);
    b.endRow();
    b.row();
    b.button("btPrioUp", Tr("Nach oben"));
    b.button("btPrioDown", Tr("Nach unten"));
    b.button("btPrioNew", Tr("Neu..."));
    b.button("btPrioDelete", Tr("Löschen"));
    b.button("btPrioDefault", Tr("Standard"))->setToolTip(Tr("Standartwerte setzen"));
    b.endRow();
    b.endGroup();
    b.extras("D6");
    b.stretch();

    // "Toleranz für den Vergleich der Dauer"
    b.page("D7", "PanelDupDuration");
    b.group(Tr("Titel gelten als gleich lang bei einem Unterschied von..."));
    b.radio("rCompareDurationAutomatic", Tr("Automatisch"));
    b.row();
    // The radio button shares a row with the value and the unit it applies to. It still has to
    // exclude "Automatisch" above, which Qt does only while both have the same parent widget; a
    // container widget around this row would break that.
    b.radio("rCompareDurationUserdefined", Tr("Benutzerdefiniert:"));
    b.number("sCompareDurationValue", QString(), 50);
    // The unit changes what the number means. With 5 entered, index 0 reads as 5 seconds, while
    // index 1 reads as 5 percent, which is 10 seconds for a title of 200 seconds.
    b.combo("cbCompareDurationMode", QString(), {Tr("Sekunden"), Tr("Prozent")}, false, 100);
    b.endRow();
    b.endGroup();
    b.stretch();
}

// W1 and W2b end with extras(), while W2 and W3 show only the controls written out here.
void TSettingsForm::buildPlaybackPages(TPageBuilder& b)
{
    // "Wiedergabe", "Überblenden und ReplayGain"
    b.page("W1", "PanelPlayer");
    b.group(Tr("Überblenden"));
    b.check("cCrossFading", Tr("Titel überblenden"));
    b.number("sFadingDuration", Tr("Dauer der Überblendung:"), 70, Tr("ms"));
    b.number("sFadingCropBegin", Tr("Stille am Anfang überspringen bis:"), 70, Tr("ms"));
    b.number("sFadingCropEnd", Tr("Stille am Ende überspringen ab:"), 70, Tr("ms"));
    b.check("cFadingAutoSense", Tr("Leise Enden automatisch erkennen"));
    // Belongs to the check box above and the slider below: together they read as "in the last so
    // many milliseconds, volume under this level". The time is entered in ms like the other fading
    // values, so 5 seconds are 5000.
    b.number("sFadingAutoSenseEnd", Tr("In den letzten:"), 70, Tr("ms"));
    b.row();
    b.label(Tr("Lautstärke unter:"));
    b.slider("tbFadingAutoSenseLevel", 0, 100, 200);
    b.label(QString(), "lFadingAutoSenseLevel");
    b.endRow();
    b.endGroup();
    b.group(Tr("ReplayGain"));
    b.check("cUseReplayGain", Tr("ReplayGain-Informationen verwenden"));
    b.check("cUseAlbumGain", Tr("Album-Gain statt Titel-Gain verwenden"));
    b.row();
    // Both pre-amplifier labels get the same minimum width because each row is laid out on its
    // own. The equal width makes the two sliders start at the same position although the texts
    // differ in length. A longer translation can still widen its label, and then the sliders no
    // longer line up.
    b.label(Tr("Vorverstärkung mit ReplayGain:"))->setMinimumWidth(220);
    b.slider("tbPreAmpRG", -100, 100, 200);
    b.label(QString(), "lPreAmpRG");
    b.endRow();
    b.row();
    b.label(Tr("Vorverstärkung ohne ReplayGain:"))->setMinimumWidth(220);
    b.slider("tbPreampNonRG", -100, 100, 200);
    b.label(QString(), "lPreAmpNonRG");
    b.endRow();
    b.endGroup();
    b.group(Tr("Sonstiges"));
    b.number("sMarkAsPlayed", Tr("Titel gilt als gespielt nach:"), 60, Tr("Sekunden"));
    b.check("cUseFX", Tr("Effekte für Tempo und Tonhöhe verwenden"));
    b.check("cCalcBPMImmediately", Tr("BPM sofort beim Abspielen berechnen"));
    b.check("cAlwaysPlayEntireLibrary", Tr("Immer die gesamte Bibliothek abspielen"));
    b.check("cPauseWhenLockingSession", Tr("Wiedergabe beim Sperren der Sitzung anhalten"));
    b.endGroup();
    b.extras("W1");
    b.stretch();

    // "Verhalten bei Doppelklick"
    b.page("W2", "PanelDoubleClick");
    b.group(Tr("Doppelklick auf einen Titel..."));
    b.radio("rPlay1", Tr("Titel direkt abspielen"));
    b.radio("rPlay2", Tr("Titel an die Playliste anhängen"));
    b.radio("rPlay3", Tr("Titel als nächstes abspielen"));
    b.radio("rPlayPrelisten", Tr("Titel vorhören"));
    b.radio("rPlayProperties", Tr("Eigenschaften anzeigen"));
    b.radio("rPlayNothing", Tr("Nichts tun"));
    // Last of the seven alternatives because the edit for the command line follows directly below
    // without a label of its own. An entry added after it would separate the two.
    b.radio("rUserdefinedCommandline", Tr("Benutzerdefinierte Kommandozeile:"));
    b.edit("sUserDefinedCommandLine", QString());
    b.endGroup();
    b.stretch();

    // "Optionen für Playlisten"
    b.page("W2b", "PanelPlaylists");
    b.group(Tr("Playlisten"));
    b.check("cMakeRelativePlaylist", Tr("Relative Pfade in Playlisten verwenden"));
    b.check("cUseExtM3u", Tr("Erweiterte M3U-Playlisten (#EXTINF) schreiben"));
    // Editable and created without entries: the user can type a format, and suggestions have to be
    // added to the control afterwards. Code reading it should take the current text, as a typed
    // format has no index in the list.
    b.combo("sM3UFormat", Tr("Titelanzeige:"), {}, true, 280);
    b.check("cCreatePlaylistBackup", Tr("Sicherungskopie beim Überschreiben anlegen"));
    b.check("cQuerySaveChangedPlaylist", Tr("Vor dem Schließen geänderter Playlisten nachfragen"));
    b.combo("sPlaylistFormat", Tr("Anzeige im Playlisten-Editor:"), {}, true, 280);
    b.endGroup();
    b.extras("W2b");
    b.stretch();

    // "Systemweite Hotkeys"
    b.page("W3", "PanelHotkeys");
    b.group(Tr("Tastenkürzel des Players"));
    b.check("cHotkeyDefault", Tr("Standardeinstellungen verwenden"));
    // The names of these fields are what distinguishes one player command from another; the
    // caption is display text only.
    b.hotKey("HotKeyPlayPause", Tr("Wiedergabe/Pause:"));
    b.hotKey("HotKeyStop", Tr("Stopp:"));
    b.hotKey("HotKeyNext", Tr("Nächster Titel:"));
    b.hotKey("HotKeyPrev", Tr("Vorheriger Titel:"));
    b.hotKey("HotKeyMute", Tr("Stumm:"));
    b.hotKey("HotKeyIncreaseVol", Tr("Lauter:"));
    b.hotKey("HotKeyDecreaseVol", Tr("Leiser:"));
    b.endGroup();
    b.stretch();
}

// Neither of the two pages calls extras(), and their keys are words instead of the short codes
// used above. The keys are passed on as they stand, so they are not texts to translate.
void TSettingsForm::buildDisplayPages(TPageBuilder& b)
{
    // "Anzeige", "Anzeigeoptionen"
    QWidget* display = b.page("Anzeige", "PanelDisplaySettings");
    Q_UNUSED(display);
    b.group(Tr("Farben der Einträge"));
    // Four kinds of entry with two colours each, the plain one and the one for the selected state,
    // whose name ends in H. A further kind of entry needs both.
    b.colour("cbColorNormal", Tr("Normale Einträge:"));
    b.colour("cbColorNormalH", Tr("Normale Einträge (ausgewählt):"));
    b.colour("cbColorFolder", Tr("Ordner:"));
    b.colour("cbColorFolderH", Tr("Ordner (ausgewählt):"));
    b.colour("cbColorDeleted", Tr("Gelöschte Einträge:"));
    b.colour("cbColorDeletedH", Tr("Gelöschte Einträge (ausgewählt):"));
    b.colour("cbColorPreview", Tr("Einträge im Vorschaumodus:"));
    b.colour("cbColorPreviewH", Tr("Einträge im Vorschaumodus (ausgewählt):"));
    b.endGroup();
    b.group(Tr("Schriftarten"));
    b.row();
    QLineEdit* font = b.edit("sFont", Tr("Listen:"), 200);
    font->setReadOnly(true);
    // The sizes are plain numbers and so bypass Tr. This list starts at 8 and the one for dialogs
    // at 6, so the same size has different positions: 10 is index 2 here and index 4 there.
    // Compare or store the text, not the index, when both lists are involved.
    b.combo("cbFontSize", QString(), {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                      QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"),
                                      QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18")},
            false, 60);
    b.button("Button1", Tr("Schriftart..."));
    b.endRow();
    b.row();
    QLineEdit* fontMenu = b.edit("sFontMenu", Tr("Dialoge:"), 200);
    fontMenu->setReadOnly(true);
    b.combo("cbFontSizeMenu", QString(), {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                          QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                          QStringLiteral("14")},
            false, 60);
    b.button("Button2", Tr("Schriftart..."));
    b.endRow();
    // These two edits hold a text under their names without showing it. They remain ordinary
    // controls, so code can set and read them like the visible font fields above.
    b.edit("sFontInt", QString())->setVisible(false);
    b.edit("sFontIntMenu", QString())->setVisible(false);
    b.endGroup();
    b.group(Tr("Darstellung"));
    // Starts empty because combo() takes captions only, while these entries need a value behind
    // each caption. The loop adds them with the second member of each pair as the visible text and
    // the first as item data, so the value comes back from currentData() and does not depend on
    // the order or wording of the list.
    QComboBox* style = b.combo("cMenuStyle", Tr("Menüstil:"), {});
    for (const auto& s : MenuStyleItems())
        style->addItem(s.second, s.first);
    b.row();
    b.label(Tr("Zeilenhöhe:"));
    b.slider("TrackBarNodeHeight", 0, 100, 220);
    b.button("btDefaultNiodeHeight", Tr("Standard"));
    b.endRow();
    b.check("cUseLegacyIcons", Tr("Klassische Symbole verwenden"));
    b.button("btDefaultColors", Tr("Standard wiederherstellen"));
    b.endGroup();
    b.stretch();

    // "Startbildschirm"
    b.page("Anzeige2", "PanelSplash");
    b.group(Tr("Bild des Startbildschirms"));
    b.label(Tr("Wählen Sie ein Bild im Format JPEG mit 528 x 347 Pixeln."));
    QLabel* preview = b.label(QString(), "ImageSplashPreview");
    // Half the size named in the text above: 528 / 2 is 264, and 347 / 2 is 173.5, rounded up to
    // 174. The fixed size keeps the page from changing its layout when a picture is set. Scaled
    // contents stretch the picture to the label without regard to its proportions, so both numbers
    // have to change together.
    preview->setFixedSize(264, 174);
    preview->setScaledContents(true);
    preview->setFrameShape(QFrame::StyledPanel);
    b.row();
    b.button("btSplashSelectImage", Tr("Bild auswählen..."));
    b.button("btSplashPreview", Tr("Vorschau..."));
    b.button("btSplashDefault", Tr("Standard"));
    b.endRow();
    b.endGroup();
    b.stretch();
}
