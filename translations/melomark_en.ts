<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AdditionalArtists</name>
    <message>
        <source>feat.</source>
        <translation>feat.</translation>
    </message>
    <message>
        <source>vs.</source>
        <translation>vs.</translation>
    </message>
    <message>
        <source>and</source>
        <translation>and</translation>
    </message>
    <message>
        <source>und</source>
        <translation>and</translation>
    </message>
    <message>
        <source>&amp;</source>
        <translation>&amp;</translation>
    </message>
    <message>
        <source>feat.</source>
        <comment>second spelling</comment>
        <translation>feat.</translation>
    </message>
    <message>
        <source>featuring</source>
        <translation>featuring</translation>
    </message>
    <message>
        <source>ft.</source>
        <translation>ft.</translation>
    </message>
</context>
<context>
    <name>DatabaseFile</name>
    <message>
        <source>Die Datenbankdatei &quot;%1&quot; kann nicht geöffnet werden.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie eine andere Datei auswählen?</source>
        <translation>The database file &quot;%1&quot; cannot be opened.</translation>
    </message>
    <message>
        <source>Programm wird beendet.</source>
        <translation>The program will now end.</translation>
    </message>
</context>
<context>
    <name>Melomark</name>
    <message>
        <source>Nicht genügend Arbeitsspeicher verfügbar.</source>
        <translation>Not enough memory available.</translation>
    </message>
    <message>
        <source>Bitte beenden Sie nicht benötigte Anwendungen und versuchen Sie es erneut.</source>
        <translation>Please close the applications you do not need and try again.</translation>
    </message>
    <message>
        <source>Nicht genügend freier Arbeitsspeicher vorhanden.</source>
        <translation>Not enough free memory available.</translation>
    </message>
    <message>
        <source>Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme.</source>
        <translation>Please restart Melomark and close any programs you do not need.</translation>
    </message>
    <message>
        <source>Programm wird beendet.</source>
        <translation>The program will now end.</translation>
    </message>
    <message>
        <source>Ihre Musiksammlung im Griff</source>
        <translation>Your music collection in hand</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Sie beabsichtigen, eine Version mit der Nummer %1 über eine bereits installierte Version der Nummer %2 zu installieren.</source>
        <translation>You are about to run version %1 over an installed version %2.</translation>
    </message>
    <message>
        <source>Ein Downgrade einer Version ist mit nicht vorhersehbaren Risiken verbunden.</source>
        <translation>Downgrading a version carries unpredictable risks.</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie das Programm weiter ausführen möchten?</source>
        <translation>Are you sure you want to continue running the program?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>vollständig</source>
        <translation>complete</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>File &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Prüfung des Schreibzugriffs für den Zielpfad ist fehlgeschlagen.</source>
        <translation>The write-access check of the target path failed.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Abbre&amp;chen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&lt; Zurück</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Weiter &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Fertigstellen</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Willkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>Der Assistent ist noch nicht vollständig ausgeführt.<byte value="xd"/>
Sind Sie sicher, dass Sie den Assistenten jetzt abbrechen möchten?</source>
        <translation>The wizard has not finished yet.<byte value="xd"/>
