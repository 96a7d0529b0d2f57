// The pages of the ID-tag options, of the file and folder names, and the
// fuzzy-matching page.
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Builds the pages for ID tags, for file and folder names and for fuzzy matching. As on the other
// pages, the builder's current page, group and row decide where a control lands, so the order of
// calls is the layout. Here many controls work in sets, such as a format box with its preview, a
// radio button with a sample of its folders, or a pair of names with a tick and a cross. This code
// only creates these sets and numbers their names consistently; the behaviour is attached
// elsewhere through those names.
const TTranslator Tr("TSettingsForm");

// A clickable picture of a folder layout: text of the folders it makes.
QLabel* LayoutPicture(TPageBuilder& b, const char* name, const QString& text)
{
    // The builder takes the text first and the name second, the reverse of this helper. It also
    // places the label in the current group, so a caller can ignore the returned pointer.
    QLabel* l = b.label(text, name);
    l->setFrameShape(QFrame::StyledPanel);
    // A fixed-width font makes the lines of a sample comparable character by character, so the
    // differing disc number stands out.
    l->setStyleSheet(QStringLiteral("QLabel { font-family: monospace; padding: 4px; }"));
    // The hand only suggests that the picture can be clicked. QLabel has no clicked signal, so the
    // reaction needs an event filter or something similar on the named label.
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

void TSettingsForm::buildTagPages(TPageBuilder& b)
{
    // ID-tag options, "Allgemein"
    b.page("T1", "PanelID3");
    b.group(Tr("ID3v2-Tags"));
    // The first four entries follow the text encoding byte of ID3v2.4: 0 Latin 1, 1 UTF-16 with
    // byte order mark, 2 UTF-16 BE, 3 UTF-8. UTF-16 LE has no such byte and is appended as index
    // 4. Sorting the list or moving the discouraged entries to the end would break this match.
    b.combo("cbEncoding", Tr("Zeichenkodierung:"),
            {Tr("ISO-8859-1 / Latin 1"), Tr("UTF-16"), Tr("UTF-16 BE (Nicht empfohlen)"), Tr("UTF-8"), Tr("UTF-16 LE (Nicht empfohlen)")});
    // Index 0 leaves the existing version alone; after that the index is one less than the minor
    // version, so ID3V2.3 is index 2.
    b.combo("cbID3Format", Tr("Version:"), {Tr("Bestehendes Format nicht ändern"), Tr("ID3V2.2"), Tr("ID3V2.3"), Tr("ID3V2.4")});
    b.check("cSaveID3V1", Tr("Bei ID3V2.4 zusätzlich ID3V1 schreiben"));
    b.check("cAutoUTF8", Tr("Bei ID3V2.4 immer UTF-8 verwenden"));
    b.button("btnHelpID3", Tr("Wichtige Infos zu ID3v2..."));
    b.endGroup();
    b.group(Tr("MusicBrainz"));
    b.check("cApplyMBID", Tr("MusicBrainz-IDs in die Dateien schreiben"));
    b.check("cReadMBID", Tr("MusicBrainz-IDs aus den Dateien lesen"));
    b.endGroup();
    b.group(Tr("Import"));
    b.check("cUnknownAlbumHandling", Tr("Titel ohne Album einem Album \"Unbekannt\" zuordnen"));
    b.check("cAllowAutoSplitArtist", Tr("Mehrere Interpreten in einem Tag automatisch trennen"));
    b.endGroup();
    b.extras("T1");
    b.stretch();

    // "Erweitert"
    b.page("T2", "PanelID3Extended");
    b.group(Tr("Bilder"));
    // The caption runs on into the row below, where the two fields give the limits. They pass no
    // unit because the single label "Pixel" at the end serves both.
    b.check("cResize", Tr("Große Bilder skalieren auf maximal..."));
    b.row();
    b.number("sMaxX", Tr("Breite:"), 60);
    b.number("sMaxY", Tr("Höhe:"), 60);
    b.label(Tr("Pixel"));
    b.endRow();
    b.endGroup();
    b.group(Tr("Titelnummer"));
    b.radio("rTrackAndCount", Tr("Titelnummer/AnzahlTitel"));
    b.radio("rTrackNumberOnly", Tr("Nur die Titelnummer"));
    b.row();
    b.radio("rUserDefinedTrackFmt", Tr("Benutzerdefiniert:"));
    // Supplies the format for the radio button beside it. It is editable and starts without
    // entries, so a typed format may match no index.
    b.combo("cUserDefinedTrackFmtString", QString(), {}, true, 260);
    b.endRow();
    b.check("cSupressZeroValues", Tr("Leere Werte (0) nicht schreiben"));
    b.endGroup();
    b.group(Tr("Trennzeichen für mehrere Interpreten"));
    b.radio("cID3ArtistSeparatorDef", Tr("Standard (/)"));
    b.radio("cID3ArtistSeparatorPretty", Tr("Wie in der Sortierreihenfolge des Interpreten"));
    b.row();
    b.radio("cID3ArtistSeparatorUser", Tr("Benutzerdefiniert:"));
    b.edit("sID3ArtistSeparator", QString(), 60);
    b.endRow();
    b.endGroup();
    b.group(Tr("Albuminterpret von Compilations"));
    // Index 2, "Fixer Wert", is the choice that needs the edit below it. The group title serves as
    // the label, hence the empty label text.
    b.combo("cAlbumArtistHandling", QString(),
            {Tr("Album-Name (standard)"), Tr("Nicht verwenden, d.h.leer lassen"), Tr("Fixer Wert"), Tr("Komponist"),
             Tr("Erste Zeile aus Kommentar"), Tr("Interpret des Titels (nicht empfohlen)")});
    b.edit("sFixedAlbumArtist", Tr("Fixer Wert:"), 220);
    b.endGroup();
    b.extras("T2");
    b.stretch();

    // "Bewertungen"
    b.page("T3", "PanelRatings");
    b.group(Tr("Bewertungen lesen von (in dieser Reihenfolge, * = beliebig):"));
    b.memo("mRatingsIn");
    b.button("btDefaultRatingsInput", Tr("Standard"));
    b.endGroup();
    b.group(Tr("Bewertungen schreiben für:"));
    b.memo("mRatingsOut");
    b.row();
    b.button("bTAddMM", Tr("MediaMonkey"));
    b.button("btAddWMP", Tr("Windows Media Player"));
    b.button("btAddTraktor", Tr("TRAKTOR"));
    b.button("btDefaultRatingsOutput", Tr("Standard"));
    b.endRow();
    b.check("cRemoveOtherRatings", Tr("Bewertungen anderer Programme entfernen"));
    b.endGroup();
    b.extras("T3");
    b.stretch();
}

void TSettingsForm::buildNamingPages(TPageBuilder& b)
{
    // "Verzeichnisstruktur"
    b.page("N0", "PanelFolders");
    b.group(Tr("Alben mit mehreren CDs"));
    b.radio("cmdaNoneDefault", Tr("Jeweils in ein eigenes Unterverzeichnis speichern (standard)"));
    // The four samples show where the same two files end up, and ImageN belongs to the Nth radio
    // button. Track 1 of CD 2 becomes "Album (CD2)/01.mp3", "Album/2.01.mp3", "Album/Album
    // (CD2)/01.mp3" or "Album/CD2/01.mp3". The second layout needs the disc number in the file
    // name, because both discs have a 01.mp3 in one folder.
    LayoutPicture(b, "Image1", QStringLiteral("Album (CD1)/01.mp3\nAlbum (CD2)/01.mp3"));
    b.radio("cmdaNoneOneFolder", Tr("In ein gemeinsames Unterverzeichnis speichern. Keine weiteren Unterverzeichnisse anlegen."));
    LayoutPicture(b, "Image2", QStringLiteral("Album/1.01.mp3\nAlbum/2.01.mp3"));
    b.radio("cmdaFullAlbum", Tr("In ein gemeinsames Verzeichnis mit je einem Unterverzeichnis (voller Albumname) speichern"));
    LayoutPicture(b, "Image3", QStringLiteral("Album/Album (CD1)/01.mp3\nAlbum/Album (CD2)/01.mp3"));
    b.radio("cmdaOnlyToken", Tr("In ein gemeinsames Verzeichnis mit je einem Unterverzeichnis (nur CD-Nummer) speichern"));
    LayoutPicture(b, "Image4", QStringLiteral("Album/CD1/01.mp3\nAlbum/CD2/01.mp3"));
    b.row();
    QLineEdit* disc = b.edit("sDiscID", Tr("CD-Bezeichner:"), 100);
    disc->setReadOnly(true);
    b.button("btChangeDiscID", Tr("ändern..."));
    b.endRow();
    b.endGroup();
    b.group(Tr("Zusatzdateien"));
    b.row();
    b.check("cAlbumMetadataInSubfolder", Tr("Bilder und Zusatzdateien in diesem Unterverzeichnis speichern:"));
    // The check box before it acts as the label. Note that the two names differ in more than the
    // first letter: "Metadata" there, "MetaData" here.
    b.edit("sAlbumMetaDataInSubfolder", QString(), 160);
    b.endRow();
    b.endGroup();
    b.extras("N0");
    b.stretch();

    // "Dateinamen"
    b.page("N1", "PanelFilenames");
    b.group(Tr("Dateinamen von Titeln in normalen Ordnern"));
    // Each format box on this page and the next is paired with the preview that has the same
    // ending, for example cmb3S with sPrev3S. The previews are read-only because they show a
    // result and are not input.
    b.combo("cmb1", QString(), {}, true, 0);
    b.edit("sPrev1", Tr("Vorschau:"))->setReadOnly(true);
    b.endGroup();
    b.group(Tr("Dateinamen von Titeln in Compilations und anderen Ordnern"));
    b.combo("cmb2", QString(), {}, true, 0);
    b.edit("sPrev2", Tr("Vorschau:"))->setReadOnly(true);
    b.endGroup();
    b.check("cUseAnsi", Tr("Nur Zeichen des ANSI-Zeichensatzes verwenden"));
    b.extras("N1");
    b.stretch();

    // "Ordnernamen"
    b.page("N2", "PanelFolderNames");
    b.group(Tr("Unterverzeichnis für Alben"));
    b.combo("cmb3", QString(), {}, true, 0);
    b.edit("sPrev3", Tr("Vorschau:"))->setReadOnly(true);
    b.endGroup();
    b.group(Tr("Unterverzeichnis für Compilations"));
    b.combo("cmb3S", QString(), {}, true, 0);
    b.edit("sPrev3S", Tr("Vorschau:"))->setReadOnly(true);
    b.endGroup();
    b.group(Tr("Unterverzeichnis für Interpreten"));
    b.combo("cmb4", QString(), {}, true, 0);
    b.edit("sPrev4", Tr("Vorschau:"))->setReadOnly(true);
    b.endGroup();
    b.extras("N2");
    b.stretch();

    // "Längenbegrenzungen"
    b.page("N3", "PanelLengths");
    b.group(Tr("Maximale Längen"));
    b.row();
    // The limits in brackets are caption text, as in the two rows below. number() gets no range,
    // so a value outside it can be typed and has to be handled where the setting is used.
    b.number("sMaxDirLen", Tr("Verzeichnisnamen:"), 60, Tr("Zeichen (20 - 247)"));
    b.button("btDefault1", Tr("Maximalwert verwenden"));
    b.endRow();
    b.row();
    b.number("sMaxFilenameLen", Tr("Dateinamen:"), 60, Tr("Zeichen (20 - 259)"));
    b.button("btDefault2", Tr("Maximalwert verwenden"));
    b.endRow();
    b.row();
    b.number("sMaxTotalLen", Tr("Gesamter Pfad:"), 60, Tr("Zeichen (50 - 1999)"));
    b.button("btDefault3", Tr("Maximalwert verwenden"));
    b.endRow();
    b.endGroup();
    b.extras("N3");
    b.stretch();

    // "Unscharfe Erkennung"
    b.page("Unscharfe Erkennung", "PanelFuzzy");
    b.group(Tr("Empfindlichkeit der unscharfen Erkennung von Namen"));
    b.row();
    b.label(Tr("genau"));
    // The labels on either side explain the direction: 0 on the left is exact, 20 on the right is
    // the most tolerant of 21 steps.
    b.slider("SoundExLevel", 0, 20, 300);
    b.label(Tr("unscharf"));
    b.endRow();
    b.label(Tr("Werden diese Namen als gleich erkannt?"));
    for (int i = 1; i <= 3; ++i) {
        b.row();
        // Names the controls by row, so the second pass creates Auto21, Auto22, imYes2 and imNo2.
        // constData() points into a temporary that lives only to the end of the statement; keeping
        // that pointer in a variable first would leave it dangling before label() is called.
        b.label(QString(), QByteArray("Auto" + QByteArray::number(i) + "1").constData())->setMinimumWidth(160);
        b.label(QString(), QByteArray("Auto" + QByteArray::number(i) + "2").constData())->setMinimumWidth(160);
        // Tick and cross are both created for each pair and neither is hidden here, so showing a
        // result means making one visible and hiding the other.
        b.label(QStringLiteral("✔"), QByteArray("imYes" + QByteArray::number(i)).constData())->setStyleSheet(QStringLiteral("color: green"));
        b.label(QStringLiteral("✘"), QByteArray("imNo" + QByteArray::number(i)).constData())->setStyleSheet(QStringLiteral("color: red"));
        b.endRow();
    }
    b.label(Tr("Probieren Sie es selbst aus:"));
    b.row();
    b.edit("manedit1", QString(), 160);
    b.edit("manedit2", QString(), 160);
    // Continues the numbering of the three rows above, so the marks can be handled as 1 to 4. The
    // name fields do not follow it: they are manedit1 and manedit2 instead of Auto41 and Auto42.
    b.label(QStringLiteral("✔"), "imYes4")->setStyleSheet(QStringLiteral("color: green"));
    b.label(QStringLiteral("✘"), "imNo4")->setStyleSheet(QStringLiteral("color: red"));
    b.endRow();
    b.endGroup();
    b.stretch();
}
