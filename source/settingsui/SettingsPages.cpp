/*
 * Keeps the settings pages in one constant table and derives the rest from it: lookup by name,
 * captions and the grouped tree. The texts stand in the table in German and pass through the
 * translator only when a caption is asked for. The tree holds row numbers of the table instead of
 * copies, so they are meaningful only together with the list that SettingsPageDefs returns. The
 * order of the rows is therefore also the order of the tree.
 */
#include "settingsui/SettingsPages.h"

#include "core/Translator.h"

#include <QCoreApplication>

namespace {

// Rows whose keys share a first character must stay next to each other, because BuildSettingsTree
// compares a key only with the group opened last: an "O" row after the "T" rows would open a
// second group. GroupCaption has to be "" and not null where there is none, since
// SettingsGroupCaption reads its first character.
const QList<TSettingsPageDef> kPages = {
    {"O1", "TabSheet1", QT_TRANSLATE_NOOP("TSettingsForm", "Einstellungen"), 2, QT_TRANSLATE_NOOP("TSettingsForm", "Allgemein"), "general.htm"},
    {"O2", "TabSheet2", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Ansicht"), "view.htm"},
    {"O3", "TabSheetStorage", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Speicherort und Datenbank-Cache"), "extended.htm"},
    {"O5", "TabSheetIncomplete", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "(Un-)Vollständige Alben"), "extended2.htm"},
    {"O6", "TabSheetMisc", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Verschiedenes"), "misc.htm"},
    {"O8", "TabSheetInternet", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Internet"), "internetoptions.htm"},
    {"O9", "TabSheetRecognition", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Musikerkennung"), "musicrecognition.htm"},
    {"O10", "TabSheetLame", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "MP3 Encoder (LAME)"), "lame.htm"},
    {"O11", "TabSheetLastFM", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "last.fm"), "lastfm.htm"},
    {"O12", "TabSheetSlider", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Verhalten der Schieberegler"), "slider.htm"},
    {"O13", "TabSheetAutocorrect", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Autokorrektur"), "autocorrection.htm"},
    {"T1", "TabSheetID3", QT_TRANSLATE_NOOP("TSettingsForm", "ID-Tag-Optionen"), 2, QT_TRANSLATE_NOOP("TSettingsForm", "Allgemein"), "idtagoptions.htm"},
    {"T2", "TabSheet19", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Erweitert"), "idtagoptions.htm"},
    {"T3", "TabSheetRatings", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Bewertungen"), "ratings.htm"},
    {"N0", "TabSheet3", QT_TRANSLATE_NOOP("TSettingsForm", "Dateinamen und Verzeichnisstruktur"), 2,
     QT_TRANSLATE_NOOP("TSettingsForm", "Verzeichnisstruktur"), "albumoptions.htm"},
    {"N1", "tsFilenames", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Dateinamen"), "filenamesdir.htm"},
    {"N2", "TabSheetFolderNames", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Ordnernamen"), "Formatstrings.htm"},
    {"N3", "TabSheetLengths", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Längenbegrenzungen"), "filenamesdir.htm"},
    {"Unscharfe Erkennung", "TabSheetFuzzy", "", 1, QT_TRANSLATE_NOOP("TSettingsForm", "Unscharfe Erkennung"),
     "Unscharfe_Erkennung.htm"},
    {"D1", "TabSheet5", QT_TRANSLATE_NOOP("TSettingsForm", "Dubletten"), 2, QT_TRANSLATE_NOOP("TSettingsForm", "Allgemein"), "duplicates.htm"},
    {"D2", "TabSheetDupAllow", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Dubletten zulassen"), "duplicates.htm"},
    {"D3", "TabSheetDupQuality", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Vergleich der Qualität"), "duplicates.htm"},
    {"D6", "TabSheetDupBitrate", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Bewertung von Bitrate / Dateityp"), "duplicates.htm"},
    {"D7", "TabSheetDupDuration", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Toleranz für den Vergleich der Dauer"), "duplicates.htm"},
    {"W1", "TabSheetPlayer", QT_TRANSLATE_NOOP("TSettingsForm", "Wiedergabe"), 2, QT_TRANSLATE_NOOP("TSettingsForm", "Überblenden und ReplayGain"),
     "replaysettings.htm"},
    {"W2", "TabSheetDoubleClick", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Verhalten bei Doppelklick"), "replaysettings.htm"},
    {"W2b", "TabSheetPlaylists", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Optionen für Playlisten"), "playlistoptions.htm"},
    {"W3", "TabSheetHotkeys", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Systemweite Hotkeys"), "replaysettings.htm"},
    {"Anzeige", "TabSheetDisplay", QT_TRANSLATE_NOOP("TSettingsForm", "Anzeige"), 2, QT_TRANSLATE_NOOP("TSettingsForm", "Anzeigeoptionen"),
     "Display.htm"},
    {"Anzeige2", "TabSheetSplash", "", 0, QT_TRANSLATE_NOOP("TSettingsForm", "Startbildschirm"), ""},
};

// The context must equal the one in the QT_TRANSLATE_NOOP marks above, otherwise the texts
// collected there are not found.
const TTranslator Tr("TSettingsForm");
} // namespace

const QList<TSettingsPageDef>& SettingsPageDefs() { return kPages; }

// Compares exactly, case included, with both names of a row and returns the first hit. The pointer
// leads into the constant table, so the caller must not delete it.
const TSettingsPageDef* FindSettingsPage(const QString& keyOrSheet)
{
    for (const TSettingsPageDef& p : kPages)
        if (keyOrSheet == QLatin1String(p.Key) || keyOrSheet == QLatin1String(p.Sheet))
            return &p;
    return nullptr;
}

QString SettingsPageCaption(const TSettingsPageDef& page) { return Tr(page.Caption); }

QString SettingsGroupCaption(const TSettingsPageDef& page)
{
    // Looks at the first character only, to tell an empty caption from one to translate.
    return *page.GroupCaption ? Tr(page.GroupCaption) : QString();
}

QList<TSettingsTreeGroup> BuildSettingsTree()
{
    QList<TSettingsTreeGroup> groups;
    // No key starts with "#", so the first page opens a group and groups.last() below has an
    // element to work on.
    QString groupKey = QStringLiteral("#");
    for (int i = 0; i < kPages.size(); ++i) {
        const TSettingsPageDef& p = kPages[i];
        // The appended blank keeps at(0) valid even for an empty key.
        const QString key = QString::fromUtf8(p.Key) + QLatin1Char(' ');
        if (key.at(0) != groupKey.at(0)) {
            TSettingsTreeGroup g;
            // Only the first row of a group decides about its node. "Unscharfe Erkennung" differs
            // from the "N" rows before it and has flag 1, so it forms a group with an empty
            // caption and stands at the top level.
            if (p.GroupFlag != 1)
                g.Caption = SettingsGroupCaption(p);
            groups << g;
            groupKey = key;
        }
        groups.last().Pages << i;
    }
    return groups;
}

// Upper-casing can lengthen a text ("ß" becomes "SS"), so positions in the folded text need not
// fit the original.
QString FoldFilterText(const QString& text) { return text.toUpper(); }