Are you sure you want to cancel the wizard now?</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Nach Beendigung: </source>
        <translation>When finished: </translation>
    </message>
    <message>
        <source> &gt; 1 Tag</source>
        <translation> &gt; 1 day</translation>
    </message>
    <message>
        <source>Es müssen mindestens zwei Farben angegeben werden.</source>
        <translation>At least two colours must be given.</translation>
    </message>
    <message>
        <source>Schlagworte hinzufügen: </source>
        <translation>Add tags: </translation>
    </message>
    <message>
        <source>Schlagworte entfernen: </source>
        <translation>Remove tags: </translation>
    </message>
    <message>
        <source>Schlagworte setzen: </source>
        <translation>Set tags: </translation>
    </message>
    <message>
        <source>Alle Schlagworte entfernen.</source>
        <translation>Remove all tags.</translation>
    </message>
    <message>
        <source>Hinzufügen zu Playliste: </source>
        <translation>Add to playlist: </translation>
    </message>
    <message>
        <source>Verschieben in Ordner: </source>
        <translation>Move to folder: </translation>
    </message>
    <message>
        <source>Verschieben zu Interpret: </source>
        <translation>Move to artist: </translation>
    </message>
    <message>
        <source>Verschieben in Album: </source>
        <translation>Move to album: </translation>
    </message>
    <message>
        <source>Hinzufügen zu Bibliothek: </source>
        <translation>Add to library: </translation>
    </message>
    <message>
        <source>Entfernen aus Bibliothek: </source>
        <translation>Remove from library: </translation>
    </message>
    <message>
        <source>Feldübergreifende Änderung wiederholen</source>
        <translation>Repeat cross-field modification</translation>
    </message>
    <message>
        <source>Exportiere in Verzeichnis: </source>
        <translation>Export to folder: </translation>
    </message>
    <message>
        <source>Interpret und Album bearbeiten</source>
        <translation>Edit artist and album</translation>
    </message>
    <message>
        <source>Ändern Sie ggf. Namen des Interpreten oder des Albums.</source>
        <translation>Change the name of the artist or the album if needed.</translation>
    </message>
    <message>
        <source>Titel, Interpret und Album bearbeiten</source>
        <translation>Edit title, artist and album</translation>
    </message>
    <message>
        <source>Ändern Sie den Titel und ggf. Namen des Interpreten oder des Albums.</source>
        <translation>Change the title and, if needed, the name of the artist or the album.</translation>
    </message>
    <message>
        <source>Interpret nicht ändern</source>
        <translation>Keep artist</translation>
    </message>
    <message>
        <source>Album nicht ändern</source>
        <translation>Keep album</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Alle anzeigen</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Compilation konvertieren</source>
        <translation>Convert compilation</translation>
    </message>
    <message>
        <source>Das zu verschiebende Album enthält mehrere Interpreten. Welchem Interpreten sollen die Titel zugeordnet werden?</source>
        <translation>The album to be moved contains several artists. Which artist should the tracks be assigned to?</translation>
    </message>
    <message>
        <source>Interpret auswählen</source>
        <translation>Choose artist</translation>
    </message>
    <message>
        <source>%1 Alben</source>
        <translation>%1 albums</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>1 Album</source>
        <translation>1 album</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; konnte nicht gestartet werden: %2</source>
        <translation>The program &quot;%1&quot; could not be started: %2</translation>
    </message>
    <message>
        <source>Das Programm &quot;%1&quot; wurde nicht gefunden. Bitte installieren Sie mp3gain.</source>
        <translation>The program &quot;%1&quot; was not found. Please install mp3gain.</translation>
    </message>
    <message>
        <source>Das Programm loudprobe hat nach %1 Sekunden nicht geendet und wurde beendet.</source>
        <translation>The program loudprobe had not finished after %1 seconds and was stopped.</translation>
    </message>
    <message>
        <source>Das Programm loudprobe ist gescheitert (Code %1): %2</source>
        <translation>The program loudprobe failed (code %1): %2</translation>
    </message>
    <message>
        <source>Das Programm mp3gain hat nach %1 Sekunden nicht geendet und wurde beendet.</source>
        <translation>The program mp3gain had not finished after %1 seconds and was stopped.</translation>
    </message>
    <message>
        <source>Das Programm mp3gain ist gescheitert (Code %1): %2</source>
        <translation>The program mp3gain failed (code %1): %2</translation>
    </message>
    <message>
        <source>Der Dateiname &quot;%1&quot; kann dem Programm loudprobe nicht übergeben werden.</source>
        <translation>The file name &quot;%1&quot; cannot be passed to the program loudprobe.</translation>
    </message>
    <message>
        <source>Die Bibliothek konnte für die Datei &quot;%1&quot; nicht geändert werden: %2</source>
        <translation>The library could not be updated for the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht dekodiert werden.</source>
        <translation>The file &quot;%1&quot; cannot be decoded.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht normalisiert: mp3gain hat kein Ergebnis gemeldet.</source>
        <translation>The file &quot;%1&quot; was not normalized: mp3gain reported no result.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht normalisiert: mp3gain ist gescheitert.</source>
        <translation>The file &quot;%1&quot; was not normalized: mp3gain failed.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde während des Normalisierens verändert und wird nicht ersetzt.</source>
        <translation>The file &quot;%1&quot; was changed while it was being normalized and is not replaced.</translation>
    </message>
    <message>
        <source>Die Listendatei &quot;%1&quot; konnte nicht geschrieben werden: %2</source>
        <translation>The list file &quot;%1&quot; could not be written: %2</translation>
    </message>
    <message>
        <source>Die Tags der Datei &quot;%1&quot; konnten nicht geschrieben werden.</source>
        <translation>The tags of the file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Die Tags der Datei &quot;%1&quot; können nicht gelesen werden.</source>
        <translation>The tags of the file &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Die ausgewählte Menge enthält auch Titel, die noch den Status &apos;Vorschau&apos; haben. Es werden daher die original-Titel aus dem Quellverzeichnis normalisiert. Sind Sie sicher, dass Sie die Originaldateien verändern möchten?</source>
        <translation>The selection also contains titles that still have the status &apos;Preview&apos;. The original titles in the source folder will therefore be normalized. Are you sure you want to change the original files?</translation>
    </message>
    <message>
        <source>Es konnte kein temporärer Ordner angelegt werden: %1</source>
        <translation>No temporary folder could be created: %1</translation>
    </message>
    <message>
        <source>Es werden alle Alben des aktuell markierten Ordners verarbeitet.</source>
        <translation>All albums of the currently selected folder will be processed.</translation>
    </message>
    <message>
        <source>Es wurden keine Alben gefunden</source>
        <translation>No albums were found</translation>
    </message>
    <message>
        <source>Es wurden keine Titel gefunden</source>
        <translation>No titles were found</translation>
    </message>
    <message>
        <source>Fehler beim Kopieren</source>
        <translation>Error while copying</translation>
    </message>
    <message>
        <source>Fehler beim Normalisieren: </source>
        <translation>Error while normalizing: </translation>
    </message>
    <message>
        <source>Für die Datei &quot;%1&quot; konnte keine Lautstärke berechnet werden.</source>
        <translation>No loudness could be computed for the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Nicht normalisiert: eine andere Datei des Albums fehlt.</source>
        <translation>Not normalized: another file of the album is missing.</translation>
    </message>
    <message>
        <source>Normalisiere...</source>
        <translation>Normalizing...</translation>
    </message>
    <message>
        <source>Normalisieren beendet, Laufzeit: %1</source>
        <translation>Normalization finished, run time: %1</translation>
    </message>
    <message>
        <source>von</source>
        <translation>by</translation>
    </message>
