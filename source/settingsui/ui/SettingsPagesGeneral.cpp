// The pages of the group "Einstellungen": general options, view, storage and
// database cache, incomplete albums, miscellaneous, internet, music
// recognition, the MP3 encoder, last.fm and the sliders.
#include "settingsui/ui/SettingsForm.h"

#include "core/Translator.h"
#include "core/ui/SmallControls.h"
#include "settingsui/ui/SettingsPageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds the general pages of the settings dialog in one straight run of calls on a shared
// TPageBuilder. The builder keeps the current page, group and row as its state, so the order of
// the calls is the layout, and each control lands in whatever was opened last. A page runs from
// its page() call to the next one, and what the user sees comes from the captions wrapped in Tr.
// The control names are the link to the setting table, so a caption can be reworded freely while a
// renamed control loses its setting.
const TTranslator Tr("TSettingsForm");
} // namespace

// Nothing here reads or stores a setting; the method only creates controls. Moving a block means
// moving it whole, from page() to stretch(), because the calls in between carry no page key of
// their own except for extras().
void TSettingsForm::buildGeneralPages(TPageBuilder& b)
{
    // "Allgemein"
    b.page("O1", "PanelGeneral");
    // Each group() needs its endGroup() before the next page() or extras() call. Without it the
    // controls that follow would still go into this box instead of onto the page.
    b.group(Tr("Programm"));
    b.check("cAllowCheckVersion", Tr("Beim Programmstart nach neuen Versionen suchen"));
    b.check("cCheckForExistingFiles", Tr("Beim Start prüfen, ob alle Dateien noch vorhanden sind"));
    b.check("cPreventPowerOff", Tr("Energiesparmodus verhindern, während Melomark arbeitet"));
    b.check("cPreventMonitorOff", Tr("Abschalten des Bildschirms verhindern"));
    b.check("cShowTrashHint", Tr("Hinweis beim Verschieben in den Papierkorb anzeigen"));
    b.check("cAlwaysRefreshLib", Tr("Bibliotheksinformationen immer aktualisieren"));
    b.check("cAlwaysImportTracksFromCD", Tr("Eingelesene CD-Titel immer importieren"));
    b.endGroup();
    b.group(Tr("Baumansicht beim Start"));
    b.check("cHideArtists", Tr("Ausgeschlossene Interpreten ausblenden"));
    b.check("cHideAlbums", Tr("Ausgeschlossene Alben ausblenden"));
    b.check("cSaveLastTreeStatus", Tr("Zustand der Ansicht beim Beenden speichern und wiederherstellen"));
    b.indent(0);
    b.check("cRestoreTreeCollapsed", Tr("Baum zugeklappt wiederherstellen"));
    b.check("cRestoreTreeFocuseTopNode", Tr("Obersten Eintrag des Baums auswählen"));
    b.check("cReFocusLastTrackInListview", Tr("Zuletzt gewählten Titel in der Liste wieder auswählen"));
    b.check("cAutoReopenPlaylistEditors", Tr("Playlisten-Editoren wieder öffnen"));
    b.check("cAutoUndockTabsheets", Tr("Abgedockte Registerkarten wieder abdocken"));
    b.check("cAutoApplyFlexFilter", Tr("Zuletzt verwendeten Flex-Filter wieder anwenden"));
    b.endGroup();
    b.group(Tr("Suche"));
    b.check("cCoolSearch", Tr("Schnelle Suche nach Namen verwenden"));
    b.check("cSearchMoreArtists", Tr("Bei der Suche weitere Interpreten berücksichtigen"));
    b.check("cCtrlF", Tr("Strg+F öffnet den Schnellfilter"));
    b.endGroup();
    b.group(Tr("MusicBrainz"));
    b.check("cResolveSampelrUseMusicBrainz", Tr("MusicBrainz beim Auflösen von Compilations  verwenden (langsamer)"));
    b.check("cOfficial", Tr("Nur offizielle Alben berücksichtigen"));
    b.check("cUseCountryBlacklist", Tr("Veröffentlichungen aus diesen Ländern ignorieren:"));
    // The empty label text leaves the edit without a label, since the caption of the check box
    // above already introduces it. Keep the two calls adjacent, or the list of countries loses its
    // explanation. The whitelist pair below works in the same way.
    b.edit("sCountryBlacklist", QString());
    b.check("cUseCountryWhitelist", Tr("Nur Veröffentlichungen aus diesen Ländern berücksichtigen:"));
    b.edit("sCountryWhitelist", QString());
    b.endGroup();
    // Adds controls for the settings of this page that have none designed above. The key has to
    // repeat the one given to page(), as the builder is not asked for it. The call stands after
    // the last endGroup(), so that the generated group is not nested in another one, and before
    // stretch(), so that it stays with the controls above the free space.
    b.extras("O1");
    b.stretch();

    // "Ansicht"
    b.page("O2", "PanelView");
    b.group(Tr("Baum und Liste"));
    b.check("cImplaceCombo", Tr("Beim Bearbeiten in der Liste Vorschläge anzeigen"));
    b.check("cAlwaysShowEditor", Tr("Editor in der Liste immer anzeigen"));
    b.check("cNOAutoFillTree", Tr("Baum nicht automatisch füllen"));
    b.check("cAllowSlowDoubleclick", Tr("Bearbeiten durch langsamen Doppelklick erlauben"));
    b.check("cShowTreeStatus", Tr("Status der Einträge im Baum anzeigen"));
    b.check("cBicolor", Tr("Zeilen abwechselnd einfärben"));
    b.check("cShowHintTree", Tr("Hinweise im Baum anzeigen"));
    b.check("cShowHintList", Tr("Hinweise in der Liste anzeigen"));
    b.check("cAlwaysShowTreeFocus", Tr("Auswahl im Baum immer hervorheben"));
    b.check("cHighlightPathToNew", Tr("Pfad zu neuen Titeln hervorheben"));
    // The capital C in this name and the next is part of the key under which the control is
    // registered. Bringing it in line with the neighbouring names would change the key.
    b.check("CHighlightMissingTracks", Tr("Fehlende Titel hervorheben"));
    b.check("CHighlightDoubleTracks", Tr("Doppelte Titel hervorheben"));
    b.check("cShowRemaining", Tr("Restzeit statt Laufzeit anzeigen"));
    b.check("cSelectionRectangleForListView", Tr("Auswahlrechteck in der Liste erlauben"));
    b.check("cAllowLazyLoading", Tr("Baum erst beim Aufklappen füllen (schneller bei großen Bibliotheken)"));
    b.endGroup();
    b.group(Tr("Titelliste"));
    b.number("sMaxTracksInList", Tr("Höchstens so viele Titel in der Liste anzeigen:"), 80);
    b.check("cNOTShowIfMaxTracksReached", Tr("Keine Titel anzeigen, wenn die Höchstzahl überschritten ist"));
    b.check("cAutoExpandSearchResult", Tr("Suchergebnisse automatisch aufklappen"));
    // The position of an entry carries its meaning: index 0 is all levels and index n is level n,
    // so "Bis Ebene 3" sits at index 3. A new entry therefore belongs at the end, as one inserted
    // earlier would shift that match.
    b.combo("cAutoExpandLevel", Tr("Aufklappen:"),
            {Tr("Alle Ebenen"), Tr("Bis Ebene 1"), Tr("Bis Ebene 2"), Tr("Bis Ebene 3"), Tr("Bis Ebene 4")});
    b.endGroup();
    b.group(Tr("Sortierung und Fenster"));
    b.check("cAutoSortFolders", Tr("Ordner automatisch alphabetisch sortieren"));
    b.check("cSortAlbumByYear", Tr("Alben nach Jahr sortieren"));
    b.check("cSortCompilationByYear", Tr("Compilations nach Jahr sortieren"));
    b.check("cUseOrgYear", Tr("Originaljahr statt Veröffentlichungsjahr verwenden"));
    b.check("cHideEmptyFoldersOnSeach", Tr("Leere Ordner bei der Suche ausblenden"));
    b.check("cHideHeader", Tr("Kopfzeile der Dialoge ausblenden"));
    b.check("cPlaylistEditorWindowStayOnTop", Tr("Playlisten-Fenster immer im Vordergrund"));
    b.check("cAllowUpscale", Tr("Kleine Bilder vergrößert anzeigen"));
    b.endGroup();
    b.extras("O2");
    b.stretch();

    // "Speicherort und Datenbank-Cache"
    b.page("O3", "PanelStorage");
    b.group(Tr("Datenverzeichnis"));
    b.label(Tr("In diesem Verzeichnis speichert Melomark die Datenbank, Berichte und Protokolle."));
    b.row();
    QLineEdit* appData = b.edit("sAppData", QString());
    // Read-only rather than disabled: the path can still be selected and copied, but typing cannot
    // change it. The button beside it is the way to another folder.
    appData->setReadOnly(true);
    b.button("btChangeApplicationDataFolder", Tr("ändern..."));
    b.endRow();
    b.endGroup();
    b.group(Tr("Datenbank-Cache"));
    b.row();
    b.number("sRecommendedCacheSize", Tr("Cache-Größe:"), 70);
    b.label(Tr("max. MB"), "lMaxCacheMB");
    // Starts without text and only reserves its place in the row. It has a name, unlike the plain
    // explanatory label below, so that code outside this method can find it and set its text.
    b.label(QString(), "lRecommendedCache");
    b.endRow();
    b.label(Tr("Ein größerer Cache beschleunigt große Bibliotheken, belegt aber mehr Arbeitsspeicher."));
    b.endGroup();
    b.extras("O3");
    b.stretch();

    // "(Un-)Vollständige Alben"
    b.page("O5", "PanelIncomplete");
    b.group(Tr("Ein Album gilt als vollständig, wenn..."));
    b.check("cuseIncompleteManual", Tr("...es als vollständig markiert wurde"));
    b.row();
    // Joins the conditions above and below into one sentence, so its place between the two check
    // boxes matters. Index 0 is "und" and index 1 is "oder"; swapping the entries would turn the
    // meaning of a stored index around.
    b.combo("cuseIncompleteAND", QString(), {Tr("und"), Tr("oder")}, false, 80);
    b.endRow();
    b.check("cuseIncompleteDatabase", Tr("...die Anzahl der Titel der Titelanzahl des Albums entspricht"));
    b.endGroup();
    b.extras("O5");
    b.stretch();

    // "Verschiedenes"
    b.page("O6", "PanelMisc");
    b.group(Tr("Import und Export"));
    b.check("cAddTracksToCompleteAlbums", Tr("Keine Titel zu vollständigen Alben hinzufügen"));
    b.check("cCsvUtf8", Tr("CSV-Dateien als UTF-8 schreiben"));
    b.button("btSetExportOrderColumns", Tr("Spaltenreihenfolge für Text-Export festlegen..."));
    b.endGroup();
    b.group(Tr("Rückfragen"));
    b.check("cShowLibSyncDialog", Tr("Vor dem Löschen beim Synchronisieren von Bibliotheken nachfragen"));
    b.check("cQueryRenameArtist", Tr("Sicherheitsabfrage beim Umbenennen von Interpreten anzeigen"));
    b.check("cShowSearchYearOptionsForm", Tr("Optionen vor der Suche nach Jahr-Informationen anzeigen"));
    b.check("cUpdateAllYear", Tr("Jahr bei allen Titeln eines Albums aktualisieren"));
    b.endGroup();
    b.extras("O6");
    b.stretch();

    // "Internet"
    b.page("O8", "PanelInternet");
    b.group(Tr("Cache für Webdienste"));
    b.row();
    // The pointer is kept because edit() has no parameter for read-only, which has to be set on
    // the finished control.
    QLineEdit* cacheFolder = b.edit("sCacheFolder", Tr("Verzeichnis:"));
    cacheFolder->setReadOnly(true);
    b.button("btSelectCacheFolder", Tr("..."));
    b.endRow();
    b.number("sCacheSize", Tr("Maximale Größe:"), 70, Tr("MB"));
    b.check("cCacheEmptyResults", Tr("Auch leere Ergebnisse zwischenspeichern"));
    b.check("cCacheMusicBrainz", Tr("Antworten von MusicBrainz, Discogs und last.fm zwischenspeichern"));
    b.check("cCacheAMS", Tr("Antworten der Musikerkennung zwischenspeichern"));
    // Created and then hidden, so the control still exists under its name. An explicit hide also
    // lasts when the page itself is shown. Deleting the line would not be the same: a setting of
    // this page without a designed control is one that extras() generates a visible control for.
    b.check("cCacheFP", Tr("Akustische Fingerabdrücke zwischenspeichern"))->setVisible(false);
    b.button("Button4", Tr("Cache leeren..."));
    b.endGroup();
    b.group(Tr("Proxy"));
    // Qt lets auto-exclusive radio buttons switch each other off when they share a parent widget.
    // The three proxy modes therefore belong in one group box; a second set of choices needs a
    // group of its own.
    b.radio("cNoProxy", Tr("Kein Proxy"));
    b.radio("cAutoProxy", Tr("Automatische Suche der Einstellungen"));
    b.radio("cManuProxy", Tr("Manuelle Konfiguration"));
    b.row();
    b.edit("sProxyServer", Tr("Server:"), 220);
    b.number("sProxyPort", Tr("Port:"), 60);
    b.endRow();
    b.endGroup();
    b.group(Tr("Zugangsdaten"));
    // Password mode masks only what is displayed. text() on the edit still returns the real key,
    // so code that reads the control needs no special case.
    b.edit("sAmazonApiKey", Tr("Amazon-Zugangsschlüssel:"))->setEchoMode(QLineEdit::Password);
    b.endGroup();
    // There is no embedded browser (pages open in the user's browser): the
    // stored choice is kept, but offered it would do nothing.
    b.check("cUseChromium", Tr("Eingebetteten Browser verwenden"))->setVisible(false);
    b.extras("O8");
    b.stretch();

    // "Musikerkennung"
    b.page("O9", "PanelRecognition");
    b.group(Tr("Akustischer Fingerabdruck"));
    // The range is part of the unit caption only. number() restricts the input to digits and is
    // given no limits, so 5 or 9999 can be typed here, and changing the caption changes no check.
    b.number("sFingerprintDuration", Tr("Länge des Fingerabdrucks:"), 60, Tr("Sekunden (60 - 600)"));
    b.endGroup();
    b.extras("O9");
    b.stretch();

    // "MP3 Encoder (LAME)"
    b.page("O10", "PanelLame");
    b.group(Tr("MP3-Encoder"));
    b.label(Tr("Melomark verwendet den Encoder LAME, um Titel in MP3-Dateien umzuwandeln."));
    b.button("btConfigLame", Tr("Pfad zum MP3-Encoder (LAME) setzen"));
    b.endGroup();
    // No extras() call on this page, nor on the slider page below. A setting assigned to one of
    // them in the table gets no generated control until such a call is added.
    b.stretch();

    // "last.fm"
    b.page("O11", "PanelLastFM");
    b.group(Tr("last.fm"));
    b.label(Tr("Verbinden Sie Melomark mit Ihrem last.fm-Zugang, um gehörte Titel zu übermitteln."));
    b.button("btcConfigLastFm", Tr("last.fm Zugang  konfigurieren..."));
    b.check("cUpdateLastPlayingLastFM", Tr("Aktuell gespielten Titel an last.fm melden"));
    b.check("cScrobbleLastFM", Tr("Gespielte Titel an last.fm übermitteln (Scrobbling)"));
    b.endGroup();
    b.extras("O11");
    b.stretch();

    // "Verhalten der Schieberegler"
    b.page("O12", "PanelSlider");
    b.group(Tr("Klick auf einen Schieberegler"));
    // These two radio buttons and the slider below share a group so that the choice can be tried
    // out on the spot. The slider's 0 to 100 is simply a range to move in.
    b.radio("rTrackBarDefault", Tr("Standard"));
    b.radio("rTrackBarWMP", Tr("Wie Windows-Media-Player"));
    b.label(Tr("Probieren Sie es hier aus:"));
    b.slider("TrackBarDemo", 0, 100, 300);
    b.endGroup();
    b.stretch();

    // Comes last, when each group and row opened above has been closed again. The same builder is
    // handed on, so an unclosed group here would carry over into the pages built there.
    buildRulePage(b);
}