</context>
<context>
    <name>OpenDatabase</name>
    <message>
        <source>Datenbank-Aktualisierung, bitte warten...</source>
        <translation>Updating the database, please wait...</translation>
    </message>
    <message>
        <source>In Ihrer Datenbank sind bereits Fingerabdrücke enthalten, die mit einer alten Version von Melomark berechnet wurden.

Zwischenzeitlich wurde der Dienstanbieter gewechselt, weshalb die alten Fingerabdrücke nicht mehr funktionieren.

Möchten Sie die gespeicherten Fingerabdrücke jetzt löschen?</source>
        <translation>Your database already holds fingerprints computed by an old version of Melomark.

The service provider has changed since then, so the old fingerprints no longer work.

Do you want to delete the stored fingerprints now?</translation>
    </message>
    <message>
        <source>Sie können die Ergebnisse jederzeit über das Menü &quot;Datenbanktools &gt; Alle Ergebnisse der Musikerkennung zurücksetzen&quot; löschen.</source>
        <translation>You can delete the results at any time with the menu &quot;Database tools &gt; Reset all music recognition results&quot;.</translation>
    </message>
    <message>
        <source>Die Datenbankdatei &quot;%1&quot; ist schreibgeschützt. Sie wird nur zum Lesen geöffnet; Änderungen können nicht gespeichert werden.</source>
        <translation>The database file &quot;%1&quot; is read-only. It is opened for reading only; changes cannot be saved.</translation>
    </message>
</context>
<context>
    <name>PathUtils</name>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Bitte stellen Sie sicher, dass auf die Datei zugegriffen werden kann oder wählen Sie Abbrechen, um den Vorgang abzubrechen.</source>
        <translation>Please make sure the file can be accessed, or choose Cancel to stop.</translation>
    </message>
</context>
<context>
    <name>RowLookup</name>
    <message>
        <source>Ein Ordner mit diesem Namen existiert bereits.</source>
        <translation>A folder with this name already exists.</translation>
    </message>
</context>
<context>
    <name>SchemaUpdate</name>
    <message>
        <source>Datenbank-Aktualisierung, bitte warten...</source>
        <translation>Updating the database, please wait...</translation>
    </message>
    <message>
        <source>Datenbank-Aktualisierung (kann etwas dauern)...</source>
        <translation>Updating the database (this may take a while)...</translation>
    </message>
    <message>
        <source>Tragbare Endgeräte</source>
        <translation>Portable devices</translation>
    </message>
    <message>
        <source>Hauptsammlung</source>
        <translation>Main library</translation>
    </message>
    <message>
        <source>Sie versuchen, eine Version mit der Datenversionsnummer von %1
über eine bestehende Version mit der Datenversionsnummer von %2 zu installieren.
Das Zurückstufen auf eine alte Version wird jedoch nicht unterstützt.</source>
        <translation>You are trying to install a version with data version %1
over an existing version with data version %2.
Going back to an old version is not supported.</translation>
    </message>
    <message>
        <source>Datenversion (%1) passt nicht zur Programmversion (%2/%3). Bitten wenden Sie sich an den Hersteller.</source>
        <translation>The data version (%1) does not match the program version (%2/%3). Please contact the publisher.</translation>
    </message>
    <message>
        <source>Update konnte nicht durchgeführt werden, das SQL-Script wurde nicht gefunden. Bitte installieren Sie das Programm neu oder wenden Sie sich an den Hersteller.</source>
        <translation>The update could not be carried out: the SQL script was not found. Please reinstall the program or contact the publisher.</translation>
    </message>
</context>
<context>
    <name>SystemUtils</name>
    <message>
        <source>Nicht genügend freier Arbeitsspeicher vorhanden.<byte value="xd"/>
Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme.</source>
        <translation>Not enough free memory available.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TBassAccess</name>
    <message>
        <source>Die Datei kann nicht wiedergegeben werden. Fehlercode: %d</source>
        <translation>The file cannot be played. Error code: %d</translation>
    </message>
</context>
<context>
    <name>TCASMiniZip</name>
    <message>
        <source>Preparing compress</source>
        <translation>Preparing compress</translation>
    </message>
</context>
<context>
    <name>TConsistencyCheck</name>
    <message>
        <source>Alben werden aktualisiert...</source>
        <translation>Updating albums...</translation>
    </message>
    <message>
        <source>Titelanzahl der Alben wird aktualisiert...</source>
        <translation>Updating the track counts of the albums...</translation>
    </message>
    <message>
        <source>Tragbare Endgeräte</source>
        <translation>Portable devices</translation>
    </message>
</context>
<context>
    <name>TID3Access</name>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Dateisymbol</source>
        <translation>File icon</translation>
    </message>
    <message>
        <source>Sonstiges Symbol</source>
        <translation>Other icon</translation>
    </message>
    <message>
        <source>Cover Vorderseite</source>
        <translation>Cover (front)</translation>
    </message>
    <message>
        <source>Cover Rückseite</source>
        <translation>Cover (back)</translation>
    </message>
    <message>
        <source>Broschüre</source>
        <translation>Leaflet</translation>
    </message>
    <message>
        <source>Medien-Label</source>
        <translation>Media label</translation>
    </message>
    <message>
        <source>Hauptinterpret</source>
        <translation>Lead artist</translation>
    </message>
    <message>
        <source>Performer</source>
        <translation>Performer</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Texter</source>
        <translation>Lyricist</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Recording location</translation>
    </message>
    <message>
        <source>Aufnahme</source>
        <translation>During recording</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>During performance</translation>
    </message>
    <message>
        <source>Video-Schnappschuss</source>
        <translation>Video screen capture</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Illustration</source>
        <translation>Illustration</translation>
    </message>
    <message>
        <source>Bandlogo</source>
        <translation>Band logo</translation>
    </message>
    <message>
        <source>Studiologo</source>
        <translation>Studio logo</translation>
    </message>
</context>
<context>
    <name>TID3AccessTaglib</name>
    <message>
        <source>Datei ist möglicherweise schreibgeschützt.</source>
        <translation>The file may be write-protected.</translation>
    </message>
</context>
<context>
    <name>TMP3UNIDacConnection</name>
    <message>
        <source>In dem Anwendungsdaten-Verzeichnis &quot;%1&quot; ist nur noch sehr wenig Speicherplatz (%2 MB) verfügbar.

Bitte löschen Sie nicht mehr benötigte Dateien, damit Melomark ordnungsgemäß weiterarbeiten kann.</source>
        <translation>The application data folder &quot;%1&quot; has very little free space left (%2 MB).

Please delete files you no longer need so that Melomark can keep working properly.</translation>
    </message>
</context>
<context>
    <name>TMaskW</name>
    <message>
        <source>&apos;%1&apos; ist eine ungültige Maske für (%2)</source>
        <translation>&apos;%1&apos; is an invalid mask for (%2)</translation>
    </message>
</context>
<context>
    <name>TMerge</name>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Das Album ist bereits als vollständig markiert.</source>
        <translation>The album is already marked as complete.</translation>
    </message>
    <message>
        <source>Album &quot;%1&quot; wird umbenannt...</source>
        <translation>Renaming album &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Verschiebe %1...</source>
        <translation>Moving %1...</translation>
    </message>
    <message>
        <source>Alben aktualisieren...</source>
        <translation>Updating albums...</translation>
    </message>
    <message>
        <source>Interpret &quot;%1&quot; wird umbenannt...</source>
        <translation>Renaming artist &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Die MD5-Prüfsummen konnten nicht berechnet werden. Bitte prüfen Sie, ob die Dateien im Zugriff sind!</source>
        <translation>The MD5 checksums could not be computed. Please check whether the files are in use!</translation>
    </message>
    <message>
        <source>Bilddaten werden übernommen...</source>
        <translation>Committing picture data...</translation>
    </message>
    <message>
        <source>Datenbankstatistiken werden aktualisiert...</source>
        <translation>Updating the database statistics...</translation>
    </message>
    <message>
        <source>Prüfe Playlisten...</source>
        <translation>Checking playlists...</translation>
    </message>
    <message>
        <source>Schlagworte werden übernommen...</source>
        <translation>Committing tags...</translation>
    </message>
    <message>
        <source>Musikdateien umbenennen...</source>
        <translation>Renaming music files...</translation>
    </message>
    <message>
        <source>Bilder und Playlisten werden übernommen...</source>
        <translation>Committing pictures and playlists...</translation>
    </message>
    <message>
        <source>Vorbereitung...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Musik-Dateien werden übernommen...</source>
        <translation>Committing music files...</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken werden gesichert...</source>
        <translation>Backing up tags/libraries...</translation>
    </message>
    <message>
        <source>Überprüfe geänderte Dateien...</source>
        <translation>Checking changed files...</translation>
    </message>
    <message>
        <source>Leere Unterverzeichnisse aufräumen...</source>
        <translation>Removing empty subfolders...</translation>
    </message>
    <message>
        <source>Abschließende Schritte werden ausgeführt...</source>
        <translation>Running the final steps...</translation>
    </message>
    <message>
        <source>Temporäre Verzeichnisse aufräumen...</source>
        <translation>Cleaning up temporary folders...</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%s&quot; existiert nicht.</source>
        <translation>The file &quot;%s&quot; does not exist.</translation>
    </message>
    <message>
        <source>Fehler: Datei konnte nicht kopiert werden.</source>
        <translation>Error: the file could not be copied.</translation>
    </message>
    <message>
        <source>Fehler: Ordner konnte nicht angelegt werden.</source>
        <translation>Error: the folder could not be created.</translation>
    </message>
    <message>
        <source>Fehler: Datei konnte nicht gelöscht werden.</source>
        <translation>Error: the file could not be deleted.</translation>
    </message>
    <message>
        <source>Fehler: ID-Tags konnten nicht gesetzt werden.</source>
        <translation>Error: the tags could not be written.</translation>
    </message>
    <message>
        <source>Hinweis: Datei konnte nicht umbenannt werden.</source>
        <translation>Note: the file could not be renamed.</translation>
    </message>
    <message>
        <source>Warnung: Datei konnte nicht verschoben werden.</source>
        <translation>Warning: the file could not be moved.</translation>
    </message>
    <message>
        <source>Fehler: Datei konnte nicht mehr gefunden werden.</source>
        <translation>Error: the file could no longer be found.</translation>
    </message>
    <message>
        <source>Fehler beim Sichern von Schlagworten/Bibiotheken</source>
        <translation>Error while backing up tags/libraries</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät und die Daten im Windows-Explorer verfügbar sind.</source>
        <translation>Please check that the device is connected properly and that the device and its data are available in the file manager.</translation>
    </message>
    <message>
        <source>Verfügbare Mediengeräte werden gesucht...</source>
        <translation>Looking for available media devices...</translation>
    </message>
    <message>
        <source>Verbindung zu Gerät &quot;%1&quot; wird hergestellt...</source>
        <translation>Connecting to device &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Das Gerät &quot;%1&quot; konnte nicht gefunden werden!</source>
        <translation>The device &quot;%1&quot; could not be found!</translation>
    </message>
    <message>
        <source>Verzeichnisstruktur wird eingelesen...</source>
        <translation>Reading the folder structure...</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Titelanzahl der Alben wird aktualisiert...</source>
        <translation>Updating the track counts of the albums...</translation>
    </message>
    <message>
        <source>Überprüfe MD5-Prüfsummen</source>
        <translation>Checking MD5 checksums</translation>
    </message>
    <message>
        <source>Durch das Umbenennen des Interpreten &quot;%1&quot; werden alle ihm zugeordneten Titel ebenfalls umbenannt.</source>
        <translation>Renaming the artist &quot;%1&quot; also renames all tracks assigned to it.</translation>
    </message>
    <message>
        <source>Durch das Umbenennen des Interpreten &quot;%1&quot; werden alle ihm hier zugeordneten Alben (%2 Stück) ebenfalls verschoben.</source>
        <translation>Renaming the artist &quot;%1&quot; also moves all of its albums here (%2 albums).</translation>
    </message>
    <message>
        <source>Dies betrifft auch Titel aus anderen Ordnern (%1 Titel)!</source>
        <translation>This also affects tracks in other folders (%1 tracks)!</translation>
    </message>
    <message>
        <source>Titel aus Compilations, die diesem Interpreten zugeordnet sind, werden auch angepasst (%1 Titel).</source>
        <translation>Tracks on compilations assigned to this artist are changed as well (%1 tracks).</translation>
    </message>
    <message>
        <source>Möchten Sie den Interpreten umbenennen?</source>
        <translation>Do you want to rename the artist?</translation>
    </message>
    <message>
        <source>Umbenennen bestätigen</source>
        <translation>Confirm rename</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>Scan finished successfully.</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>Die wiederherzustellende Datei konnte nicht gefunden werden!</source>
        <translation>The file to restore could not be found!</translation>
    </message>
    <message>
        <source>Der Inhalt der Datei ist vom Typ &quot;%1&quot;, ihre Endung aber &quot;.%2&quot;.</source>
        <translation>The file&apos;s content is of type &quot;%1&quot;, but its extension is &quot;.%2&quot;.</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Verfügbare Dateien werden ermittelt, bitte warten...</source>
        <translation>Finding the available files, please wait...</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Fehler beim Erzeugen der Ordnerinfo-Dateien, bitte prüfen Sie die Schreibrechte der folgenden Dateien:</source>
        <translation>Error while creating the folder info files; please check the write permissions of the following files:</translation>
    </message>
    <message>
        <source>Cache initialisieren...</source>
        <translation>Initialising the cache...</translation>
    </message>
    <message>
        <source>Die folgenden Dateien konnten nicht umbenannt werden:</source>
        <translation>The following files could not be renamed:</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Album löschen</source>
        <translation>Delete album</translation>
    </message>
    <message>
        <source>Album löschen, Titel verschieben</source>
        <translation>Delete album, move tracks</translation>
    </message>
    <message>
        <source>Aus Datenbank entfernen</source>
        <translation>Remove from database</translation>
    </message>
    <message>
        <source>Bitte legen Sie fest, was Sie nun tun möchten:</source>
        <translation>Please choose what you want to do now:</translation>
    </message>
    <message>
        <source>Das markierte Album wird gelöscht, aber alle zugehörigen Titeln werden in den Papierkorb verschoben</source>
        <translation>The selected album is deleted, but all of its tracks are moved to the recycle bin</translation>
    </message>
    <message>
        <source>Das markierte Album wird mit allen zugeordneten Titeln gelöscht</source>
        <translation>The selected album is deleted with all of its tracks</translation>
    </message>
    <message>
        <source>Das zu löschende Album enthält noch %1 Titel</source>
        <translation>The album to be deleted still contains %1 tracks</translation>
    </message>
    <message>
        <source>Das zu löschende Album enthält noch einen Titel</source>
        <translation>The album to be deleted still contains one track</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>File &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Dem zu löschenden Interpreten ist noch ein Titel aus einem Album zugeordnet</source>
        <translation>One track of one album is still assigned to the artist to be deleted</translation>
    </message>
    <message>
        <source>Dem zu löschenden Interpreten sind noch %1 Titel aus %2 Alben zugeordnet</source>
        <translation>%1 tracks of %2 albums are still assigned to the artist to be deleted</translation>
    </message>
    <message>
        <source>Dem zu löschenden Interpreten sind noch %1 Titel aus einem Album zugeordnet</source>
        <translation>%1 tracks of one album are still assigned to the artist to be deleted</translation>
    </message>
    <message>
        <source>Der Interpret wird gelöscht, aber alle ihm zugeordneten Titeln werden in den Papierkorb verschoben</source>
        <translation>The artist is deleted, but all of its tracks are moved to the recycle bin</translation>
    </message>
    <message>
        <source>Der Interpret wird mit allen ihm zugeordneten Titeln gelöscht</source>
        <translation>The artist is deleted with all of its tracks</translation>
    </message>
    <message>
        <source>Die markierten Titel werden aus der Datenbank entfernt und gegebenfalls beim nächsten Übernahmelauf von der Festplatte gelöscht.</source>
        <translation>The selected tracks are removed from the database and, where applicable, deleted from the disk at the next commit.</translation>
    </message>
    <message>
        <source>Die markierten Titel werden nur aus der Datenbank entfernt und bleiben als Dateien erhalten. </source>
        <translation>The selected tracks are only removed from the database; their files are kept. </translation>
    </message>
    <message>
        <source>Es werden nur die leeren Alben des Interpreten gelöscht (%1 Alben)</source>
        <translation>Only the artist&apos;s empty albums are deleted (%1 albums)</translation>
    </message>
    <message>
        <source>Es werden nur die leeren Alben des Interpreten gelöscht (1 Album)</source>
        <translation>Only the artist&apos;s empty albums are deleted (1 album)</translation>
    </message>
    <message>
        <source>Es wird nichts gelöscht, alles bleibt beim alten</source>
        <translation>Nothing is deleted; everything stays as it is</translation>
    </message>
    <message>
        <source>Folgende Alben sind betroffen:</source>
        <translation>The following albums are affected:</translation>
    </message>
    <message>
        <source>Folgende Titel sind betroffen:</source>
        <translation>The following tracks are affected:</translation>
    </message>
    <message>
        <source>Folgender Titel ist betroffen:</source>
        <translation>The following track is affected:</translation>
    </message>
    <message>
        <source>Folgendes Album ist betroffen:</source>
        <translation>The following album is affected:</translation>
    </message>
    <message>
        <source>Interpret löschen</source>
        <translation>Delete artist</translation>
    </message>
    <message>
        <source>Interpret löschen, Titel verschieben</source>
        <translation>Delete artist, move tracks</translation>
    </message>
    <message>
        <source>Löschen bestätigen</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Möchten Sie die markierte Datei wirklich löschen?</source>
        <translation>Do you really want to delete the selected file?</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten %1 Dateien wirklich löschen?</source>
        <translation>Do you really want to delete the %1 selected files?</translation>
    </message>
    <message>
        <source>Nur leere Alben löschen</source>
        <translation>Delete empty albums only</translation>
    </message>
    <message>
        <source>Strg+Entf</source>
        <translation>Ctrl+Del</translation>
    </message>
    <message>
        <source>Umsch+Entf</source>
        <translation>Shift+Del</translation>
    </message>
    <message>
        <source>Dieser Ordner ist für den ordungsemäßen Betrieb von Melomark erforderlich und kann daher nicht gelöscht werden.</source>
        <translation>Melomark needs this folder to work properly, so it cannot be deleted.</translation>
    </message>
</context>
<context>
    <name>TPowerSave</name>
    <message>
        <source>Computer herunterfahren</source>
        <translation>Shut down the computer</translation>
    </message>
    <message>
        <source>Energiesparmodus aktivieren</source>
        <translation>Suspend to RAM</translation>
    </message>
    <message>
        <source>Ruhezustand aktivieren</source>
        <translation>Hibernate</translation>
    </message>
</context>
<context>
    <name>TSettings</name>
    <message>
        <source>Initialisierung der Datenbank ist fehlgeschlagen. Fehlermeldung:<byte value="xd"/>
<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Bitte installieren Sie die Anwendung erneut oder wenden Sie sich an den Hersteller.</source>
        <translation>Initialising the database failed. Error message:<byte value="xd"/>
<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Please reinstall the application or contact the publisher.</translation>
    </message>
    <message>
        <source>Melomark wird hierdruch automatisch beendet. Möchten Sie den Vorgang fortsetzen?</source>
        <translation>Melomark will end automatically. Do you want to continue?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Einstellungen auf die Standardwerte zurücksetzen?</source>
        <translation>Do you really want to reset all settings to their defaults?</translation>
    </message>
    <message>
        <source>Unbekannter Interpret</source>
        <translation>Unknown Artist</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown Album</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
</context>
<context>
    <name>TTagSupport</name>
    <message>
        <source>Das gewählte Verzeichnis enthält keine Daten, die rückgesichert werden können.</source>
        <translation>The chosen folder holds no data that can be restored.</translation>
    </message>
    <message>
        <source>Hauptsammlung</source>
        <translation>Main library</translation>
    </message>
    <message>
        <source>Ungültiger Schlagwort-Bezeichner. Ein Schlagwort-Bezeichern darf keine Leerzeichen, Anführungszeichen, Kommas, +, /, ~ oder % enthalten.</source>
        <translation>Invalid tag name. A tag name must not contain blanks, quotation marks, commas, +, /, ~ or %.</translation>
    </message>
    <message>
        <source>Durch das Umbenennen müsse %1 Zuordnungen geändert werden. Dies kann einige Zeit in Anspruch nehmen. Möchten Sie die Änderungen durchführen?</source>
        <translation>Renaming changes %1 assignments. This may take some time. Do you want to make the changes?</translation>
    </message>
</context>
<context>
    <name>TWizardNormalizeForm</name>
    <message>
        <source>Wiedergabelautstärke normalisieren</source>
        <translation>Normalize playback volume</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Normalisieren mit Replay Gain</source>
        <translation>Normalize with Replay Gain</translation>
    </message>
    <message>
        <source>Funktioniert nicht auf allen Playern!</source>
        <translation>Does not work with every player!</translation>
    </message>
    <message>
        <source>Die Musikdateien selbst werden nicht verändert, es werden nur Tag-Informationen angepasst.</source>
        <translation>The music files themselves are not changed, only tag information is adjusted.</translation>
    </message>
    <message>
        <source>ReplayGain berechnen</source>
        <translation>Calculate ReplayGain</translation>
    </message>
    <message>
        <source>Alle Titel einzeln auf die Ziellautstärke normalisieren</source>
        <translation>Normalize all titles individually to the target volume</translation>
    </message>
    <message>
        <source>ReplayGain-Tags aus den Musikdateien entfernen</source>
        <translation>Remove ReplayGain tags from the music files</translation>
    </message>
    <message>
        <source>Ziel-Lautstärke in dB (89 dB ist standard)</source>
        <translation>Target volume in dB (89 dB is the standard)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Nur Titel verarbeiten, die noch nicht analysiert wurden</source>
        <translation>Only process titles that have not been analysed yet</translation>
    </message>
    <message>
        <source>Normalisieren mit mp3Gain</source>
        <translation>Normalize with mp3Gain</translation>
    </message>
    <message>
        <source>Verfügbar nur für mp3-Dateien</source>
        <translation>Available for mp3 files only</translation>
    </message>
    <message>
        <source>Jeden Titel einzeln auf die Ziellautstärke normalisieren</source>
        <translation>Normalize each title individually to the target volume</translation>
    </message>
    <message>
        <source>Alle Titel albenweise auf die Ziellautstärke normailisieren</source>
        <translation>Normalize all titles album by album to the target volume</translation>
    </message>
    <message>
        <source>Jeden Titel einzeln auf die maximale Lautstärke (ohne Clipping) normalisieren</source>
        <translation>Normalize each title individually to the maximum volume (without clipping)</translation>
    </message>
    <message>
        <source>Alle Titel albumweise auf die maximale Lautstärke (ohne Clipping) normalisieren</source>
        <translation>Normalize all titles album by album to the maximum volume (without clipping)</translation>
    </message>
    <message>
        <source>Alle Normalisierungsinformationen aus den Musikdateien entfernen</source>
        <translation>Remove all normalization information from the music files</translation>
    </message>
    <message>
        <source>Neue Berechnung erzwingen</source>
        <translation>Force a new calculation</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source> &gt; 1 Tag</source>
        <translation> &gt; 1 day</translation>
    </message>
    <message>
        <source>(unbekannt)</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <source>Das Normalisieren verändert Ihre Musikdateien direkt im Dateisystem, die </source>
        <translation>Normalizing changes your music files directly in the file system; the </translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>-Funktion von Melomark steht hier nicht zur Verfügung.</source>
        <translation> function of Melomark is not available here.</translation>
    </message>
    <message>
        <source>Möchten Sie den Normalisierungslauf jetzt starten?</source>
        <translation>Do you want to start the normalization run now?</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>TextUtils</name>
    <message>
        <source> &gt; 1 Woche?!</source>
        <translation> &gt; 1 week?!</translation>
    </message>
    <message>
        <source>Neuer Interpret</source>
        <translation>New Artist</translation>
    </message>
    <message>
        <source>Neues Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Tage</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Unbekannter Interpret</source>
        <translation>Unknown Artist</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown Album</translation>
    </message>
</context>
<context>
    <name>ThreadedDBTools</name>
    <message>
        <source>Datenbankstatistiken werden aktualisiert...</source>
        <translation>Updating the database statistics...</translation>
    </message>
    <message>
        <source>Reorganisiere Datenbank...</source>
        <translation>Reorganising the database...</translation>
    </message>
    <message>
        <source>Reorganisiere Datenbank (Schritt %1 von %2)...</source>
        <translation>Reorganising the database (step %1 of %2)...</translation>
    </message>
</context>
</TS>
