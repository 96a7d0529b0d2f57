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
    <name>AlbumJobs</name>
    <message>
        <source>Verbleibend:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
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
    <message>
        <source>Alben</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Compilations</source>
        <translation>Compilations</translation>
    </message>
    <message>
        <source>Papierkorb</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>Nicht vertaggt</source>
        <translation>Untagged</translation>
    </message>
</context>
<context>
    <name>ImportRuns</name>
    <message>
        <source>Der Import wurde abgebrochen.</source>
        <translation>The import was cancelled.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine Daten, die importiert werden können.</source>
        <translation>The file &quot;%1&quot; holds no data that can be imported.</translation>
    </message>
    <message>
        <source>Importierte Datensätze: %1, Fehler: %2</source>
        <translation>Records imported: %1, errors: %2</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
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
        <source> nach last.fm: </source>
        <translation> to last.fm: </translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
    <message>
        <source>Fehler beim scrobbeln von </source>
        <translation>Error scrobbling </translation>
    </message>
    <message>
        <source>Für last.fm ist kein API-Schlüssel eingerichtet</source>
        <translation>No API key is configured for last.fm</translation>
    </message>
    <message>
        <source>Titel erfolgreich nach last.fm gescrobbelt: %s</source>
        <translation>Title successfully scrobbled to last.fm: %s</translation>
    </message>
    <message>
        <source>128 Werte</source>
        <translation>128 values</translation>
    </message>
    <message>
        <source>2048 Werte</source>
        <translation>2048 values</translation>
    </message>
    <message>
        <source>256 Werte</source>
        <translation>256 values</translation>
    </message>
    <message>
        <source>4096 Werte</source>
        <translation>4096 values</translation>
    </message>
    <message>
        <source>512 Werte</source>
        <translation>512 values</translation>
    </message>
    <message>
        <source>Ab Position:</source>
        <translation>From position:</translation>
    </message>
    <message>
        <source>Alle Titel auf den gleichen Wert setzen (bestehende Informationen überschreiben)</source>
        <translation>Set all titles to the same value (overwrite existing information)</translation>
    </message>
    <message>
        <source>Alle Werte neu berechnen (bestehende Daten überschreiben)</source>
        <translation>Recalculate all values (overwrite existing data)</translation>
    </message>
    <message>
        <source>Bereits analysierte Titel neu verarbeiten</source>
        <translation>Process titles analysed before again</translation>
    </message>
    <message>
        <source>Bildgröße</source>
        <translation>Picture size</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen gültigen Wert ein!</source>
        <translation>Please enter a valid value!</translation>
    </message>
    <message>
        <source>Dauer:</source>
        <translation>Duration:</translation>
    </message>
    <message>
        <source>Der Suchlauf wird im Hintergrund ausgeführt. Beachten Sie hierbei, dass die Rückgängig-Funktion auch die Ergebnisse des Suchlaufs beeinflusst.</source>
        <translation>The search runs in the background. Note that undo also takes back the results of the search.</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Es werden %1 Titel verarbeitet.</source>
        <translation>%1 titles will be processed.</translation>
    </message>
    <message>
        <source>Es wird 1 Album verarbeitet.</source>
        <translation>1 album will be processed.</translation>
    </message>
    <message>
        <source>Es wird 1 Titel verarbeitet.</source>
        <translation>1 title will be processed.</translation>
    </message>
    <message>
        <source>Gesamte Datenbank durchsuchen</source>
        <translation>Search the whole database</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Legen Sie fest, welcher Teil einer Datei für die Berechnung der höchsten Frequenz gelesen wird.</source>
        <translation>Choose which part of a file is read to find its highest frequency.</translation>
    </message>
    <message>
        <source>Legen Sie fest, welcher Teil einer Datei zuerst geladen wird und wie das Spektrum gezeichnet wird.</source>
        <translation>Choose which part of a file is loaded first and how the spectrum is drawn.</translation>
    </message>
    <message>
        <source>Max. BPM</source>
        <translation>Max. BPM</translation>
    </message>
    <message>
        <source>Mehrkanal-Songs: Jeden Kanal auf einem eigenen Reiter anzeigen</source>
        <translation>Multi-channel songs: show each channel on a tab of its own</translation>
    </message>
    <message>
        <source>Melomark misst das Tempo der markierten Titel in Schlägen pro Minute und speichert es bei den Titeln.</source>
        <translation>Melomark measures the tempo of the marked titles in beats per minute and stores it with the titles.</translation>
    </message>
    <message>
        <source>Min. BPM</source>
        <translation>Min. BPM</translation>
    </message>
    <message>
        <source>Mit dieser Funktion sucht Melomark bei MusicBrainz oder Discogs nach dem ersten Erscheinungsjahr der markierten Alben und setzt diese Informationen bei den zugeordneten Titeln.</source>
        <translation>With this function Melomark searches MusicBrainz or Discogs for the first release year of the marked albums and sets it for their titles.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Prozent</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>Sekunden (min. 20)</source>
        <translation>seconds (min. 20)</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Sie können diese Option auch in den Einstellungen(Menü &quot;Extras &gt; Einstellungen&quot; auf dem Reiter &quot;Verschiedenes&quot; ändern)</source>
        <translation>You can also change this option in the settings (menu &quot;Extras &gt; Settings&quot;, tab &quot;Miscellaneous&quot;)</translation>
    </message>
    <message>
        <source>Standardwerte aus Einstellungen übernehmen</source>
        <translation>Take the defaults from the settings</translation>
    </message>
    <message>
        <source>Standartwerte setzen</source>
        <translation>Set defaults</translation>
    </message>
    <message>
        <source>Start (Sekunden)</source>
        <translation>Start (seconds)</translation>
    </message>
    <message>
        <source>Suche bei Discogs</source>
        <translation>Search at Discogs</translation>
    </message>
    <message>
        <source>Suche bei MusicBrainz</source>
        <translation>Search at MusicBrainz</translation>
    </message>
    <message>
        <source>Tempo (BPM) ermitteln</source>
        <translation>Determine tempo (BPM)</translation>
    </message>
    <message>
        <source>Toleranz:</source>
        <translation>Tolerance:</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bitrate</translation>
    </message>
    <message>
        <source>1024 Werte</source>
        <translation>1024 values</translation>
    </message>
    <message>
        <source>Auflösung der Fast-Fourier-Transformation</source>
        <translation>Resolution of the fast Fourier transform</translation>
    </message>
    <message>
        <source>Dauer (Sekunden)</source>
        <translation>Duration (seconds)</translation>
    </message>
    <message>
        <source>Die Einschränkung betrifft nur das initiale Laden der Datei. Wenn Sie die Anzeige aktualisieren (F5-Taste), so wird die gesamte Datei eingelesen</source>
        <translation>The excerpt applies only when a file is first loaded. When you refresh the view (F5 key), the whole file is read</translation>
    </message>
    <message>
        <source>Diesen Dialog künftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Es werden %1 Alben verarbeitet.</source>
        <translation>%1 albums will be processed.</translation>
    </message>
    <message>
        <source>Gesamte Datei laden</source>
        <translation>Load the whole file</translation>
    </message>
    <message>
        <source>Hinweis:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>Jahr suchen</source>
        <translation>Search year</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate berechnen</source>
        <translation>Calculate corrected bitrate</translation>
    </message>
    <message>
        <source>Melomark ermittelt die höchste Frequenz der markierten Titel und schätzt daraus die Bitrate, mit der die Musik ursprünglich kodiert wurde.</source>
        <translation>Melomark finds the highest frequency of the marked titles and estimates from it the bitrate the music was originally encoded with.</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Die gesamte Sammlung wird verarbeitet</source>
        <translation>The whole collection is processed</translation>
    </message>
    <message>
        <source>Einstellungen für das Frequenzspektrum</source>
        <translation>Settings of the frequency spectrum</translation>
    </message>
    <message>
        <source>Nur einen Ausschnitt der Datei laden</source>
        <translation>Load only an excerpt of the file</translation>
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
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Channelmode</source>
        <translation>Channel mode</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Importiert am</source>
        <translation>Imported on</translation>
    </message>
    <message>
        <source>MD5 Checksumme</source>
        <translation>MD5 checksum</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>Fingerabdruck</source>
        <translation>Fingerprint</translation>
    </message>
    <message>
        <source>Interpret-ID (MusicBrainz)</source>
        <translation>Artist ID (MusicBrainz)</translation>
    </message>
    <message>
        <source>Album-ID (MusicBrainz)</source>
        <translation>Album ID (MusicBrainz)</translation>
    </message>
    <message>
        <source>ASIN</source>
        <translation>ASIN</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>TrackGain</source>
        <translation>TrackGain</translation>
    </message>
    <message>
        <source>AlbumGain</source>
        <translation>AlbumGain</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Liedtext</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten</source>
        <translation>Additional artists</translation>
    </message>
    <message>
        <source>Anzahl Wiedergaben</source>
        <translation>Play count</translation>
    </message>
    <message>
        <source>Zuletzt gespielt</source>
        <translation>Last played</translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation>Changed on</translation>
    </message>
    <message>
        <source>Ersetzt am</source>
        <translation>Replaced on</translation>
    </message>
    <message>
        <source>max. Frequenz</source>
        <translation>Max. frequency</translation>
    </message>
    <message>
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>Compilation</source>
        <translation>Compilation</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Interpret-ID (Discogs)</source>
        <translation>Artist ID (Discogs)</translation>
    </message>
    <message>
        <source>Album-ID (Discogs)</source>
        <translation>Album ID (Discogs)</translation>
    </message>
    <message>
        <source>Kommentar (Interpret)</source>
        <translation>Comment (artist)</translation>
    </message>
    <message>
        <source>Kommentar (Album)</source>
        <translation>Comment (album)</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Org. Jahr</source>
        <translation>Orig. year</translation>
    </message>
    <message>
        <source>%1 Titel gefunden</source>
        <translation>%1 titles found</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>1 Titel gefunden</source>
        <translation>1 title found</translation>
    </message>
    <message>
        <source>Aufgrund des aktuell eingestellten Filters kann der Titel derzeit nicht angezeigt werden.</source>
        <translation>The title cannot be shown at the moment because of the filter that is set.</translation>
    </message>
    <message>
        <source>Da die Option &quot;leere Alben anzeigen&quot; im Menü &quot;Ansicht&quot; nicht gewählt ist, ist das neue Album im Baum zur Zeit nicht sichtbar. Über das Kontext-Menü &quot;Verschieben in...&quot; können Sie jedoch Zuordnungen vornehmen.</source>
        <translation>As the option &quot;Show empty albums&quot; in the &quot;View&quot; menu is not chosen, the new album is not visible in the tree at the moment. You can still assign titles to it through the context menu &quot;Move to...&quot;.</translation>
    </message>
    <message>
        <source>Da die Option &quot;leere Alben anzeigen&quot; im Menü &quot;Ansicht&quot; nicht gewählt ist, ist der neue Interpret im Baum zur Zeit nicht sichtbar. Über das Kontext-Menü &quot;Verschieben in...&quot; können Sie jedoch Zuordnungen vornehmen.</source>
        <translation>As the option &quot;Show empty albums&quot; in the &quot;View&quot; menu is not chosen, the new artist is not visible in the tree at the moment. You can still assign titles to it through the context menu &quot;Move to...&quot;.</translation>
    </message>
    <message>
        <source>Datei wird gespeichert...</source>
        <translation>Saving file...</translation>
    </message>
    <message>
        <source>Der Aufruf des Internet-Servers ist fehlgeschlagen. Dies kann an einer fehlenden Internetverbindung oder einer zu starken Auslastung des Servers liegen.</source>
        <translation>The call to the internet server failed. This may be caused by a missing internet connection or by a server under too heavy load.</translation>
    </message>
    <message>
        <source>Der gesuchte Titel befindet sich nicht in der Datenbank von Melomark.</source>
        <translation>The title you searched for is not in the Melomark database.</translation>
    </message>
    <message>
        <source>Der gesuchte Titel konnte nicht gefunden werden.</source>
        <translation>The title you searched for could not be found.</translation>
    </message>
    <message>
        <source>Die Bearbeitungsfunktionen beziehen sich - auch wenn hier nichts angezeigt ist - dennoch auf alle %1 Titel</source>
        <translation>The editing functions still apply to all %1 titles, even though nothing is shown here</translation>
    </message>
    <message>
        <source>Die Listenansicht wird nicht befüllt, da %1 Titel angezeigt werden müssten.</source>
        <translation>The list view is not filled, as %1 titles would have to be shown.</translation>
    </message>
    <message>
        <source>Dieser Ordner ist für den ordungsemäßen Betrieb von Melomark erforderlich und kann daher nicht gelöscht werden.</source>
        <translation>Melomark needs this folder to work properly, so it cannot be deleted.</translation>
    </message>
    <message>
        <source>Ermittle Titel...</source>
        <translation>Finding titles...</translation>
    </message>
    <message>
        <source>Excel wird gestartet...</source>
        <translation>Starting Excel...</translation>
    </message>
    <message>
        <source>Fehlermeldung des Servers:</source>
        <translation>Error message of the server:</translation>
    </message>
    <message>
        <source>Hinweis: Es werden nur die ersten %1 Titel angezeigt.</source>
        <translation>Note: only the first %1 titles are shown.</translation>
    </message>
    <message>
        <source>In den Einstellungen ist hinterlegt, dass maximal %1 Titel angezeigt werden sollen.</source>
        <translation>The settings say that at most %1 titles are to be shown.</translation>
    </message>
    <message>
        <source>Kein Titel gefunden, der den Wiedergabe-Filterkriterien entspricht.</source>
        <translation>No title found that matches the playback filter criteria.</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Meine Musik</source>
        <translation>My Music</translation>
    </message>
    <message>
        <source>Neuer Interpret</source>
        <translation>New Artist</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Neuer Versuch in:</source>
        <translation>Next attempt in:</translation>
    </message>
    <message>
        <source>Neues Album</source>
        <translation>New Album</translation>
    </message>
    <message>
        <source>Webservice-Aufruf fehlgeschlagen</source>
        <translation>Web service call failed</translation>
    </message>
    <message>
        <source>Ein Ordner mit diesem Namen existiert bereits.</source>
        <translation>A folder with this name already exists.</translation>
    </message>
    <message>
        <source>%1 Titel konnten nicht importiert werden (Fehlermeldung siehe Logfile). </source>
        <translation>%1 tracks could not be imported (see the log file for the error). </translation>
    </message>
    <message>
        <source>%1 Titel waren in besserer Qualität bereits vorhanden. </source>
        <translation>%1 tracks already existed in better quality. </translation>
    </message>
    <message>
        <source>1 Titel konnte nicht importiert werden (Fehlermeldung siehe Logfile). </source>
        <translation>1 track could not be imported (see the log file for the error). </translation>
    </message>
    <message>
        <source>1 Titel war in besserer Qualität bereits vorhanden. </source>
        <translation>1 track already existed in better quality. </translation>
    </message>
    <message>
        <source>Bitte erassen Sie einen Namen für das Album.</source>
        <translation>Please enter a name for the album.</translation>
    </message>
    <message>
        <source>Bitte erfassen Sie für alle zu importierenden Titel einen Interpreten und einen Titel-Namen!</source>
        <translation>Please enter an artist and a title for every track to import!</translation>
    </message>
    <message>
        <source>Bitte geben Sie den Platzhalter %%targetfilename%% in der Kommandozeile mit an!</source>
        <translation>Please include the placeholder %%targetfilename%% in the command line!</translation>
    </message>
    <message>
        <source>Bitte markieren Sie die Titel, die Sie konvertieren möchten.</source>
        <translation>Please mark the tracks you want to convert.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden.</source>
        <translation>The folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>Die aktuelle CD beinhaltet Titel von unterschiedlichen Interpreten. Der gewählte Ordner ist jedoch kein Compilations-Ordner! Möchten sie die Titel tatsächlich zu jedem Interpreten einzeln ablegen?</source>
        <translation>The current CD holds tracks of different artists, but the chosen folder is no compilation folder! Do you really want to file the tracks under each artist separately?</translation>
    </message>
    <message>
        <source>Die markierten Titel wurden erfolgreich konvertiert.</source>
        <translation>The marked tracks were converted successfully.</translation>
    </message>
    <message>
        <source>Die markierten Titel wurden verarbeitet. </source>
        <translation>The marked tracks were processed. </translation>
    </message>
    <message>
        <source>Keine CD im Laufwerk.</source>
        <translation>No CD in the drive.</translation>
    </message>
    <message>
        <source>Lese CD-Informationen...</source>
        <translation>Reading CD information...</translation>
    </message>
    <message>
        <source>Suche Alben bei FreeDB...</source>
        <translation>Searching albums at FreeDB...</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Album auswählen</source>
        <translation>Select album</translation>
    </message>
    <message>
        <source>Album darf nicht leer sein!</source>
        <translation>The album must not be empty!</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht gefunden.</source>
        <translation>The file %1 was not found.</translation>
    </message>
    <message>
        <source>Interpret darf nicht leer sein!</source>
        <translation>The artist must not be empty!</translation>
    </message>
    <message>
        <source>Verschiebe Titel...</source>
        <translation>Moving titles...</translation>
    </message>
    <message>
        <source>Ändern Sie den Namen des Interpreten und ordnen Sie ggf. ein anderes/neues Album zu</source>
        <translation>Change the artist name and assign another or a new album if needed</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Bibliotheken</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Schlagworte</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>(Top 20)</source>
        <translation>(Top 20)</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>(unbewertet)</source>
        <translation>(unrated)</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Anz.</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Anzahl Alben:</source>
        <translation>Number of albums:</translation>
    </message>
    <message>
        <source>Anzahl Interpreten:</source>
        <translation>Number of artists:</translation>
    </message>
    <message>
        <source>Anzahl Titel:</source>
        <translation>Number of titles:</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Dateitypen</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>Der Titel &quot;%1&quot;, Interpret &quot;%2&quot;, Album &quot;%3&quot; konnte nicht gefunden werden!</source>
        <translation>The title &quot;%1&quot;, artist &quot;%2&quot;, album &quot;%3&quot; could not be found!</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Excel-Dateien</source>
        <translation>Excel files</translation>
    </message>
    <message>
        <source>Export beendet.</source>
        <translation>Export finished.</translation>
    </message>
    <message>
        <source>Fehler beim Importieren von Zeile %1 (Datensatz %2): %3</source>
        <translation>Error importing line %1 (record %2): %3</translation>
    </message>
    <message>
        <source>Genres:</source>
        <translation>Genres:</translation>
    </message>
    <message>
        <source>Gesamte Sammlung</source>
        <translation>Whole collection</translation>
    </message>
    <message>
        <source>Gesamtgröße:</source>
        <translation>Total size:</translation>
    </message>
    <message>
        <source>Inhaltsverzeichnis Unterorder</source>
        <translation>Contents: subfolders</translation>
    </message>
    <message>
        <source>Jahre:</source>
        <translation>Years:</translation>
    </message>
    <message>
        <source>Letzte Jahre</source>
        <translation>Last years</translation>
    </message>
    <message>
        <source>Letzte Jahrzehnte</source>
        <translation>Last decades</translation>
    </message>
    <message>
        <source>Sonstige</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Spieldauer:</source>
        <translation>Playing time:</translation>
    </message>
    <message>
        <source>Text-Dateien</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>html-Dateien</source>
        <translation>HTML files</translation>
    </message>
    <message>
        <source>vom</source>
        <translation>of</translation>
    </message>
    <message>
        <source>xml-Dateien</source>
        <translation>XML files</translation>
    </message>
    <message>
        <source>Ø Dateigröße:</source>
        <translation>Ø file size:</translation>
    </message>
    <message>
        <source>Ø Länge pro Album:</source>
        <translation>Ø length per album:</translation>
    </message>
    <message>
        <source>Ø Songlänge:</source>
        <translation>Ø song length:</translation>
    </message>
    <message>
        <source>Ø Titel pro Album:</source>
        <translation>Ø titles per album:</translation>
    </message>
    <message>
        <source>Alben (Liste nicht vollständig)</source>
        <translation>Albums (list incomplete)</translation>
    </message>
    <message>
        <source>Alben</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Eingebettet: </source>
        <translation>Embedded: </translation>
    </message>
    <message>
        <source>Interpreten (Liste nicht vollständig)</source>
        <translation>Artists (list incomplete)</translation>
    </message>
    <message>
        <source>Interpreten</source>
        <translation>Artists</translation>
    </message>
    <message>
        <source>Titel (Liste nicht vollständig)</source>
        <translation>Titles (list incomplete)</translation>
    </message>
    <message>
        <source>Bilddaten werden übernommen...</source>
        <translation>Committing picture data...</translation>
    </message>
    <message>
        <source>Liedtexte werden gesucht...</source>
        <translation>Searching lyrics...</translation>
    </message>
    <message>
        <source>Spalte</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist beschädigt: ihre Audiodaten enden vor der Länge, die ihr Kopf angibt. Sie wurde nicht verändert.</source>
        <translation>The file &quot;%1&quot; is damaged: its audio ends before the length its header declares. It was left unchanged.</translation>
    </message>
    <message>
        <source>Genre suchen</source>
        <translation>Search genres</translation>
    </message>
    <message>
        <source>Mit dieser Funktion sucht Melomark bei last.fm oder discogs nach Genre-Angaben der markierten Alben und setzt diese Informationen bei den zugeordneten Titeln als Genre</source>
        <translation>With this function Melomark searches last.fm or Discogs for genre information of the marked albums and sets it as the genre of their titles</translation>
    </message>
    <message>
        <source>Suche bei last.fm</source>
        <translation>Search at last.fm</translation>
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
    <name>QObject</name>
    <message>
        <source>Es werden %1 Titel aus %2 Gruppen gelöscht. Möchten Sie fortfahren?</source>
        <translation>%1 titles from %2 groups will be deleted. Do you want to continue?</translation>
    </message>
    <message>
        <source>Es werden %1 Titel in den Ordner &quot;%2&quot; verschoben. Möchten Sie fortfahren?</source>
        <translation>%1 titles will be moved to the folder &quot;%2&quot;. Do you want to continue?</translation>
    </message>
    <message>
        <source>Die Dateien von %1 anderen Titeln der Gruppe werden durch &quot;%2&quot; ersetzt. Möchten Sie fortfahren?</source>
        <translation>The files of %1 other titles of the group will be replaced by &quot;%2&quot;. Do you want to continue?</translation>
    </message>
    <message>
        <source>Der Titel %1 gehört nicht zu dieser Gruppe.</source>
        <translation>The title %1 does not belong to this group.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; existiert nicht mehr.</source>
        <translation>The file &quot;%1&quot; no longer exists.</translation>
    </message>
    <message>
        <source>Die Tags der Kopie können nicht gelesen werden.</source>
        <translation>The tags of the copy cannot be read.</translation>
    </message>
    <message>
        <source>Die alte Datei konnte nicht gelöscht werden: %1</source>
        <translation>The old file could not be deleted: %1</translation>
    </message>
    <message>
        <source>Der Ordner kann nicht angelegt werden.</source>
        <translation>The folder cannot be created.</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>Error message</translation>
    </message>
    <message>
        <source>Die Fingerabdruck-Datenbank fehlt in dieser Bibliothek.</source>
        <translation>This library has no fingerprint store.</translation>
    </message>
    <message>
        <source>Die Bibliothek speichert keine Fingerabdrücke.</source>
        <translation>The library does not store fingerprints.</translation>
    </message>
    <message>
        <source>Verarbeite Interpret:</source>
        <translation>Processing artist:</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>Search completed successfully.</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>Es wird die gesamte Sammlung durchsucht.</source>
        <translation>The whole collection is searched.</translation>
    </message>
    <message>
        <source>Es wird nur der Ordner &quot;%1&quot; durchsucht.</source>
        <translation>Only the folder &quot;%1&quot; is searched.</translation>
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
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Der Titel %1 ist nicht mehr in der Bibliothek.</source>
        <translation>Title %1 is no longer in the library.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht erneut eingelesen werden.</source>
        <translation>The file &quot;%1&quot; could not be imported again.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be written: %2</translation>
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
    <message>
        <source>Es ist kein Programm zum Öffnen von Dateien und Adressen installiert (xdg-open aus dem Paket xdg-utils).</source>
        <translation>No program for opening files and addresses is installed (xdg-open from the package xdg-utils).</translation>
    </message>
    <message>
        <source>%1 endete mit dem Code %2 (%3).</source>
        <translation>%1 ended with code %2 (%3).</translation>
    </message>
    <message>
        <source>%1 endete mit dem Code %2.</source>
        <translation>%1 ended with code %2.</translation>
    </message>
    <message>
        <source>%1 wurde durch das Signal %2 beendet.</source>
        <translation>%1 was ended by signal %2.</translation>
    </message>
    <message>
        <source>Das Öffnen ist fehlgeschlagen</source>
        <translation>the action failed</translation>
    </message>
    <message>
        <source>Die Datei existiert nicht</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>Die Datei oder Adresse konnte nicht geöffnet werden:</source>
        <translation>The file or address could not be opened:</translation>
    </message>
    <message>
        <source>Ein benötigtes Programm wurde nicht gefunden</source>
        <translation>a required program was not found</translation>
    </message>
    <message>
        <source>Fehler in der Befehlszeile</source>
        <translation>error in the command line</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>(1000x Danke an alle Beteiligten...)</source>
        <translation>(A thousand thanks to everyone involved...)</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt; Zurück</source>
        <translation>&lt;&lt;&lt; Back</translation>
    </message>
    <message>
        <source>Auf neue Version prüfen</source>
        <translation>Check for a new version</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Datum:</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>Eine Musikverwaltung für Linux mit Qt, SQLite, TagLib und FFmpeg.</source>
        <translation>A music library manager for Linux built with Qt, SQLite, TagLib and FFmpeg.</translation>
    </message>
    <message>
        <source>Info über Melomark</source>
        <translation>About Melomark</translation>
    </message>
    <message>
        <source>Kein Logfile vorhanden.</source>
        <translation>There is no log file.</translation>
    </message>
    <message>
        <source>Logfile...</source>
        <translation>Log file...</translation>
    </message>
    <message>
        <source>Mehr &gt;&gt;&gt;</source>
        <translation>More &gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>Melomark verwendet folgende Bibliotheken:</source>
        <translation>Melomark uses the following libraries:</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>nicht eingebunden</source>
        <translation>not linked</translation>
    </message>
    <message>
        <source>nicht gefunden</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>nicht geladen (wird beim ersten Abspielen oder Analysieren geladen)</source>
        <translation>not loaded (loaded when something is first played or analysed)</translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
</context>
<context>
    <name>TAcoustID</name>
    <message>
        <source>Für die Musikerkennung wird ein AcoustID-Client-Schlüssel benötigt. Bitte tragen Sie ihn in den Einstellungen ein (AcoustIDClientKey).</source>
        <translation>Music recognition needs an AcoustID client key. Please enter it in the settings (AcoustIDClientKey).</translation>
    </message>
    <message>
        <source>Keine Verbindung zum Dienst der Musikerkennung (%1).</source>
        <translation>No connection to the music recognition service (%1).</translation>
    </message>
</context>
<context>
    <name>TAlbumCoverRun</name>
    <message>
        <source>Last.fm wurde übersprungen: Für Last.fm ist kein API-Schlüssel eingerichtet (Einstellungen, Seite &quot;last.fm&quot;: API-Schlüssel und Geheimnis).</source>
        <translation>Last.fm was skipped: no API key is set up for Last.fm (Settings, page &quot;last.fm&quot;: API key and secret).</translation>
    </message>
</context>
<context>
    <name>TAlbumInfoForm</name>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>AlbumInfo</source>
        <translation>Album info</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>Compilations</source>
        <translation>Compilations</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Listen neu laden</source>
        <translation>Reload the lists</translation>
    </message>
    <message>
        <source>Normale Alben</source>
        <translation>Normal albums</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
</context>
<context>
    <name>TAlbumPropertiesForm</name>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>(Einzel-CD)</source>
        <translation>(single disc)</translation>
    </message>
    <message>
        <source>(mehrdeutig)</source>
        <translation>(ambiguous)</translation>
    </message>
    <message>
        <source>&lt;Automatisch&gt;</source>
        <translation>&lt;Automatic&gt;</translation>
    </message>
    <message>
        <source>Album bei discogs suchen... (Umsch+F3)</source>
        <translation>Search album on discogs... (Shift+F3)</translation>
    </message>
    <message>
        <source>Album bei last.fm suchen... (F3)</source>
        <translation>Search album on last.fm... (F3)</translation>
    </message>
    <message>
        <source>Album-Eigenschaften</source>
        <translation>Album properties</translation>
    </message>
    <message>
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>Albumname</source>
        <translation>Album name</translation>
    </message>
    <message>
        <source>Anzahl Titel:</source>
        <translation>Number of titles:</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>Eingebettete Bilder bearbeiten...</source>
        <translation>Edit embedded pictures...</translation>
    </message>
    <message>
        <source>Genre bei last.fm suchen... (Strg+G)</source>
        <translation>Search genre on last.fm... (Ctrl+G)</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Größe:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Jahr (alle Titel)</source>
        <translation>Year (all titles)</translation>
    </message>
    <message>
        <source>Jahr bei last.fm suchen... (Strg+R)</source>
        <translation>Search year on last.fm... (Ctrl+R)</translation>
    </message>
    <message>
        <source>Kommentar zum Album (wird nicht in die ID-Tags geschrieben!)</source>
        <translation>Album comment (not written into the ID tags!)</translation>
    </message>
    <message>
        <source>MusicBrainz Ids</source>
        <translation>MusicBrainz ids</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Org. Jahr </source>
        <translation>Orig. year </translation>
    </message>
    <message>
        <source>Sie können das Album umbenennen. Zusätzlich werden weitere Informationen zum ausgewählten Album angezeigt. </source>
        <translation>You can rename the album. Further information about the selected album is shown as well. </translation>
    </message>
    <message>
        <source>Spieldauer:</source>
        <translation>Playing time:</translation>
    </message>
    <message>
        <source>Vollständig</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>wird berechnet...</source>
        <translation>calculating...</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Überprüft</source>
        <translation>Reviewed</translation>
    </message>
    <message>
        <source>Leider konnte keine Jahr-Information gefunden werden!</source>
        <translation>Unfortunately no year information could be found!</translation>
    </message>
    <message>
        <source>Leider konnten keine Genre-Informationen gefunden werden!</source>
        <translation>Unfortunately no genre information could be found!</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
</context>
<context>
    <name>TAmazonSearch</name>
    <message>
        <source>Für die Suche bei Amazon wird ein eigener Zugangsschlüssel benötigt (Einstellungen: AmazonAccessKey, AmazonSecretKey, AmazonAssociateTag).</source>
        <translation>Searching Amazon needs an access key of your own (settings: AmazonAccessKey, AmazonSecretKey, AmazonAssociateTag).</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Ein unerwarteter Fehler ist aufgetreten:
%1</source>
        <translation>An unexpected error occurred:
%1</translation>
    </message>
</context>
<context>
    <name>TArchiveDuplicatesForm</name>
    <message>
        <source>Dubletten archivieren</source>
        <translation>Archive duplicates</translation>
    </message>
    <message>
        <source>Die Dateien der markierten Titel werden in einen Ordner kopiert. Die Bibliothek bleibt unverändert.</source>
        <translation>The files of the checked titles are copied into a folder. The library stays unchanged.</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Dateiname der Originaldatei erhalten</source>
        <translation>Keep the original file name</translation>
    </message>
    <message>
        <source>Unterordner für Interpreten anlegen</source>
        <translation>Create subfolders for artists</translation>
    </message>
    <message>
        <source>Unterordner für Alben anlegen</source>
        <translation>Create subfolders for albums</translation>
    </message>
    <message>
        <source>Zielordner:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Quellverzeichnis auswählen</source>
        <translation>Select source folder</translation>
    </message>
    <message>
        <source>Es wird 1 Titel verarbeitet.</source>
        <translation>1 title will be processed.</translation>
    </message>
    <message>
        <source>Es werden %1 Titel verarbeitet.</source>
        <translation>%1 titles will be processed.</translation>
    </message>
    <message>
        <source>Eine Datei wurde erfolgreich kopiert.</source>
        <translation>One file was copied successfully.</translation>
    </message>
    <message>
        <source>%1 Dateien wurden erfolgreich kopiert.</source>
        <translation>%1 files were copied successfully.</translation>
    </message>
    <message>
        <source>%1 Titel konnte(n) nicht kopiert werden.</source>
        <translation>%1 title(s) could not be copied.</translation>
    </message>
</context>
<context>
    <name>TArtistPropertiesForm</name>
    <message>
        <source>1 Album</source>
        <translation>1 album</translation>
    </message>
    <message>
        <source>%1 Alben</source>
        <translation>%1 albums</translation>
    </message>
    <message>
        <source>1 CD</source>
        <translation>1 disc</translation>
    </message>
    <message>
        <source>%1 CDs</source>
        <translation>%1 discs</translation>
    </message>
    <message>
        <source>Das Genre darf bei diesen Einstellungen nicht leer sein.</source>
        <translation>With these settings the genre must not be empty.</translation>
    </message>
    <message>
        <source>Unbekannter Interpret</source>
        <translation>Unknown artist</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Anzahl Alben:</source>
        <translation>Number of albums:</translation>
    </message>
    <message>
        <source>Auch in Compilations immer dieses Genre übernehmen</source>
        <translation>Always use this genre in compilations too</translation>
    </message>
    <message>
        <source>Für alle Titel des Interpreten immer genau dieses Genre verwenden</source>
        <translation>Always use exactly this genre for all titles of the artist</translation>
    </message>
    <message>
        <source>Interpret bei Discogs suchen... (Umsch+F3)</source>
        <translation>Search artist on Discogs... (Shift+F3)</translation>
    </message>
    <message>
        <source>Interpret bei last.fm suchen... (F3)</source>
        <translation>Search artist on last.fm... (F3)</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Interpret-Eigenschaften</source>
        <translation>Artist properties</translation>
    </message>
    <message>
        <source>Kommentar zum Interpret (wird nicht in die ID-Tags geschrieben!)</source>
        <translation>Artist comment (not written into the ID tags!)</translation>
    </message>
    <message>
        <source>Neue Titel dieses Interpreten automatisch in Bibliothek hinzufügen:</source>
        <translation>Automatically add new titles of this artist to library:</translation>
    </message>
    <message>
        <source>Sie können den Interpreten umbenennen. Zusätzlich werden weitere Informationen zum ausgewählten Interpreten angezeigt. </source>
        <translation>You can rename the artist. Further information about the selected artist is shown as well. </translation>
    </message>
    <message>
        <source>Standard-Genre</source>
        <translation>Default genre</translation>
    </message>
    <message>
        <source>wird berechnet...</source>
        <translation>calculating...</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret wurde nicht gefunden.</source>
        <translation>The artist you searched for was not found.</translation>
    </message>
</context>
<context>
    <name>TAutoAssignResultForm</name>
    <message>
        <source>Ergebnisse anzeigen</source>
        <translation>Show results</translation>
    </message>
    <message>
        <source>Ergebnisse der automatischen Zuordnung</source>
        <translation>Results of the automatic assignment</translation>
    </message>
    <message>
        <source>Angezeigt werden die Titel/Alben, die Melomark für die treffensten hält. Sie können die Zuordnung manuell in der Spalte &quot;Titel (neu)&quot; verändern, indem Sie dort aus der Liste einen abweichenden Eintrag auswählen.</source>
        <translation>Shown are the titles/albums Melomark considers the best matches. You can change the assignment by hand in the column &quot;Title (new)&quot; by choosing another entry from its list.</translation>
    </message>
    <message>
        <source>(Org.)</source>
        <translation>(Orig.)</translation>
    </message>
    <message>
        <source>(Neu)</source>
        <translation>(New)</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Wiedergabe stoppen</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>20 Sekunden vorspulen (Strg+Rechts)</source>
        <translation>Forward 20 seconds (Ctrl+Right)</translation>
    </message>
    <message>
        <source>20 Sekunden zurückspulen (Strg+Links)</source>
        <translation>Back 20 seconds (Ctrl+Left)</translation>
    </message>
</context>
<context>
    <name>TAutoCorrectDetailsForm</name>
    <message>
        <source> Anwenden für Tags </source>
        <translation> Apply to tags </translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Autokorrektur editieren</source>
        <translation>Edit auto-correction</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Ersetzen mit</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Groß- / Kleinschreibung beachten</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Legen Sie fest, welche Texte automatisch korrigiert werden sollen.</source>
        <translation>Choose which texts are corrected automatically.</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Suchtext</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>Suchtyp</source>
        <translation>Search type</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TAutoSearchSamplerForm</name>
    <message>
        <source>Compilations suchen</source>
        <translation>Search for compilations</translation>
    </message>
    <message>
        <source>Sucht nach Alben gleichen Namens mit wenigen Titeln bei verschiedenen Interpreten und fasst sie zu einer Compilation im Zielordner zusammen.</source>
        <translation>Searches for albums of the same name with few titles by different artists and merges them into one compilation in the target folder.</translation>
    </message>
    <message>
        <source>Vorschau ermitteln...</source>
        <translation>Get preview...</translation>
    </message>
    <message>
        <source>Mindestanzahl der Alben mit gleichem Namen</source>
        <translation>Minimum number of albums with the same name</translation>
    </message>
    <message>
        <source>Maximale Anzahl von Titeln pro Album</source>
        <translation>Maximum number of titles per album</translation>
    </message>
    <message>
        <source>Mindestlänge des Albumnamens</source>
        <translation>Minimum length of the album name</translation>
    </message>
    <message>
        <source>Zielordner</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Nach Beendigung: </source>
        <translation>When finished: </translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Keine Alben gefunden.</source>
        <translation>No albums found.</translation>
    </message>
    <message>
        <source>Suchlauf wurde abgebrochen.</source>
        <translation>The search was cancelled.</translation>
    </message>
    <message>
        <source>Vorgang gestartet.</source>
        <translation>Operation started.</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>Search finished successfully.</translation>
    </message>
</context>
<context>
    <name>TAutoSearchSamplerResultForm</name>
    <message>
        <source>Gefundene Compilations</source>
        <translation>Compilations found</translation>
    </message>
    <message>
        <source>Wählen Sie die Alben ab, die bleiben sollen, wo sie sind. Album- und Interpretennamen können Sie mit F2 ändern.</source>
        <translation>Uncheck the albums that are to stay where they are. Album and artist names can be changed with F2.</translation>
    </message>
    <message>
        <source>&amp;Anwenden</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Anzahl Titel</source>
        <translation>Number of titles</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Speichern und Schließen</source>
        <translation>Save and close</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Eingebettete Bilder bearbeiten...</source>
        <translation>Edit embedded pictures...</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Alle auswählen</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Deselect all</translation>
    </message>
    <message>
        <source>Alle ausklappen</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>Alle einklappen</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>1 Album</source>
        <translation>1 album</translation>
    </message>
    <message>
        <source>%1 Alben</source>
        <translation>%1 albums</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Einträge wirklich löschen?</source>
        <translation>Do you really want to delete the selected entries?</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>TBackgroundLauncherDialogBaseForm</name>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Im Hintergrund ausführen</source>
        <translation>Run in background</translation>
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
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Vorgang gestartet.</source>
        <translation>Operation started.</translation>
    </message>
    <message>
        <source>Vorgang beendet.</source>
        <translation>Operation finished.</translation>
    </message>
</context>
<context>
    <name>TBackupDirectoryForm</name>
    <message>
        <source>Tag</source>
        <translation>day</translation>
    </message>
    <message>
        <source>Tage</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Sicherung</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Musiksammlung, Schlagworte, Status und Datenbank in ein anderes Verzeichnis sichern</source>
        <translation>Back up the music collection, tags, status and database to another folder</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Protokoll zeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Quellverzeichnis:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Zielverzeichnis:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Basic settings</translation>
    </message>
    <message>
        <source>Erweiterte Einstellungen</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>Nur Größe und Zeitstempel vergleichen, nicht den Inhalt (schneller)</source>
        <translation>Compare only size and time stamp, not the content (faster)</translation>
    </message>
    <message>
        <source>Beim Überschreiben / Löschen im Zielverzeichnis Schreibschutz ignorieren</source>
        <translation>Ignore write protection when overwriting / deleting in the target folder</translation>
    </message>
    <message>
        <source>Leere Verzeichnisse im Zielverzeichnis entfernen</source>
        <translation>Remove empty folders in the target folder</translation>
    </message>
    <message>
        <source>Überflüssige Dateien im Zielverzeichnis löschen</source>
        <translation>Delete surplus files in the target folder</translation>
    </message>
    <message>
        <source>Prüfung auf freien Plattenplatz im Zielverzeichnis</source>
        <translation>Check the free disk space of the target folder</translation>
    </message>
    <message>
        <source>Schlagworte und Bibliotheken sichern</source>
        <translation>Back up tags and libraries</translation>
    </message>
    <message>
        <source>Status der Alben/Interpreten sichern</source>
        <translation>Back up the status of albums/artists</translation>
    </message>
    <message>
        <source>Status der Titel sichern</source>
        <translation>Back up the status of titles</translation>
    </message>
    <message>
        <source>Fehlende MD5-Prüfsummen automatisch berechnen (langsamer)</source>
        <translation>Compute missing MD5 checksums automatically (slower)</translation>
    </message>
    <message>
        <source>Liste der zuletzt gespielten Titel sichern</source>
        <translation>Back up the list of recently played titles</translation>
    </message>
    <message>
        <source>Datenbankdatei sichern</source>
        <translation>Back up the database file</translation>
    </message>
    <message>
        <source>Protokoll- und Energieoptionen</source>
        <translation>Log and power options</translation>
    </message>
    <message>
        <source>Hinzugefügte Dateien protokollieren</source>
        <translation>Log added files</translation>
    </message>
    <message>
        <source>Unveränderte Dateien protokollieren</source>
        <translation>Log unchanged files</translation>
    </message>
    <message>
        <source>Gelöschte Dateien protokollieren</source>
        <translation>Log deleted files</translation>
    </message>
    <message>
        <source>Fehler protokollieren</source>
        <translation>Log errors</translation>
    </message>
    <message>
        <source>Überschriebene Dateien protokollieren</source>
        <translation>Log overwritten files</translation>
    </message>
    <message>
        <source>Nach der Sicherung...</source>
        <translation>After the backup...</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...go to sleep</translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut the computer down</translation>
    </message>
    <message>
        <source>Quellverzeichnis auswählen</source>
        <translation>Choose the source folder</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Choose the target folder</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Das gewählte Zielverzeichnis enthält bereits Dateien.</source>
        <translation>The chosen target folder already holds files.</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie die Sicherung in dieses Verzeichnis ausführen wollen?</source>
        <translation>Are you sure you want to back up into this folder?</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Nicht genügend freier Plattenplatz auf %1.</source>
        <translation>Not enough free disk space on %1.</translation>
    </message>
    <message>
        <source>Benötigt: %1, frei: %2!</source>
        <translation>Needed: %1, free: %2!</translation>
    </message>
    <message>
        <source>Soll die Sicherung fortgesetzt werden?</source>
        <translation>Continue the backup?</translation>
    </message>
    <message>
        <source>Im Zielverzeichnis liegen %1 Dateien, die in der Quelle fehlen.</source>
        <translation>The target folder holds %1 files that are missing in the source.</translation>
    </message>
    <message>
        <source>Sollen diese Dateien gelöscht werden?</source>
        <translation>Delete these files?</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Vorbereiten...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Gesamtzeit: </source>
        <translation>Total time: </translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Datenbank gesichert in Datei: %1</source>
        <translation>Database backed up to file: %1</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Gelöscht</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Hinzugefügt: </source>
        <translation>Added: </translation>
    </message>
    <message>
        <source>Nicht geändert</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Quell- und Zielverzeichnis dürfen nicht ineinander liegen: &quot;%1&quot;, &quot;%2&quot;</source>
        <translation>Source and target folder must not lie inside one another: &quot;%1&quot;, &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Schlagworte gesichert in Verzeichnis: %1</source>
        <translation>Tags backed up to folder: %1</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken werden gesichert...</source>
        <translation>Backing up tags/libraries...</translation>
    </message>
    <message>
        <source>Sicherung erfolgreich abgeschlossen.</source>
        <translation>Backup completed successfully.</translation>
    </message>
    <message>
        <source>Sicherung mit Fehlern abgeschlossen.</source>
        <translation>Backup completed with errors.</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten wird gesichert...</source>
        <translation>Backing up the status of albums and artists...</translation>
    </message>
    <message>
        <source>Status der Alben/Interpreten gesichert in Verzeichnis: %1</source>
        <translation>Status of albums/artists backed up to folder: %1</translation>
    </message>
    <message>
        <source>Status der Titel gesichert in Datei: %1</source>
        <translation>Status of titles backed up to file: %1</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Zuletzt gespielte Titel gesichert in Datei: %1</source>
        <translation>Recently played titles backed up to file: %1</translation>
    </message>
    <message>
        <source>Überschrieben</source>
        <translation>Overwritten</translation>
    </message>
    <message>
        <source>Kopiere %1 (%2 von %3)</source>
        <translation>Copying %1 (%2 of %3)</translation>
    </message>
</context>
<context>
    <name>TBackupRun</name>
    <message>
        <source>Schlagworte/Bibliotheken werden gesichert...</source>
        <translation>Backing up tags/libraries...</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten wird gesichert...</source>
        <translation>Backing up the status of albums and artists...</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Quell- und Zielverzeichnis dürfen nicht ineinander liegen: &quot;%1&quot;, &quot;%2&quot;</source>
        <translation>Source and target folder must not lie inside one another: &quot;%1&quot;, &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Vorbereiten...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Sicherung mit Fehlern abgeschlossen.</source>
        <translation>Backup completed with errors.</translation>
    </message>
    <message>
        <source>Sicherung erfolgreich abgeschlossen.</source>
        <translation>Backup completed successfully.</translation>
    </message>
    <message>
        <source>Nicht geändert</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>Hinzugefügt: </source>
        <translation>Added: </translation>
    </message>
    <message>
        <source>Überschrieben</source>
        <translation>Overwritten</translation>
    </message>
    <message>
        <source>Gelöscht</source>
        <translation>Deleted</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Schlagworte gesichert in Verzeichnis: %1</source>
        <translation>Tags backed up to folder: %1</translation>
    </message>
    <message>
        <source>Status der Alben/Interpreten gesichert in Verzeichnis: %1</source>
        <translation>Status of albums/artists backed up to folder: %1</translation>
    </message>
    <message>
        <source>Status der Titel gesichert in Datei: %1</source>
        <translation>Status of titles backed up to file: %1</translation>
    </message>
    <message>
        <source>Zuletzt gespielte Titel gesichert in Datei: %1</source>
        <translation>Recently played titles backed up to file: %1</translation>
    </message>
    <message>
        <source>Datenbank gesichert in Datei: %1</source>
        <translation>Database backed up to file: %1</translation>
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
    <name>TBugReportTool</name>
    <message>
        <source>Es ist keine Adresse eingestellt (Einstellung %1).</source>
        <translation>No address is set (setting %1).</translation>
    </message>
    <message>
        <source>Die Adresse &quot;%1&quot; (Einstellung %2) ist ungültig.</source>
        <translation>The address &quot;%1&quot; (setting %2) is not valid.</translation>
    </message>
    <message>
        <source>Die Adresse &quot;%1&quot; (Einstellung %2) wird nicht verwendet: nur https-Adressen sind erlaubt.</source>
        <translation>The address &quot;%1&quot; (setting %2) is not used: only https addresses are allowed.</translation>
    </message>
    <message>
        <source>Der Fehlerbericht wird zur Fehleranalyse an folgende Adresse gesendet:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Inhalt: %2<byte value="xd"/>
Größe: %3 KB<byte value="xd"/>
<byte value="xd"/>
Möchten Sie ihn jetzt senden?</source>
        <translation>The bug report is sent for analysis to this address:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Contents: %2<byte value="xd"/>
Size: %3 KB<byte value="xd"/>
<byte value="xd"/>
Do you want to send it now?</translation>
    </message>
    <message>
        <source>Nichts gesendet. Das Archiv liegt hier: %1</source>
        <translation>Nothing was sent. The archive is here: %1</translation>
    </message>
    <message>
        <source>(Bitte beschreiben Sie kurz, was Sie vor dem Auftreten des Fehlers getan haben)</source>
        <translation>(Please describe briefly what you did before the error occurred)</translation>
    </message>
    <message>
        <source>Das Archiv &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The archive &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Der Bugreport wurde in Ihrem E-Mail Programm geöffnet und ist zum Versenden bereit.</source>
        <translation>The bug report was opened in your mail program and is ready to be sent.</translation>
    </message>
    <message>
        <source>Die Datenbank konnte nicht kopiert werden: %1</source>
        <translation>The database could not be copied: %1</translation>
    </message>
    <message>
        <source>Die Datenbankdatei ist sehr groß (%1 MB) und kann daher wahrscheinlich nicht per E-Mail versendet werden.<byte value="xd"/>
Möchten Sie die Datenbankdatei trotzdem an die E-Mail anhängen?</source>
        <translation>The database file is very large (%1 MB) and probably cannot be sent by e-mail.<byte value="xd"/>
Do you want to attach the database file to the e-mail anyway?</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Die erforderlichen Daten wurden in folgender Datei gespeichert: </source>
        <translation>The required data was saved in this file: </translation>
    </message>
    <message>
        <source>Es konnte kein E-Mail-Programm gestartet werden (xdg-email). Bitte senden Sie den Bericht selbst an den Hersteller.</source>
        <translation>No mail program could be started (xdg-email). Please send the report to the maker yourself.</translation>
    </message>
    <message>
        <source>Fehlerbeschreibung</source>
        <translation>Error description</translation>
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
    <name>TCDBurn</name>
    <message>
        <source>(+ %1 weitere Dateien)</source>
        <translation>(+ %1 more files)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abschließen...</source>
        <translation>Closing...</translation>
    </message>
    <message>
        <source>Auf den Brenner &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>Cannot write to the recorder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Bereite Daten zum Brennen vor...</source>
        <translation>Preparing data for burning...</translation>
    </message>
    <message>
        <source>Bitte legen Sie die Art der Löschung fest.</source>
        <translation>Please choose how to erase the disc.</translation>
    </message>
    <message>
        <source>Brenne Titel %1 von %2...</source>
        <translation>Burning track %1 of %2...</translation>
    </message>
    <message>
        <source>Brennvorgang abgebrochen.</source>
        <translation>Burning cancelled.</translation>
    </message>
    <message>
        <source>Brennvorgang beendet.</source>
        <translation>Burning finished.</translation>
    </message>
    <message>
        <source>Brennvorgang wird gestartet...</source>
        <translation>Starting to burn...</translation>
    </message>
    <message>
        <source>CD löschen</source>
        <translation>Erase CD</translation>
    </message>
    <message>
        <source>CD wird gelöscht...</source>
        <translation>Erasing the CD...</translation>
    </message>
    <message>
        <source>Das Abbild der Daten-CD konnte nicht erstellt werden.</source>
        <translation>The image of the data disc could not be made.</translation>
    </message>
    <message>
        <source>Das Brennen ist fehlgeschlagen.</source>
        <translation>Burning failed.</translation>
    </message>
    <message>
        <source>Daten werden geschrieben...</source>
        <translation>Writing data...</translation>
    </message>
    <message>
        <source>Der Brenner &quot;%1&quot; ist nicht mehr verfügbar.</source>
        <translation>The recorder &quot;%1&quot; is no longer available.</translation>
    </message>
    <message>
        <source>Der Brenner &quot;%1&quot; wurde nicht gefunden.</source>
        <translation>The recorder &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Der Datenträger ist zu klein für diese Zusammenstellung.</source>
        <translation>The medium is too small for this compilation.</translation>
    </message>
    <message>
        <source>Der Datenträger konnte nicht gelöscht werden.</source>
        <translation>The medium could not be erased.</translation>
    </message>
    <message>
        <source>Der eingelegte Datenträger kann nicht gelöscht werden.</source>
        <translation>The inserted medium cannot be erased.</translation>
    </message>
    <message>
        <source>Der eingelegte Datenträger kann so nicht beschrieben werden: %1</source>
        <translation>The inserted medium cannot be written this way: %1</translation>
    </message>
    <message>
        <source>Der freie Platz auf dem Datenträger reicht voraussichtlich nicht aus.
Benötigt werden %1. Verfügbar sind %2.

Möchten Sie den Brennvorgang fortsetzen?</source>
        <translation>The free space on the medium will probably not be enough.
%1 are needed, %2 are available.

Do you want to continue burning?</translation>
    </message>
    <message>
        <source>Die Brennfunktion steht nicht zur Verfügung (libburn).</source>
        <translation>Burning is not available (libburn).</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht in das Abbild aufgenommen werden: %2</source>
        <translation>The file &quot;%1&quot; could not be added to the image: %2</translation>
    </message>
    <message>
        <source>Die Schnelllöschung setzt nur das Inhaltsverzeichnis zurück, die bestehenden Daten werden erst beim erneuten Brennen überschrieben.
Die vollständige Löschung dauert erheblich länger, löscht aber zuvor alle bestehenden Daten von der CD.</source>
        <translation>A quick erase only resets the table of contents; the existing data is overwritten when the disc is burned again.
A full erase takes much longer, but first deletes all existing data from the CD.</translation>
    </message>
    <message>
        <source>Die Spur &quot;%1&quot; besteht nicht aus ganzen Audio-Sektoren.</source>
        <translation>The track &quot;%1&quot; does not consist of whole audio sectors.</translation>
    </message>
    <message>
        <source>Die Spur &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The track &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Es gibt keine Titel, die gebrannt werden können.</source>
        <translation>There are no tracks that can be burned.</translation>
    </message>
    <message>
        <source>Es wurde kein Brenner gefunden.</source>
        <translation>No recorder was found.</translation>
    </message>
    <message>
        <source>Fertig.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Finalisierung...</source>
        <translation>Finalising...</translation>
    </message>
    <message>
        <source>Folgende Dateien konnten nicht transcodiert werden: </source>
        <translation>The following files could not be transcoded: </translation>
    </message>
    <message>
        <source>Formatierung...</source>
        <translation>Formatting...</translation>
    </message>
    <message>
        <source>Hardware wird initialisiert...</source>
        <translation>Initialising the hardware...</translation>
    </message>
    <message>
        <source>Kalibrierung...</source>
        <translation>Calibrating...</translation>
    </message>
    <message>
        <source>Löschvorgang beendet.</source>
        <translation>Erasing finished.</translation>
    </message>
    <message>
        <source>Möchten Sie den Brennvorgang ohne diese Dateien fortsetzen?</source>
        <translation>Do you want to continue burning without these files?</translation>
    </message>
    <message>
        <source>Möchten Sie die Datei auslassen und mit dem Brennvorgang fortfahren?</source>
        <translation>Do you want to leave the file out and continue burning?</translation>
    </message>
    <message>
        <source>Schnelllöschung</source>
        <translation>Quick erase</translation>
    </message>
    <message>
        <source>Transcodiere... </source>
        <translation>Transcoding... </translation>
    </message>
    <message>
        <source>Validierung...</source>
        <translation>Validating...</translation>
    </message>
    <message>
        <source>Verbleibend:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Vollständige Löschung</source>
        <translation>Full erase</translation>
    </message>
    <message>
        <source>Vorbereitung...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gültige Audio-Datei.</source>
        <translation>&quot;%1&quot; is not a valid audio file.</translation>
    </message>
    <message>
        <source>Überprüfung läuft...</source>
        <translation>Verifying...</translation>
    </message>
    <message>
        <source>Überprüfung...</source>
        <translation>Verifying...</translation>
    </message>
    <message>
        <source>Die Zusammenstellung ist leer.</source>
        <translation>The compilation is empty.</translation>
    </message>
</context>
<context>
    <name>TCDBurnAudioOptionsForm</name>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Audio-CD brennen</source>
        <translation>Burn audio CD</translation>
    </message>
    <message>
        <source>CD abschließen (finalisieren)</source>
        <translation>Close the CD (finalise)</translation>
    </message>
    <message>
        <source>CD nach dem Brennen auswerfen</source>
        <translation>Eject the CD after burning</translation>
    </message>
    <message>
        <source>Daten nach dem Brennen überprüfen</source>
        <translation>Verify the data after burning</translation>
    </message>
    <message>
        <source>Passen Sie die Optionen an und starten Sie den Brennvorgang.</source>
        <translation>Adjust the options and start burning.</translation>
    </message>
    <message>
        <source>Stille am Anfang und am Ende der Lieder abschneiden</source>
        <translation>Trim silence at the start and the end of the songs</translation>
    </message>
</context>
<context>
    <name>TCDBurnEditor</name>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TCDBurnOptionsForm</name>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>(leer lassen, um die Dateinamen nicht zu ändern)</source>
        <translation>(leave empty to keep the file names)</translation>
    </message>
    <message>
        <source>Auch Dateien des gleichen Typs neu codieren</source>
        <translation>Also re-encode files of the same type</translation>
    </message>
    <message>
        <source>CD abschließen (finalisieren)</source>
        <translation>Close the CD (finalise)</translation>
    </message>
    <message>
        <source>CD nach dem Brennen auswerfen</source>
        <translation>Eject the CD after burning</translation>
    </message>
    <message>
        <source>Daten nach dem Brennen überprüfen</source>
        <translation>Verify the data after burning</translation>
    </message>
    <message>
        <source>Daten-CD brennen</source>
        <translation>Burn data disc</translation>
    </message>
    <message>
        <source>Datenträgerbezeichnung</source>
        <translation>Volume label</translation>
    </message>
    <message>
        <source>Format-String für Musikdateien</source>
        <translation>Format string for music files</translation>
    </message>
    <message>
        <source>Legen Sie die Datenträgerbezeichnung fest und definieren Sie optional einen abweichenden Format-String für Musikdateien</source>
        <translation>Set the volume label and, optionally, a different format string for music files</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren</source>
        <translation>Transcode music files</translation>
    </message>
    <message>
        <source>Vorschau:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>nicht verändern</source>
        <translation>do not change</translation>
    </message>
    <message>
        <source>von</source>
        <translation>by</translation>
    </message>
</context>
<context>
    <name>TCDBurnPanel</name>
    <message>
        <source>%1 Dateien, %2 von %3</source>
        <translation>%1 files, %2 of %3</translation>
    </message>
    <message>
        <source>%1 Titel, %2 von %3 min</source>
        <translation>%1 tracks, %2 of %3 min</translation>
    </message>
    <message>
        <source>Audio-CD</source>
        <translation>Audio CD</translation>
    </message>
    <message>
        <source>Brennen...</source>
        <translation>Burn...</translation>
    </message>
    <message>
        <source>Brenner:</source>
        <translation>Recorder:</translation>
    </message>
    <message>
        <source>CD brennen</source>
        <translation>Burn CD</translation>
    </message>
    <message>
        <source>CD löschen...</source>
        <translation>Erase CD...</translation>
    </message>
    <message>
        <source>Dateien hinzufügen</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>Dateien hinzufügen...</source>
        <translation>Add files...</translation>
    </message>
    <message>
        <source>Daten-CD</source>
        <translation>Data disc</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Neue Zusammenstellung</source>
        <translation>New compilation</translation>
    </message>
</context>
<context>
    <name>TCDCommentForm</name>
    <message>
        <source>CD Kommentar</source>
        <translation>CD comment</translation>
    </message>
    <message>
        <source>Erfassen Sie einen Kommentar zur CD, z.B. den Ablageort etc.</source>
        <translation>Enter a comment for the CD, such as where it is kept.</translation>
    </message>
    <message>
        <source>Nicht mehr nachfragen</source>
        <translation>Do not ask again</translation>
    </message>
    <message>
        <source>Zähler einstellen</source>
        <translation>Set counter</translation>
    </message>
</context>
<context>
    <name>TCDCommentSettingsForm</name>
    <message>
        <source>Format-String (Das % Zeichen wird durch den aktuellen Zähler ersetzt)</source>
        <translation>Format string (the % character is replaced by the current counter)</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zähler einstellen</source>
        <translation>Set counter</translation>
    </message>
    <message>
        <source>Zählerstand</source>
        <translation>Counter</translation>
    </message>
</context>
<context>
    <name>TCDRipForm</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Albumname</source>
        <translation>Album name</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Uncheck all</translation>
    </message>
    <message>
        <source>Alle wählen</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>Anzahl von CDs</source>
        <translation>Number of discs</translation>
    </message>
    <message>
        <source>Benutzerdefinierter Encoder</source>
        <translation>Custom encoder</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
    <message>
        <source>Dateierweiterung</source>
        <translation>File extension</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Der Titel konnte nicht von der CD eingelesen und konvertiert werden (unbekannter Fehler)</source>
        <translation>The track could not be read from the CD and converted (unknown error)</translation>
    </message>
    <message>
        <source>Der Titel wurde erfolgreich importiert.</source>
        <translation>The track was imported successfully.</translation>
    </message>
    <message>
        <source>Der Titel wurde nicht importiert, da er in besserer Qualität bereits im Archiv vorhanden ist.</source>
        <translation>The track was not imported because it already exists in better quality in the library.</translation>
    </message>
    <message>
        <source>Der Titel wurde nicht importiert, da er nicht in das Zielverzeichnis kopiert werden konnte.</source>
        <translation>The track was not imported because it could not be copied into the target folder.</translation>
    </message>
    <message>
        <source>FreeDB</source>
        <translation>FreeDB</translation>
    </message>
    <message>
        <source>FreeDB/MusicBrainz verwenden</source>
        <translation>Use FreeDB/MusicBrainz</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>In benutzerdefiniertem Katalog suchen</source>
        <translation>Search the user catalog</translation>
    </message>
    <message>
        <source>Interpret(en)</source>
        <translation>Artist(s)</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Katalog</source>
        <translation>Catalog</translation>
    </message>
    <message>
        <source>Keine Internetverbindung gefunden.</source>
        <translation>No internet connection found.</translation>
    </message>
    <message>
        <source>Kommandozeile</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>LAME encoder</source>
        <translation>LAME encoder</translation>
    </message>
    <message>
        <source>Laufwerk</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>MP3Gain berechnen</source>
        <translation>Compute MP3Gain</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ReplayGain</source>
        <translation>ReplayGain</translation>
    </message>
    <message>
        <source>Replaygain berechnen</source>
        <translation>Compute ReplayGain</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Sie können die Titel von einer CD importieren und in das MP3-Format wandeln. </source>
        <translation>You can import the tracks of a CD and convert them to MP3. </translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Suche Alben bei MusicBrainz...</source>
        <translation>Searching albums at MusicBrainz...</translation>
    </message>
    <message>
        <source>Titel von CD importieren</source>
        <translation>Import tracks from CD</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Unkomprimierte WAV Daten schreiben</source>
        <translation>Write uncompressed WAV data</translation>
    </message>
    <message>
        <source>höchste (320 kBit/s CBR)</source>
        <translation>highest (320 kbit/s CBR)</translation>
    </message>
    <message>
        <source>0: sehr hoch (220-260 kBit/s VBR)</source>
        <translation>0: very high (220-260 kbit/s VBR)</translation>
    </message>
    <message>
        <source>1: hoch (190-250 kBit/s VBR)</source>
        <translation>1: high (190-250 kbit/s VBR)</translation>
    </message>
    <message>
        <source>2: hoch (170-210 kBit/s VBR)</source>
        <translation>2: high (170-210 kbit/s VBR)</translation>
    </message>
    <message>
        <source>3: gut (150-195 kBit/s VBR)</source>
        <translation>3: good (150-195 kbit/s VBR)</translation>
    </message>
    <message>
        <source>4: gut (140-185 kBit/s VBR)</source>
        <translation>4: good (140-185 kbit/s VBR)</translation>
    </message>
    <message>
        <source>5: mittel (120-150 kBit/s VBR)</source>
        <translation>5: medium (120-150 kbit/s VBR)</translation>
    </message>
    <message>
        <source>6: mittel (100-130 kBit/s VBR)</source>
        <translation>6: medium (100-130 kbit/s VBR)</translation>
    </message>
    <message>
        <source>7: niedrig (80-120 kBit/s VBR)</source>
        <translation>7: low (80-120 kbit/s VBR)</translation>
    </message>
    <message>
        <source>8: niedrig (70-105 kBit/s VBR)</source>
        <translation>8: low (70-105 kbit/s VBR)</translation>
    </message>
    <message>
        <source>9: niedrigste (45-85 kBit/s VBR)</source>
        <translation>9: lowest (45-85 kbit/s VBR)</translation>
    </message>
    <message>
        <source>Abbre&amp;chen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Albencover auswählen</source>
        <translation>Choose album covers</translation>
    </message>
    <message>
        <source>Albencover in Musikdateien integrieren</source>
        <translation>Embed album covers in the music files</translation>
    </message>
    <message>
        <source>Albencover suchen</source>
        <translation>Search album covers</translation>
    </message>
    <message>
        <source>Albencover</source>
        <translation>Album covers</translation>
    </message>
    <message>
        <source>Bilder als Dateien erhalten</source>
        <translation>Keep the pictures as files</translation>
    </message>
    <message>
        <source>Bitte wählen Sie das oder die Bilder aus, die Sie als Albumcover übernehmen möchten. </source>
        <translation>Please choose the picture or pictures you want to use as album cover. </translation>
    </message>
    <message>
        <source>Es konnten keine Albencover gefunden werden.</source>
        <translation>No album covers could be found.</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Lesegeschwindigkeit</source>
        <translation>Read speed</translation>
    </message>
    <message>
        <source>Liedtexte ermitteln</source>
        <translation>Look up lyrics</translation>
    </message>
    <message>
        <source>Lyrics</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Suchlauf wurde abgebrochen.</source>
        <translation>The search was cancelled.</translation>
    </message>
</context>
<context>
    <name>TCddbClient</name>
    <message>
        <source>Der CDDB-Server %1 hat eine leere Antwort gesendet.</source>
        <translation>The CDDB server %1 sent an empty reply.</translation>
    </message>
    <message>
        <source>Der CDDB-Server %1 hat eine unvollständige Antwort gesendet: &quot;%2&quot;</source>
        <translation>The CDDB server %1 sent an incomplete reply: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Der CDDB-Server %1 hat keine CDDB-Antwort gesendet: &quot;%2&quot;</source>
        <translation>The CDDB server %1 did not send a CDDB reply: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Der CDDB-Server %1 hat nicht geantwortet: %2</source>
        <translation>The CDDB server %1 did not answer: %2</translation>
    </message>
    <message>
        <source>Der CDDB-Server %1 meldet einen Fehler: %2</source>
        <translation>The CDDB server %1 reports an error: %2</translation>
    </message>
    <message>
        <source>Der Eintrag %1 %2 enthält kein Album.</source>
        <translation>The entry %1 %2 holds no album.</translation>
    </message>
    <message>
        <source>Die Einträge des CDDB-Servers %1 konnten nicht gelesen werden: %2</source>
        <translation>The entries of the CDDB server %1 could not be read: %2</translation>
    </message>
    <message>
        <source>keine Antwort in der erwarteten Zeit</source>
        <translation>no answer in the expected time</translation>
    </message>
</context>
<context>
    <name>TChangeLibPathForm</name>
    <message>
        <source>Aktualisiere Playlisten...</source>
        <translation>Updating playlists...</translation>
    </message>
    <message>
        <source>Die Bibliothek ist schreibgeschützt.</source>
        <translation>The library is read-only.</translation>
    </message>
    <message>
        <source>Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig.</source>
        <translation>Wildcards (* or ?) are not allowed.</translation>
    </message>
    <message>
        <source>Es wurden keine Einträge geändert!</source>
        <translation>No entries were changed!</translation>
    </message>
    <message>
        <source>Metdaten umbenennen...</source>
        <translation>Renaming metadata...</translation>
    </message>
    <message>
        <source>Musikdateien umbenennen...</source>
        <translation>Renaming music files...</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken werden gesichert...</source>
        <translation>Backing up tags/libraries...</translation>
    </message>
    <message>
        <source>Verarbeitung durchgeführt. Es wurde ein Eintrag geändert</source>
        <translation>Processing done. One entry was changed</translation>
    </message>
    <message>
        <source>Verarbeitung durchgeführt. Es wurden %1 Einträge geändert</source>
        <translation>Processing done. %1 entries were changed</translation>
    </message>
    <message>
        <source>(Neu)</source>
        <translation>(New)</translation>
    </message>
    <message>
        <source>(Org.)</source>
        <translation>(Orig.)</translation>
    </message>
    <message>
        <source>Achtung: Die angegebenen Parameter haben unterschiedliche abschließende Trennzeichen!</source>
        <translation>Attention: the two paths end with different separators!</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Bibliothekspfad ändern</source>
        <translation>Change library path</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Durch das Umbenennen müssen ggf. viele Einträge anpepasst werden. Dies kann einige Zeit in Anspruch nehmen.</source>
        <translation>Renaming may have to change many entries. This can take some time.</translation>
    </message>
    <message>
        <source>Ersetzen durch</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Haben Sie Ihre Musiksammlung verschoben, passen Sie hier die gespeicherten Pfade an. Dateien werden dabei nicht verändert.</source>
        <translation>If you moved your music collection, adjust the stored paths here. No file is changed.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung jetzt starten?</source>
        <translation>Do you want to start now?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich mit diesen Einstellungen fortfahren?</source>
        <translation>Do you really want to go on with these settings?</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Zu ändernder Teil des Pfades (von links beginnend, keine Wildcards!)</source>
        <translation>Part of the path to change (from the left, no wildcards!)</translation>
    </message>
</context>
<context>
    <name>TChangePlaylistPathForm</name>
    <message>
        <source>Ersetzen Sie den vorderen Teil der Pfade in den gewählten Playlisten, oder ändern Sie die Pfade mit einem regulären Ausdruck. Die Musikdateien bleiben unverändert.</source>
        <translation>Replace the leading part of the paths in the chosen playlists, or change the paths with a regular expression. The music files stay as they are.</translation>
    </message>
    <message>
        <source>Pfadangabe in Playlisten anpassen</source>
        <translation>Adjust the paths in playlists</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>Zu ändernder Teil des Pfades (von links beginnend, Wildcards nur bei Regulären Ausdrücken)</source>
        <translation>Part of the path to change (from the left, wildcards only with regular expressions)</translation>
    </message>
</context>
<context>
    <name>TCleanUpForm</name>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Channelmode</source>
        <translation>Channel mode</translation>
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
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Stereomode</source>
        <translation>Stereo mode</translation>
    </message>
    <message>
        <source>Spieldauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source> L: Duplikat (Datei wurde aussortiert) </source>
        <translation> L: Duplicate (file was set aside) </translation>
    </message>
    <message>
        <source> R: Bevorzugte Version (Datei bleibt erhalten) </source>
        <translation> R: Preferred version (file is kept) </translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aktuell ist kein Filter aktiv.</source>
        <translation>No filter is active.</translation>
    </message>
    <message>
        <source>Alle bearbeiteten Dubletten wieder anzeigen</source>
        <translation>Show all decided duplicates again</translation>
    </message>
    <message>
        <source>Alle markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Aufräumen</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Bereits bearbeiteten Dubletten wieder anzeigen</source>
        <translation>Show decided duplicates again</translation>
    </message>
    <message>
        <source>Der Titel enthält möglicherweise Wiedergabefehler</source>
        <translation>The title may contain playback errors</translation>
    </message>
    <message>
        <source>Die Bitrate entspricht möglicherweise nicht der tatächlichen Bitrate. Prüfen Sie gegebenfalls das Frequenzspektrum manuell.</source>
        <translation>The bitrate may not match the actual bitrate. Check the frequency spectrum manually if needed.</translation>
    </message>
    <message>
        <source>Dubletten überprüfen</source>
        <translation>Check duplicates</translation>
    </message>
    <message>
        <source>Explorer link öffnen</source>
        <translation>Open left in file manager</translation>
    </message>
    <message>
        <source>Explorer rechts öffnen</source>
        <translation>Open right in file manager</translation>
    </message>
    <message>
        <source>Falls Sie ein und denselben Ordner mehrfach importiert haben, so werden die Identischen Dateien nicht angezeigt.</source>
        <translation>If you imported one and the same folder several times, the identical files are not shown.</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
    <message>
        <source>Frequenzspektrum anzeigen...</source>
        <translation>Show frequency spectrum...</translation>
    </message>
    <message>
        <source>Hierdurch werden alle bereits bearbeiteten Dubletten zurückgesetzt und erneut zur Bearbeitung angezeigt.</source>
        <translation>This resets all duplicates decided so far and shows them for review again.</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Im unteren Bereich sehen Sie eine Liste aller Dateien, die als Dublette in den Papierkorb aussortiert wurden. Manuell in diesen Ordner verschobene Titel werden nicht angezeigt.</source>
        <translation>The lower part lists all files that were moved into the trash as duplicates. Titles moved into this folder by hand are not shown.</translation>
    </message>
    <message>
        <source>Im unteren Bereich sehen Sie eine Liste der zu löschenden Dubletten (Dateien, die beim letzten Import als Duplikat aussortiert wurden). Sie können hier die Datei dennoch importieren bzw. den Protokolleintrag abhaken, um alles so zu lassen wie es ist.</source>
        <translation>The lower part lists the duplicates to delete (files that the last import set aside as duplicates). You can still import a file here, or tick off the log entry to leave everything as it is.</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Letzten Schritt rückgängig machen (Strg+Z)</source>
        <translation>Undo the last step (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Linken Titel abspielen</source>
        <translation>Play left title</translation>
    </message>
    <message>
        <source>Links importieren (und ggf. umbenennen), Rechts erhalten</source>
        <translation>Import left (renamed if needed), keep right</translation>
    </message>
    <message>
        <source>Links importieren, Rechts überschreiben</source>
        <translation>Import left, replace right</translation>
    </message>
    <message>
        <source>Links löschen, Rechts erhalten</source>
        <translation>Delete left, keep right</translation>
    </message>
    <message>
        <source>Links löschen, Rechts umbenennen</source>
        <translation>Delete left, rename right</translation>
    </message>
    <message>
        <source>Markierte Dubletten archivieren...</source>
        <translation>Archive selected duplicates...</translation>
    </message>
    <message>
        <source>Möchten Sie alle Dubletten wieder anzeigen?</source>
        <translation>Do you want to show all duplicates again?</translation>
    </message>
    <message>
        <source>Nur markierte anzeigen (Filter einschalten)</source>
        <translation>Show selected only (switch filter on)</translation>
    </message>
    <message>
        <source>Optimale Spaltenbreite</source>
        <translation>Best column width</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Quellverzeichnis öffnen</source>
        <translation>Open source folder</translation>
    </message>
    <message>
        <source>Rechten Titel abspielen</source>
        <translation>Play right title</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Suchen...</source>
        <translation>Search...</translation>
    </message>
    <message>
        <source>Wiedergabe stoppen</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>Zielverzeichnis öffnen</source>
        <translation>Open target folder</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten</source>
        <translation>Additional artists</translation>
    </message>
    <message>
        <source>bestand</source>
        <translation>existing</translation>
    </message>
    <message>
        <source>neu importiert</source>
        <translation>newly imported</translation>
    </message>
</context>
<context>
    <name>TCleanUpTitlesForm</name>
    <message>
        <source> Aufräumen </source>
        <translation> Clean up </translation>
    </message>
    <message>
        <source>Abschließende Sonderzeichen entfernen:</source>
        <translation>Remove trailing special characters:</translation>
    </message>
    <message>
        <source>Auch Text in Klammern entfernen</source>
        <translation>Also remove text in brackets</translation>
    </message>
    <message>
        <source>Doppelte Leerzeichen entfernen</source>
        <translation>Remove double blanks</translation>
    </message>
    <message>
        <source>Es wurden keine Titel gefunden</source>
        <translation>No titles were found</translation>
    </message>
    <message>
        <source>Führende Sonderzeichen entfernen:</source>
        <translation>Remove leading special characters:</translation>
    </message>
    <message>
        <source>Hinweis: Falls der bestehende Eintrag durch diese Änderung komplett entfernt würde, wird dieser Eintrag nicht geändert!</source>
        <translation>Note: an entry that this change would remove completely is left unchanged!</translation>
    </message>
    <message>
        <source>Klammern entfernen</source>
        <translation>Remove brackets</translation>
    </message>
    <message>
        <source>Melomark Prüfsummen entfernen</source>
        <translation>Remove Melomark checksums</translation>
    </message>
    <message>
        <source>Schreibweise bereinigen</source>
        <translation>Clean up spelling</translation>
    </message>
    <message>
        <source>Sie haben hier die Möglichkeit, unnötige Zeichen aus den Bezeichnern zu entfernen</source>
        <translation>Here you can remove needless characters from the names</translation>
    </message>
    <message>
        <source>Sonstige enthaltene Sonderzeichen entfernen:</source>
        <translation>Remove other special characters:</translation>
    </message>
    <message>
        <source>URLs entfernen</source>
        <translation>Remove URLs</translation>
    </message>
</context>
<context>
    <name>TClearCacheForm</name>
    <message>
        <source>Cache leeren</source>
        <translation>Clear cache</translation>
    </message>
    <message>
        <source>Cache für Youtube-Anfragen leeren</source>
        <translation>Clear the cache of YouTube requests</translation>
    </message>
    <message>
        <source>Cache für die Musikerkennung leeren</source>
        <translation>Clear the cache of the music recognition</translation>
    </message>
    <message>
        <source>Hier haben Sie die Möglichkeit, die verschiedenen Caches zu leeren. Den Ordner des Caches können Sie in den Einstellungen ändern.</source>
        <translation>Here you can clear the various caches. You can change the cache folder in the settings.</translation>
    </message>
    <message>
        <source>MusicBrainz Cache leeren</source>
        <translation>Clear the MusicBrainz cache</translation>
    </message>
    <message>
        <source>Möchten Sie den Cache wirklich leeren?</source>
        <translation>Do you really want to clear the cache?</translation>
    </message>
</context>
<context>
    <name>TCodepageConversionForm</name>
    <message>
        <source>Die Codepage %1 ist auf diesem System nicht verfügbar.</source>
        <translation>The code page %1 is not available on this system.</translation>
    </message>
    <message>
        <source>Afrikaans</source>
        <translation>Afrikaans</translation>
    </message>
    <message>
        <source>Albanisch</source>
        <translation>Albanian</translation>
    </message>
    <message>
        <source>Arabisch</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>Aserbaidschanisch</source>
        <translation>Azerbaijani (Cyrillic)</translation>
    </message>
    <message>
        <source>Azerbaidschanisch</source>
        <translation>Azerbaijani (Latin)</translation>
    </message>
    <message>
        <source>Baskisch</source>
        <translation>Basque</translation>
    </message>
    <message>
        <source>Belarussisch</source>
        <translation>Belarusian</translation>
    </message>
    <message>
        <source>Belgisch</source>
        <translation>Belgian</translation>
    </message>
    <message>
        <source>Birmanisch</source>
        <translation>Burmese</translation>
    </message>
    <message>
        <source>Bulgarisch</source>
        <translation>Bulgarian</translation>
    </message>
    <message>
        <source>Chinesisch (traditionell)</source>
        <translation>Chinese (traditional)</translation>
    </message>
    <message>
        <source>Chinesisch (vereinfacht)</source>
        <translation>Chinese (simplified)</translation>
    </message>
    <message>
        <source>Dänisch</source>
        <translation>Danish</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Englisch</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Estnisch</source>
        <translation>Estonian</translation>
    </message>
    <message>
        <source>Färöisch</source>
        <translation>Faroese</translation>
    </message>
    <message>
        <source>Farsi</source>
        <translation>Farsi</translation>
    </message>
    <message>
        <source>Finnisch</source>
        <translation>Finnish</translation>
    </message>
    <message>
        <source>Französisch</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Friesisch</source>
        <translation>Frisian</translation>
    </message>
    <message>
        <source>FYROM</source>
        <translation>FYROM</translation>
    </message>
    <message>
        <source>Gälisch</source>
        <translation>Gaelic</translation>
    </message>
    <message>
        <source>Galizisch</source>
        <translation>Galician</translation>
    </message>
    <message>
        <source>Griechisch</source>
        <translation>Greek</translation>
    </message>
    <message>
        <source>Hebräisch</source>
        <translation>Hebrew</translation>
    </message>
    <message>
        <source>Indonesisch</source>
        <translation>Indonesian</translation>
    </message>
    <message>
        <source>Isländisch</source>
        <translation>Icelandic</translation>
    </message>
    <message>
        <source>Italienisch</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Japanisch</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>Kashmiri</source>
        <translation>Kashmiri</translation>
    </message>
    <message>
        <source>Katalanisch</source>
        <translation>Catalan</translation>
    </message>
    <message>
        <source>Kirgisisch</source>
        <translation>Kyrgyz</translation>
    </message>
    <message>
        <source>Koreanisch</source>
        <translation>Korean</translation>
    </message>
    <message>
        <source>Kroatisch</source>
        <translation>Croatian</translation>
    </message>
    <message>
        <source>Lettisch</source>
        <translation>Latvian</translation>
    </message>
    <message>
        <source>Litauisch</source>
        <translation>Lithuanian</translation>
    </message>
    <message>
        <source>Malaiisch</source>
        <translation>Malay</translation>
    </message>
    <message>
        <source>Manipuri</source>
        <translation>Manipuri</translation>
    </message>
    <message>
        <source>Mongolisch</source>
        <translation>Mongolian</translation>
    </message>
    <message>
        <source>Niederländisch</source>
        <translation>Dutch</translation>
    </message>
    <message>
        <source>Norwegisch</source>
        <translation>Norwegian</translation>
    </message>
    <message>
        <source>Polnisch</source>
        <translation>Polish</translation>
    </message>
    <message>
        <source>Portugiesisch</source>
        <translation>Portuguese</translation>
    </message>
    <message>
        <source>Rätoromanisch</source>
        <translation>Romansh</translation>
    </message>
    <message>
        <source>Rumänisch</source>
        <translation>Romanian</translation>
    </message>
    <message>
        <source>Rumänisch (Moldawien)</source>
        <translation>Romanian (Moldova)</translation>
    </message>
    <message>
        <source>Russisch</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>Russisch (Moldavien)</source>
        <translation>Russian (Moldova)</translation>
    </message>
    <message>
        <source>Samisch</source>
        <translation>Sami</translation>
    </message>
    <message>
        <source>Schwedisch</source>
        <translation>Swedish</translation>
    </message>
    <message>
        <source>Serbisch (Kyrillisch)</source>
        <translation>Serbian (Cyrillic)</translation>
    </message>
    <message>
        <source>Serbisch (Lateinisch)</source>
        <translation>Serbian (Latin)</translation>
    </message>
    <message>
        <source>Sesothisch</source>
        <translation>Sesotho</translation>
    </message>
    <message>
        <source>Sindhi</source>
        <translation>Sindhi</translation>
    </message>
    <message>
        <source>Slowakisch</source>
        <translation>Slovak</translation>
    </message>
    <message>
        <source>Slowenisch</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>Sorbisch</source>
        <translation>Sorbian</translation>
    </message>
    <message>
        <source>Spanisch</source>
        <translation>Spanish</translation>
    </message>
    <message>
        <source>Suaheli</source>
        <translation>Swahili</translation>
    </message>
    <message>
        <source>Sutu</source>
        <translation>Sutu</translation>
    </message>
    <message>
        <source>Tadschikisch</source>
        <translation>Tajik</translation>
    </message>
    <message>
        <source>Tatarisch</source>
        <translation>Tatar</translation>
    </message>
    <message>
        <source>Thailändisch</source>
        <translation>Thai</translation>
    </message>
    <message>
        <source>Tschechisch</source>
        <translation>Czech</translation>
    </message>
    <message>
        <source>Tsonga</source>
        <translation>Tsonga</translation>
    </message>
    <message>
        <source>Tswana</source>
        <translation>Tswana</translation>
    </message>
    <message>
        <source>Türkisch</source>
        <translation>Turkish</translation>
    </message>
    <message>
        <source>Turkmenisch</source>
        <translation>Turkmen</translation>
    </message>
    <message>
        <source>Ukrainisch</source>
        <translation>Ukrainian</translation>
    </message>
    <message>
        <source>Ungarisch</source>
        <translation>Hungarian</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>Urdu</translation>
    </message>
    <message>
        <source>Usbekisch (Kyrillisch)</source>
        <translation>Uzbek (Cyrillic)</translation>
    </message>
    <message>
        <source>Usbekisch (Lateinisch)</source>
        <translation>Uzbek (Latin)</translation>
    </message>
    <message>
        <source>Venda</source>
        <translation>Venda</translation>
    </message>
    <message>
        <source>Vietnamesisch</source>
        <translation>Vietnamese</translation>
    </message>
    <message>
        <source>Walisisch</source>
        <translation>Welsh</translation>
    </message>
    <message>
        <source>Xhosa</source>
        <translation>Xhosa</translation>
    </message>
    <message>
        <source>Zulu</source>
        <translation>Zulu</translation>
    </message>
    <message>
        <source> Vorschau </source>
        <translation> Preview </translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle Daten sind bereits im Unicode-Format!</source>
        <translation>All data is in Unicode already!</translation>
    </message>
    <message>
        <source>Ausgangssprache festlegen</source>
        <translation>Choose the source language</translation>
    </message>
    <message>
        <source>Codepage nach Unicode konvertieren</source>
        <translation>Convert code page to Unicode</translation>
    </message>
    <message>
        <source>Falls fälschlicherweise UTF8-Codierte Texte als Unicode gespeichert wurden, können Sie hier die eine Konvertierung durchführen.</source>
        <translation>If UTF-8 encoded texts were stored as Unicode by mistake, you can convert them here.</translation>
    </message>
    <message>
        <source>Hier können Sie Texte aus einer anderen Codepage nach Unicode wandeln, sodass diese korrekt angezeigt werden.</source>
        <translation>Here you can convert texts from another code page to Unicode so that they are shown correctly.</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>UFT8 nach Unicode konvertieren</source>
        <translation>Convert UTF-8 to Unicode</translation>
    </message>
    <message>
        <source>Vorschau (nur die ersten %d Titel)</source>
        <translation>Preview (first %d titles only)</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>TCompareArchive</name>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>Anz. CDs</source>
        <translation>No. of CDs</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Bereits als gelöscht markiert: </source>
        <translation>Already marked as deleted: </translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>CD number</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateien verarbeitet: </source>
        <translation>Files processed: </translation>
    </message>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Ergebnisse werden zusammengefasst...</source>
        <translation>Summarising results...</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Leere Datei</source>
        <translation>Empty file</translation>
    </message>
    <message>
        <source>Liedtext</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Org. Jahr</source>
        <translation>Orig. year</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Suche nach Titeln läuft...</source>
        <translation>Searching for titles...</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Verzeichnis wird durchsucht...</source>
        <translation>Scanning folder...</translation>
    </message>
    <message>
        <source>Vorhandene Dateien werden eingelesen...</source>
        <translation>Reading known files...</translation>
    </message>
</context>
<context>
    <name>TCompareArchiveOptionsForm</name>
    <message>
        <source>Neue, geänderte oder fehlende Dateien suchen</source>
        <translation>Find new, changed or missing files</translation>
    </message>
    <message>
        <source>Vergleicht Ihre Melomark Datenbank mit den Dateien in einem Verzeichnis.</source>
        <translation>Compares your Melomark database with the files in a folder.</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Aktuelles Stamm-Verzeichnis Ihrer Musiksammlung</source>
        <translation>Current root folder of your music collection</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Geänderte ID-Tags suchen (langsam)</source>
        <translation>Search for changed ID tags (slow)</translation>
    </message>
    <message>
        <source>Nur ID-Tags von Dateien vergleichen, die geändert wurden nach dem:</source>
        <translation>Only compare ID tags of files changed after:</translation>
    </message>
    <message>
        <source>Titel im Vorschaumodus vom Vergleich ausnehmen</source>
        <translation>Exclude titles in preview mode from the comparison</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Quellverzeichnis auswählen</source>
        <translation>Choose source folder</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher verfügbar.</source>
        <translation>Not enough memory available.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>Operation was cancelled.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
</context>
<context>
    <name>TCompareArchiveResultForm</name>
    <message>
        <source>Verzeichnisüberprüfung abgeschlossen</source>
        <translation>Folder check finished</translation>
    </message>
    <message>
        <source>Wählen Sie aus, welche Unterschiede übernommen werden sollen.</source>
        <translation>Choose which differences to apply.</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source> Liste der Änderungen </source>
        <translation> List of changes </translation>
    </message>
    <message>
        <source>Nicht mehr vorhanden</source>
        <translation>No longer present</translation>
    </message>
    <message>
        <source>Neue</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Geänderte Tags</source>
        <translation>Changed tags</translation>
    </message>
    <message>
        <source> Aktion </source>
        <translation> Action </translation>
    </message>
    <message>
        <source>Nicht mehr vorhandene Dateien aus Datenbank entfernen</source>
        <translation>Remove files that no longer exist from the database</translation>
    </message>
    <message>
        <source>Neue Dateien importieren</source>
        <translation>Import new files</translation>
    </message>
    <message>
        <source>Geänderte Titel anpassen</source>
        <translation>Update changed titles</translation>
    </message>
    <message>
        <source>Änderungen in Melomark importieren</source>
        <translation>Import the changes into Melomark</translation>
    </message>
    <message>
        <source>Titel in den Vorschaumodus setzen</source>
        <translation>Set the titles to preview mode</translation>
    </message>
    <message>
        <source>Beim nächsten Übernahmelauf werden die Änderungen im Dateisystem somit zurückgesetzt</source>
        <translation>The next commit run then reverts the changes in the file system</translation>
    </message>
    <message>
        <source> Anzeigen </source>
        <translation> Show </translation>
    </message>
    <message>
        <source>Metadaten</source>
        <translation>Metadata</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Alle wählen</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Deselect all</translation>
    </message>
    <message>
        <source>%1 von %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Musikdateien umbenennen...</source>
        <translation>Renaming music files...</translation>
    </message>
    <message>
        <source>Zu löschende Dateien verarbeiten...</source>
        <translation>Processing files to remove...</translation>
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
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Markierte löschen</source>
        <translation>Delete marked</translation>
    </message>
    <message>
        <source>Markierte Dateien löschen</source>
        <translation>Delete marked files</translation>
    </message>
    <message>
        <source>Markierte Dateien löschen, Schreibschutz ignorieren</source>
        <translation>Delete marked files, ignore write protection</translation>
    </message>
    <message>
        <source>Alle markieren</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren...</source>
        <translation>Copy to clipboard...</translation>
    </message>
    <message>
        <source> &gt; 1 Tag</source>
        <translation> &gt; 1 day</translation>
    </message>
    <message>
        <source>Keine Dateien markiert.</source>
        <translation>No files marked.</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Dateien von Ihrer Festplatte löschen?</source>
        <translation>Do you want to delete the marked files from your disk?</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht gelöscht werden.</source>
        <translation>One file could not be deleted.</translation>
    </message>
    <message>
        <source>%1 Dateien konnten nicht gelöscht werden.</source>
        <translation>%1 files could not be deleted.</translation>
    </message>
    <message>
        <source>Eine Datei erfolgreich gelöscht.</source>
        <translation>One file deleted successfully.</translation>
    </message>
    <message>
        <source>%1 Dateien erfolgreich gelöscht.</source>
        <translation>%1 files deleted successfully.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
</context>
<context>
    <name>TCompressAlbums</name>
    <message>
        <source>Alben werden zusammengefasst...</source>
        <translation>Consolidating albums...</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret wurde nicht gefunden.</source>
        <translation>The artist you searched for was not found.</translation>
    </message>
    <message>
        <source>Erfolgreich zugeordnet: </source>
        <translation>Assigned successfully: </translation>
    </message>
    <message>
        <source>Keine Alben gefunden.</source>
        <translation>No albums found.</translation>
    </message>
    <message>
        <source>Nicht gefunden: </source>
        <translation>Not found: </translation>
    </message>
    <message>
        <source>Suche Titel &quot;%1&quot;</source>
        <translation>Searching title &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Verschiebe %1...</source>
        <translation>Moving %1...</translation>
    </message>
    <message>
        <source>Warte auf Antwort von MusicBrainz...</source>
        <translation>Waiting for MusicBrainz to answer...</translation>
    </message>
    <message>
        <source>von</source>
        <translation>by</translation>
    </message>
</context>
<context>
    <name>TConfigAutoArrangePanelForm</name>
    <message>
        <source>Suchfelder anpassen</source>
        <translation>Choose search fields</translation>
    </message>
</context>
<context>
    <name>TConfigTextExportForm</name>
    <message>
        <source>Legen Sie die Reihenfolge für die Spalten in der Ausgabedatei (TXT- oder CSV-Format) fest.</source>
        <translation>Set the order of the columns in the output file (TXT or CSV format).</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Text Export konfigurieren</source>
        <translation>Configure text export</translation>
    </message>
</context>
<context>
    <name>TConfigToolbarForm</name>
    <message>
        <source>CD Brennen</source>
        <translation>CD burning</translation>
    </message>
    <message>
        <source>Aufräumen</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Datenbank</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>FlexFilter</source>
        <translation>FlexFilter</translation>
    </message>
    <message>
        <source>Bibliotheken</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Social Media</source>
        <translation>Social media</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>(*) Fest codiert, nicht änderbar</source>
        <translation>(*) Hard-coded, cannot be changed</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Aktion:</source>
        <translation>Action:</translation>
    </message>
    <message>
        <source>Das Tastenkürzel %1 ist bereits der Aktion &quot;%2&quot; zugeordnet.</source>
        <translation>The short-cut %1 is already assigned to the action &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Das Tastenkürzel %1 kann nicht gespeichert werden.</source>
        <translation>The short-cut %1 cannot be stored.</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden:
%1</source>
        <translation>The settings could not be saved:
%1</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Icon ändern...</source>
        <translation>Change icon...</translation>
    </message>
    <message>
        <source>Lautstärkeregler und Abspielposition anzeigen</source>
        <translation>Show volume control and playing position</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Neuer Trenner</source>
        <translation>New separator</translation>
    </message>
    <message>
        <source>Player-Steuerung anzeigen</source>
        <translation>Show player controls</translation>
    </message>
    <message>
        <source>Tastenkürzel</source>
        <translation>Short-cut</translation>
    </message>
    <message>
        <source>Tastenkürzel:</source>
        <translation>Short-cut:</translation>
    </message>
    <message>
        <source>Toolbar &amp;&amp; Tastenkürzel konfigurieren</source>
        <translation>Configure toolbar &amp;&amp; short-cuts</translation>
    </message>
    <message>
        <source>Trenner</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Ziehen Sie Aktionen auf die Symbolleiste und vergeben Sie Tastenkürzel und Icons.</source>
        <translation>Drag actions onto the toolbar and assign short-cuts and icons.</translation>
    </message>
    <message>
        <source>Ziehen Sie Schaltflächen hierher, um sie zu entfernen</source>
        <translation>Drag buttons here to remove them</translation>
    </message>
    <message>
        <source>Zum Filtern tippen</source>
        <translation>Type to filter</translation>
    </message>
    <message>
        <source>&quot;Zeige Album im Baum&quot; anzeigen</source>
        <translation>Show &quot;Show album in tree&quot;</translation>
    </message>
</context>
<context>
    <name>TConfigWatchDirectoriesForm</name>
    <message>
        <source>Verzeichnisse überwachen (BETA)</source>
        <translation>Watch folders (BETA)</translation>
    </message>
    <message>
        <source>Legen Sie hier fest, welche Verzeichnisse Melomark überwachen soll um Änderungen oder neue Dateien automatisch zu importieren.</source>
        <translation>Choose the folders Melomark watches to import changes and new files automatically.</translation>
    </message>
    <message>
        <source>Hinzufügen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Verzeichnisüberwachung aktivieren</source>
        <translation>Enable folder watching</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Dieses Verzeichnis kann nicht überwacht werden, da es das Elternverzeichnis für ein Systemverzeichnis ist.</source>
        <translation>This folder cannot be watched because it is the parent folder of a system folder.</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur Unterverzeichnisse für die Überwachung an, die ausschließlich Ihre Musikdateien enthalten.</source>
        <translation>Please only choose subfolders for watching that hold nothing but your music files.</translation>
    </message>
</context>
<context>
    <name>TConfirmDeleteForm</name>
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
        <source>Details</source>
        <translation>Details</translation>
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
        <source>Nur leere Alben löschen</source>
        <translation>Delete empty albums only</translation>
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
    <name>TCreateRandomLibrayForm</name>
    <message>
        <source>%1 Titel verfügbar.</source>
        <translation>%1 titles available.</translation>
    </message>
    <message>
        <source>1 Titel verfügbar.</source>
        <translation>1 title available.</translation>
    </message>
    <message>
        <source>Anzahl Titel begrenzen</source>
        <translation>Limit the number of titles</translation>
    </message>
    <message>
        <source>Anzahl Titel</source>
        <translation>Number of titles</translation>
    </message>
    <message>
        <source>Bereits bestehende Bibliothek überschreiben</source>
        <translation>Overwrite an existing library</translation>
    </message>
    <message>
        <source>Bibliothek wurde erfolgreich erstellt.</source>
        <translation>The library was created successfully.</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen gültigen Namen für die Bibliothek an.</source>
        <translation>Please enter a valid name for the library.</translation>
    </message>
    <message>
        <source>Eine Bibliothek mit dem Namen &quot;%1&quot; existiert bereits!</source>
        <translation>A library named &quot;%1&quot; already exists!</translation>
    </message>
    <message>
        <source>Erstellt eine Bibliothek mit einer zufälligen Auswahl der markierten Titel.</source>
        <translation>Creates a library holding a random selection of the marked titles.</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Max. Dauer</source>
        <translation>Max. duration</translation>
    </message>
    <message>
        <source>Max. Größe</source>
        <translation>Max. size</translation>
    </message>
    <message>
        <source>Maximale Größe auf dem Datenträger begrenzen</source>
        <translation>Limit the maximum size on disc</translation>
    </message>
    <message>
        <source>Maximale Spieldauer begrenzen</source>
        <translation>Limit the maximum playing time</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Möchten Sie mit diesen Einstellungen wirklich fortfahren?</source>
        <translation>Do you really want to go on with these settings?</translation>
    </message>
    <message>
        <source>Name der Bibliothek</source>
        <translation>Name of the library</translation>
    </message>
    <message>
        <source>Sie haben keine Größenbeschränkung für die zu erstellende Bibliothek angegeben.</source>
        <translation>You have not given a size limit for the library to be created.</translation>
    </message>
    <message>
        <source>Soll die Bibliothek überschrieben werden</source>
        <translation>Shall the library be overwritten</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Zufallsbibliothek erstellen</source>
        <translation>Create random library</translation>
    </message>
</context>
<context>
    <name>TDNDModeForm</name>
    <message>
        <source>- Drop-Zone -</source>
        <translation>- Drop zone -</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Diese Dateien gibt es nicht mehr:</source>
        <translation>These files no longer exist:</translation>
    </message>
    <message>
        <source>Ermittle Vorschau...</source>
        <translation>Preparing preview...</translation>
    </message>
    <message>
        <source>Nur lokale Dateien können übernommen werden:</source>
        <translation>Only local files can be taken over:</translation>
    </message>
    <message>
        <source>Ordner für Alben</source>
        <translation>Folder for albums</translation>
    </message>
    <message>
        <source>Ordner für Compilations</source>
        <translation>Folder for compilations</translation>
    </message>
    <message>
        <source>Rechte-Maus-Taste</source>
        <translation>Right mouse button</translation>
    </message>
    <message>
        <source>für Optionen</source>
        <translation>for options</translation>
    </message>
</context>
<context>
    <name>TDNDPreviewForm</name>
    <message>
        <source>Drag &amp;&amp; Drop Vorschaumodus</source>
        <translation>Drag &amp;&amp; drop preview mode</translation>
    </message>
    <message>
        <source>Im unteren Bereich sehen Sie alle Titel, die soeben per Drag &amp;&amp; Drop in Melomark importiert wurden. Sie können die Daten nun noch manuell verändern, bevor sie dann in den regulären Melomark Vorschaumodus übernommen werden</source>
        <translation>Below you see all titles just imported into Melomark by drag &amp;&amp; drop. You can still change the data by hand before it is taken into the regular Melomark preview mode</translation>
    </message>
    <message>
        <source>Leere Alben anzeigen</source>
        <translation>Show empty albums</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>TDefaultEncoder</name>
    <message>
        <source>Standardeinstellungen für %1 laden...</source>
        <translation>Load the default settings for %1...</translation>
    </message>
</context>
<context>
    <name>TDeleteEmptyFolderThread</name>
    <message>
        <source>Verzeichnisse verarbeitet: </source>
        <translation>Folders processed: </translation>
    </message>
</context>
<context>
    <name>TDeleteEmptyFoldersForm</name>
    <message>
        <source>Leere Verzeichnisse suchen und löschen</source>
        <translation>Find and delete empty folders</translation>
    </message>
    <message>
        <source>Sucht Verzeichnisse, die keine Musik mehr enthalten, und löscht sie.</source>
        <translation>Finds folders that hold no music any more and deletes them.</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Aktuelles Stamm-Verzeichnis Ihrer Musiksammlung</source>
        <translation>Current root folder of your music collection</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Nur prüfen und Protokoll anzeigen, nichts löschen</source>
        <translation>Only check and show the log, delete nothing</translation>
    </message>
    <message>
        <source>Dateien, die nicht in der Melomark Datenbank eingetragen sind, löschen</source>
        <translation>Delete files that are not in the Melomark database</translation>
    </message>
    <message>
        <source>Schreibschutz der Dateien ignorieren</source>
        <translation>Ignore the files&apos; write protection</translation>
    </message>
    <message>
        <source>Nur Dateien mit folgenden Endungen löschen (keine Platzhalter wie * oder ?)</source>
        <translation>Only delete files with these extensions (no wildcards such as * or ?)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Dateien mit diesen Endungen nie löschen (keine Platzhalter wie * oder ?)</source>
        <translation>Never delete files with these extensions (no wildcards such as * or ?)</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Quellverzeichnis auswählen</source>
        <translation>Select source folder</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig.</source>
        <translation>Wildcards (* or ?) are not allowed.</translation>
    </message>
    <message>
        <source>Das gewählte Verzeichnis &quot;%1&quot; nicht Teil Ihrere Musiksammlung &quot;%2&quot;.
Das Löschen von verwaisten Dateien ist daher nicht zulässig.</source>
        <translation>The chosen folder &quot;%1&quot; is not part of your music library &quot;%2&quot;.
Deleting orphaned files is therefore not allowed.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
</context>
<context>
    <name>TDeleteMetadataForm</name>
    <message>
        <source>Metadaten löschen</source>
        <translation>Delete metadata</translation>
    </message>
    <message>
        <source>Hier können Sie Metdaten (Bilder, Playlisten und andere Dateien) von Ihrer Festplatte löschen. Ihre Musikdateien bleiben hiervon unberührt!</source>
        <translation>Here you can delete metadata (pictures, playlists and other files) from your disk. Your music files are not touched!</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Auf folgendes Verzeichnis beschränken:</source>
        <translation>Restrict to this folder:</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Bilder-Dateien löschen</source>
        <translation>Delete picture files</translation>
    </message>
    <message>
        <source>Playlisten löschen</source>
        <translation>Delete playlists</translation>
    </message>
    <message>
        <source>Manuellen Filter definieren (Wildcards &quot;?&quot; und &quot;*&quot; sind möglich):</source>
        <translation>Define a manual filter (wildcards &quot;?&quot; and &quot;*&quot; are allowed):</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Nur aus Datenbank entfernen, die Dateien selbst erhalten</source>
        <translation>Only remove from the database, keep the files</translation>
    </message>
    <message>
        <source>Dateien anzeigen</source>
        <translation>Show files</translation>
    </message>
    <message>
        <source>Protokoll anzeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Verbleiben</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen...</source>
        <translation>Select folder...</translation>
    </message>
    <message>
        <source>wird berechnet...</source>
        <translation>calculating...</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>1 Metadatei wird verarbeitet.</source>
        <translation>1 metadata file will be processed.</translation>
    </message>
    <message>
        <source>%1 Metadaten werden verarbeitet.</source>
        <translation>%1 metadata files will be processed.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie zuerst einen Eintrag aus.</source>
        <translation>Please choose an entry first.</translation>
    </message>
    <message>
        <source>Die gewählten Dateitypen werden nun von Ihrer Festplatte und der Melomark Datenbank gelöscht.</source>
        <translation>The chosen file types will now be deleted from your disk and the Melomark database.</translation>
    </message>
    <message>
        <source>Diese Schritt kann nicht rückgängig gemacht werden!</source>
        <translation>This step cannot be undone!</translation>
    </message>
    <message>
        <source>Möchten Sie die Dateien jetzt löschen?</source>
        <translation>Do you want to delete the files now?</translation>
    </message>
    <message>
        <source>Die gewählten Dateien wurden erfolgreich gelöscht.</source>
        <translation>The chosen files were deleted successfully.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Dateien gelöscht werden. Bitte beachten Sie das Protokoll.</source>
        <translation>Not all files could be deleted. Please see the log.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
</context>
<context>
    <name>TDetailSearchForm</name>
    <message>
        <source>Ergebnisse durchsuchen</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>Durchsuchen Sie die Ergebnisliste nach den angebotenen Kriterien. Wildcards * und ? sind möglich.</source>
        <translation>Search the result list by the criteria offered. Wildcards * and ? are allowed.</translation>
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
        <source>Titel</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
</context>
<context>
    <name>TDirectoryExport</name>
    <message>
        <source>%1 Titel konnte(n) nicht kopiert werden.</source>
        <translation>%1 title(s) could not be copied.</translation>
    </message>
    <message>
        <source>(+ %1 weitere)</source>
        <translation>(+ %1 more)</translation>
    </message>
    <message>
        <source>Beim Transcodieren sind folgende Fehler aufgetreten:</source>
        <translation>The following errors occurred while transcoding:</translation>
    </message>
    <message>
        <source>Das Gerät konnte nicht vorbereitet werden.</source>
        <translation>The device could not be prepared.</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht gelöscht werden.</source>
        <translation>A file could not be deleted.</translation>
    </message>
    <message>
        <source>Export beendet.</source>
        <translation>Export finished.</translation>
    </message>
    <message>
        <source>Fehler: Datei konnte nicht kopiert werden.</source>
        <translation>Error: file could not be copied.</translation>
    </message>
    <message>
        <source>Unbekannter Interpret</source>
        <translation>Unknown artist</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>Verbleibende Zeit: %1</source>
        <translation>Remaining time: %1</translation>
    </message>
</context>
<context>
    <name>TDiscogs</name>
    <message>
        <source>Discogs verweigert den Zugriff. Bitte tragen Sie den Schlüssel und das Geheimnis Ihres Discogs-Zugangs in den Einstellungen ein (DiscogsConsumerKey, DiscogsConsumerSecret).</source>
        <translation>Discogs refuses access. Please enter the key and secret of your Discogs access in the settings (DiscogsConsumerKey, DiscogsConsumerSecret).</translation>
    </message>
    <message>
        <source>Discogs: Der Server ist nicht erreichbar</source>
        <translation>Discogs: The server cannot be reached</translation>
    </message>
    <message>
        <source>Discogs: Der Server hat nicht rechtzeitig geantwortet.</source>
        <translation>Discogs: The server did not answer in time.</translation>
    </message>
</context>
<context>
    <name>TDuplicateTracksfinderForm</name>
    <message>
        <source>Gleichnamige Titel pro Interpret entfernen</source>
        <translation>Remove titles of the same name per artist</translation>
    </message>
    <message>
        <source>Diese Fuktion sucht nach gleichnamigen Titeln und übernimmt nur die qualitativ beste Version. Die Einstellungen für Dubletten im Einstellungs- Dialog  werden hierbei NICHT berücksichtigt.</source>
        <translation>This function searches for titles of the same name and keeps only the version of the best quality. The duplicate settings of the options dialog are NOT taken into account.</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Gesamte Sammlung überprüfen</source>
        <translation>Check the whole collection</translation>
    </message>
    <message>
        <source>Auch in Compilations suchen </source>
        <translation>Also search in compilations </translation>
    </message>
    <message>
        <source>Vollständige Alben nicht verändern</source>
        <translation>Do not change complete albums</translation>
    </message>
    <message>
        <source>Geprüfte Alben nicht verändern</source>
        <translation>Do not change reviewed albums</translation>
    </message>
    <message>
        <source>Ordner: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>Interpret: %1</source>
        <translation>Artist: %1</translation>
    </message>
    <message>
        <source>Album: %1</source>
        <translation>Album: %1</translation>
    </message>
    <message>
        <source>Alben mit wenigen Titeln zusammenführen</source>
        <translation>Merge albums with few titles</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>Nur Alben mit maximal x Titeln:</source>
        <translation>Only albums with at most x titles:</translation>
    </message>
    <message>
        <source>Name für das zusammengeführte Album:</source>
        <translation>Name of the merged album:</translation>
    </message>
</context>
<context>
    <name>TDuplicatesForm</name>
    <message>
        <source>Dubletten per MD5-Checksumme überprüfen</source>
        <translation>Check duplicates by MD5 checksum</translation>
    </message>
    <message>
        <source>Doppelte Titel werden anhand ihrer MD5-Checksumme oder ihres musikalischen Fingerabdrucks erkannt. Fehlende Prüfsummen können über das Menü &quot;Datei | Prüfsummen berechnen...&quot; berechnet werden.</source>
        <translation>Duplicate titles are found by their MD5 checksum or their musical fingerprint. Missing checksums can be computed through the menu &quot;File | Calculate checksums...&quot;.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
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
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bitrate</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Channelmode</source>
        <translation>Channel mode</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>Dateigröße</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>MD5-Checksumme verwenden</source>
        <translation>Use MD5 checksum</translation>
    </message>
    <message>
        <source>Fingerabdruck verwenden</source>
        <translation>Use fingerprint</translation>
    </message>
    <message>
        <source>Interpret, Titel und Dauer verwenden</source>
        <translation>Use artist, title and duration</translation>
    </message>
    <message>
        <source>Bestätigte Dubletten ausblenden</source>
        <translation>Hide confirmed duplicates</translation>
    </message>
    <message>
        <source>Compilations ausblenden</source>
        <translation>Hide compilations</translation>
    </message>
    <message>
        <source>Duplikate mit großem Laufzeitunterschied nicht anzeigen</source>
        <translation>Do not show duplicates with a large difference in duration</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Aktuell ist kein Filter aktiv.</source>
        <translation>No filter is active.</translation>
    </message>
    <message>
        <source>Alle markieren</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>Alle aus Gruppe markieren</source>
        <translation>Check all of the group</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Uncheck all</translation>
    </message>
    <message>
        <source>Markiere alle Titel des gleichen Albums</source>
        <translation>Check all titles of the same album</translation>
    </message>
    <message>
        <source>Alle Duplikate markieren</source>
        <translation>Check all duplicates</translation>
    </message>
    <message>
        <source>Alle Dubletten aus Gruppe markieren</source>
        <translation>Check all duplicates of the group</translation>
    </message>
    <message>
        <source>Markierte bestätigen und ausblenden</source>
        <translation>Confirm checked and hide</translation>
    </message>
    <message>
        <source>Markierte löschen</source>
        <translation>Delete checked</translation>
    </message>
    <message>
        <source>Anderen löschen</source>
        <translation>Delete the others</translation>
    </message>
    <message>
        <source>Doppelte Titel (bis auf einen) löschen</source>
        <translation>Delete duplicate titles (all but one)</translation>
    </message>
    <message>
        <source>Alle Duplikate in Compilations löschen</source>
        <translation>Delete all duplicates in compilations</translation>
    </message>
    <message>
        <source>Alle Duplikate in unvollständigen Alben löschen</source>
        <translation>Delete all duplicates in incomplete albums</translation>
    </message>
    <message>
        <source>Duplikate aus Gruppe durch diese Version ersetzen</source>
        <translation>Replace the group&apos;s duplicates by this version</translation>
    </message>
    <message>
        <source>Dubletten archivieren...</source>
        <translation>Archive duplicates...</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Markierte Dateien in Ordner verschieben...</source>
        <translation>Move checked files to folder...</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Dubletten per Fingerabdruck überprüfen</source>
        <translation>Check duplicates by fingerprint</translation>
    </message>
    <message>
        <source>Dubletten per Interpret, Titel und Dauer überprüfen</source>
        <translation>Check duplicates by artist, title and duration</translation>
    </message>
    <message>
        <source>Dateien</source>
        <translation>files</translation>
    </message>
    <message>
        <source>Es wurden für alle Titel erfolgreich die Prüfsummen berechnet.</source>
        <translation>Checksums were computed successfully for all titles.</translation>
    </message>
    <message>
        <source>Es wurden alle Titel verarbeitet.</source>
        <translation>All titles were processed.</translation>
    </message>
    <message numerus="yes">
        <source>%n Gruppe(n) gefunden.</source>
        <translation>
            <numerusform>%n group found.</numerusform>
            <numerusform>%n groups found.</numerusform>
        </translation>
    </message>
    <message>
        <source>Es wurden bisher für %1 von %2 Titeln Prüfsummen berechnet (%3%).</source>
        <translation>Checksums have been computed for %1 of %2 titles so far (%3%).</translation>
    </message>
    <message>
        <source>Es werden daher evtl. nicht alle Dubletten gefunden.</source>
        <translation>Therefore not all duplicates may be found.</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
    <message>
        <source>Nur markierte anzeigen (Filter einschalten)</source>
        <translation>Show checked only (switch filter on)</translation>
    </message>
    <message>
        <source>Keine passenden Dubletten gefunden.</source>
        <translation>No matching duplicates found.</translation>
    </message>
    <message>
        <source>Suchen...</source>
        <translation>Search...</translation>
    </message>
    <message>
        <source>Optimale Spaltenbreite</source>
        <translation>Optimal column width</translation>
    </message>
    <message>
        <source>Frequenzspektrum anzeigen...</source>
        <translation>Show frequency spectrum...</translation>
    </message>
    <message>
        <source>Zeige in Windows-Explorer...</source>
        <translation>Show in file manager...</translation>
    </message>
    <message>
        <source>Ordner auswählen</source>
        <translation>Select folders</translation>
    </message>
    <message>
        <source>Markiere Dubletten aus Ordner...</source>
        <translation>Check duplicates from folder...</translation>
    </message>
    <message>
        <source>Spalten auswählen</source>
        <translation>Select columns</translation>
    </message>
    <message>
        <source>Musikerkennung</source>
        <translation>Music recognition</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Der Ordner kann nicht geöffnet werden.</source>
        <translation>The folder cannot be opened.</translation>
    </message>
    <message>
        <source>Musikerkennung ausführen...</source>
        <translation>Run music recognition...</translation>
    </message>
    <message>
        <source>Musikerkennung (%1)</source>
        <translation>Music recognition (%1)</translation>
    </message>
    <message>
        <source>Liste anzeigen...</source>
        <translation>Show list...</translation>
    </message>
    <message>
        <source>Listet die Dateien auf, die nicht analysiert werden konnten.</source>
        <translation>Lists the files that could not be analysed.</translation>
    </message>
    <message>
        <source>Prüfsummen berechnen...</source>
        <translation>Calculate checksums...</translation>
    </message>
    <message>
        <source>Prüfsummen berechnen (ohne Cache)...</source>
        <translation>Calculate checksums (without cache)...</translation>
    </message>
    <message>
        <source>Interpret/Album/Titel editieren...</source>
        <translation>Edit artist/album/title...</translation>
    </message>
    <message>
        <source>Titeleigenschaften editieren...</source>
        <translation>Edit title properties...</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten editieren...</source>
        <translation>Edit additional artists...</translation>
    </message>
    <message>
        <source>Keine Titel gewählt.</source>
        <translation>No titles selected.</translation>
    </message>
    <message>
        <source>Melomark - Musikerkennung</source>
        <translation>Melomark - Music recognition</translation>
    </message>
    <message>
        <source>Musikerkennung ist fehlgeschlagen: </source>
        <translation>Music recognition failed: </translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Klicken Sie hier, um die fehlenden Prüfsummen zu berechnen.</source>
        <translation>Click here to compute the missing checksums.</translation>
    </message>
    <message>
        <source>Klicken Sie hier, um die fehlenden Fingerabdrücke zu berechnen.</source>
        <translation>Click here to compute the missing fingerprints.</translation>
    </message>
    <message>
        <source>Fingerabdrücke berechnen...</source>
        <translation>Calculate fingerprints...</translation>
    </message>
    <message>
        <source>Fingerabdrücke berechnen (ohne Cache)...</source>
        <translation>Calculate fingerprints (without cache)...</translation>
    </message>
    <message>
        <source>%1 von %2 Titeln haben keinen Namen und werden nicht verglichen.</source>
        <translation>%1 of %2 titles have no name and are not compared.</translation>
    </message>
    <message>
        <source>Es wurden bisher für %1 von %2 Titeln Fingerabdrücke berechnet (%3%).</source>
        <translation>Fingerprints have been computed for %1 of %2 titles so far (%3%).</translation>
    </message>
    <message>
        <source>%1 Titel (%2%) konnte(n) nicht vom Musikerkennungsserver identifiziert werden.</source>
        <translation>%1 title(s) (%2%) could not be identified by the music recognition server.</translation>
    </message>
    <message>
        <source>Es wurden für alle Titel erfolgreich die Fingerabdrücke berechnet.</source>
        <translation>Fingerprints were computed successfully for all titles.</translation>
    </message>
    <message>
        <source>Doppelte Titel werden anhand ihrer MD5-Checksumme oder ihres musikalischen Fingerabdrucks erkannt. Fehlende Fingerabdrücke können über das Menü &quot;Datei | Fingerabdrücke berechnen...&quot; berechnet werden.</source>
        <translation>Duplicate titles are found by their MD5 checksum or their musical fingerprint. Missing fingerprints can be computed through the menu &quot;File | Calculate fingerprints...&quot;.</translation>
    </message>
    <message>
        <source>Doppelte Titel werden anhand von Interpret, Titel und Dauer erkannt.</source>
        <translation>Duplicate titles are found by their artist, title and duration.</translation>
    </message>
</context>
<context>
    <name>TEditAdditionalArtistForm</name>
    <message>
        <source>and</source>
        <translation>and</translation>
    </message>
    <message>
        <source>feat.</source>
        <translation>feat.</translation>
    </message>
    <message>
        <source>vs.</source>
        <translation>vs.</translation>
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
    <message>
        <source>Der Trenner wird nur in der Datenbank gespeichert</source>
        <translation>The separator is stored in the database only</translation>
    </message>
    <message>
        <source>Geben Sie hier den zusätzlichen Interpreten an und definieren Sie, wie dieser mit dem Hauptinterpreten verknüpft werden soll.  Sie können den Trenner leer lassen, wenn der zusätzliche Interpret einfach mit einem Komma abgetrennt werden soll.</source>
        <translation>Enter the additional artist and define how it is joined to the lead artist. Leave the separator empty when the additional artist is simply separated by a comma.</translation>
    </message>
    <message>
        <source>Interpret bearbeiten</source>
        <translation>Edit artist</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Trenner</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Zusätzlichen Interpret bearbeiten</source>
        <translation>Edit additional artist</translation>
    </message>
</context>
<context>
    <name>TEditAlbumForm</name>
    <message>
        <source>&lt;Automatisch&gt;</source>
        <translation>&lt;Automatic&gt;</translation>
    </message>
    <message>
        <source>Album bearbeiten</source>
        <translation>Edit album</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Albumname</source>
        <translation>Album name</translation>
    </message>
    <message>
        <source>Geben Sie den Namen des Albums an und legen Sie einen Zielordner fest</source>
        <translation>Enter the name of the album and choose a target folder</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>TEditLyricsForm</name>
    <message>
        <source>Hier können Sie den Text des Liedes bearbeiten</source>
        <translation>Here you can edit the lyrics of the song</translation>
    </message>
    <message>
        <source>Liedtext bearbeiten</source>
        <translation>Edit lyrics</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>TEncoderPages</name>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>Dateierweiterung</source>
        <translation>File extension</translation>
    </message>
    <message>
        <source>Kommandozeile</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>Qualität:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>Über LAME</source>
        <translation>About LAME</translation>
    </message>
</context>
<context>
    <name>TEqualizerConfigForm</name>
    <message>
        <source>Band %1: die Frequenz &quot;%2&quot; ist keine ganze Zahl.</source>
        <translation>Band %1: the frequency &quot;%2&quot; is no whole number.</translation>
    </message>
    <message>
        <source>Band %1: die Bandbreite &quot;%2&quot; ist keine ganze Zahl.</source>
        <translation>Band %1: the bandwidth &quot;%2&quot; is no whole number.</translation>
    </message>
    <message>
        <source>Equalizer konfigurieren</source>
        <translation>Configure equalizer</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>Frequenz (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Bandbreite</source>
        <translation>Bandwidth</translation>
    </message>
    <message>
        <source>Gültige Werte für Frequenz: 1 - 22050 Hz</source>
        <translation>Valid frequencies: 1 - 22050 Hz</translation>
    </message>
    <message>
        <source>Gültige Werte für Bandbreite: 1 - 36 Halbtöne</source>
        <translation>Valid bandwidths: 1 - 36 semitones</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>TExplorerColumnSelectForm</name>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Die Spalten wurden übernommen, konnten aber nicht gespeichert werden:
%1</source>
        <translation>The columns were applied but could not be saved:
%1</translation>
    </message>
    <message>
        <source>Filter löschen</source>
        <translation>Clear filter</translation>
    </message>
    <message>
        <source>Hier können Sie alle Spalten auswählen und deren Reihenfolge vorgeben, wie sie in der Listenansicht angezeigt werden sollen.</source>
        <translation>Choose the columns of the list view here and the order in which they are shown.</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Nach ob&amp;en</source>
        <translation>Move &amp;up</translation>
    </message>
    <message>
        <source>Nach unte&amp;n</source>
        <translation>Move dow&amp;n</translation>
    </message>
    <message>
        <source>Spalten auswählen</source>
        <translation>Select columns</translation>
    </message>
    <message>
        <source>Zum Filtern tippen</source>
        <translation>Type to filter</translation>
    </message>
</context>
<context>
    <name>TExplorerDelegate</name>
    <message>
        <source>&lt;Automatisch&gt;</source>
        <translation>&lt;Automatic&gt;</translation>
    </message>
</context>
<context>
    <name>TExplorerHostForm</name>
    <message>
        <source>Melomark</source>
        <translation>Melomark</translation>
    </message>
    <message>
        <source>Die Daten dieser Ansicht können nicht geändert werden.</source>
        <translation>The data of this view cannot be changed.</translation>
    </message>
    <message>
        <source>Die weiteren Interpreten können hier nicht bearbeitet werden.</source>
        <translation>The additional artists cannot be edited here.</translation>
    </message>
</context>
<context>
    <name>TExportDirForm</name>
    <message>
        <source>Albencover ebenfalls kopieren</source>
        <translation>Copy album covers as well</translation>
    </message>
    <message>
        <source>Auch Dateien des gleichen Typs neu codieren (nicht empfohlen)</source>
        <translation>Also re-encode files of the same type (not recommended)</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Format-String für Compilations</source>
        <translation>Format string for compilations</translation>
    </message>
    <message>
        <source>Format-String für normale Alben</source>
        <translation>Format string for normal albums</translation>
    </message>
    <message>
        <source>Keine Unterverzeichnisse erzeugen</source>
        <translation>Do not create subfolders</translation>
    </message>
    <message>
        <source>Legen Sie das Zielverzeichnis und die Dateinamen der exportierten Titel fest.</source>
        <translation>Choose the target folder and the file names of the exported tracks.</translation>
    </message>
    <message>
        <source>Max. Länge für Dateiname</source>
        <translation>Max. length of file names</translation>
    </message>
    <message>
        <source>Musikdateien exportieren</source>
        <translation>Export music files</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren</source>
        <translation>Transcode music files</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Unkomprimierte WAV Daten schreiben</source>
        <translation>Write uncompressed WAV data</translation>
    </message>
    <message>
        <source>Verwenden Sie den Backslash \ in den Format-Strings, um eine manuelle Verzeichnisstruktur festzulegen.</source>
        <translation>Use the backslash \ in the format strings to set up a folder structure of your own.</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Choose the target folder</translation>
    </message>
    <message>
        <source>Zielverzeichnis vor Export leeren</source>
        <translation>Empty the target folder before the export</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
</context>
<context>
    <name>TExportPlaylistForm</name>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Auch Dateien des gleichen Typs neu codieren</source>
        <translation>Also re-encode files of the same type</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Beim Transcodieren sind folgende Fehler aufgetreten:</source>
        <translation>The following errors occurred while transcoding:</translation>
    </message>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Dateierweiterung</source>
        <translation>File extension</translation>
    </message>
    <message>
        <source>Die Playliste wurde erfolgreich exportiert.</source>
        <translation></translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Titel exportiert werden, %1 Dateien wurden nicht gefunden.</source>
        <translation></translation>
    </message>
    <message>
        <source>Es konnten nicht alle Titel exportiert werden, eine Datei wurde nicht gefunden.</source>
        <translation>Not all titles could be exported, one file was not found.</translation>
    </message>
    <message>
        <source>Export abgebrochen, %1 Datei(en) wurden exportiert.</source>
        <translation>Export cancelled, %1 file(s) were exported.</translation>
    </message>
    <message>
        <source>Format-String für Dateinamen</source>
        <translation>Format string for file names</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Kommandozeile</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>Kopiert alle Titel einer Playliste in ein Zielverzeichnis und benennt sie nach einem Format-String.</source>
        <translation>Copies all titles of a playlist into a target folder and names them by a format string.</translation>
    </message>
    <message>
        <source>Max. Länge für Dateiname</source>
        <translation>Max. file name length</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren</source>
        <translation>Transcode music files</translation>
    </message>
    <message>
        <source>Möchten Sie das Fehlerprotokoll jetzt anzeigen?</source>
        <translation></translation>
    </message>
    <message>
        <source>Playliste auswählen</source>
        <translation>Select playlist</translation>
    </message>
    <message>
        <source>Playliste exportieren</source>
        <translation>Export playlist</translation>
    </message>
    <message>
        <source>Playliste im Zielordner anlegen</source>
        <translation>Create playlist in the target folder</translation>
    </message>
    <message>
        <source>Playliste</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Qualität:</source>
        <translation>Quality:</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Unkomprimierte WAV Daten schreiben</source>
        <translation>Write uncompressed WAV data</translation>
    </message>
    <message>
        <source>Verzeichnis vor dem Export leeren</source>
        <translation>Empty the folder before exporting</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Select target folder</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>Über LAME</source>
        <translation>About LAME</translation>
    </message>
    <message>
        <source>%1 Einträge der Playliste sind keine Musikdateien und wurden nicht exportiert.</source>
        <translation>%1 entries of the playlist are no music files and were not exported.</translation>
    </message>
    <message>
        <source>Ein Eintrag der Playliste ist keine Musikdatei und wurde nicht exportiert.</source>
        <translation>One entry of the playlist is no music file and was not exported.</translation>
    </message>
    <message>
        <source>keine Musikdatei, nicht exportiert</source>
        <translation>no music file, not exported</translation>
    </message>
    <message>
        <source>Die Playliste &quot;%1&quot; hat ein Format, das nicht exportiert werden kann (nur M3U, M3U8 und PLS).</source>
        <translation>The playlist &quot;%1&quot; is in a format that cannot be exported (only M3U, M3U8 and PLS).</translation>
    </message>
</context>
<context>
    <name>TExternalTools</name>
    <message>
        <source>Suche Interpret bei last.fm</source>
        <translation>Search artist on last.fm</translation>
    </message>
    <message>
        <source>Suche Interpret bei AllMusic</source>
        <translation>Search artist on AllMusic</translation>
    </message>
    <message>
        <source>Suche Interpret bei Google</source>
        <translation>Search artist on Google</translation>
    </message>
    <message>
        <source>Suche Interpret bei laut.de</source>
        <translation>Search artist on laut.de</translation>
    </message>
    <message>
        <source>Suche Interpret bei Wikipedia</source>
        <translation>Search artist on Wikipedia</translation>
    </message>
    <message>
        <source>Suche Album bei amazon</source>
        <translation>Search album on amazon</translation>
    </message>
    <message>
        <source>Suche Album bei last.fm</source>
        <translation>Search album on last.fm</translation>
    </message>
    <message>
        <source>Suche Album bei AllMusic</source>
        <translation>Search album on AllMusic</translation>
    </message>
    <message>
        <source>Suche Album bei Google</source>
        <translation>Search album on Google</translation>
    </message>
    <message>
        <source>Suche Album bei laut.de</source>
        <translation>Search album on laut.de</translation>
    </message>
    <message>
        <source>Suche Titel bei last.fm</source>
        <translation>Search title on last.fm</translation>
    </message>
    <message>
        <source>Suche Interpret/Album bei last.fm</source>
        <translation>Search artist/album on last.fm</translation>
    </message>
    <message>
        <source>Suche Titel bei AllMusic</source>
        <translation>Search title on AllMusic</translation>
    </message>
    <message>
        <source>Suche Titel bei Google</source>
        <translation>Search title on Google</translation>
    </message>
    <message>
        <source>Suche Titel bei laut.de</source>
        <translation>Search title on laut.de</translation>
    </message>
    <message>
        <source>Öffne Windows-Explorer</source>
        <translation>Show in file manager</translation>
    </message>
</context>
<context>
    <name>TFileDragDrop</name>
    <message>
        <source>Bereits vorhandene Dateien</source>
        <translation>Files already present</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht zwischengespeichert werden.</source>
        <translation>The picture could not be stored temporarily.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht übernommen werden.</source>
        <translation>The picture could not be taken over.</translation>
    </message>
    <message>
        <source>Dateien verarbeitet: </source>
        <translation>Files processed: </translation>
    </message>
    <message>
        <source>Der Link %1 konnte nicht geladen werden: %2</source>
        <translation>The link %1 could not be loaded: %2</translation>
    </message>
    <message>
        <source>Der Link nennt keinen Server: %1</source>
        <translation>The link names no server: %1</translation>
    </message>
    <message>
        <source>Die Antwort von %1 ist größer als %2 MiB.</source>
        <translation>The answer from %1 is larger than %2 MiB.</translation>
    </message>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden.</source>
        <translation>The file %1 could not be written.</translation>
    </message>
    <message>
        <source>Erfolgreich importierte Dateien</source>
        <translation>Files imported successfully</translation>
    </message>
    <message>
        <source>Kein freier Dateiname für %1.</source>
        <translation>No free file name for %1.</translation>
    </message>
    <message>
        <source>Nicht importiert bzw. nicht vertaggte Dateien</source>
        <translation>Files not imported or not tagged</translation>
    </message>
    <message>
        <source>Nicht importiert</source>
        <translation>Not imported</translation>
    </message>
    <message>
        <source>Nur http- und https-Links können übernommen werden: %1</source>
        <translation>Only http and https links can be taken over: %1</translation>
    </message>
    <message>
        <source>Unbekanntes Dateiformat</source>
        <translation>Unknown file format</translation>
    </message>
    <message>
        <source>Nicht bearbeitet: der Vorgang wurde bei einer fehlenden Datei beendet</source>
        <translation>Not handled: the drop ended at a missing file</translation>
    </message>
    <message>
        <source>Nicht importierte Dateien:</source>
        <translation>Files not imported:</translation>
    </message>
    <message>
        <source>Weder einem Album noch einem Interpreten zuzuordnen</source>
        <translation>Belongs to no album and no artist</translation>
    </message>
    <message>
        <source>Übersprungen</source>
        <translation>Skipped</translation>
    </message>
</context>
<context>
    <name>TFileImageEditForm</name>
    <message>
        <source>%1 Bilder konnten nicht importiert werden (keine Bilddatei oder Bild zu groß)</source>
        <translation>%1 pictures could not be imported (no picture file or picture too large)</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Alle markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Beschreibung editieren...</source>
        <translation>Edit description...</translation>
    </message>
    <message>
        <source>Bild %1</source>
        <translation>Picture %1</translation>
    </message>
    <message>
        <source>Bild Nr. %1 wird für alle Dateien gespeichert.</source>
        <translation>Picture no. %1 is saved for all files.</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>Bild ersetzen...</source>
        <translation>Replace picture...</translation>
    </message>
    <message>
        <source>Bild hinzufügen...</source>
        <translation>Add picture...</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Bild-Dateien</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>Bildbeschreibung</source>
        <translation>Picture description</translation>
    </message>
    <message>
        <source>Bildbeschreibungen werden von MP4/M4A Dateien nicht unterstützt.</source>
        <translation>MP4/M4A files do not support picture descriptions.</translation>
    </message>
    <message>
        <source>Bildtyp setzen</source>
        <translation>Set picture type</translation>
    </message>
    <message>
        <source>Bildtyp</source>
        <translation>Picture type</translation>
    </message>
    <message>
        <source>Ein Bild konnte nicht importiert werden (keine Bilddatei oder Bild zu groß)</source>
        <translation>A picture could not be imported (no picture file or picture too large)</translation>
    </message>
    <message>
        <source>Eine oder mehrere Dateien konnten nicht im Dateisystem gefunden werden.</source>
        <translation>One or more files could not be found in the file system.</translation>
    </message>
    <message>
        <source>Eingebettete Bilder bearbeiten</source>
        <translation>Edit embedded pictures</translation>
    </message>
    <message>
        <source>Eingebettete Bilder werden derzeit nur für MP3, MP4/M4A, WMA, OGG/OPUS und FLAC Dateien unterstützt.</source>
        <translation>Embedded pictures are currently supported only for MP3, MP4/M4A, WMA, OGG/OPUS and FLAC files.</translation>
    </message>
    <message>
        <source>Fehler: ID-Tags konnten nicht gesetzt werden.</source>
        <translation>Error: ID tags could not be written.</translation>
    </message>
    <message>
        <source>Für Bild Nr. %1 sind unterschiedliche Versionen in den Dateien vorhanden.</source>
        <translation>The files hold different versions of picture no. %1.</translation>
    </message>
    <message>
        <source>Hier können Sie die eingebetteten Bilderdaten editieren und umsortieren. Eine gelbe Lampe bedeutet, dass das Bild nicht für alle gewählten Dateien gleich ist. Ein grüner Haken bedeutet, dass die Bilder gleich sind bzw. beim Speichern auf den gleichen Wert gesetzt werden. Bilder mit gelber Lampe werden nicht geändert.</source>
        <translation>Here you can edit and reorder the embedded picture data. A yellow lamp means that the picture is not the same for all selected files. A green check means that the pictures are equal or will be set to the same value when saving. Pictures with a yellow lamp are not changed.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Metdaten umbenennen...</source>
        <translation>Rename metadata...</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Änderungen verwerfen?</source>
        <translation>Do you really want to discard all changes?</translation>
    </message>
    <message>
        <source>Nach oben verschieben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten verschieben</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Nächstes Alternativbild</source>
        <translation>Next alternative picture</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Sie bearbeiten Bilder für %1 Dateien.</source>
        <translation>You are editing pictures of %1 files.</translation>
    </message>
    <message>
        <source>Sie bearbeiten Bilder für eine Datei.</source>
        <translation>You are editing pictures of one file.</translation>
    </message>
    <message>
        <source>Speichern &amp;&amp; Schließen</source>
        <translation>Save &amp;&amp; close</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Vorheriges Alternativbild</source>
        <translation>Previous alternative picture</translation>
    </message>
    <message>
        <source>Änderung bestätigen</source>
        <translation>Confirm change</translation>
    </message>
    <message>
        <source>Änderungen verwerfen</source>
        <translation>Discard changes</translation>
    </message>
    <message>
        <source>Ausschneiden</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Bild in Zwischenablage kopieren</source>
        <translation>Copy picture to clipboard</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Speichern schreibt die Bilder sofort in die Dateien, nicht erst beim Übernahmelauf.</source>
        <translation>Saving writes the pictures into the files at once, not at the next commit.</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Settings...</translation>
    </message>
</context>
<context>
    <name>TFileMoveForm</name>
    <message>
        <source>Dateien sofort verschieben</source>
        <translation>Move files now</translation>
    </message>
    <message>
        <source>Über diesen Dialog können Sie die markierten Dateien sofort verschieben, ohne einen Übernahmelauf starten zu müssen.</source>
        <translation>This dialog moves the marked files at once, without a commit run.</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Select target folder</translation>
    </message>
    <message>
        <source>Verzeichnis kann nicht erstellt werden</source>
        <translation>The folder cannot be created</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Folgende Datei(en) konnte(n) nicht verschoben werden: </source>
        <translation>The following file(s) could not be moved: </translation>
    </message>
</context>
<context>
    <name>TFileSystemView</name>
    <message>
        <source>Aktualisiere...</source>
        <translation>Updating...</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; enthält mindestens ein weiteres Unterverzeichnis!</source>
        <translation>The folder &quot;%1&quot; contains at least one more subfolder!</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; existiert bereits. Möchten Sie die Ordner zusammenführen?</source>
        <translation>The folder &quot;%1&quot; already exists. Do you want to merge the folders?</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; konnte nicht angelegt werden: </source>
        <translation>The folder &quot;%1&quot; could not be created: </translation>
    </message>
    <message>
        <source>Das Verzeichnnis &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>The folder &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Das Verzeichnnis &quot;%1&quot; konnte nicht umbenannt werden.</source>
        <translation>The folder &quot;%1&quot; could not be renamed.</translation>
    </message>
    <message>
        <source>Datei Datei &quot;%1&quot; konnte nicht umbenannt werden:</source>
        <translation>The file &quot;%1&quot; could not be renamed:</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht kopiert werden: </source>
        <translation>The file &quot;%1&quot; could not be copied: </translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht verschoben werden: </source>
        <translation>The file &quot;%1&quot; could not be moved: </translation>
    </message>
    <message>
        <source>Die Zieldatei &quot;%1&quot; existiert bereits.</source>
        <translation>The target file &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Dieser Vorgang kann nicht rückgängig gemacht werden!</source>
        <translation>This cannot be undone!</translation>
    </message>
    <message>
        <source>Fehler beim Anlegen eines Verzeichnisses</source>
        <translation>Error creating a folder</translation>
    </message>
    <message>
        <source>Fehler beim Kopieren</source>
        <translation>Error while copying</translation>
    </message>
    <message>
        <source>Fehler beim Verschieben</source>
        <translation>Error while moving</translation>
    </message>
    <message>
        <source>Mein Computer</source>
        <translation>My Computer</translation>
    </message>
    <message>
        <source>Möchten Sie WIRKLICH alle Dateien und Unterverzeichnisse löschen?</source>
        <translation>Do you REALLY want to delete all files and subfolders?</translation>
    </message>
    <message>
        <source>Möchten Sie das Verzeichnis &quot;%1&quot; mit allen Dateien und Unterverzeichnissen wirklich löschen?</source>
        <translation>Do you really want to delete the folder &quot;%1&quot; with all its files and subfolders?</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Soll diese überschrieben werden?</source>
        <translation>Overwrite it?</translation>
    </message>
    <message>
        <source>Titel werden aktualisiert...</source>
        <translation>Updating titles...</translation>
    </message>
    <message>
        <source>Verarbeite</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Verzeichnis wird gelöscht...</source>
        <translation>Deleting folder...</translation>
    </message>
    <message>
        <source>Überschreiben bestätigen</source>
        <translation>Confirm overwrite</translation>
    </message>
</context>
<context>
    <name>TFileSystemViewPanel</name>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; existiert nicht mehr.</source>
        <translation>The folder &quot;%1&quot; no longer exists.</translation>
    </message>
</context>
<context>
    <name>TFillTagsForm</name>
    <message>
        <source> &gt; 1 Tag</source>
        <translation> &gt; 1 day</translation>
    </message>
    <message>
        <source>%1 Genre-Tags wurden angepasst.</source>
        <translation>%1 genre tags were adjusted.</translation>
    </message>
    <message>
        <source>%1 Jahr-Tags wurden angepasst.</source>
        <translation>%1 year tags were adjusted.</translation>
    </message>
    <message>
        <source>1 Genre-Tag wurden angepasst.</source>
        <translation>1 genre tag was adjusted.</translation>
    </message>
    <message>
        <source>1 Jahr-Tag wurden angepasst.</source>
        <translation>1 year tag was adjusted.</translation>
    </message>
    <message>
        <source>&lt;Automatisch&gt;</source>
        <translation>&lt;Automatic&gt;</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Alle Tags auf den gleichen Wert setzen</source>
        <translation>Set all tags to the same value</translation>
    </message>
    <message>
        <source>Ausgehend von den bereits erfassten ID-Tags für Genre und Jahr des jeweiligen Albums wird Melomark für Titel, bei denen diese Angaben fehlen, die Werte bestmöglichst ergänzen.</source>
        <translation>Starting from the genre and year ID tags already recorded for each album, Melomark fills in the best possible values for titles that lack them.</translation>
    </message>
    <message>
        <source>Automatisch ermitteln</source>
        <translation>Determine automatically</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie Ihre Eingaben!</source>
        <translation>Please check your input!</translation>
    </message>
    <message>
        <source>Es wurden Keine Tags angepasst.</source>
        <translation>No tags were adjusted.</translation>
    </message>
    <message>
        <source>Genre bei last.fm suchen... (Strg+G)</source>
        <translation>Search genre on last.fm... (Ctrl+G)</translation>
    </message>
    <message>
        <source>Genre ergänzen, Vorgabewert:</source>
        <translation>Fill genre, default value:</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ID Tags</source>
        <translation>ID tags</translation>
    </message>
    <message>
        <source>ID-Tags ergänzen</source>
        <translation>Fill ID tags</translation>
    </message>
    <message>
        <source>Jahr bei last.fm suchen... (Strg+R)</source>
        <translation>Search year on last.fm... (Ctrl+R)</translation>
    </message>
    <message>
        <source>Jahr ergänzen, Vorgabewert:</source>
        <translation>Fill year, default value:</translation>
    </message>
    <message>
        <source>Leider konnte keine Jahr-Information gefunden werden!</source>
        <translation>Unfortunately no year information could be found!</translation>
    </message>
    <message>
        <source>Leider konnten keine Genre-Informationen gefunden werden!</source>
        <translation>Unfortunately no genre information could be found!</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Vorgang wurde erfolgreich beendet.</source>
        <translation>The operation completed successfully.</translation>
    </message>
</context>
<context>
    <name>TFilterEditForm</name>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
</context>
<context>
    <name>TFilterPlaylistDeleteForm</name>
    <message>
        <source>%1 Dateien konnten nicht gelöscht werden.</source>
        <translation>%1 files could not be deleted.</translation>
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
        <source>Datei Datei &quot;%1&quot; konnte nicht umbenannt werden:</source>
        <translation>The file &quot;%1&quot; could not be renamed:</translation>
    </message>
    <message>
        <source>Datei Datei &quot;%1&quot; konnte nicht verschoben werden:</source>
        <translation>The file &quot;%1&quot; could not be moved:</translation>
    </message>
    <message>
        <source>Datei zur Zeit nicht im Zugriff</source>
        <translation>File not accessible at the moment</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Die markierten Playlisten werden aus der Datenbank entfernt und beim nächsten Übernahmelauf von der Festplatte gelöscht.</source>
        <translation>The marked playlists are removed from the database and deleted from the disk by the next commit.</translation>
    </message>
    <message>
        <source>Die markierten Playlisten werden nur aus der Datenbank entfernt und bleiben als Dateien erhalten.</source>
        <translation>The marked playlists are only removed from the database; their files are kept.</translation>
    </message>
    <message>
        <source>Die markierten Playlisten werden sofort im Dateisystem gelöscht und aus der Datenbank entfernt.</source>
        <translation>The marked playlists are deleted from the file system at once and removed from the database.</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht gelöscht werden.</source>
        <translation>One file could not be deleted.</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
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
        <source>Metdaten umbenennen...</source>
        <translation>Rename metadata...</translation>
    </message>
    <message>
        <source>Möchten Sie die Playliste &quot;%1&quot; wirklich löschen?</source>
        <translation>Do you really want to delete the playlist &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Playlisten wirklich löschen?</source>
        <translation>Do you really want to delete the marked playlists?</translation>
    </message>
    <message>
        <source>Pfadangaben anpassen...</source>
        <translation>Adjust paths...</translation>
    </message>
    <message>
        <source>Playliste exportieren...</source>
        <translation>Export playlist...</translation>
    </message>
    <message>
        <source>Playliste löschen</source>
        <translation>Delete playlist</translation>
    </message>
    <message>
        <source>Playliste reparieren</source>
        <translation>Repair playlist</translation>
    </message>
    <message>
        <source>Playlisten verwalten</source>
        <translation>Manage playlists</translation>
    </message>
    <message>
        <source>Reparieren...</source>
        <translation>Repair...</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Sofort löschen</source>
        <translation>Delete now</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Verschieben</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Select target folder</translation>
    </message>
    <message>
        <source>Öffnen mit</source>
        <translation>Open with</translation>
    </message>
    <message>
        <source>Öffnen mit...</source>
        <translation>Open with...</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Öffnen, löschen, umbenennen oder verschieben Sie die Playlisten Ihrer Bibliothek.</source>
        <translation>Open, delete, rename or move the playlists of your library.</translation>
    </message>
</context>
<context>
    <name>TFilterPlaylistEditForm</name>
    <message>
        <source>&amp;Neu...</source>
        <translation>&amp;New...</translation>
    </message>
    <message>
        <source>Aktueller Pfad:</source>
        <translation>Current path:</translation>
    </message>
    <message>
        <source>Als &amp;Baum anzeigen</source>
        <translation>Show as &amp;tree</translation>
    </message>
    <message>
        <source>Datei zur Zeit nicht im Zugriff</source>
        <translation>File not accessible at the moment</translation>
    </message>
    <message>
        <source>Es sind keine Playlisten verfügbar.</source>
        <translation>There are no playlists available.</translation>
    </message>
    <message>
        <source>Gewählte Datei:</source>
        <translation>Chosen file:</translation>
    </message>
    <message>
        <source>Meine Musik</source>
        <translation>My Music</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pfad</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Playliste auswählen</source>
        <translation>Choose playlist</translation>
    </message>
    <message>
        <source>Wählen Sie die Playliste aus der Bibliothek, zu der die markierten Titel hinzugefügt werden sollen.</source>
        <translation>Choose the playlist of your library that the marked titles are added to.</translation>
    </message>
</context>
<context>
    <name>TFingerPrintResultOptionsForm</name>
    <message>
        <source> Standard-Ordner </source>
        <translation> Default folders </translation>
    </message>
    <message>
        <source> Titel verarbeiten </source>
        <translation> Process titles </translation>
    </message>
    <message>
        <source>Album auswählen...</source>
        <translation>Choose album...</translation>
    </message>
    <message>
        <source>Album übernehmen / ändern</source>
        <translation>Take over / change album</translation>
    </message>
    <message>
        <source>Alle Titel in Sammelalbum zum jeweiligen Interpreten</source>
        <translation>All titles into a collection album of their artist</translation>
    </message>
    <message>
        <source>Alle Titel in ein gemeinsames Sammelalbum </source>
        <translation>All titles into one common collection album </translation>
    </message>
    <message>
        <source>Alle angezeigten Titel </source>
        <translation>All titles shown </translation>
    </message>
    <message>
        <source>Alle geprüften (angehakten) Titel</source>
        <translation>All checked (ticked) titles</translation>
    </message>
    <message>
        <source>Compilations</source>
        <translation>Compilations</translation>
    </message>
    <message>
        <source>Filter aktiv</source>
        <translation>Filter active</translation>
    </message>
    <message>
        <source>Für alle Titel diese Ordner verwenden (kein automatisches Ermitteln des Ordners)</source>
        <translation>Use these folders for all titles (no automatic choice of the folder)</translation>
    </message>
    <message>
        <source>Genre übernehmen</source>
        <translation>Take over genre</translation>
    </message>
    <message>
        <source>Hinweis: Eine Zuordnung zu bestimmten Alben ist nur im Expertenmodus verfügbar! Dieser ist auf der Ergebnisseite über das Menü &quot;Ansicht &gt; Expertenmodus&quot; aktivierbar.</source>
        <translation>Note: assigning titles to particular albums is only available in expert mode! You can switch it on in the result window through the menu &quot;View &gt; Expert mode&quot;.</translation>
    </message>
    <message>
        <source>Interpret übernehmen</source>
        <translation>Take over artist</translation>
    </message>
    <message>
        <source>Jahr übernehmen</source>
        <translation>Take over year</translation>
    </message>
    <message>
        <source>Legen Sie hier fest, welche Teile der erkannten Daten in Ihre Sammlung übernommen werden sollen. Titel, die nicht erkannt wurden, werden nicht verändert.</source>
        <translation>Choose which parts of the identified data are taken over into your collection. Titles that were not identified are not changed.</translation>
    </message>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Normale Alben</source>
        <translation>Normal albums</translation>
    </message>
    <message>
        <source>Nur markierte Titel</source>
        <translation>Selected titles only</translation>
    </message>
    <message>
        <source>Ordner und Album auswählen...</source>
        <translation>Choose folder and album...</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Titel übernehmen</source>
        <translation>Take over title</translation>
    </message>
    <message>
        <source>Titel-Nummern übernehmen</source>
        <translation>Take over track numbers</translation>
    </message>
    <message>
        <source>Wenn Melomark keinen passenden Ordner finden kann, so sollen die Dateien in folgende Ordner ableget werden:</source>
        <translation>When Melomark cannot find a fitting folder, the files are to be put into these folders:</translation>
    </message>
    <message>
        <source>Wie in der Listenansicht ausgewählt</source>
        <translation>As chosen in the list</translation>
    </message>
    <message>
        <source>Änderungen der Musikerkennung übernehmen</source>
        <translation>Apply the changes of the music recognition</translation>
    </message>
</context>
<context>
    <name>TFingerprintFilterForm</name>
    <message>
        <source>Nicht gefunden</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Genau ein Treffer</source>
        <translation>Exactly one match</translation>
    </message>
    <message>
        <source>Übereinstimmung mit vorhandenem Titel</source>
        <translation>Matches the existing title</translation>
    </message>
    <message>
        <source>Mehr als ein Album</source>
        <translation>More than one album</translation>
    </message>
    <message>
        <source>Mehr als ein Interpret</source>
        <translation>More than one artist</translation>
    </message>
    <message>
        <source>Mehr als ein Titel (gleicher Interpret)</source>
        <translation>More than one title (same artist)</translation>
    </message>
    <message>
        <source>Mehr als einen Titel (unterschiedliche Interpreten)</source>
        <translation>More than one title (different artists)</translation>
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
        <source>Alle anzeigen</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>TFingerprintResultForm</name>
    <message>
        <source>Nicht gefunden</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Genau ein Treffer</source>
        <translation>Exactly one match</translation>
    </message>
    <message>
        <source>Übereinstimmung mit vorhandenem Titel</source>
        <translation>Matches the existing title</translation>
    </message>
    <message>
        <source>Mehr als ein Album</source>
        <translation>More than one album</translation>
    </message>
    <message>
        <source>Mehr als ein Interpret</source>
        <translation>More than one artist</translation>
    </message>
    <message>
        <source>Mehr als ein Titel (gleicher Interpret)</source>
        <translation>More than one title (same artist)</translation>
    </message>
    <message>
        <source>Mehr als ein Titel (unterschiedliche Interpreten)</source>
        <translation>More than one title (different artists)</translation>
    </message>
    <message>
        <source>Unvollständiger Treffer</source>
        <translation>Incomplete match</translation>
    </message>
    <message>
        <source>Nicht geprüft</source>
        <translation>Not checked</translation>
    </message>
    <message>
        <source>Keine Datensätze</source>
        <translation>No records</translation>
    </message>
    <message>
        <source>1 Datensatz</source>
        <translation>1 record</translation>
    </message>
    <message>
        <source>%1 Datensätze</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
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
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Verzeichnis</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source> Aktuelle Datei </source>
        <translation> Current file </translation>
    </message>
    <message>
        <source> Liste der überprüften Dateien </source>
        <translation> List of the checked files </translation>
    </message>
    <message>
        <source> Neue Tags </source>
        <translation> New tags </translation>
    </message>
    <message>
        <source> Ursprüngliche Tags </source>
        <translation> Original tags </translation>
    </message>
    <message>
        <source> können Sie zusätzliche Optionen definieren. Weitere Infos finden Sie in der Hilfe (Taste F1). </source>
        <translation> you can set further options. More information is in the help (key F1). </translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>(Neu)</source>
        <translation>(new)</translation>
    </message>
    <message>
        <source>(Org.)</source>
        <translation>(orig.)</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abs&amp;pielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Album-Modus</source>
        <translation>Album mode</translation>
    </message>
    <message>
        <source>Album-Typ</source>
        <translation>Album type</translation>
    </message>
    <message>
        <source>Albuminfo anzeigen</source>
        <translation>Show album info</translation>
    </message>
    <message>
        <source>Alle als geprüft markieren</source>
        <translation>Mark all as checked</translation>
    </message>
    <message>
        <source>Alle geprüft Markierungen entfernen</source>
        <translation>Remove all check marks</translation>
    </message>
    <message>
        <source>Alle ursprünglichen Werte wiederherstellen</source>
        <translation>Restore all original values</translation>
    </message>
    <message>
        <source>Alle übereinstimmenden Einträge aus Liste entfernen</source>
        <translation>Remove all matching entries from the list</translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Als überprüft markieren</source>
        <translation>Mark as checked</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Ausblenden</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Der Titel konnte nicht umbenannt werden: %1</source>
        <translation>The title could not be renamed: %1</translation>
    </message>
    <message>
        <source>Der Titel konnte nicht zugeordnet werden: %1</source>
        <translation>The title could not be reassigned: %1</translation>
    </message>
    <message>
        <source>Details ein-/ausblenden</source>
        <translation>Show/hide details</translation>
    </message>
    <message>
        <source>Die obere Liste zeigt alle Dateien, welche untersucht wurden. Nach dem Selektieren einer Datei werden im unteren Bereich die möglichen Treffer abgezeigt. Per Doppelklick können Sie einen Eintrag auswählen. Im Dialog </source>
        <translation>The upper list shows all files that were examined. When you select a file, the lower part shows its possible matches. A double-click chooses an entry. In the dialog </translation>
    </message>
    <message>
        <source>Einige Titel konnten nicht geschrieben werden und bleiben in der Liste:</source>
        <translation>Some titles could not be written and stay in the list:</translation>
    </message>
    <message>
        <source>Eintrag aus Liste entfernen</source>
        <translation>Remove entry from the list</translation>
    </message>
    <message>
        <source>Ergebnis der Musikerkennung (AutoTagging)</source>
        <translation>Music recognition result (auto-tagging)</translation>
    </message>
    <message>
        <source>Ergebnis der Musikerkennung</source>
        <translation>Music recognition result</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Filter aktiv</source>
        <translation>Filter active</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Gelöschte Elemente ausblenden</source>
        <translation>Hide deleted entries</translation>
    </message>
    <message>
        <source>Genre/Jahr</source>
        <translation>Genre/year</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Keine Filterung</source>
        <translation>No filter</translation>
    </message>
    <message>
        <source>Land</source>
        <translation>Country</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Liste der möglichen Treffer</source>
        <translation>List of possible matches</translation>
    </message>
    <message>
        <source>Löschmarkierung entfernen</source>
        <translation>Remove deletion mark</translation>
    </message>
    <message>
        <source>MusicBrainz online Recherche</source>
        <translation>MusicBrainz online research</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Powered by AcoustID / MusicBrainz  </source>
        <translation>Powered by AcoustID / MusicBrainz  </translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Titel / Nr.</source>
        <translation>Title / no.</translation>
    </message>
    <message>
        <source>Titel in Sammelalbum zum Interpreten</source>
        <translation>Titles into a collection album of the artist</translation>
    </message>
    <message>
        <source>Titel in allgemeines Album verschieben</source>
        <translation>Move titles into a common album</translation>
    </message>
    <message>
        <source>Trefferliste nach Titel gruppieren</source>
        <translation>Group matches by title</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>Unsortiert</source>
        <translation>Unsorted</translation>
    </message>
    <message>
        <source>Ursprüngliche Titelnummer wiederherstellen</source>
        <translation>Restore original track number</translation>
    </message>
    <message>
        <source>Ursprünglichen Interpreten wiederherstellen</source>
        <translation>Restore original artist</translation>
    </message>
    <message>
        <source>Ursprünglichen Titel wiederherstellen</source>
        <translation>Restore original title</translation>
    </message>
    <message>
        <source>Ursprünglichen Wert wiederherstellen</source>
        <translation>Restore original value</translation>
    </message>
    <message>
        <source>Ursprüngliches Album wiederherstellen</source>
        <translation>Restore original album</translation>
    </message>
    <message>
        <source>Verarbeitung läuft...</source>
        <translation>Processing...</translation>
    </message>
    <message>
        <source>Verzeichnis im Explorer öffnen</source>
        <translation>Open folder in the file manager</translation>
    </message>
    <message>
        <source>Vorbereiten...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Wert übernehmen (F4)</source>
        <translation>Take over value (F4)</translation>
    </message>
    <message>
        <source>Zum Löschen markieren</source>
        <translation>Mark for deletion</translation>
    </message>
    <message>
        <source>Änderungen übernehmen &amp;&amp; schließen</source>
        <translation>Apply changes &amp;&amp; close</translation>
    </message>
    <message>
        <source>Änderungen übernehmen</source>
        <translation>Apply changes</translation>
    </message>
    <message>
        <source>Änderungen übernehmen...</source>
        <translation>Apply changes...</translation>
    </message>
    <message>
        <source>Überprüftmarkierung entfernen</source>
        <translation>Remove check mark</translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Neuen Treffer hinzufügen...</source>
        <translation>Add a new match...</translation>
    </message>
    <message>
        <source>, um auch Alben editiern zu können.</source>
        <translation> to edit albums as well.</translation>
    </message>
    <message>
        <source>Aktivieren Sie den Expertenmodus über das Menü </source>
        <translation>Switch on the expert mode in the menu </translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Die Anzeige ist aktuell im vereinfachten Modus.</source>
        <translation>The display is in the simplified mode.</translation>
    </message>
    <message>
        <source>Falls Sie den Expertenmodus aktivieren möchten,</source>
        <translation>If you want to switch on the expert mode</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>um auch Alben und Titelnummern editieren zu können,</source>
        <translation>to edit albums and track numbers as well,</translation>
    </message>
    <message>
        <source>wählen Sie einfach das Menü </source>
        <translation>just choose the menu </translation>
    </message>
</context>
<context>
    <name>TFlexFilterManager</name>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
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
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Anzahl Titel</source>
        <translation>Number of titles</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Number of pictures</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bit rate</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>TrackGain</source>
        <translation>TrackGain</translation>
    </message>
    <message>
        <source>VBR</source>
        <translation>VBR</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Kommentar (Album)</source>
        <translation>Comment (album)</translation>
    </message>
    <message>
        <source>Kommentar (Interpret)</source>
        <translation>Comment (artist)</translation>
    </message>
    <message>
        <source>Anzahl Wiedergaben</source>
        <translation>Play count</translation>
    </message>
    <message>
        <source>Importiert am</source>
        <translation>Imported on</translation>
    </message>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Namen für den Filter ein:</source>
        <translation>Please enter a name for the filter:</translation>
    </message>
    <message>
        <source>Filter speichern</source>
        <translation>Save filter</translation>
    </message>
    <message>
        <source>Möchten Sie den geänderten Filter speichern?</source>
        <translation>Do you want to save the changed filter?</translation>
    </message>
</context>
<context>
    <name>TFlexFilterPanel</name>
    <message>
        <source>Filter hinzufügen</source>
        <translation>Add filter</translation>
    </message>
    <message>
        <source>Filter entfernen</source>
        <translation>Remove filter</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
</context>
<context>
    <name>TFolderPropertiesForm</name>
    <message>
        <source>Meine Musik</source>
        <translation>My music</translation>
    </message>
    <message>
        <source>Die Maske darf keine Verweise auf übergeordnete Verzeichnisse (&quot;..&quot;) enthalten.</source>
        <translation>The mask must not refer to parent folders (&quot;..&quot;).</translation>
    </message>
    <message>
        <source>Name darf nicht leer sein!</source>
        <translation>The name must not be empty!</translation>
    </message>
    <message>
        <source>(Alben in diesem Ordner können mehrere Interpreten haben)</source>
        <translation>(albums in this folder may have several artists)</translation>
    </message>
    <message>
        <source>&lt;Standard aus Einstellungen verwenden&gt;</source>
        <translation>&lt;Use default from settings&gt;</translation>
    </message>
    <message>
        <source>Album als Unterverzeichnis anlegen (empfohlen)</source>
        <translation>Create album as subfolder (recommended)</translation>
    </message>
    <message>
        <source>Anzahl Interpreten:</source>
        <translation>Number of artists:</translation>
    </message>
    <message>
        <source>Benutzerdefinierte Pfadeinstellungen definieren...</source>
        <translation>Define user-defined path settings...</translation>
    </message>
    <message>
        <source>Benutzerdefinierte Pfadeinstellungen ändern...</source>
        <translation>Change user-defined path settings...</translation>
    </message>
    <message>
        <source>Bitte hier klicken für wichtige Informationen</source>
        <translation>Please click here for important information</translation>
    </message>
    <message>
        <source>Deaktivieren der Gruppierung nach Album wirkt sich zunächst nur auf die Dateistruktur aus.<byte value="xd"/>
Wenn Sie auch in Melomark die Gruppierung nach Album deaktivieren möchten, so müssen Sie zusätzlich in den Einstellungen die Anzeige der Alben abschalten.<byte value="xd"/>
Bitte beachten Sie hierzu auch die Hilfe.</source>
        <translation>Turning off the grouping by album affects only the file structure at first.<byte value="xd"/>
If you also want to turn off the grouping by album in Melomark, you must also turn off the display of albums in the settings.<byte value="xd"/>
Please also see the help.</translation>
    </message>
    <message>
        <source>Deaktivieren der Gruppierung nach Interpret wirkt sich zunächst nur auf die Dateistruktur aus.<byte value="xd"/>
Wenn Sie auch in Melomark die Gruppierung nach Interpret deaktivieren möchten, so müssen Sie zusätzlich in den Einstellungen die Anzeige der Interpreten abschalten.<byte value="xd"/>
Bitte beachten Sie hierzu auch die Hilfe.</source>
        <translation>Turning off the grouping by artist affects only the file structure at first.<byte value="xd"/>
If you also want to turn off the grouping by artist in Melomark, you must also turn off the display of artists in the settings.<byte value="xd"/>
Please also see the help.</translation>
    </message>
    <message>
        <source>Durch die Änderung an den Ordnereinstellungen müssen %1 Titel in den Vorschaumodus gesetzt werden. <byte value="xd"/>
Dies kann einige Zeit in Anspruch nehmen. Möchten Sie die Änderungen jetzt anwenden?</source>
        <translation>The change of the folder settings puts %1 titles into preview mode. <byte value="xd"/>
This can take some time. Do you want to apply the changes now?</translation>
    </message>
    <message>
        <source>Format-String für Musikdateien in diesem Ordner</source>
        <translation>Format string for music files in this folder</translation>
    </message>
    <message>
        <source>Gruppieren nach Anfangsbuchstaben</source>
        <translation>Group by initial letter</translation>
    </message>
    <message>
        <source>Hier können Sie die Eigenschaften des Ordners bearbeiten. Hierdurch müssen ggf. sehr viele Titel verschoben werden. Dies kann einige Zeit in Anspruch nehmen</source>
        <translation>Here you can edit the properties of the folder. This may require moving very many titles, which can take some time</translation>
    </message>
    <message>
        <source>Interpret als Unterverzeichnis anlegen (stark empfohlen)</source>
        <translation>Create artist as subfolder (strongly recommended)</translation>
    </message>
    <message>
        <source>Ordner für Compilations (Sampler)</source>
        <translation>Folder for compilations (samplers)</translation>
    </message>
    <message>
        <source>Ordner-Eigenschaften</source>
        <translation>Folder properties</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Vorgabe aus Einstellungen eintragen</source>
        <translation>Enter default from settings</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>wird berechnet...</source>
        <translation>calculating...</translation>
    </message>
    <message>
        <source>Mein Computer</source>
        <translation>My Computer</translation>
    </message>
</context>
<context>
    <name>TFolderRescan</name>
    <message>
        <source>Das angegebene Verzeichnis ist kein Melomark Musikarchiv!</source>
        <translation>The folder given is no Melomark music archive!</translation>
    </message>
    <message>
        <source>Alben</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Datenbank initialisieren...</source>
        <translation>Initialising the database...</translation>
    </message>
    <message>
        <source>Verfügbare Dateien werden ermittelt, bitte warten...</source>
        <translation>Finding the available files, please wait...</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
</context>
<context>
    <name>TGetAlbumCoverThread</name>
    <message>
        <source>CD Cover</source>
        <translation>CD Cover</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine Bilddatei unter %1 (%2 Bytes)</source>
        <translation>No picture file at %1 (%2 bytes)</translation>
    </message>
</context>
<context>
    <name>THintModel</name>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Um mit Melomark arbeiten zu können, 
müssen Sie zunächst Musikdateien importieren.
Den Assistenten zum Importieren
können Sie über diesen Knopf starten.</source>
        <translation>To work with Melomark, 
you first need to import music files.
You can start the import wizard
with this button.</translation>
    </message>
    <message>
        <source>Übernehmen Sie alle Änderungen, indem Sie 
den Assistenten zur Übernahme starten.</source>
        <translation>Commit all changes by 
starting the commit wizard.</translation>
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
    <name>TIMAPImissingForm</name>
    <message>
        <source>CD Erstellen (brennen) ist nicht möglich</source>
        <translation>Creating (burning) CDs is not possible</translation>
    </message>
    <message>
        <source>Diesen Hinweis nicht mehr anzeigen</source>
        <translation>Do not show this notice again</translation>
    </message>
    <message>
        <source>Es wurde kein Brenner gefunden, den Melomark verwenden kann. Die Brennfunktion ist daher deaktiviert</source>
        <translation>No recorder that Melomark can use was found. Burning is therefore disabled</translation>
    </message>
    <message>
        <source>Prüfen Sie, ob ein CD-, DVD- oder Blu-ray-Brenner angeschlossen ist und ob Ihr Benutzer auf ihn zugreifen darf (unter Debian gehört er dazu zur Gruppe &quot;cdrom&quot;).</source>
        <translation>Check that a CD, DVD or Blu-ray recorder is connected and that your user may use it (on Debian the user must belong to the group &quot;cdrom&quot;).</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TITunesCreatePlaylistsForm</name>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auch Videodateien in Playlisten zulassen</source>
        <translation>Allow video files in playlists too</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Bereit.</source>
        <translation>Ready.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Erzeugung der Playlisten abgeschlossen. Es sind Fehler aufgeteten.</source>
        <translation>Creating the playlists has finished. Errors occurred.</translation>
    </message>
    <message>
        <source>Erzeugung der Playlisten fehlerfrei abgeschlossen.</source>
        <translation>Creating the playlists has finished without errors.</translation>
    </message>
    <message>
        <source>Melomark legt für jedes Verzeichnis mit Musikdateien eine Playliste in iTunes an. Die Verzeichnisstruktur wird als Ordnerstruktur in iTunes übernommen.</source>
        <translation>Melomark creates an iTunes playlist for every folder with music files. The folder structure becomes a folder structure in iTunes.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Neue Ordner in iTunes anlegen</source>
        <translation>Create new folders in iTunes</translation>
    </message>
    <message>
        <source>Nicht mehr vorhandene Dateien aus bestehenden iTunes Playlisten entfernen</source>
        <translation>Remove files that no longer exist from existing iTunes playlists</translation>
    </message>
    <message>
        <source>Nicht mehr vorhandene Ordner aus iTunes entfernen</source>
        <translation>Remove folders that no longer exist from iTunes</translation>
    </message>
    <message>
        <source>Playlisten in iTunes generieren</source>
        <translation>Create playlists in iTunes</translation>
    </message>
    <message>
        <source>Protokoll anzeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Quellverzeichnis</source>
        <translation>Source folder</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Starte iTunes...</source>
        <translation>Starting iTunes...</translation>
    </message>
    <message>
        <source>Unterverzeichnisse des Quellverzeichnis verarbeiten</source>
        <translation>Process the subfolders of the source folder</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen...</source>
        <translation>Choose folder...</translation>
    </message>
    <message>
        <source>Zielordner in iTunes</source>
        <translation>Target folder in iTunes</translation>
    </message>
    <message>
        <source>iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!</source>
        <translation>iTunes cannot be started. Please check your iTunes installation!</translation>
    </message>
</context>
<context>
    <name>TITunesExportForm</name>
    <message>
        <source> Tags aktualisieren </source>
        <translation> Update tags </translation>
    </message>
    <message>
        <source> iTunes Mediathek </source>
        <translation> iTunes library </translation>
    </message>
    <message>
        <source> iTunes Playlisten </source>
        <translation> iTunes playlists </translation>
    </message>
    <message>
        <source>%1 Titel in iTunes verweisen auf nicht mehr vorhandene Dateien. Möchten Sie diese Titel jetzt aus der iTunes Datenbank löschen?</source>
        <translation>%1 iTunes tracks point at files that no longer exist. Do you want to delete these tracks from the iTunes database now?</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>(abartig langsam bei großen Sammlungen)</source>
        <translation>(very slow with large collections)</translation>
    </message>
    <message>
        <source>...aus iTunes Datenbank löschen</source>
        <translation>...delete from the iTunes database</translation>
    </message>
    <message>
        <source>...in iTunes belassen (nicht ändern)</source>
        <translation>...leave in iTunes (do not change)</translation>
    </message>
    <message>
        <source>...mit Kategorie kennzeichnen:</source>
        <translation>...mark with the category:</translation>
    </message>
    <message>
        <source>1 Titel in iTunes verweist auf eine nicht mehr vorhandene Datei. Möchten Sie ihn jetzt aus der iTunes Datenbank löschen?</source>
        <translation>1 iTunes track points at a file that no longer exists. Do you want to delete it from the iTunes database now?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle Playlisten aus iTunes in m3u-Playlisten in dieses Verzeichnis exportieren:</source>
        <translation>Export all iTunes playlists as m3u playlists into this folder:</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Bewertungen</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Bezeichner für die CD</source>
        <translation>Word for the disc</translation>
    </message>
    <message>
        <source>CD-Nummer in Albumname integrieren, z.B. &quot;Albumname (disc 2)&quot;</source>
        <translation>Include the disc number in the album name, e.g. &quot;Album name (disc 2)&quot;</translation>
    </message>
    <message>
        <source>Dateinamen in Playlisten aktualisieren</source>
        <translation>Update file names in playlists</translation>
    </message>
    <message>
        <source>Dateinamen in iTunes Hauptsammlung aktualisieren</source>
        <translation>Update file names in the iTunes main library</translation>
    </message>
    <message>
        <source>Die Protokolldatei kann nicht geöffnet werden: %1</source>
        <translation>The log file cannot be opened: %1</translation>
    </message>
    <message>
        <source>Export beendet.<byte value="xd"/>
<byte value="xd"/>
%1 Titel aktualisiert,<byte value="xd"/>
%2 Titel unverändert,<byte value="xd"/>
%3 Datei(en) nicht gefunden.<byte value="xd"/>
%4 Datei(en) gelöscht<byte value="xd"/>
%5 Datei(en) hinzugefügt</source>
        <translation>Export finished.<byte value="xd"/>
<byte value="xd"/>
%1 titles updated,<byte value="xd"/>
%2 titles unchanged,<byte value="xd"/>
%3 file(s) not found.<byte value="xd"/>
%4 file(s) deleted<byte value="xd"/>
%5 file(s) added</translation>
    </message>
    <message>
        <source>Exportieren Sie Ihre Änderungen in die iTunes XML-Datenbank</source>
        <translation>Export your changes into the iTunes XML database</translation>
    </message>
    <message>
        <source>Exportieren Sie Ihre Änderungen nach iTunes. Hierzu ist es erforderlich, dass iTunes auf diesem Rechner installiert ist.</source>
        <translation>Export your changes to iTunes. iTunes must be installed on this computer.</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Gesamte Sammlung</source>
        <translation>Whole collection</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Möchten Sie die Protokolldatei anzeigen?</source>
        <translation>Do you want to see the log file?</translation>
    </message>
    <message>
        <source>Neue Titel zur iTunes Datenbank hinzufügen</source>
        <translation>Add new titles to the iTunes database</translation>
    </message>
    <message>
        <source>Nicht existierende Dateien aus den Playlisten löschen</source>
        <translation>Delete files that do not exist from the playlists</translation>
    </message>
    <message>
        <source>Nicht existierende Dateien....</source>
        <translation>Files that do not exist....</translation>
    </message>
    <message>
        <source>Nur vergleichen und Protokoll erstellen, iTunes-Datenbank nicht verändern</source>
        <translation>Only compare and write a log, do not change the iTunes database</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel- und CD-Nummer</source>
        <translation>Track and disc number</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Verbleibend:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Vertrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Zu exportierende Bibliothek:</source>
        <translation>Library to export:</translation>
    </message>
    <message>
        <source>iTunes XML-Datei aktualisieren</source>
        <translation>Update the iTunes XML file</translation>
    </message>
    <message>
        <source>iTunes aktualisieren</source>
        <translation>Update iTunes</translation>
    </message>
    <message>
        <source>iTunesCompilation</source>
        <translation>iTunes compilation</translation>
    </message>
</context>
<context>
    <name>TITunesFolderBrowser</name>
    <message>
        <source>%1 Titel</source>
        <translation>%1 tracks</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 track</translation>
    </message>
</context>
<context>
    <name>TITunesImportPlaylistForm</name>
    <message>
        <source>iTunes Playlist Backup</source>
        <translation>iTunes Playlist Backup</translation>
    </message>
    <message>
        <source> Fortschritt / Status </source>
        <translation> Progress / status </translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Alle Playlisten abwählen</source>
        <translation>Uncheck all playlists</translation>
    </message>
    <message>
        <source>Alle Playlisten markieren - 2x klicken, um auch die Systemplaylisten zu markieren</source>
        <translation>Check all playlists - click twice to check the system playlists too</translation>
    </message>
    <message>
        <source>Alle Playlisten unterhalb abwählen</source>
        <translation>Uncheck all playlists below</translation>
    </message>
    <message>
        <source>Alle Playlisten unterhalb wählen</source>
        <translation>Check all playlists below</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Als PLS-Playliste speichern</source>
        <translation>Save as a PLS playlist</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Bereit.</source>
        <translation>Ready.</translation>
    </message>
    <message>
        <source>Im UTF-8 Format speichern (standard)</source>
        <translation>Save in UTF-8 format (default)</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Markieren Sie alle Playlisten, die Melomark aus iTunes in Ihr Dateinsystem exportieren soll. Sie können hierbei eine flache Liste erstellen oder aber die Struktur von iTunes übernehmen.</source>
        <translation>Check every playlist that Melomark shall export from iTunes into your file system. You can create a flat list or keep the structure of iTunes.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Ordnerstruktur von iTunes in Dateisystem übernehmen</source>
        <translation>Keep the folder structure of iTunes in the file system</translation>
    </message>
    <message>
        <source>Playlisten aus iTunes sichern</source>
        <translation>Back up playlists from iTunes</translation>
    </message>
    <message>
        <source>Protokoll anzeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Starte iTunes...</source>
        <translation>Starting iTunes...</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Wenn die Playliste Dateinamen im Unicode-Format enthält:</source>
        <translation>When the playlist holds file names in Unicode format:</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>iTunes Ordner und Playlisten</source>
        <translation>iTunes folders and playlists</translation>
    </message>
    <message>
        <source>iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!</source>
        <translation>iTunes cannot be started. Please check your iTunes installation!</translation>
    </message>
</context>
<context>
    <name>TITunesPlaylistBackup</name>
    <message>
        <source>(leer)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; konnte nicht angelegt werden: %2</source>
        <translation>The folder &quot;%1&quot; could not be created: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden: %2</source>
        <translation>The file &quot;%1&quot; could not be created: %2</translation>
    </message>
    <message>
        <source>Verarbeite</source>
        <translation>Processing</translation>
    </message>
</context>
<context>
    <name>TITunesPlaylistExporter</name>
    <message>
        <source>Datei &quot;%1&quot; kann nicht in iTunes hinzugefügt werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be added to iTunes: %2</translation>
    </message>
    <message>
        <source>Entferne leere Ordner...</source>
        <translation>Removing empty folders...</translation>
    </message>
    <message>
        <source>Kann Datei nicht aus Playliste entfernen</source>
        <translation>Cannot remove the file from the playlist</translation>
    </message>
    <message>
        <source>Playlistenstruktur von iTunes wird eingelesen...</source>
        <translation>Reading the playlist structure of iTunes...</translation>
    </message>
    <message>
        <source>Verarbeite</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Überprüfe Playliste...</source>
        <translation>Checking the playlist...</translation>
    </message>
</context>
<context>
    <name>TITunesQuickSyncForm</name>
    <message>
        <source> Neue Dateien in iTunes </source>
        <translation> New files in iTunes </translation>
    </message>
    <message>
        <source> Nicht existierende Dateien in iTunes </source>
        <translation> Files in iTunes that do not exist </translation>
    </message>
    <message>
        <source>%1 Datei(en) importiert.</source>
        <translation>%1 file(s) imported.</translation>
    </message>
    <message>
        <source>%1 Titel aus iTunes entfernt.</source>
        <translation>%1 tracks removed from iTunes.</translation>
    </message>
    <message>
        <source>%1 Titel in iTunes gekennzeichnet.</source>
        <translation>%1 tracks marked in iTunes.</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Anzahl neue Dateien:</source>
        <translation>Number of new files:</translation>
    </message>
    <message>
        <source>Anzahl nicht existierender Dateien: </source>
        <translation>Number of files that do not exist: </translation>
    </message>
    <message>
        <source>Dateien anzeigen</source>
        <translation>Show files</translation>
    </message>
    <message>
        <source>Dateien in Melomark Datenbank importieren</source>
        <translation>Import the files into the Melomark database</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden.</source>
        <translation>The file &quot;%1&quot; cannot be written.</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Melomark wird in iTunes nach Titeln suchen, die noch nicht in der Melomark Datenbank vorhanden sind. Falls Melomark hierbei Titel in der iTunes Datenbank findet, die nicht im Dateisystem existieren, so können Sie diese Dateien gleich aus iTunes entfernen lassen.</source>
        <translation>Melomark will look in iTunes for titles that are not in the Melomark database yet. If it finds titles in the iTunes database whose files do not exist, you can have them removed from iTunes right away.</translation>
    </message>
    <message>
        <source>Mit Kategorie kennzeichnen:</source>
        <translation>Mark with the category:</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Neue Titel von iTunes importieren</source>
        <translation>Import new titles from iTunes</translation>
    </message>
    <message>
        <source>Nicht existierende Dateien aus iTunes Datenbank entfernen</source>
        <translation>Remove files that do not exist from the iTunes database</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Starte iTunes...</source>
        <translation>Starting iTunes...</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Suche nach Titeln läuft...</source>
        <translation>Searching for titles...</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Verarbeitung läuft...</source>
        <translation>Processing...</translation>
    </message>
    <message>
        <source>iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!</source>
        <translation>iTunes cannot be started. Please check your iTunes installation!</translation>
    </message>
    <message>
        <source>%1 Datei(en) bereits vorhanden.</source>
        <translation>%1 file(s) already present.</translation>
    </message>
    <message>
        <source>Nicht importiert (%1):</source>
        <translation>Not imported (%1):</translation>
    </message>
</context>
<context>
    <name>TITunesRestorePlaylistsForm</name>
    <message>
        <source>Melomark legt für jede Playlist-Datei (M3U, M3U8, PLS) des Quellverzeichnisses eine Playliste in iTunes an. Eine bestehende Playliste gleichen Namens wird ersetzt.</source>
        <translation>Melomark creates an iTunes playlist for every playlist file (M3U, M3U8, PLS) of the source folder. An existing playlist of the same name is replaced.</translation>
    </message>
    <message>
        <source>Ordnerstruktur in iTunes anlegen</source>
        <translation>Create the folder structure in iTunes</translation>
    </message>
    <message>
        <source>Playlisten nach iTunes zurücksichern</source>
        <translation>Restore playlists to iTunes</translation>
    </message>
</context>
<context>
    <name>TITunesSelectFolderForm</name>
    <message>
        <source>Bitte zuerst einen übergeordneten Ordner auswählen!</source>
        <translation>Please choose a parent folder first!</translation>
    </message>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Ordner auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Wählen Sie einen Ordner aus Ihrer iTunes Mediathek oder legen Sie einen neuen Ordner an.</source>
        <translation>Choose a folder of your iTunes library or create a new folder.</translation>
    </message>
</context>
<context>
    <name>TImageViewerForm</name>
    <message>
        <source>Metadaten anzeigen</source>
        <translation>Show metadata</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Markierte speichern &amp;&amp; Schließen</source>
        <translation>Save checked &amp;&amp; close</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Umbenennen...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>Verschieben...</source>
        <translation>Move...</translation>
    </message>
    <message>
        <source>Löschen...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>Alle nicht-markierte löschen</source>
        <translation>Delete all unchecked</translation>
    </message>
    <message>
        <source>Alle markieren</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>Alle demarkieren</source>
        <translation>Uncheck all</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Metdaten umbenennen...</source>
        <translation>Rename metadata...</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Ungültiger Dateiname: %1</source>
        <translation>Invalid file name: %1</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht umbenannt werden:</source>
        <translation>File &quot;%1&quot; could not be renamed:</translation>
    </message>
    <message>
        <source>Eine Datei dieses Namens existiert bereits.</source>
        <translation>A file of this name exists already.</translation>
    </message>
    <message>
        <source>Metdaten verschieben...</source>
        <translation>Move metadata...</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Dateien wirklich löschen?</source>
        <translation>Do you really want to delete the checked files?</translation>
    </message>
    <message>
        <source>Möchten Sie die markierte Datei wirklich löschen?</source>
        <translation>Do you really want to delete the selected file?</translation>
    </message>
    <message>
        <source>Möchten alle anderen Dateien wirklich löschen?</source>
        <translation>Do you really want to delete all other files?</translation>
    </message>
    <message>
        <source>Sie haben kein Bild markiert! Möchten Sie wirklich alle Bilder verwerfen?</source>
        <translation>You have not checked any picture! Do you really want to discard all pictures?</translation>
    </message>
</context>
<context>
    <name>TImportAnswers</name>
    <message>
        <source>Weder einem Album noch einem Interpreten zuzuordnen</source>
        <translation>Belongs to no album and no artist</translation>
    </message>
    <message>
        <source>Dateien ohne Endung werden nicht importiert</source>
        <translation>Files without an extension are not imported</translation>
    </message>
    <message>
        <source>Dateien vom Typ &quot;%1&quot; werden nicht importiert</source>
        <translation>Files of type &quot;%1&quot; are not imported</translation>
    </message>
    <message>
        <source>Nicht importiert</source>
        <translation>Not imported</translation>
    </message>
    <message>
        <source>Übersprungen</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>(+ %1 weitere)</source>
        <translation>(+ %1 more)</translation>
    </message>
</context>
<context>
    <name>TImportTagsFromFilenameForm</name>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Anz. CDs</source>
        <translation>Disc count</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>&lt;Nicht verwenden&gt;</source>
        <translation>&lt;Do not use&gt;</translation>
    </message>
    <message>
        <source>Beim Übernehmen der Tag-Informationen sind Fehler aufgetreten<byte value="xd"/>
Möchten Sie die Protokolldatei anzeigen?</source>
        <translation>An error occurred while taking the tag information<byte value="xd"/>
Do you want to see the log file?</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Definieren Sie den Aufbau der Dateinamen. Melomark kann daraufhin die ID-Tags entsprechend dieser Vorgaben übernehmen.</source>
        <translation>Define how the file names are built. Melomark then takes the tags from them accordingly.</translation>
    </message>
    <message>
        <source>Der Dateiname passt nicht zum Aufbau.</source>
        <translation>The file name does not match the pattern.</translation>
    </message>
    <message>
        <source>Der Reguläre Ausdruck konnte nicht ausgewertet werden.</source>
        <translation>The regular expression could not be evaluated.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; could not be written: %2</translation>
    </message>
    <message>
        <source>Einfache Konfiguration</source>
        <translation>Simple configuration</translation>
    </message>
    <message>
        <source>Es wurden keine Titel gefunden</source>
        <translation>No titles were found</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert mode</translation>
    </message>
    <message>
        <source>Fehler: ID-Tags konnten nicht gesetzt werden.</source>
        <translation>Error: the tags could not be written.</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>ID-Tags aus Dateinamen übernehmen</source>
        <translation>Take tags from file names</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Platzhalter einfügen</source>
        <translation>Insert placeholder</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zuordnung</source>
        <translation>Assignment</translation>
    </message>
</context>
<context>
    <name>TImportTrackProperties2Form</name>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Liedtext</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Anzahl Wiedergaben</source>
        <translation>Play count</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Deselect all</translation>
    </message>
    <message>
        <source>Felder zuordnen</source>
        <translation>Assign fields</translation>
    </message>
    <message>
        <source>Legen Sie hier fest, wie die Felder aus der Import-Datei von Melomark importiert werden sollen. Jedes Feld kann nur 1x zugeordnet werden.</source>
        <translation>Choose here how Melomark imports the fields of the import file. Each field can be assigned only once.</translation>
    </message>
    <message>
        <source>Vorgenommene Feldzuordnungen entfernen</source>
        <translation>Remove the field assignments made</translation>
    </message>
</context>
<context>
    <name>TImportUserCatalog1Form</name>
    <message>
        <source>&amp;Weiter</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Datei auswählen</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>Datei enthält Spaltenüberschriften</source>
        <translation>File contains column headings</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Doppelte Anführungszeichen (&quot;)</source>
        <translation>Double quotes (&quot;)</translation>
    </message>
    <message>
        <source>Einfache Anführungszeichen (&apos;)</source>
        <translation>Single quotes (&apos;)</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Katalog vor dem Import leeren</source>
        <translation>Empty the catalog before the import</translation>
    </message>
    <message>
        <source>Komma (,)</source>
        <translation>Comma (,)</translation>
    </message>
    <message>
        <source>Semikolon (;)</source>
        <translation>Semicolon (;)</translation>
    </message>
    <message>
        <source>Tabulator (TAB)</source>
        <translation>Tab (TAB)</translation>
    </message>
    <message>
        <source>Textqualifizierer</source>
        <translation>Text qualifier</translation>
    </message>
    <message>
        <source>Trennzeichen</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Wählen Sie die Datei aus, die Sie importieren möchten, und legen Sie ihr Format fest.</source>
        <translation>Choose the file you want to import and set its format.</translation>
    </message>
    <message>
        <source>csv-Dateien</source>
        <translation>CSV files</translation>
    </message>
</context>
<context>
    <name>TImportUserCatalog2Form</name>
    <message>
        <source>&amp;Import starten</source>
        <translation>&amp;Start import</translation>
    </message>
    <message>
        <source>(*) Pflichtangaben</source>
        <translation>(*) Mandatory</translation>
    </message>
    <message>
        <source>&lt;Nicht verwenden&gt;</source>
        <translation>&lt;Do not use&gt;</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Eindeutiger Fremdschlüssel</source>
        <translation>Unique foreign key</translation>
    </message>
    <message>
        <source>Felder zuordnen</source>
        <translation>Assign fields</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Legen Sie fest, welche Spalte der Datei welches Feld des Katalogs füllt.</source>
        <translation>Choose which column of the file fills which field of the catalog.</translation>
    </message>
    <message>
        <source>Selbstdefinierte ID der CD</source>
        <translation>User-defined disc ID</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
</context>
<context>
    <name>TLameAccess</name>
    <message>
        <source>Der Encoder &quot;%1&quot; wurde nicht gefunden. Bitte installieren Sie das Paket &quot;%2&quot; (z.B. mit &quot;sudo apt install %2&quot;) oder geben Sie den Pfad zum Encoder an.</source>
        <translation>The encoder &quot;%1&quot; was not found. Please install the package &quot;%2&quot; (for example with &quot;sudo apt install %2&quot;) or give the path to the encoder.</translation>
    </message>
    <message>
        <source>Der Encoder &quot;%1&quot; wurde nicht gefunden. Bitte prüfen Sie die Kommandozeile.</source>
        <translation>The encoder &quot;%1&quot; was not found. Please check the command line.</translation>
    </message>
</context>
<context>
    <name>TLameAccessForm</name>
    <message>
        <source> Automatische Suche </source>
        <translation> Automatic search </translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Ausführbare Dateien</source>
        <translation>Executable files</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Der LAME Encoder konnte nicht auf Ihrem System gefunden werden. Bitte geben Sie einen gültigen Pfad zu einer Installation von LAME oder einem kompatiblen Encoder an.</source>
        <translation>The LAME encoder could not be found on your system. Please give a valid path to an installation of LAME or of a compatible encoder.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist kein ausführbares Programm.</source>
        <translation>The file &quot;%1&quot; is not an executable program.</translation>
    </message>
    <message>
        <source>Fertig.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>LAME Encoder</source>
        <translation>LAME encoder</translation>
    </message>
    <message>
        <source>Melomark liefert den LAME Encoder nicht mit aus. Installieren Sie das Paket &quot;lame&quot; Ihrer Distribution (z.B. mit &quot;sudo apt install lame&quot;) oder wählen Sie einen kompatiblen Encoder.</source>
        <translation>Melomark does not ship the LAME encoder. Install the package &quot;lame&quot; of your distribution (for example with &quot;sudo apt install lame&quot;) or choose a compatible encoder.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Suche Starten</source>
        <translation>Start search</translation>
    </message>
    <message>
        <source>Suche...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>Über LAME</source>
        <translation>About LAME</translation>
    </message>
</context>
<context>
    <name>TLameQuality</name>
    <message>
        <source>0: sehr hoch (220-260 kBit/s VBR)</source>
        <translation>0: very high (220-260 kbit/s VBR)</translation>
    </message>
    <message>
        <source>1: hoch (190-250 kBit/s VBR)</source>
        <translation>1: high (190-250 kbit/s VBR)</translation>
    </message>
    <message>
        <source>2: standard (170-210 kBit/s VBR)</source>
        <translation>2: standard (170-210 kbit/s VBR)</translation>
    </message>
    <message>
        <source>3: gut (150-195 kBit/s VBR)</source>
        <translation>3: good (150-195 kbit/s VBR)</translation>
    </message>
    <message>
        <source>4: mittel (140-185 kBit/s VBR)</source>
        <translation>4: medium (140-185 kbit/s VBR)</translation>
    </message>
    <message>
        <source>5: akzeptabel (120-150 kBit/s VBR)</source>
        <translation>5: acceptable (120-150 kbit/s VBR)</translation>
    </message>
    <message>
        <source>6: niedrig (100-130 kBit/s VBR)</source>
        <translation>6: low (100-130 kbit/s VBR)</translation>
    </message>
    <message>
        <source>7: niedriger (80-120 kBit/s VBR)</source>
        <translation>7: lower (80-120 kbit/s VBR)</translation>
    </message>
    <message>
        <source>8: sehr niedrig (70-105 kBit/s VBR)</source>
        <translation>8: very low (70-105 kbit/s VBR)</translation>
    </message>
    <message>
        <source>9: niedrigste (45-85 kBit/s VBR)</source>
        <translation>9: lowest (45-85 kbit/s VBR)</translation>
    </message>
    <message>
        <source>höchste (320 kBit/s CBR)</source>
        <translation>highest (320 kbit/s CBR)</translation>
    </message>
</context>
<context>
    <name>TLibraryHolder</name>
    <message>
        <source>Die Bibliothek wird von einem anderen Programm verwendet; versuchen Sie es erneut, wenn es fertig ist</source>
        <translation>The library is in use by another program; try again when it has finished</translation>
    </message>
    <message>
        <source>einem anderen Programm</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>Die Bibliothek wird von %1 (Prozess %2) verwendet; versuchen Sie es erneut, wenn es fertig ist</source>
        <translation>The library is in use by %1 (process %2); try again when it has finished</translation>
    </message>
    <message>
        <source>Die Bibliothek wird von %1 (Prozess %2) mit ungespeicherten Änderungen verwendet; dort übernehmen oder verwerfen, oder das Programm schließen.</source>
        <translation>The library is in use by %1 (process %2) with unsaved changes; commit or roll back there, or close it.</translation>
    </message>
</context>
<context>
    <name>TLibrarySync</name>
    <message>
        <source>Logfiles initialisieren...</source>
        <translation>Initialising log files...</translation>
    </message>
    <message>
        <source>Verzeichnisstruktur wird eingelesen...</source>
        <translation>Reading the folder structure...</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät und die Daten im Windows-Explorer verfügbar sind.</source>
        <translation>Please check that the device is connected properly and that the device and its data are available in the file manager.</translation>
    </message>
    <message>
        <source>Es konnte kein neuer Ordner auf dem Mediengerät angelegt werden.</source>
        <translation>No new folder could be created on the media device.</translation>
    </message>
    <message>
        <source>Gerätefehler</source>
        <translation>Device error</translation>
    </message>
    <message>
        <source>Abschließende Schritte werden ausgeführt...</source>
        <translation>Running the final steps...</translation>
    </message>
    <message>
        <source>Das Auflisten der Dateiinhalte ist fehlgeschlagen.</source>
        <translation>Listing the file contents failed.</translation>
    </message>
    <message>
        <source>Das Gerät &quot;%1&quot; konnte nicht gefunden werden!</source>
        <translation>The device &quot;%1&quot; could not be found!</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Musik-Dateien werden übernommen...</source>
        <translation>Committing music files...</translation>
    </message>
    <message>
        <source>Synchronisiere zurück nach Melomark...</source>
        <translation>Synchronising back into Melomark...</translation>
    </message>
    <message>
        <source>Verbindung zu Gerät &quot;%1&quot; wird hergestellt...</source>
        <translation>Connecting to device &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Verfügbare Dateien werden ermittelt, bitte warten...</source>
        <translation>Finding the available files, please wait...</translation>
    </message>
    <message>
        <source>Verfügbare Mediengeräte werden gesucht...</source>
        <translation>Looking for available media devices...</translation>
    </message>
    <message>
        <source>Vergleiche Bibliotheken....</source>
        <translation>Comparing libraries....</translation>
    </message>
    <message>
        <source>Vorbereitung...</source>
        <translation>Preparing...</translation>
    </message>
    <message>
        <source>Warnung<byte value="xd"/>
Es werden voraussichtlich %1 auf dem Ziellaufwerk benötigt.Aktuell sind jedoch nur %2 verfügbar.<byte value="xd"/>
Möchten Sie mit dem Synchronisieren dennoch fortfahren?</source>
        <translation>Warning<byte value="xd"/>
About %1 will be needed on the target drive. Only %2 are available at the moment.<byte value="xd"/>
Do you want to synchronise anyway?</translation>
    </message>
    <message>
        <source>Zu löschende Dateien verarbeiten...</source>
        <translation>Processing files to delete...</translation>
    </message>
    <message>
        <source>Das Ziel &quot;%1&quot; ist kein Verzeichnis.</source>
        <translation>The target &quot;%1&quot; is not a folder.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%1&quot; existiert nicht.</source>
        <translation>The target folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The target folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Möchten Sie es anlegen?</source>
        <translation>Do you want to create it?</translation>
    </message>
</context>
<context>
    <name>TLookupHandler</name>
    <message>
        <source>Nicht genügend freier Speicher, um den Suchindex aufzubauen.</source>
        <translation>Not enough free memory to build the search index.</translation>
    </message>
</context>
<context>
    <name>TLyricsAccess</name>
    <message>
        <source>Leider wurden der gesuchte Interpret / Titel nicht gefunden.</source>
        <translation>Sorry, the artist / title you searched for was not found.</translation>
    </message>
    <message>
        <source>Liedtexte werden geladen...</source>
        <translation>Loading lyrics...</translation>
    </message>
    <message>
        <source>LyricWiki manuell durchsuchen</source>
        <translation>Search LyricWiki manually</translation>
    </message>
    <message>
        <source>Der Liedtextdienst antwortet mit einem Fehler: %1</source>
        <translation>The lyrics service answers with an error: %1</translation>
    </message>
    <message>
        <source>Der Liedtextdienst hat eine leere Antwort gesendet.</source>
        <translation>The lyrics service sent an empty answer.</translation>
    </message>
    <message>
        <source>Der Liedtextdienst hat nicht rechtzeitig geantwortet.</source>
        <translation>The lyrics service did not answer in time.</translation>
    </message>
    <message>
        <source>Der Liedtextdienst nennt eine Seite, die nicht geladen wird: %1</source>
        <translation>The lyrics service names a page that is not loaded: %1</translation>
    </message>
    <message>
        <source>Die Antwort des Liedtextdienstes ist nicht lesbar.</source>
        <translation>The answer of the lyrics service cannot be read.</translation>
    </message>
    <message>
        <source>Die Liedtexte konnten nicht geladen werden.</source>
        <translation>The lyrics could not be loaded.</translation>
    </message>
    <message>
        <source>Die Seite des Liedtexts hat nicht rechtzeitig geantwortet: %1</source>
        <translation>The lyrics page did not answer in time: %1</translation>
    </message>
    <message>
        <source>Die Seite des Liedtexts konnte nicht geladen werden: %1 (%2)</source>
        <translation>The lyrics page could not be loaded: %1 (%2)</translation>
    </message>
    <message>
        <source>Der Liedtextdienst ist nicht erreichbar (%1)</source>
        <translation>The lyrics service cannot be reached (%1)</translation>
    </message>
</context>
<context>
    <name>TMBResearchForm</name>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Lokale Datenbank durchsuchen</source>
        <translation>Search the &amp;local database</translation>
    </message>
    <message>
        <source>MusicBrainz durchsuchen</source>
        <translation>Search MusicBrainz</translation>
    </message>
    <message>
        <source>Discogs durchsuchen</source>
        <translation>Search Discogs</translation>
    </message>
    <message>
        <source>&amp;Phonetische Suche</source>
        <translation>&amp;Phonetic search</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Zu Playliste hinzufügen</source>
        <translation>Add to playlist</translation>
    </message>
    <message>
        <source>Als nächsten Titel in Playliste einreihen</source>
        <translation>Queue as next title in the playlist</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Im Hauptfenster anzeigen</source>
        <translation>Show in main window</translation>
    </message>
    <message>
        <source>Titelliste in Zwischenablage kopieren</source>
        <translation>Copy title list to clipboard</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Keine Bewertung</source>
        <translation>No rating</translation>
    </message>
    <message>
        <source>%1 Sterne</source>
        <translation>%1 stars</translation>
    </message>
    <message>
        <source>Cache verwenden</source>
        <translation>Use cache</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Titeldaten importieren...</source>
        <translation>Import title data...</translation>
    </message>
    <message>
        <source>Inte&amp;rpret</source>
        <translation>A&amp;rtist</translation>
    </message>
    <message>
        <source>&amp;Album</source>
        <translation>&amp;Album</translation>
    </message>
    <message>
        <source>&amp;Titel</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Jahr/BPM</source>
        <translation>Year/BPM</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Liedtext</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Schlagworte</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Zeige alle Titel des markierten Albums</source>
        <translation>Show all titles of the selected album</translation>
    </message>
    <message>
        <source>&amp;Suche</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Abspielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Bewerten</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Zu Bibliothek hinzufügen</source>
        <translation>Add to library</translation>
    </message>
    <message>
        <source>Zur letzen Bibliothek (%1) hinzufügen</source>
        <translation>Add to last library (%1)</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>%1 CDs</source>
        <translation>%1 CDs</translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 titles</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 title</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Anzahl Titel</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>Bitte geben Sie mindestens einen Suchbegriff an.</source>
        <translation>Please enter at least one search term.</translation>
    </message>
    <message>
        <source>Das erste Zeichen darf kein Platzhalter (* oder ?) sein.</source>
        <translation>The first character must not be a wildcard (* or ?).</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Die Suche ist fehlgeschlagen: %1</source>
        <translation>The search failed: %1</translation>
    </message>
    <message>
        <source>Discogs online-Recherche</source>
        <translation>Discogs online research</translation>
    </message>
    <message>
        <source>Eine Suche mit Platzhaltern (* oder ?) wird von MusicBrainz nur für eine einzelene Suchbedingung unterstützt.</source>
        <translation>MusicBrainz supports a search with wildcards (* or ?) for a single search term only.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Hinweis: Es werden nur %1 von %2 Treffern angezeigt.</source>
        <translation>Note: only %1 of %2 hits are shown.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine Titel</source>
        <translation>No titles</translation>
    </message>
    <message>
        <source>Lokale Datenbank durchsuchen</source>
        <translation>Search local database</translation>
    </message>
    <message>
        <source>Lokale Datenbank phonetisch durchsuchen</source>
        <translation>Search local database phonetically</translation>
    </message>
    <message>
        <source>MusicBrainz online-Recherche</source>
        <translation>MusicBrainz online research</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Platzhalter (* oder ?) werden bei der phonetischen Suche nicht unterstützt.</source>
        <translation>Wildcards (* or ?) are not supported in a phonetic search.</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Releases</source>
        <translation>Releases</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Warte auf Antwort von MusicBrainz...</source>
        <translation>Waiting for MusicBrainz to answer...</translation>
    </message>
    <message>
        <source>[alle]</source>
        <translation>[all]</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
</context>
<context>
    <name>TMBSyncForm</name>
    <message>
        <source>%d Titel werden gelöscht. Möchten Sie fortfahren?</source>
        <translation>%d titles will be deleted. Do you want to continue?</translation>
    </message>
    <message>
        <source>%d Titel wurden erfolgreich zugeordnet, %d Titel konnten nicht gefunden werden.</source>
        <translation>%d titles were assigned, %d titles could not be found.</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>1 Titel wird gelöscht. Möchten Sie fortfahren?</source>
        <translation>1 title will be deleted. Do you want to continue?</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Abgleich mit MusicBrainz</source>
        <translation>Synchronisation with MusicBrainz</translation>
    </message>
    <message>
        <source>Abs&amp;pielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Alben werden zugeordnet...</source>
        <translation>Assigning albums...</translation>
    </message>
    <message>
        <source>Alben wurden eingelesen.</source>
        <translation>Albums have been read.</translation>
    </message>
    <message>
        <source>Album per Barcode suchen...</source>
        <translation>Search album by barcode...</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle Alben abwählen</source>
        <translation>Unselect all albums</translation>
    </message>
    <message>
        <source>Alle Alben auswählen</source>
        <translation>Select all albums</translation>
    </message>
    <message>
        <source>Alle NICHT gewählten Titel löschen</source>
        <translation>Delete all titles NOT selected</translation>
    </message>
    <message>
        <source>Alle Titel des aktuellen Albums abwählen</source>
        <translation>Unselect all titles of the current album</translation>
    </message>
    <message>
        <source>Alle Titel des aktuellen Albums auswählen</source>
        <translation>Select all titles of the current album</translation>
    </message>
    <message>
        <source>Alles übernehmen</source>
        <translation>Apply all</translation>
    </message>
    <message>
        <source>Anz. Titel</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Suchbegriff an.</source>
        <translation>Please enter a search term.</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret wurde nicht gefunden.</source>
        <translation>The artist you searched for was not found.</translation>
    </message>
    <message>
        <source>Diese Funktion legt ggf. neue Alben an und verschiebt oder überschreibt Titel.</source>
        <translation>This function may create new albums and move or overwrite titles.</translation>
    </message>
    <message>
        <source>Discogs-Suche</source>
        <translation>Discogs search</translation>
    </message>
    <message>
        <source>Ermittle Titel...</source>
        <translation>Finding titles...</translation>
    </message>
    <message>
        <source>Es existiert bereits ein Album unter diesem Namen. Möchten sie den Namen ändern?</source>
        <translation>An album of this name exists already. Do you want to change the name?</translation>
    </message>
    <message>
        <source>Es werden nur Alben angezeigt, die noch nicht überprüft wurden.</source>
        <translation>Only albums not yet reviewed are shown.</translation>
    </message>
    <message>
        <source>Es werden nur Alben angezeigt, die sich im Vorschaumodus befinden.</source>
        <translation>Only albums in preview mode are shown.</translation>
    </message>
    <message>
        <source>Es werden nur ungeprüfte Alben angezeigt, die sich im Vorschaumodus befinden.</source>
        <translation>Only unreviewed albums in preview mode are shown.</translation>
    </message>
    <message>
        <source>Fehlende Titel in Datenbank suchen und ergänzen...</source>
        <translation>Search and add missing titles in the database...</translation>
    </message>
    <message>
        <source>Interpret bei Discogs</source>
        <translation>Artist on Discogs</translation>
    </message>
    <message>
        <source>Interpret bei MusicBrainz</source>
        <translation>Artist on MusicBrainz</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine Alben gefunden.</source>
        <translation>No albums found.</translation>
    </message>
    <message>
        <source>Keine Titel zum Abgleichen gefunden.</source>
        <translation>No titles to match found.</translation>
    </message>
    <message>
        <source>Keine Titel zum Löschen gefunden.</source>
        <translation>No titles to delete found.</translation>
    </message>
    <message>
        <source>Markierte Alben übernehmen</source>
        <translation>Apply marked albums</translation>
    </message>
    <message>
        <source>Markierte Titel übernehmen</source>
        <translation>Apply marked titles</translation>
    </message>
    <message>
        <source>MusicBrainz Suche...</source>
        <translation>MusicBrainz search...</translation>
    </message>
    <message>
        <source>MusicBrainz-Suche</source>
        <translation>MusicBrainz search</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Möchten Sie diese Änderungen zuvor speichern?</source>
        <translation>Do you want to save these changes first?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Änderungen verwerfen?</source>
        <translation>Do you really want to discard all changes?</translation>
    </message>
    <message>
        <source>Nicht-zugeordnete Titel aller Alben bei MusicBrainz suchen...</source>
        <translation>Search unassigned titles of all albums on MusicBrainz...</translation>
    </message>
    <message>
        <source>Nicht-zugeordnete Titel des aktuellen Albums bei MusicBrainz suchen...</source>
        <translation>Search unassigned titles of the current album on MusicBrainz...</translation>
    </message>
    <message>
        <source>Nicht-zugeordnete Titel des aktuellen Albums in neues Album verschieben</source>
        <translation>Move unassigned titles of the current album to a new album</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Releases</source>
        <translation>Releases</translation>
    </message>
    <message>
        <source>Rematch</source>
        <translation>Rematch</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Sie haben aber bereits Änderungen an den bestehenden Einträgen vorgenommen.</source>
        <translation>But you have already made changes to the existing entries.</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Speichern&amp;&amp;Schließen</source>
        <translation>Save&amp;&amp;Close</translation>
    </message>
    <message>
        <source>Suche Alben...</source>
        <translation>Searching albums...</translation>
    </message>
    <message>
        <source>Suche Titel</source>
        <translation>Searching title</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Titel des Albums</source>
        <translation>Titles of album</translation>
    </message>
    <message>
        <source>Titel wurden eingelesen.</source>
        <translation>Titles have been read.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Vergleichsalbum</source>
        <translation>Matched album</translation>
    </message>
    <message>
        <source>Vergleichsdauer</source>
        <translation>Matched duration</translation>
    </message>
    <message>
        <source>Vergleichsnr.</source>
        <translation>Matched no.</translation>
    </message>
    <message>
        <source>Vergleichstitel</source>
        <translation>Matched title</translation>
    </message>
    <message>
        <source>alles Rückgängig</source>
        <translation>Undo all</translation>
    </message>
    <message>
        <source>werden umbenannt...</source>
        <translation>are being renamed...</translation>
    </message>
    <message>
        <source>wird gespeichert...</source>
        <translation>is being saved...</translation>
    </message>
    <message>
        <source>wird umbenannt...</source>
        <translation>is being renamed...</translation>
    </message>
    <message>
        <source>Nur Alben im Vorschaumodus anzeigen</source>
        <translation>Show only albums in preview mode</translation>
    </message>
    <message>
        <source>Nur ungeprüfte Alben anzeigen</source>
        <translation>Show only unreviewed albums</translation>
    </message>
    <message>
        <source>Alle NICHT gewählten Titel in neues Album verschieben...</source>
        <translation>Move all titles NOT selected into a new album...</translation>
    </message>
    <message>
        <source>Cache verwenden</source>
        <translation>Use cache</translation>
    </message>
    <message>
        <source>Das gewählte Album hat keine MusicBrainz-ID.</source>
        <translation>The chosen album has no MusicBrainz ID.</translation>
    </message>
    <message>
        <source>Der temporäre Musikordner ist nicht verfügbar.</source>
        <translation>The temporary music folder is not available.</translation>
    </message>
    <message>
        <source>Die Suche ist fehlgeschlagen: </source>
        <translation>The search failed: </translation>
    </message>
    <message>
        <source>Die Titel sind bereits in diesem Album.</source>
        <translation>The titles are already in this album.</translation>
    </message>
    <message>
        <source>Fehlende Titel in Datenbank suchen...</source>
        <translation>Search the database for missing titles...</translation>
    </message>
    <message>
        <source>Kein freier Dateiname.</source>
        <translation>No free file name is left.</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Stopp</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
    <message>
        <source>Abgleich mit Discogs</source>
        <translation>Synchronisation with Discogs</translation>
    </message>
</context>
<context>
    <name>TMP3Explorer</name>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Count</translation>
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
    <name>TMainForm</name>
    <message>
        <source>Musik &amp;importieren...</source>
        <translation>&amp;Import music...</translation>
    </message>
    <message>
        <source>Öffnet den Assistenten zum Importieren von Musikdateien</source>
        <translation>Opens the wizard that imports music files</translation>
    </message>
    <message>
        <source>Über&amp;nehmen...</source>
        <translation>Com&amp;mit...</translation>
    </message>
    <message>
        <source>Öffnet den Assistenten zur Übernahme der Änderungen</source>
        <translation>Opens the wizard that commits the changes</translation>
    </message>
    <message>
        <source>&amp;Alles rückgängig machen</source>
        <translation>Roll &amp;back everything</translation>
    </message>
    <message>
        <source>Rückgängig machen aller Änderungen seit dem letzten Commit</source>
        <translation>Undo all changes since the last commit</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Drag&amp;&amp;Drop Mode aktivieren</source>
        <translation>Activate drag&amp;&amp;drop mode</translation>
    </message>
    <message>
        <source>Verschobene oder geänderte Dateien finden...</source>
        <translation>Find moved or changed files...</translation>
    </message>
    <message>
        <source>Archiv-Verzeichnis nach Änderungen durchsuchen</source>
        <translation>Search the archive folder for changes</translation>
    </message>
    <message>
        <source>Metadaten des aktuellen Titels verwalten...</source>
        <translation>Manage metadata of the current title...</translation>
    </message>
    <message>
        <source>Alle Fenster minimieren</source>
        <translation>Minimise all windows</translation>
    </message>
    <message>
        <source>Nach Änderungen im Dateisystem suchen</source>
        <translation>Search the file system for changes</translation>
    </message>
    <message>
        <source>Von CD importieren...</source>
        <translation>Import from CD...</translation>
    </message>
    <message>
        <source>Datei im Dateisystem verschieben...</source>
        <translation>Move file in the file system...</translation>
    </message>
    <message>
        <source>Frequenzspektrum anzeigen...</source>
        <translation>Show frequency spectrum...</translation>
    </message>
    <message>
        <source>Dubletten im Papierkorb überprüfen...</source>
        <translation>Check duplicates in the trash...</translation>
    </message>
    <message>
        <source>Dubletten im Papierkorb überprüfen</source>
        <translation>Check duplicates in the trash</translation>
    </message>
    <message>
        <source>Verzeichnisse überwachen (BETA)...</source>
        <translation>Watch folders (BETA)...</translation>
    </message>
    <message>
        <source>Anwendung in Infobereich minimieren</source>
        <translation>Minimise to the notification area</translation>
    </message>
    <message>
        <source>Datensicherung...</source>
        <translation>Backup...</translation>
    </message>
    <message>
        <source>Exportiere in Verzeichnis...</source>
        <translation>Export to folder...</translation>
    </message>
    <message>
        <source>Nur markierte übernehmen...</source>
        <translation>Commit selected only...</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Letzte Aktion rückgängig machen</source>
        <translation>Undo the last action</translation>
    </message>
    <message>
        <source>Senden an</source>
        <translation>Send to</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Umbenennen (F2)</source>
        <translation>Rename (F2)</translation>
    </message>
    <message>
        <source>Löschen (Entf)</source>
        <translation>Delete (Del)</translation>
    </message>
    <message>
        <source>Eigenschaften</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>Titel Löschen (Entf)</source>
        <translation>Delete title (Del)</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Ausschneiden</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Schützen</source>
        <translation>Protect</translation>
    </message>
    <message>
        <source>Schutz aufheben</source>
        <translation>Unprotect</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten verwalten...</source>
        <translation>Manage additional artists...</translation>
    </message>
    <message>
        <source>Dubletten des letzen Imports überprüfen....</source>
        <translation>Check duplicates of the last import...</translation>
    </message>
    <message>
        <source>Titel-Eigenschaften</source>
        <translation>Title properties</translation>
    </message>
    <message>
        <source>Als erledigt markieren (F6)</source>
        <translation>Mark as done (F6)</translation>
    </message>
    <message>
        <source>Album Eigenschaften (Strg+F7)</source>
        <translation>Album properties (Ctrl+F7)</translation>
    </message>
    <message>
        <source>Bild Hinzufügen...</source>
        <translation>Add picture...</translation>
    </message>
    <message>
        <source>Bild Hinzufügen</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>Umbenennen...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>Als vollständig markieren (Umsch+F6)</source>
        <translation>Mark as complete (Shift+F6)</translation>
    </message>
    <message>
        <source>Überprüft-Markierung entfernen</source>
        <translation>Remove review mark</translation>
    </message>
    <message>
        <source>Alle zugeordneten Alben als überprüft markieren</source>
        <translation>Mark all assigned albums as reviewed</translation>
    </message>
    <message>
        <source>Alle zugeordneten Alben als vollständig markieren</source>
        <translation>Mark all assigned albums as complete</translation>
    </message>
    <message>
        <source>Alle zugeordneten Alben als nicht-geprüft markieren</source>
        <translation>Mark all assigned albums as not checked</translation>
    </message>
    <message>
        <source>Alle zugeordneten Interpreten als geprüft markieren</source>
        <translation>Mark all assigned artists as checked</translation>
    </message>
    <message>
        <source>Alle zugeordneten Interpreten als nicht-geprüft markieren</source>
        <translation>Mark all assigned artists as not checked</translation>
    </message>
    <message>
        <source>Alle andere Metadaten des gleichen Typs löschen</source>
        <translation>Delete all other metadata of the same type</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten löschen</source>
        <translation>Delete additional artists</translation>
    </message>
    <message>
        <source>In den Vorschaumodus setzen</source>
        <translation>Set to preview mode</translation>
    </message>
    <message>
        <source>Verschieben...</source>
        <translation>Move...</translation>
    </message>
    <message>
        <source>Metadaten löschen...</source>
        <translation>Delete metadata...</translation>
    </message>
    <message>
        <source>Eingebettete Bilder bearbeiten...</source>
        <translation>Edit embedded pictures...</translation>
    </message>
    <message>
        <source>Eingebettete Albumcover bearbeiten...</source>
        <translation>Edit embedded album covers...</translation>
    </message>
    <message>
        <source>Liedtexte entfernen</source>
        <translation>Remove lyrics</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Als OK markieren</source>
        <translation>Mark as OK</translation>
    </message>
    <message>
        <source>Leere Alben anzeigen</source>
        <translation>Show empty albums</translation>
    </message>
    <message>
        <source>Zeige nur todo Interpret</source>
        <translation>Show only artists to do</translation>
    </message>
    <message>
        <source>Zeige nur todo Album</source>
        <translation>Show only albums to do</translation>
    </message>
    <message>
        <source>Alle Elemente einklappen (Strg -)</source>
        <translation>Collapse all items (Ctrl -)</translation>
    </message>
    <message>
        <source>Strg -</source>
        <translation>Ctrl -</translation>
    </message>
    <message>
        <source>Alle Elemente ausklappen (Strg +)</source>
        <translation>Expand all items (Ctrl +)</translation>
    </message>
    <message>
        <source>Strg +</source>
        <translation>Ctrl +</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Zeige nur Titel mit Fehlern</source>
        <translation>Show only titles with errors</translation>
    </message>
    <message>
        <source>Aktuelles Album im Baum anzeigen</source>
        <translation>Show the current album in the tree</translation>
    </message>
    <message>
        <source>Zeige nur Titel der letzten Musikerkennung</source>
        <translation>Show only titles of the last music recognition</translation>
    </message>
    <message>
        <source>Zeige nur Alben ohne Album-Metadaten</source>
        <translation>Show only albums without album metadata</translation>
    </message>
    <message>
        <source>Alle Filter zurücksetzen (Strg+Alt+F)</source>
        <translation>Reset all filters (Ctrl+Alt+F)</translation>
    </message>
    <message>
        <source>Zeige nur Titel ohne ReplayGain</source>
        <translation>Show only titles without ReplayGain</translation>
    </message>
    <message>
        <source>Zeige nur unvollständige Alben</source>
        <translation>Show only incomplete albums</translation>
    </message>
    <message>
        <source>Baum- und Listenansicht immer synchron halten</source>
        <translation>Always keep tree and list in step</translation>
    </message>
    <message>
        <source>Zeige nur überprüfte Alben</source>
        <translation>Show only reviewed albums</translation>
    </message>
    <message>
        <source>Anzeigen wie im Windows-Explorer</source>
        <translation>Show as in the file manager</translation>
    </message>
    <message>
        <source>Titel aller Unterordner anzeigen</source>
        <translation>Show titles of all subfolders</translation>
    </message>
    <message>
        <source>Zeige nur doppelte Dateinamen</source>
        <translation>Show only duplicate file names</translation>
    </message>
    <message>
        <source>Zeige nur Titel ohne MP3Gain</source>
        <translation>Show only titles without MP3Gain</translation>
    </message>
    <message>
        <source>Zeige nur Titel mit potenziell falscher Bitrate</source>
        <translation>Show only titles with a possibly wrong bit rate</translation>
    </message>
    <message>
        <source>Zeige nur gleichnamige Titel</source>
        <translation>Show only titles of the same name</translation>
    </message>
    <message>
        <source>Optimale Spaltenbreite</source>
        <translation>Optimal column width</translation>
    </message>
    <message>
        <source>MusicBrainz Abgleich...</source>
        <translation>MusicBrainz sync...</translation>
    </message>
    <message>
        <source>Schnellsuche</source>
        <translation>Quick search</translation>
    </message>
    <message>
        <source>Liedtexte suchen...</source>
        <translation>Search lyrics...</translation>
    </message>
    <message>
        <source>Schnellsuche (Strg+F)</source>
        <translation>Quick search (Ctrl+F)</translation>
    </message>
    <message>
        <source>Jahr-Informationen ergänzen...</source>
        <translation>Complete year information...</translation>
    </message>
    <message>
        <source>Genre ergänzen...</source>
        <translation>Complete genres...</translation>
    </message>
    <message>
        <source>Album per EAN/UPC suchen...</source>
        <translation>Search album by EAN/UPC...</translation>
    </message>
    <message>
        <source>Über EAN/UPC suchen...</source>
        <translation>Search by EAN/UPC...</translation>
    </message>
    <message>
        <source>Albencover Suchen...</source>
        <translation>Search album covers...</translation>
    </message>
    <message>
        <source>Finde mehr von...</source>
        <translation>Find more of...</translation>
    </message>
    <message>
        <source>Beste Alben für Titel suchen...</source>
        <translation>Find the best albums for titles...</translation>
    </message>
    <message>
        <source>MusicBrainz Interpret manuell zuordnen...</source>
        <translation>Assign MusicBrainz artist manually...</translation>
    </message>
    <message>
        <source>Tempo (BPM) ermitteln</source>
        <translation>Detect tempo (BPM)</translation>
    </message>
    <message>
        <source>Tempo (BPM, &quot;Beats per Minute&quot;) ermitteln</source>
        <translation>Detect tempo (BPM, &quot;beats per minute&quot;)</translation>
    </message>
    <message>
        <source>Suche bei Amazon...</source>
        <translation>Search at Amazon...</translation>
    </message>
    <message>
        <source>Amazon ASIN zuordnen...</source>
        <translation>Assign Amazon ASIN...</translation>
    </message>
    <message>
        <source>Discogs Ablgeich...</source>
        <translation>Discogs sync...</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Ordner alphabetisch sortieren</source>
        <translation>Sort folders alphabetically</translation>
    </message>
    <message>
        <source>Auf neue Version prüfen...</source>
        <translation>Check for a new version...</translation>
    </message>
    <message>
        <source>MP3Gain (nur mp3)...</source>
        <translation>MP3Gain (mp3 only)...</translation>
    </message>
    <message>
        <source>Replay Gain...</source>
        <translation>Replay Gain...</translation>
    </message>
    <message>
        <source>Funktioniert nicht mit bestimmten Playern (z.B. FooBar2000, Winamp, MediaMonkey)</source>
        <translation>Does not work with some players (e.g. FooBar2000, Winamp, MediaMonkey)</translation>
    </message>
    <message>
        <source>Musikerkennung/Autotagging (Strg+K)</source>
        <translation>Music recognition/auto-tagging (Ctrl+K)</translation>
    </message>
    <message>
        <source>Unbearbeitette Ergebnisse der Musikerkennung...</source>
        <translation>Unprocessed results of the music recognition...</translation>
    </message>
    <message>
        <source>xxx</source>
        <translation>xxx</translation>
    </message>
    <message>
        <source>Explorer...</source>
        <translation>File manager...</translation>
    </message>
    <message>
        <source>Albencover neu benennen und nummerieren...</source>
        <translation>Rename and number album covers...</translation>
    </message>
    <message>
        <source>Leere Verzeichnisse suchen und löschen...</source>
        <translation>Find and delete empty folders...</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck... (Strg+Umsch+R)</source>
        <translation>Regular expression... (Ctrl+Shift+R)</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren...</source>
        <translation>Transcode music files...</translation>
    </message>
    <message>
        <source>Feldübergreifende Änderungen...</source>
        <translation>Changes across fields...</translation>
    </message>
    <message>
        <source>Tags aus Dateiname übernehmen...</source>
        <translation>Take tags from file names...</translation>
    </message>
    <message>
        <source>Compilation auflösen</source>
        <translation>Resolve compilation</translation>
    </message>
    <message>
        <source>Interpret auftrennen...</source>
        <translation>Split artist...</translation>
    </message>
    <message>
        <source>Abdocken</source>
        <translation>Undock</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Spalte &quot;Anzahl&quot; in Baumansicht anzeigen</source>
        <translation>Show the &quot;Count&quot; column in the tree</translation>
    </message>
    <message>
        <source>Visualisierungen anzeigen...</source>
        <translation>Show visualisations...</translation>
    </message>
    <message>
        <source>Benutzerdefinierten Katalog importieren...</source>
        <translation>Import user catalog...</translation>
    </message>
    <message>
        <source>Benutzerdefinierter Katalog...</source>
        <translation>User catalog...</translation>
    </message>
    <message>
        <source>Titeleigenschaften importieren...</source>
        <translation>Import title properties...</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate berechnen...</source>
        <translation>Compute corrected bit rate...</translation>
    </message>
    <message>
        <source>Toolbar und Tastenkürzel konfigurieren...</source>
        <translation>Configure toolbar and shortcuts...</translation>
    </message>
    <message>
        <source>Externe Tools konfigurieren...</source>
        <translation>Configure external tools...</translation>
    </message>
    <message>
        <source>Spalte &quot;Jahr&quot; in Baumansicht anzeigen</source>
        <translation>Show the &quot;Year&quot; column in the tree</translation>
    </message>
    <message>
        <source>Schreibgeschützter Modus</source>
        <translation>Read-only mode</translation>
    </message>
    <message>
        <source>Schreibweise vereinheitlichen...</source>
        <translation>Unify spelling...</translation>
    </message>
    <message>
        <source>Codepage konvertieren...</source>
        <translation>Convert code page...</translation>
    </message>
    <message>
        <source>Schreibweise bereinigen... (Strg+B)</source>
        <translation>Clean up spelling... (Ctrl+B)</translation>
    </message>
    <message>
        <source>ID-Tags für Jahr und Genre ergänzen... (Strg+O)</source>
        <translation>Complete year and genre tags... (Ctrl+O)</translation>
    </message>
    <message>
        <source>ID-Tags für Jahr und Genre anhand des zugehörigen Albums ergänzen</source>
        <translation>Complete the year and genre tags from the title&apos;s album</translation>
    </message>
    <message>
        <source>Compilations suchen...</source>
        <translation>Search compilations...</translation>
    </message>
    <message>
        <source>UTF8 nach Unicode konvertieren...</source>
        <translation>Convert UTF-8 to Unicode...</translation>
    </message>
    <message>
        <source>ID-Tag-Zuordnung ändern...</source>
        <translation>Change ID tag assignment...</translation>
    </message>
    <message>
        <source>Titel neu nummerieren...</source>
        <translation>Renumber titles...</translation>
    </message>
    <message>
        <source>Gleichnamige Titel entfernen...</source>
        <translation>Remove titles of the same name...</translation>
    </message>
    <message>
        <source>Multi-CD-Alben in ein Album konvertieren...</source>
        <translation>Convert multi-disc albums into one album...</translation>
    </message>
    <message>
        <source>Alle Titel &amp;löschen</source>
        <translation>&amp;Delete all titles</translation>
    </message>
    <message>
        <source>Nur die Titel löschen; Interpreten, Alben und deren Aliasse bleiben erhalten</source>
        <translation>Delete only the titles; artists, albums and their aliases stay</translation>
    </message>
    <message>
        <source>Alle Titel mit Fehlern beim letzten Commit löschen</source>
        <translation>Delete all titles that failed in the last commit</translation>
    </message>
    <message>
        <source>Pfad zur Hauptsammlung ändern...</source>
        <translation>Change the path of the main collection...</translation>
    </message>
    <message>
        <source>Alle Aliasse für Alben und Interpreten löschen</source>
        <translation>Delete all aliases of albums and artists</translation>
    </message>
    <message>
        <source>Datenbank reorganisieren</source>
        <translation>Reorganise database</translation>
    </message>
    <message>
        <source>Datenbank wechseln...</source>
        <translation>Switch database...</translation>
    </message>
    <message>
        <source>Alle Ergebnisse der  Musikerkennung zurücksetzen</source>
        <translation>Reset all results of the music recognition</translation>
    </message>
    <message>
        <source>Wiedergabezähler zurücksetzen...</source>
        <translation>Reset play counters...</translation>
    </message>
    <message>
        <source>Wiedergabeinfos sichern...</source>
        <translation>Back up play information...</translation>
    </message>
    <message>
        <source>Informationen über die Anzahl der Wiedergaben/letzte Wiedergabe der Titel sichern...</source>
        <translation>Back up the play counts and last plays of the titles...</translation>
    </message>
    <message>
        <source>Wiedergabeinfos rücksichern...</source>
        <translation>Restore play information...</translation>
    </message>
    <message>
        <source>Informationen über die Anzahl der Wiedergaben/letzte Wiedergabe der Titel zurücksichern...</source>
        <translation>Restore the play counts and last plays of the titles...</translation>
    </message>
    <message>
        <source>Alle Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Reset all settings to their defaults</translation>
    </message>
    <message>
        <source>Neue Datenbank erstellen...</source>
        <translation>Create new database...</translation>
    </message>
    <message>
        <source>Kennzeichen für &quot;hat ReplayGain&quot; zurücksetzen</source>
        <translation>Reset the &quot;has ReplayGain&quot; mark</translation>
    </message>
    <message>
        <source>Kennzeichen für &quot;hat Mp3Gain&quot; zurücksetzen</source>
        <translation>Reset the &quot;has Mp3Gain&quot; mark</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate zurücksetzen...</source>
        <translation>Reset corrected bit rate...</translation>
    </message>
    <message>
        <source>Relocate +++BETA+++</source>
        <translation>Relocate +++BETA+++</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten sichern...</source>
        <translation>Back up the state of albums and artists...</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten rücksichern...</source>
        <translation>Restore the state of albums and artists...</translation>
    </message>
    <message>
        <source>Status der Titel sichern</source>
        <translation>Back up the state of titles</translation>
    </message>
    <message>
        <source>Status der Titel rücksichern</source>
        <translation>Restore the state of titles</translation>
    </message>
    <message>
        <source>Doppelte zusätzliche Interpreten löschen</source>
        <translation>Delete duplicate additional artists</translation>
    </message>
    <message>
        <source>Neue Bibliothek...</source>
        <translation>New library...</translation>
    </message>
    <message>
        <source>Synchronisieren...</source>
        <translation>Synchronise...</translation>
    </message>
    <message>
        <source>Aus hervorgehobener Bibliothek entfernen (Umsch+Entf)</source>
        <translation>Remove from the highlighted library (Shift+Del)</translation>
    </message>
    <message>
        <source>Zu hervorgehobener Bibliothek hinzufügen (Umsch+Einfg)</source>
        <translation>Add to the highlighted library (Shift+Ins)</translation>
    </message>
    <message>
        <source>Zufallsbibliothek erzeugen...</source>
        <translation>Create random library...</translation>
    </message>
    <message>
        <source>Hinzufügen zu neuer Playliste...</source>
        <translation>Add to new playlist...</translation>
    </message>
    <message>
        <source>Hinzufügen zu Playliste...</source>
        <translation>Add to playlist...</translation>
    </message>
    <message>
        <source>Editor schließen</source>
        <translation>Close editor</translation>
    </message>
    <message>
        <source>Neue Playliste</source>
        <translation>New playlist</translation>
    </message>
    <message>
        <source>Playliste speichern</source>
        <translation>Save playlist</translation>
    </message>
    <message>
        <source>Playliste öffnen...</source>
        <translation>Open playlist...</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Playlisteneditor anzeigen</source>
        <translation>Show playlist editor</translation>
    </message>
    <message>
        <source>Aus Playliste entfernen (Entf)</source>
        <translation>Remove from playlist (Del)</translation>
    </message>
    <message>
        <source>An den Anfang verschieben (Alt+Bild hoch)</source>
        <translation>Move to the top (Alt+PgUp)</translation>
    </message>
    <message>
        <source>Ans Ende verschieben (Alt+Bild runter)</source>
        <translation>Move to the end (Alt+PgDown)</translation>
    </message>
    <message>
        <source>Zufällig anordnen</source>
        <translation>Shuffle order</translation>
    </message>
    <message>
        <source>Titel Hinzufügen...</source>
        <translation>Add title...</translation>
    </message>
    <message>
        <source>Interpret, Album, Titel</source>
        <translation>Artist, album, title</translation>
    </message>
    <message>
        <source>Album, Titel</source>
        <translation>Album, title</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dateiname inkl. Pfad</source>
        <translation>File name with path</translation>
    </message>
    <message>
        <source>Duplikate entfernen (Dateiname)</source>
        <translation>Remove duplicates (file name)</translation>
    </message>
    <message>
        <source>Duplikate entfernen (ID-Tags)</source>
        <translation>Remove duplicates (ID tags)</translation>
    </message>
    <message>
        <source>Ans Ende der aktiven Playliste anfügen</source>
        <translation>Append to the active playlist</translation>
    </message>
    <message>
        <source>An den Anfang der aktiven Playliste einfügen</source>
        <translation>Insert at the start of the active playlist</translation>
    </message>
    <message>
        <source>Nicht existierende entfernen</source>
        <translation>Remove missing entries</translation>
    </message>
    <message>
        <source>Als nächsten Titel in Playliste einreihen (Strg+Umsch+P)</source>
        <translation>Queue as next title in the playlist (Ctrl+Shift+P)</translation>
    </message>
    <message>
        <source>Als nächsten Titel abspielen</source>
        <translation>Play as next title</translation>
    </message>
    <message>
        <source>Sofort abspielen</source>
        <translation>Play now</translation>
    </message>
    <message>
        <source>Playliste in Listenansicht anzeigen</source>
        <translation>Show the playlist in the list view</translation>
    </message>
    <message>
        <source>Playliste reparieren...</source>
        <translation>Repair playlist...</translation>
    </message>
    <message>
        <source>Öffne in Text-Editor</source>
        <translation>Open in text editor</translation>
    </message>
    <message>
        <source>Formatstring einstellen...</source>
        <translation>Set format string...</translation>
    </message>
    <message>
        <source>Neues Playlisten-Fenster</source>
        <translation>New playlist window</translation>
    </message>
    <message>
        <source>5 Sekunden vorspulen (Alt+Rechts)</source>
        <translation>Forward 5 seconds (Alt+Right)</translation>
    </message>
    <message>
        <source>&amp;Abspielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Markierten Titel abspielen</source>
        <translation>Play the selected title</translation>
    </message>
    <message>
        <source>&amp;Stoppen</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Wiedergabe anhalten</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>&amp;Nächster Title</source>
        <translation>&amp;Next title</translation>
    </message>
    <message>
        <source>Nächsten Titel abspielen</source>
        <translation>Play the next title</translation>
    </message>
    <message>
        <source>&amp;Vorheriger Titel</source>
        <translation>&amp;Previous title</translation>
    </message>
    <message>
        <source>Vorherigen Titel abspielen</source>
        <translation>Play the previous title</translation>
    </message>
    <message>
        <source>5 Sekunden zurückspulen (Alt+Links)</source>
        <translation>Back 5 seconds (Alt+Left)</translation>
    </message>
    <message>
        <source>20 Sekunden vorspulen (Alt+Strg+Rechts)</source>
        <translation>Forward 20 seconds (Alt+Ctrl+Right)</translation>
    </message>
    <message>
        <source>20 Sekunden zurückspulen (Alt+Strg+Links)</source>
        <translation>Back 20 seconds (Alt+Ctrl+Left)</translation>
    </message>
    <message>
        <source>2 Minuten vorspulen (Alt+Strg+Umsch+Rechts)</source>
        <translation>Forward 2 minutes (Alt+Ctrl+Shift+Right)</translation>
    </message>
    <message>
        <source>2 Minuten zurückspulen (Alt+Strg+Umsch+Links)</source>
        <translation>Back 2 minutes (Alt+Ctrl+Shift+Left)</translation>
    </message>
    <message>
        <source>Aktuell laufenden Titel anzeigen</source>
        <translation>Show the title now playing</translation>
    </message>
    <message>
        <source>Zuletzt gespielte Titel...</source>
        <translation>Last played titles...</translation>
    </message>
    <message>
        <source>Filter einstellen...</source>
        <translation>Set filter...</translation>
    </message>
    <message>
        <source>Wiedergabefilter einstellen...</source>
        <translation>Set playback filter...</translation>
    </message>
    <message>
        <source>Stummschalten</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Lautstärke erhöhen</source>
        <translation>Volume up</translation>
    </message>
    <message>
        <source>Lautstärke vermindern</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>Aktuellen Titel endlos wiedergeben</source>
        <translation>Repeat the current title</translation>
    </message>
    <message>
        <source>Nächsten Titel an gleicher Stelle wiedergeben</source>
        <translation>Play the next title at the same position</translation>
    </message>
    <message>
        <source>Nöchsten Titel an gleicher Stelle wiedergeben</source>
        <translation>Play the next title at the same position</translation>
    </message>
    <message>
        <source>Zeige große Player-Steuerung</source>
        <translation>Show large player controls</translation>
    </message>
    <message>
        <source>Equalizer konfigurieren...</source>
        <translation>Configure equalizer...</translation>
    </message>
    <message>
        <source>Equalizer zurücksetzen</source>
        <translation>Reset equalizer</translation>
    </message>
    <message>
        <source>Equalizer anzeigen</source>
        <translation>Show equalizer</translation>
    </message>
    <message>
        <source>Equalizer speichern...</source>
        <translation>Save equalizer...</translation>
    </message>
    <message>
        <source>Equalizer laden...</source>
        <translation>Load equalizer...</translation>
    </message>
    <message>
        <source>Equalizer speichern unter...</source>
        <translation>Save equalizer as...</translation>
    </message>
    <message>
        <source>Titel Vorhören</source>
        <translation>Pre-listen to title</translation>
    </message>
    <message>
        <source>5 Sekunden vorspulen</source>
        <translation>Forward 5 seconds</translation>
    </message>
    <message>
        <source>5 Sekunden zurückspulen</source>
        <translation>Back 5 seconds</translation>
    </message>
    <message>
        <source>20 Sekunden vorspulen</source>
        <translation>Forward 20 seconds</translation>
    </message>
    <message>
        <source>20 Sekunden zurückspulen</source>
        <translation>Back 20 seconds</translation>
    </message>
    <message>
        <source>2 Minuten vorspulen</source>
        <translation>Forward 2 minutes</translation>
    </message>
    <message>
        <source>2 Minuten zurückspulen</source>
        <translation>Back 2 minutes</translation>
    </message>
    <message>
        <source>Vorhören stoppen</source>
        <translation>Stop pre-listening</translation>
    </message>
    <message>
        <source>Nächsten Titel vorhören</source>
        <translation>Pre-listen to the next title</translation>
    </message>
    <message>
        <source>Vorherigen Titel vorhören</source>
        <translation>Pre-listen to the previous title</translation>
    </message>
    <message>
        <source>Vorhört-Titel (an gewählter Stelle) wiedergeben</source>
        <translation>Play the pre-listened title (at the chosen position)</translation>
    </message>
    <message>
        <source>Vorhör-Titel als nächsten Titel in Playliste einreihen</source>
        <translation>Queue the pre-listened title as next in the playlist</translation>
    </message>
    <message>
        <source>5,0 Sterne (Strg+5)</source>
        <translation>5.0 stars (Ctrl+5)</translation>
    </message>
    <message>
        <source>4,5 Sterne (Strg+Umsch+4)</source>
        <translation>4.5 stars (Ctrl+Shift+4)</translation>
    </message>
    <message>
        <source>4,0 Sterne (Strg+4)</source>
        <translation>4.0 stars (Ctrl+4)</translation>
    </message>
    <message>
        <source>3,5 Sterne (Strg+Umsch+3)</source>
        <translation>3.5 stars (Ctrl+Shift+3)</translation>
    </message>
    <message>
        <source>3,0 Sterne (Strg+3)</source>
        <translation>3.0 stars (Ctrl+3)</translation>
    </message>
    <message>
        <source>2,5 Sterne (Strg+Umsch+2)</source>
        <translation>2.5 stars (Ctrl+Shift+2)</translation>
    </message>
    <message>
        <source>2,0 Sterne (Strg+2)</source>
        <translation>2.0 stars (Ctrl+2)</translation>
    </message>
    <message>
        <source>1,5 Sterne (Strg+Umsch+1)</source>
        <translation>1.5 stars (Ctrl+Shift+1)</translation>
    </message>
    <message>
        <source>1,0 Sterne (Strg+1)</source>
        <translation>1.0 stars (Ctrl+1)</translation>
    </message>
    <message>
        <source>0,5 Sterne</source>
        <translation>0.5 stars</translation>
    </message>
    <message>
        <source>Keine Bewertung</source>
        <translation>No rating</translation>
    </message>
    <message>
        <source>CD brennen...</source>
        <translation>Burn CD...</translation>
    </message>
    <message>
        <source>CD löschen...</source>
        <translation>Erase CD...</translation>
    </message>
    <message>
        <source>Neue Zusammenstellung...</source>
        <translation>New compilation...</translation>
    </message>
    <message>
        <source>CD auswerfen</source>
        <translation>Eject disc</translation>
    </message>
    <message>
        <source>Datei hinzufügen...</source>
        <translation>Add file...</translation>
    </message>
    <message>
        <source>Datei entfernen</source>
        <translation>Remove file</translation>
    </message>
    <message>
        <source>Markierte Titel an den Anfang der CD einfügen</source>
        <translation>Insert selected titles at the start of the CD</translation>
    </message>
    <message>
        <source>Markierte Titel an das Ende der CD anfügen</source>
        <translation>Append selected titles to the end of the CD</translation>
    </message>
    <message>
        <source>Markierte Titel über dem fokussierten Titel einfügen</source>
        <translation>Insert selected titles above the focused title</translation>
    </message>
    <message>
        <source>Markierte Titel unter dem fokussierten Titel einfügen</source>
        <translation>Insert selected titles below the focused title</translation>
    </message>
    <message>
        <source>Nach oben verschieben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten verschieben</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>iTunes XML-Datei importieren...</source>
        <translation>Import iTunes XML file...</translation>
    </message>
    <message>
        <source>Importiere nur Titel-Bewertungen aus iTunes XML-Datei...</source>
        <translation>Import only title ratings from an iTunes XML file...</translation>
    </message>
    <message>
        <source>Änderurngen in iTunes XML-Datei exportieren...</source>
        <translation>Export changes to an iTunes XML file...</translation>
    </message>
    <message>
        <source>Direkt nach iTunes exportieren...</source>
        <translation>Export directly to iTunes...</translation>
    </message>
    <message>
        <source>Direkt aus iTunes importieren...</source>
        <translation>Import directly from iTunes...</translation>
    </message>
    <message>
        <source>Playlisten in iTunes generieren...</source>
        <translation>Create playlists in iTunes...</translation>
    </message>
    <message>
        <source>Als Playliste nach iTunes exportieren...</source>
        <translation>Export to iTunes as a playlist...</translation>
    </message>
    <message>
        <source>Playlisten aus iTunes sichern / exportieren...</source>
        <translation>Back up / export playlists from iTunes...</translation>
    </message>
    <message>
        <source>Playlisten nach iTunes zurücksichern / exportieren...</source>
        <translation>Restore / export playlists to iTunes...</translation>
    </message>
    <message>
        <source>Neue Titel in iTunes suchen...</source>
        <translation>Find new titles in iTunes...</translation>
    </message>
    <message>
        <source>iTunes Host einstellen...</source>
        <translation>Set iTunes host...</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
    <message>
        <source>Filter speichern</source>
        <translation>Save filter</translation>
    </message>
    <message>
        <source>Filter speichern...</source>
        <translation>Save filter...</translation>
    </message>
    <message>
        <source>Filter speichern unter...</source>
        <translation>Save filter as...</translation>
    </message>
    <message>
        <source>Filter laden...</source>
        <translation>Load filter...</translation>
    </message>
    <message>
        <source>Zusätzliches Filterelement anfügen</source>
        <translation>Add a filter element</translation>
    </message>
    <message>
        <source>Neuer Filter</source>
        <translation>New filter</translation>
    </message>
    <message>
        <source>Auf Facebook teilen...</source>
        <translation>Share on Facebook...</translation>
    </message>
    <message>
        <source>Auf Google+ teilen...</source>
        <translation>Share on Google+...</translation>
    </message>
    <message>
        <source>Twittern...</source>
        <translation>Tweet...</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>CD erstellen</source>
        <translation>Create CD</translation>
    </message>
    <message>
        <source>Eingebettete Bilder bearbeiten... (Strg+Umsch+B)</source>
        <translation>Edit embedded pictures... (Ctrl+Shift+B)</translation>
    </message>
    <message>
        <source>Exportieren in Verzeichnis...</source>
        <translation>Export to folder...</translation>
    </message>
    <message>
        <source>Exportieren in Datei...</source>
        <translation>Export to file...</translation>
    </message>
    <message>
        <source>Albenliste Exportieren...</source>
        <translation>Export album list...</translation>
    </message>
    <message>
        <source>Bericht erzeugen...</source>
        <translation>Create report...</translation>
    </message>
    <message>
        <source>iTunes</source>
        <translation>iTunes</translation>
    </message>
    <message>
        <source>Playlisten aus Dateisystem in iTunes generieren...</source>
        <translation>Create playlists in iTunes from the file system...</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Verschieben in... (Strg+T)</source>
        <translation>Move to... (Ctrl+T)</translation>
    </message>
    <message>
        <source>Verschieben in Ordner (Strg+R)</source>
        <translation>Move to folder (Ctrl+R)</translation>
    </message>
    <message>
        <source>Markieren als...</source>
        <translation>Mark as...</translation>
    </message>
    <message>
        <source>Als vollständig markieren  (Umsch+F6)</source>
        <translation>Mark as complete (Shift+F6)</translation>
    </message>
    <message>
        <source>Bewerten</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>ID-Tags</source>
        <translation>ID tags</translation>
    </message>
    <message>
        <source>Lautstärke normalisieren</source>
        <translation>Normalise volume</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten</source>
        <translation>Additional artists</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Überprüfte Interpreten ausblenden</source>
        <translation>Hide reviewed artists</translation>
    </message>
    <message>
        <source>Überprüfte Alben ausblenden</source>
        <translation>Hide reviewed albums</translation>
    </message>
    <message>
        <source>Zeige nur Titel ohne Bilder in der Musikdatei</source>
        <translation>Show only titles without pictures in the music file</translation>
    </message>
    <message>
        <source>Zukünftige Version</source>
        <translation>Future version</translation>
    </message>
    <message>
        <source>Bisherige Version</source>
        <translation>Previous version</translation>
    </message>
    <message>
        <source>Zusammengeführt</source>
        <translation>Merged</translation>
    </message>
    <message>
        <source>Nur neue</source>
        <translation>New only</translation>
    </message>
    <message>
        <source>Nur gelöschte</source>
        <translation>Deleted only</translation>
    </message>
    <message>
        <source>Nur neue oder gelöschte</source>
        <translation>New or deleted only</translation>
    </message>
    <message>
        <source>Spalten auswählen...</source>
        <translation>Choose columns...</translation>
    </message>
    <message>
        <source>Liste sortieren nach</source>
        <translation>Sort list by</translation>
    </message>
    <message>
        <source>Interpret, Album, Titelnummer</source>
        <translation>Artist, album, track number</translation>
    </message>
    <message>
        <source>Album, Titelnummer</source>
        <translation>Album, track number</translation>
    </message>
    <message>
        <source>Optionen für Baumansicht</source>
        <translation>Tree options</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>In Datenbank suchen...</source>
        <translation>Search the database...</translation>
    </message>
    <message>
        <source>Online-Recherche...</source>
        <translation>Online research...</translation>
    </message>
    <message>
        <source>Interpreten mit Internetdatenbank ablgeichen...</source>
        <translation>Match artists with an online database...</translation>
    </message>
    <message>
        <source>Alben mit Internetdatenbank abgleichen...</source>
        <translation>Match albums with an online database...</translation>
    </message>
    <message>
        <source>Benutzerdefinierter Katalog... (Strg+U)</source>
        <translation>User catalog... (Ctrl+U)</translation>
    </message>
    <message>
        <source>Albencover suchen...</source>
        <translation>Search album covers...</translation>
    </message>
    <message>
        <source>Musikdateien mit Fehlern suchen...</source>
        <translation>Search music files with errors...</translation>
    </message>
    <message>
        <source>Bibliothek</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Anzeigen (Strg+H)</source>
        <translation>Show (Ctrl+H)</translation>
    </message>
    <message>
        <source>Hauptsammlung (Strg+0)</source>
        <translation>Main collection (Ctrl+0)</translation>
    </message>
    <message>
        <source>Hervorheben (Strg+Umsch+H)</source>
        <translation>Highlight (Ctrl+Shift+H)</translation>
    </message>
    <message>
        <source>Keine (Strg+Umsch+0)</source>
        <translation>None (Ctrl+Shift+0)</translation>
    </message>
    <message>
        <source>Hinzufügen zu Bibliothek (Strg+L)</source>
        <translation>Add to library (Ctrl+L)</translation>
    </message>
    <message>
        <source>Entfernen aus Bibliothek (Strg+Umsch+L)</source>
        <translation>Remove from library (Ctrl+Shift+L)</translation>
    </message>
    <message>
        <source>Schlagworte</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Hinzufügen (Strg+W)</source>
        <translation>Add (Ctrl+W)</translation>
    </message>
    <message>
        <source>Entfernen (Strg+Umsch+W)</source>
        <translation>Remove (Ctrl+Shift+W)</translation>
    </message>
    <message>
        <source>Setzen (Strg+Alt+W)</source>
        <translation>Set (Ctrl+Alt+W)</translation>
    </message>
    <message>
        <source>Alle entfernen</source>
        <translation>Remove all</translation>
    </message>
    <message>
        <source>Schlagwort umbenennen...</source>
        <translation>Rename tag...</translation>
    </message>
    <message>
        <source>Schlagwort löschen...</source>
        <translation>Delete tag...</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Playliste bearbeiten</source>
        <translation>Edit playlist</translation>
    </message>
    <message>
        <source>Playlisten verwalten...</source>
        <translation>Manage playlists...</translation>
    </message>
    <message>
        <source>Playliste exportieren...</source>
        <translation>Export playlist...</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>&amp;Nächster Titel</source>
        <translation>&amp;Next title</translation>
    </message>
    <message>
        <source>Externer Player (Strg+Umsch+E)</source>
        <translation>External player (Ctrl+Shift+E)</translation>
    </message>
    <message>
        <source>Wiedergabefilter</source>
        <translation>Playback filter</translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation>Equalizer</translation>
    </message>
    <message>
        <source>Equalizer aktiviert</source>
        <translation>Equalizer on</translation>
    </message>
    <message>
        <source>Ausgabegerät für Wiedergabe wählen</source>
        <translation>Choose the output device for playback</translation>
    </message>
    <message>
        <source>Ausgabegerät für Vorhören wählen</source>
        <translation>Choose the output device for pre-listening</translation>
    </message>
    <message>
        <source>Fortlaufende Wiedergabe</source>
        <translation>Continuous playback</translation>
    </message>
    <message>
        <source>Am Ender einer Wiedergabeliste stoppen</source>
        <translation>Stop at the end of a playlist</translation>
    </message>
    <message>
        <source>Intro überspringen</source>
        <translation>Skip intro</translation>
    </message>
    <message>
        <source>Zufallswiedergabe</source>
        <translation>Shuffle</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Crossfade</translation>
    </message>
    <message>
        <source>ReplayGain anwenden</source>
        <translation>Apply ReplayGain</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Drag&amp;&amp;Drop Modus aktivieren</source>
        <translation>Activate drag&amp;&amp;drop mode</translation>
    </message>
    <message>
        <source>Reports anzeigen...</source>
        <translation>Show reports...</translation>
    </message>
    <message>
        <source>Unbearbeitete Ergebnisse der Musikerkennung...</source>
        <translation>Unprocessed results of the music recognition...</translation>
    </message>
    <message>
        <source>Tools (Strg+Umsch+T)</source>
        <translation>Tools (Ctrl+Shift+T)</translation>
    </message>
    <message>
        <source>Dubletten per MD5-Checksumme überprüfen...</source>
        <translation>Check duplicates by MD5 checksum...</translation>
    </message>
    <message>
        <source>Dubletten per Fingerabdruck überprüfen...</source>
        <translation>Check duplicates by fingerprint...</translation>
    </message>
    <message>
        <source>MD5-Summe neu berechnen...</source>
        <translation>Recompute MD5 sum...</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Datenbank-Tools</source>
        <translation>Database tools</translation>
    </message>
    <message>
        <source>Leere Alben löschen...</source>
        <translation>Delete empty albums...</translation>
    </message>
    <message>
        <source>Leere Interpreten löschen...</source>
        <translation>Delete empty artists...</translation>
    </message>
    <message>
        <source>Musikarchiv neu einlesen...</source>
        <translation>Re-read the music archive...</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken</source>
        <translation>Tags/libraries</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken sichern...</source>
        <translation>Back up tags/libraries...</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken rücksichern...</source>
        <translation>Restore tags/libraries...</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten</source>
        <translation>State of albums and artists</translation>
    </message>
    <message>
        <source>Status der Titel</source>
        <translation>State of titles</translation>
    </message>
    <message>
        <source>Zuletzt gespielte Titel</source>
        <translation>Last played titles</translation>
    </message>
    <message>
        <source>Datenbankverbindung konfigurieren...</source>
        <translation>Configure database connection...</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Logging</translation>
    </message>
    <message>
        <source>Ausgeschaltet</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Loglevel ERROR</source>
        <translation>Log level ERROR</translation>
    </message>
    <message>
        <source>Loglevel WARN</source>
        <translation>Log level WARN</translation>
    </message>
    <message>
        <source>Loglevel INFO</source>
        <translation>Log level INFO</translation>
    </message>
    <message>
        <source>Loglevel DEBUG</source>
        <translation>Log level DEBUG</translation>
    </message>
    <message>
        <source>Normalisierungsinfos</source>
        <translation>Normalisation information</translation>
    </message>
    <message>
        <source>Titel mit Fehlern beim letzten Übernahmelauf aus Datenbank löschen</source>
        <translation>Delete titles that failed in the last commit run from the database</translation>
    </message>
    <message>
        <source>Trackcount der Alben neu berechnen</source>
        <translation>Recount the albums&apos; tracks</translation>
    </message>
    <message>
        <source>Konsistenzcheck</source>
        <translation>Consistency check</translation>
    </message>
    <message>
        <source>Patch einspielen...</source>
        <translation>Apply patch...</translation>
    </message>
    <message>
        <source>Alles löschen</source>
        <translation>Delete everything</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Change-Request...</source>
        <translation>Change request...</translation>
    </message>
    <message>
        <source>Bug-Report</source>
        <translation>Bug report</translation>
    </message>
    <message>
        <source>Bug-Report...</source>
        <translation>Bug report...</translation>
    </message>
    <message>
        <source>Bug-Report mit Daten...</source>
        <translation>Bug report with data...</translation>
    </message>
    <message>
        <source>FTP-Upload...</source>
        <translation>FTP upload...</translation>
    </message>
    <message>
        <source>Webseite</source>
        <translation>Web site</translation>
    </message>
    <message>
        <source>Info...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Schlagworte (Strg+G)</source>
        <translation>Tags (Ctrl+G)</translation>
    </message>
    <message>
        <source>Hinzufügen... (Strg+W)</source>
        <translation>Add... (Ctrl+W)</translation>
    </message>
    <message>
        <source>Entfernen... (Strg+Umsch+W)</source>
        <translation>Remove... (Ctrl+Shift+W)</translation>
    </message>
    <message>
        <source>Setzen... (Strg+Alt+W)</source>
        <translation>Set... (Ctrl+Alt+W)</translation>
    </message>
    <message>
        <source>Hinzufügen zu Playliste (Strg+I)</source>
        <translation>Add to playlist (Ctrl+I)</translation>
    </message>
    <message>
        <source>Exportieren in Verzeichnis (Strg+E)</source>
        <translation>Export to folder (Ctrl+E)</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen / Optionen...</source>
        <translation>Choose folder / options...</translation>
    </message>
    <message>
        <source>Albenliste exportieren...</source>
        <translation>Export album list...</translation>
    </message>
    <message>
        <source>Aufräumen</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Dubletten</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Lautstärke Normalisieren</source>
        <translation>Normalise volume</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Playliste (Strg+I)</source>
        <translation>Playlist (Ctrl+I)</translation>
    </message>
    <message>
        <source>Externer Player</source>
        <translation>External player</translation>
    </message>
    <message>
        <source>Feldübergreifende Änderungen... (Strg+Q)</source>
        <translation>Changes across fields... (Ctrl+Q)</translation>
    </message>
    <message>
        <source>Ausblenden</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Aufsteigend sortieren</source>
        <translation>Sort ascending</translation>
    </message>
    <message>
        <source>Absteigend sortieren</source>
        <translation>Sort descending</translation>
    </message>
    <message>
        <source>Sortieren nach</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>Eingebettete Bilder dieser Datei bearbeiten...</source>
        <translation>Edit embedded pictures of this file...</translation>
    </message>
    <message>
        <source>Eingebettete Bilder aller Titel des Albums bearbeiten...</source>
        <translation>Edit embedded pictures of all titles of the album...</translation>
    </message>
    <message>
        <source>Suche Album-Cover (+Umsch: Sofort starten) </source>
        <translation>Search album cover (+Shift: start at once) </translation>
    </message>
    <message>
        <source>Cover-Typ dieses Bildes ändern</source>
        <translation>Change the cover type of this picture</translation>
    </message>
    <message>
        <source>Alle anderen Metadaten des gleichen Typs löschen</source>
        <translation>Delete all other metadata of the same type</translation>
    </message>
    <message>
        <source>Hinzufügen zu Playliste</source>
        <translation>Add to playlist</translation>
    </message>
    <message>
        <source>Sortieren nach...</source>
        <translation>Sort by...</translation>
    </message>
    <message>
        <source>Duplikate entfernen...</source>
        <translation>Remove duplicates...</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren [kurz] (Strg+C)</source>
        <translation>Copy to clipboard [short] (Ctrl+C)</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren [lang]</source>
        <translation>Copy to clipboard [long]</translation>
    </message>
    <message>
        <source>Playliste Exportieren...</source>
        <translation>Export playlist...</translation>
    </message>
    <message>
        <source>[Titelanzahl]</source>
        <translation>[Title count]</translation>
    </message>
    <message>
        <source>[AlbumYear]</source>
        <translation>[AlbumYear]</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Liedtext</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Alias</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Analyseergebnis</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Bibliotheken</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>Vorhören</source>
        <translation>Pre-listen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>CD brennen</source>
        <translation>Burn CD</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Schreibschutz aufheben</source>
        <translation>Lift write protection</translation>
    </message>
    <message>
        <source>Passwort</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Falsches Passwort!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>Der Ordner für die Anwendungsdaten (%1) ist schreibgeschützt. Bitte überprüfen Sie die Berechtigungen auf Betriebssystemebene.</source>
        <translation>The application data folder (%1) is write-protected. Please check its permissions in the operating system.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>MeloMKIcons.dll wurde nicht gefunden. Bitte installieren Sie die Anwendung erneut.</source>
        <translation>MeloMKIcons.dll was not found. Please install the application again.</translation>
    </message>
    <message>
        <source>Um mit Melomark arbeiten zu können, 
müssen Sie zunächst Musikdateien importieren.
Den Assistenten zum Importieren
können Sie über diesen Knopf starten.</source>
        <translation>To work with Melomark, 
you first need to import music files.
You can start the import wizard
with this button.</translation>
    </message>
    <message>
        <source>Übernehmen Sie alle Änderungen, indem Sie 
den Assistenten zur Übernahme starten.</source>
        <translation>Commit all changes by 
starting the commit wizard.</translation>
    </message>
    <message>
        <source>Dubletten des markierten Ordners per MD5-Checksumme überprüfen...</source>
        <translation>Check duplicates of the selected folder by MD5 checksum...</translation>
    </message>
    <message>
        <source>Dubletten des markierten Ordners per Fingerabdruck überprüfen...</source>
        <translation>Check duplicates of the selected folder by fingerprint...</translation>
    </message>
    <message>
        <source>Dubletten des markierten Albums per MD5-Checksumme überprüfen...</source>
        <translation>Check duplicates of the selected album by MD5 checksum...</translation>
    </message>
    <message>
        <source>Dubletten des markierten Albums per Fingerabdruck überprüfen...</source>
        <translation>Check duplicates of the selected album by fingerprint...</translation>
    </message>
    <message>
        <source>Dubletten des markierten Interpreten per MD5-Checksumme überprüfen...</source>
        <translation>Check duplicates of the selected artist by MD5 checksum...</translation>
    </message>
    <message>
        <source>Dubletten des markierten Interpreten per Fingerabdruck überprüfen...</source>
        <translation>Check duplicates of the selected artist by fingerprint...</translation>
    </message>
    <message>
        <source>Album löschen...</source>
        <translation>Delete album...</translation>
    </message>
    <message>
        <source>Titel löschen...</source>
        <translation>Delete titles...</translation>
    </message>
    <message>
        <source>Album aus Bibliothek entfernen</source>
        <translation>Remove album from library</translation>
    </message>
    <message>
        <source>Titel aus Bibliothek entfernen</source>
        <translation>Remove titles from library</translation>
    </message>
    <message>
        <source>Album leeren</source>
        <translation>Empty album</translation>
    </message>
    <message>
        <source>Titelschutz aufheben</source>
        <translation>Unprotect title</translation>
    </message>
    <message>
        <source>Titel schützen</source>
        <translation>Protect title</translation>
    </message>
    <message>
        <source>Alle Titel des Albums schützen</source>
        <translation>Protect all titles of the album</translation>
    </message>
    <message>
        <source>Schutz aller Titel des Albums aufheben</source>
        <translation>Unprotect all titles of the album</translation>
    </message>
    <message>
        <source>Alle Titel des Interpreten schützen</source>
        <translation>Protect all titles of the artist</translation>
    </message>
    <message>
        <source>Schutz aller Titel des Interpreten aufheben</source>
        <translation>Unprotect all titles of the artist</translation>
    </message>
    <message>
        <source>Alle Titel des Ordners schützen</source>
        <translation>Protect all titles of the folder</translation>
    </message>
    <message>
        <source>Schutz aller Titel des Ordners aufheben</source>
        <translation>Unprotect all titles of the folder</translation>
    </message>
    <message>
        <source>Interpret aus Bibliothek entfernen</source>
        <translation>Remove artist from library</translation>
    </message>
    <message>
        <source>Interpret löschen...</source>
        <translation>Delete artist...</translation>
    </message>
    <message>
        <source>Interpret leeren</source>
        <translation>Empty artist</translation>
    </message>
    <message>
        <source>Ordner aus Bibliothek entfernen</source>
        <translation>Remove folder from library</translation>
    </message>
    <message>
        <source>Ordner löschen</source>
        <translation>Delete folder</translation>
    </message>
    <message>
        <source>Ordner leeren</source>
        <translation>Empty folder</translation>
    </message>
    <message>
        <source>Exportiere Musikdateien des Ordners in Verzeichnis...</source>
        <translation>Export the folder&apos;s music files to a folder...</translation>
    </message>
    <message>
        <source>Exportiere Musikdateien des Interpreten in Verzeichnis...</source>
        <translation>Export the artist&apos;s music files to a folder...</translation>
    </message>
    <message>
        <source>Exportiere Musikdateien des Albums in Verzeichnis...</source>
        <translation>Export the album&apos;s music files to a folder...</translation>
    </message>
    <message>
        <source>Exportiere markierte Musikdateien in Verzeichnis...</source>
        <translation>Export the selected music files to a folder...</translation>
    </message>
    <message>
        <source>Exportiere Titelliste des Ordners in Datei...</source>
        <translation>Export the folder&apos;s title list to a file...</translation>
    </message>
    <message>
        <source>Exportiere Titelliste des Interpreten in Datei...</source>
        <translation>Export the artist&apos;s title list to a file...</translation>
    </message>
    <message>
        <source>Exportiere Titelliste des Albums in Datei...</source>
        <translation>Export the album&apos;s title list to a file...</translation>
    </message>
    <message>
        <source>Exportiere markierte Titel als Liste in Datei...</source>
        <translation>Export the selected titles as a list to a file...</translation>
    </message>
    <message>
        <source>Exportiere Albenliste für Ordner in Datei...</source>
        <translation>Export the album list of the folder to a file...</translation>
    </message>
    <message>
        <source>Exportiere Albenliste für Interpret in Datei...</source>
        <translation>Export the album list of the artist to a file...</translation>
    </message>
    <message>
        <source>Verschobene oder geänderte Titel finden...</source>
        <translation>Find moved or changed titles...</translation>
    </message>
    <message>
        <source>Leere Unterverzeichnisse suchen und löschen...</source>
        <translation>Find and delete empty subfolders...</translation>
    </message>
    <message>
        <source>Dateisystem nach leeren Verzeichnissen durchsuchen und diese ggf. löschen</source>
        <translation>Search the file system for empty folders and delete them if wanted</translation>
    </message>
    <message>
        <source>Jahr-Informationen suchen...</source>
        <translation>Search year information...</translation>
    </message>
    <message>
        <source>Genre suchen...</source>
        <translation>Search genres...</translation>
    </message>
    <message>
        <source>BPM suchen...</source>
        <translation>Search BPM...</translation>
    </message>
    <message>
        <source>Diese Meldung nicht mehr anzeigen</source>
        <translation>Do not show this message again</translation>
    </message>
    <message>
        <source>Es sind keine Filter verfügbar.</source>
        <translation>No filters are available.</translation>
    </message>
    <message>
        <source>In dieser Ansicht werden Änderungen an Verzeichnis- oder Dateinamen sofort durchgeführt. Ebenso werden Dateien per Drag&amp;Drop sofort verschoben.
Die &quot;Rückgängig&quot; Funktion steht für diese Aktionen hier nicht zur Verfügung.

Das Löschen von Dateien und das Editieren von ID-Tags wird wie gewohnt über den Vorschaumodus realisiert und muss über den Übernahmelauf angewendet werden.</source>
        <translation>In this view, changes to folder or file names are carried out at once. Files are also moved at once by drag and drop.
The &quot;Undo&quot; function is not available for these actions here.

Deleting files and editing ID tags work through the preview mode as usual and must be applied by a commit run.</translation>
    </message>
    <message>
        <source>Sie haben sehr viele Dateien in Ihrer Musiksammlung.
Die Ansicht &quot;wie Windows Explorer&quot; wird bei dieser Menge wahrscheinlich inperformant und benötigt viel Arbeitsspeicher. 

Möchten Sie dennoch in diese Ansicht wechseln?</source>
        <translation>You have a great many files in your music collection.
The view &quot;like Windows Explorer&quot; will probably be slow with so many and needs a lot of memory. 

Do you want to switch to this view anyway?</translation>
    </message>
    <message>
        <source>Wichtiger Hinweis</source>
        <translation>Important note</translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 titles</translation>
    </message>
    <message>
        <source>%1 Alben</source>
        <translation>%1 albums</translation>
    </message>
    <message>
        <source>%1 mal gespielt</source>
        <comment>plural</comment>
        <translation>played %1 times</translation>
    </message>
    <message>
        <source>%1 Titel in der Datenbank verfügbar</source>
        <translation>%1 titles available in the database</translation>
    </message>
    <message>
        <source>%1 mal gespielt</source>
        <translation>played %1 time</translation>
    </message>
    <message>
        <source>(noch nie)</source>
        <translation>(never)</translation>
    </message>
    <message>
        <source>1 Titel in der Datenbank verfügbar</source>
        <translation>1 title available in the database</translation>
    </message>
    <message>
        <source>&lt;Mehrere Dateien&gt;</source>
        <translation>&lt;Several files&gt;</translation>
    </message>
    <message>
        <source>Aktualisieren Sie den Papierkorb ggf. mit F5</source>
        <translation>Refresh the trash with F5 if needed</translation>
    </message>
    <message>
        <source>Bei dieser Aktion wurden eine oder mehrere</source>
        <translation>During this action one or more</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Datei(en) in den Papierkorb verschoben</source>
        <translation>file(s) were moved to the trash</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Dateityp</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>Datenbanken</source>
        <translation>Databases</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Die Patch-Datei konnte nicht in das Melomark Datenverzeichnis kopiert werden.</source>
        <translation>The patch file could not be copied into the Melomark data folder.</translation>
    </message>
    <message>
        <source>Die Suchparameter wurden nicht berücksichtigt.</source>
        <translation>The search parameters were not applied.</translation>
    </message>
    <message>
        <source>Die gewählte Datei ist keine Melomark Patch Datei.</source>
        <translation>The chosen file is not a Melomark patch file.</translation>
    </message>
    <message>
        <source>Die Änderungen werden erst nach einem neuen Programmstart wirksam.</source>
        <translation>The changes take effect after the program is restarted.</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Doppelklicken, um zu editieren</source>
        <translation>Double-click to edit</translation>
    </message>
    <message>
        <source>Dort die Option &quot;Editor ... als Vorschlagsliste&quot; deaktivieren.</source>
        <translation>and switch off the option &quot;Editor ... as suggestion list&quot; there.</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Geändert</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>Importiert</source>
        <translation>Imported</translation>
    </message>
    <message>
        <source>In dieser Ansicht sind die Daten schreibgeschützt. Wechseln Sie die Ansicht über das Menü </source>
        <translation>The data of this view are read-only. Change the view through the menu </translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Kanalmodus</source>
        <translation>Channel mode</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bitrate</translation>
    </message>
    <message>
        <source>Meine Musik</source>
        <translation>My Music</translation>
    </message>
    <message>
        <source>Menü &quot;Extras &gt; Einstellungen&quot;, Reiter &quot;Erweitert&quot;</source>
        <translation>Menu &quot;Tools &gt; Settings&quot;, tab &quot;Advanced&quot;</translation>
    </message>
    <message>
        <source>Möchten Sie alle vorgenommenen Änderungen seit dem letzten Übernahmelauf verwerfen?<byte value="xd"/>
<byte value="xd"/>
ACHTUNG: Alle durchgeführten Änderungen werden unwiderruflich gelöscht. Dies betrifft auch Schlagworte, Bibliotheken und Playlisten.<byte value="xd"/>
Dieser Schritt kann nicht rückgängig gemacht werden!</source>
        <translation>Do you want to discard all changes made since the last commit run?<byte value="xd"/>
<byte value="xd"/>
WARNING: All changes made are deleted irrevocably. This also concerns keywords, libraries and playlists.<byte value="xd"/>
This step cannot be undone!</translation>
    </message>
    <message>
        <source>Möchten Sie die gewählte Patch-Datei wirklich ausführen?</source>
        <translation>Do you really want to run the chosen patch file?</translation>
    </message>
    <message>
        <source>Neue Datenbank</source>
        <translation>New database</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Originaljahr</source>
        <translation>Original year</translation>
    </message>
    <message>
        <source>Passwortkontrolle</source>
        <translation>Confirm password</translation>
    </message>
    <message>
        <source>Passwörter stimmt nicht überein!</source>
        <translation>The passwords do not match!</translation>
    </message>
    <message>
        <source>Patch-Datei</source>
        <translation>Patch file</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix of</translation>
    </message>
    <message>
        <source>Schreibschutzkennwort festlegen</source>
        <translation>Set read-only password</translation>
    </message>
    <message>
        <source>Sie können in den Einstellungen das Ermitteln der Vorschlagsliste abschalten,</source>
        <translation>You can switch off building the suggestion list in the settings</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie alle Änderungen seit dem letzten Übernahmelauf verwerfen möchten?</source>
        <translation>Are you sure you want to discard all changes since the last commit run?</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Tracknummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Ungültige Syntax für die Tagsuche!</source>
        <translation>Invalid syntax for the tag search!</translation>
    </message>
    <message>
        <source>Weitere Interpreten</source>
        <translation>Further artists</translation>
    </message>
    <message>
        <source>Zuletzt gespielt</source>
        <translation>Last played</translation>
    </message>
    <message>
        <source>um das Wechseln in den Editiermodus zu beschleunigen:</source>
        <translation>to make entering the edit mode faster:</translation>
    </message>
    <message>
        <source>Änderungen rückgängig machen</source>
        <translation>Undo changes</translation>
    </message>
    <message>
        <source>Möchten Sie Melomark beenden?</source>
        <translation>Do you want to quit Melomark?</translation>
    </message>
    <message>
        <source>Alben werden aktualisiert...</source>
        <translation>Updating albums...</translation>
    </message>
    <message>
        <source>Suche nach leeren Unterverzeichnissen abbrechen</source>
        <translation>Cancel the search for empty subfolders</translation>
    </message>
    <message>
        <source>1 Verzeichnis kann gelöscht werden.</source>
        <translation>1 folder can be deleted.</translation>
    </message>
    <message>
        <source>%1 Verzeichnisse können gelöscht werden.</source>
        <translation>%1 folders can be deleted.</translation>
    </message>
    <message>
        <source>1 Verzeichnis wurden gelöscht.</source>
        <translation>1 folder was deleted.</translation>
    </message>
    <message>
        <source>%1 Verzeichnisse wurden gelöscht.</source>
        <translation>%1 folders were deleted.</translation>
    </message>
    <message>
        <source>1 Datei kann gelöscht werden.</source>
        <translation>1 file can be deleted.</translation>
    </message>
    <message>
        <source>%1 Dateien können gelöscht werden.</source>
        <translation>%1 files can be deleted.</translation>
    </message>
    <message>
        <source>1 Datei wurden gelöscht.</source>
        <translation>1 file was deleted.</translation>
    </message>
    <message>
        <source>%1 Dateien wurden gelöscht.</source>
        <translation>%1 files were deleted.</translation>
    </message>
    <message>
        <source>Suche nach leeren Verzeichnissen beendet.</source>
        <translation>Search for empty folders finished.</translation>
    </message>
    <message>
        <source>Folgende Verzeichnisse können gelöscht werden:</source>
        <translation>These folders can be deleted:</translation>
    </message>
    <message>
        <source>Folgende Verzeichnisse wurden gelöscht:</source>
        <translation>These folders were deleted:</translation>
    </message>
    <message>
        <source>Keine Verzeichnisse zum Löschen vorhanden.</source>
        <translation>No folders to delete.</translation>
    </message>
    <message>
        <source>Folgende Dateien können gelöscht werden:</source>
        <translation>These files can be deleted:</translation>
    </message>
    <message>
        <source>Folgende Dateien wurden gelöscht:</source>
        <translation>These files were deleted:</translation>
    </message>
    <message>
        <source>Keine Dateien zum Löschen vorhanden.</source>
        <translation>No files to delete.</translation>
    </message>
    <message>
        <source>Das Protokoll wurde in einem neuen Fenster geöffnet.</source>
        <translation>The log was opened in a new window.</translation>
    </message>
    <message>
        <source>Es werden alle Alben der Datenbank verarbeitet.</source>
        <translation>All albums of the database are processed.</translation>
    </message>
    <message>
        <source>Es wird das aktuell markierte Album verarbeitet.</source>
        <translation>The album currently marked is processed.</translation>
    </message>
    <message>
        <source>Es werden alle Alben des aktuell markierten Interpreten verarbeitet.</source>
        <translation>All albums of the artist currently marked are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Alben des aktuell markierten Ordners verarbeitet.</source>
        <translation>All albums of the currently selected folder will be processed.</translation>
    </message>
    <message>
        <source>1 Album</source>
        <translation>1 album</translation>
    </message>
    <message>
        <source>Ausgabegerät wählen</source>
        <translation>Choose output device</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Namen für den Filter ein:</source>
        <translation>Please enter a name for the filter:</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>Equalizer speichern</source>
        <translation>Save equalizer</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>max</source>
        <translation>max</translation>
    </message>
    <message>
        <source>Verschieben in: </source>
        <translation>Move to: </translation>
    </message>
    <message>
        <source>Öffnen mit</source>
        <translation>Open with</translation>
    </message>
    <message>
        <source>Alben aktualisieren...</source>
        <translation>Updating albums...</translation>
    </message>
    <message>
        <source>Datei nicht gefunden: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Die wiederherzustellende Datei konnte nicht gefunden werden!</source>
        <translation>The file to restore could not be found!</translation>
    </message>
    <message>
        <source>Ein Titel eines gelöschten Albums kann nicht wiederhergestellt werden.</source>
        <translation>A title of a deleted album cannot be restored.</translation>
    </message>
    <message>
        <source>Hierdurch werden %1 Alben in den Vorschaumodus gesetzt. Möchten Sie den Vorgang nun starten?</source>
        <translation>This puts %1 albums into preview mode. Do you want to start now?</translation>
    </message>
    <message>
        <source>Möchten Sie alle Ergebnisse der Musikerkennung zurücksetzen?</source>
        <translation>Do you want to reset all music recognition results?</translation>
    </message>
    <message>
        <source>Möchten Sie alle doppelten zusätzlichen Interpreten löschen?</source>
        <translation>Do you want to delete all duplicate additional artists?</translation>
    </message>
    <message>
        <source>Möchten Sie den Merker, dass Melomark die Dateien bereits analysiert hat, für ALLE Titel zurücksetzen?</source>
        <translation>Do you want to reset the flag that Melomark has already analysed the files, for ALL titles?</translation>
    </message>
    <message>
        <source>Möchten Sie die korrigierte Bitrate für alle Titel zurücksetzen?</source>
        <translation>Do you want to reset the corrected bitrate for all titles?</translation>
    </message>
    <message>
        <source>Möchten Sie die korrigierte Bitrate für die Titel des markierten Ordners zurücksetzen?</source>
        <translation>Do you want to reset the corrected bitrate for the titles of the selected folder?</translation>
    </message>
    <message>
        <source>Möchten Sie die korrigierte Bitrate für die markierten Titel zurücksetzen?</source>
        <translation>Do you want to reset the corrected bitrate for the selected titles?</translation>
    </message>
    <message>
        <source>Neuer Titel</source>
        <translation>New title</translation>
    </message>
    <message>
        <source>Soll der Liedtext für den markierten Titel entfernt werden?</source>
        <translation>Remove the lyrics of the selected title?</translation>
    </message>
    <message>
        <source>Sollen alle zusätzliche Interpreten für den markierten Titel entfernt werden?</source>
        <translation>Remove all additional artists of the selected title?</translation>
    </message>
    <message>
        <source>Sollen alle zusätzliche Interpreten für die markierten %1 Titel entfernt werden?</source>
        <translation>Remove all additional artists of the %1 selected titles?</translation>
    </message>
    <message>
        <source>Sollen alle zusätzlichen Interpreten für alle Titel im Archiv entfernt werden?</source>
        <translation>Remove all additional artists of all titles in the archive?</translation>
    </message>
    <message>
        <source>Sollen die Liedtexte für alle Titel im Archiv entfernt werden?</source>
        <translation>Remove the lyrics of all titles in the archive?</translation>
    </message>
    <message>
        <source>Sollen die Liedtexte für die markierten %1 Titel entfernt werden?</source>
        <translation>Remove the lyrics of the %1 selected titles?</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Abs&amp;pielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Aktueller Titel</source>
        <translation>Current title</translation>
    </message>
    <message>
        <source>Aktueller Titel: </source>
        <translation>Current title: </translation>
    </message>
    <message>
        <source>Aktuelles Lied bewerten</source>
        <translation>Rate the current song</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht wiedergegeben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be played: %2</translation>
    </message>
    <message>
        <source>Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann.</source>
        <translation>No sound card found that can be used to decode the audio stream.</translation>
    </message>
    <message>
        <source>Playliste</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Titel aktuell nicht verfügbar: &quot;%1&quot;</source>
        <translation>Title currently not available: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Tonhöhe</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>Formatstring einstellen</source>
        <translation>Set format string</translation>
    </message>
    <message>
        <source>Musik-Dateien</source>
        <translation>Music files</translation>
    </message>
    <message>
        <source>Passen Sie die Anzeige im Playlisten-Editor an, indem Sie einen eigenen Formatstring angeben. Die Platzhalter %artist%, %album%, %title% und %filename% werden unterstützt.</source>
        <translation>Adjust the display in the playlist editor by entering a format string of your own. The placeholders %artist%, %album%, %title% and %filename% are supported.</translation>
    </message>
    <message>
        <source>Möchten Sie den Import trotzdem starten?</source>
        <translation>Do you want to start the import anyway?</translation>
    </message>
    <message>
        <source>Nicht genügend freier Arbeitsspeicher vorhanden.<byte value="xd"/>
Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme.</source>
        <translation>Not enough free memory available.<byte value="xd"/>
Please restart Melomark and close programs you do not need.</translation>
    </message>
    <message>
        <source>iTunes Media Library</source>
        <translation>iTunes Media Library</translation>
    </message>
    <message>
        <source>iTunes wird noch ausgeführt. Es wird empfohlen, iTunes vor dem Import zu beenden.</source>
        <translation>iTunes is still running. It is recommended to quit iTunes before the import.</translation>
    </message>
    <message>
        <source>Durch diese Aktion werden ggf. Schlagwort-Informationen für %1 Titel geändert werden. Dies kann einige Zeit in Anspruch nehmen. Möchten Sie die Änderungen durchführen?</source>
        <translation>This may change the tag information of %1 titles. This can take some time. Do you want to make the changes?</translation>
    </message>
    <message>
        <source>Ein Compilations-Ordner kann nur in einen Compilations-Ordner verschoben werden.</source>
        <translation>A compilation folder can only be moved into a compilation folder.</translation>
    </message>
    <message>
        <source>Schlagwort-Informationen werden aktualisiert...</source>
        <translation>Updating tag information...</translation>
    </message>
    <message>
        <source>Abbechen und nichts importieren</source>
        <translation>Cancel and import nothing</translation>
    </message>
    <message>
        <source>Album nicht gefunden</source>
        <translation>Album not found</translation>
    </message>
    <message>
        <source>Das ausgewählte Album &quot;%1&quot; konnte nicht in dem markierten Ordner &quot;%2&quot; gefunden werden.<byte value="xd"/>
Sie können die Titel des Albums dennoch als Platzhalter importieren, ohne die Musikdateien tatsächlich auf der Festplatte zu haben.</source>
        <translation>The selected album &quot;%1&quot; could not be found in the selected folder &quot;%2&quot;.<byte value="xd"/>
You can still import the album&apos;s titles as placeholders without having the music files on disk.</translation>
    </message>
    <message>
        <source>Die MusicBrainz-Daten des Albums &quot;%1&quot; wurden gespeichert.</source>
        <translation>The MusicBrainz data of the album &quot;%1&quot; were stored.</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen und immer die ausgewählte Aktion ausführen</source>
        <translation>Do not show this dialog again and always take the chosen action</translation>
    </message>
    <message>
        <source>Schlagworte auswählen</source>
        <translation>Choose tags</translation>
    </message>
    <message>
        <source>Titeldaten des Albums als Platzhalter importieren</source>
        <translation>Import the album&apos;s title data as placeholders</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
    <message>
        <source>(nur gefilterte)</source>
        <translation>(filtered only)</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Albums verarbeitet.</source>
        <translation>All titles of the selected album are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Interpreten verarbeitet.</source>
        <translation>All titles of the selected artist are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Ordners verarbeitet.</source>
        <translation>All titles of the selected folder are processed.</translation>
    </message>
    <message>
        <source>Es werden alle markierten Titel verarbeitet.</source>
        <translation>All selected titles are processed.</translation>
    </message>
    <message>
        <source>Titelanzahl ausblenden</source>
        <translation>Hide title count</translation>
    </message>
    <message>
        <source>Titelanzahl anzeigen</source>
        <translation>Show title count</translation>
    </message>
    <message>
        <source>Album-Jahr ausblenden</source>
        <translation>Hide album year</translation>
    </message>
    <message>
        <source>Album-Jahr anzeigen</source>
        <translation>Show album year</translation>
    </message>
    <message>
        <source>%1 Einträge werden jetzt gelöscht. Fortfahren?</source>
        <translation>%1 entries will be deleted now. Continue?</translation>
    </message>
    <message>
        <source>Alle importierten Titel aus der Datenbank werden glöscht. OK?</source>
        <translation>All imported titles will be deleted from the database. OK?</translation>
    </message>
    <message>
        <source>Ein Eintrag wird jetzt gelöscht. Fortfahren?</source>
        <translation>One entry will be deleted now. Continue?</translation>
    </message>
    <message>
        <source>Es wurden keine Einträge gefunden, die beim letzten Import nicht übernommen werden konnten.</source>
        <translation>No entries were found that could not be applied during the last import.</translation>
    </message>
    <message>
        <source>Importierte Daten komplett löschen?</source>
        <translation>Delete all imported data?</translation>
    </message>
    <message>
        <source>Melomark wird alle Alben löschen, die keine Titel mehr enthalten.
Möchten Sie die leeren Alben jetzt löschen?</source>
        <translation>Melomark will delete all albums that no longer contain any titles.
Do you want to delete the empty albums now?</translation>
    </message>
    <message>
        <source>Melomark wird alle Interpreten löschen, die keine Titel mehr enthalten.
Möchten Sie die leeren Interpreten jetzt löschen?</source>
        <translation>Melomark will delete all artists that no longer have any titles.
Do you want to delete the empty artists now?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Titel aus dem Ordner &quot;%1&quot; löschen?</source>
        <translation>Do you really want to delete all titles in the folder &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Titel des Albums &quot;%1&quot; löschen?</source>
        <translation>Do you really want to delete all titles of the album &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Titel des Interpreten &quot;%1&quot; löschen?</source>
        <translation>Do you really want to delete all titles of the artist &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie ALLE Daten aus der Datenbank löschen möchten?</source>
        <translation>Are you sure you want to delete ALL data from the database?</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie alle importierten Titel aus der Datenbank löschen möchten?</source>
        <translation>Are you sure you want to delete all imported titles from the database?</translation>
    </message>
    <message>
        <source>Wiedergabeinfos für %1 Titel zurücksetzen?</source>
        <translation>Reset play info for %1 titles?</translation>
    </message>
    <message>
        <source>Wiedergabeinfos für 1 Titel zurücksetzen?</source>
        <translation>Reset play info for 1 title?</translation>
    </message>
    <message>
        <source>Das Rücksichern der zusätzlichen Informationen für Interpreten und Alben kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.
Alle zwischenzeitlich vorgenommenen Änderungen an diesen Daten gehen dadurch verloren.
Möchten Sie die Rücksicherung jetzt vornehmen?</source>
        <translation>Restoring the additional information for artists and albums can take several minutes (depending on the amount).
All changes made to this data in the meantime will be lost.
Do you want to restore now?</translation>
    </message>
    <message>
        <source>Das Sichern der zusätzlichen Informationen für Interpreten und Alben kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.
Möchten Sie die Sicherung jetzt vornehmen?</source>
        <translation>Backing up the additional information for artists and albums can take several minutes (depending on the amount).
Do you want to back up now?</translation>
    </message>
    <message>
        <source>Die MD5-Prüfsumme wurde noch nicht für alle Titel berechnet.
Um eine Rücksicherung auch dann durchführen zu können, wenn sich der Dateiname geändert hat, wird die MD5-Prüfsumme benötigt.
Sollen die fehlenden Prüfsummen automatisch berechnet werden? Dies kann den Vorgang deutlich verlangsamen!</source>
        <translation>The MD5 checksum has not yet been computed for all titles.
The MD5 checksum is needed to restore titles whose file name has changed.
Should the missing checksums be computed automatically? This can slow the operation down considerably!</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Fehlende Prüfsummen automatisch berechnen (langsam)</source>
        <translation>Compute missing checksums automatically (slow)</translation>
    </message>
    <message>
        <source>Keine automatische Berechnung der Prüfsummen</source>
        <translation>Do not compute checksums automatically</translation>
    </message>
    <message>
        <source>Option für die Datensicherung festlegen</source>
        <translation>Choose the backup option</translation>
    </message>
    <message>
        <source>Text-Dateien</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen...</source>
        <translation>Select folder...</translation>
    </message>
    <message>
        <source>Vorgang beendet.</source>
        <translation>Operation finished.</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 title</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Albums analysiert.</source>
        <translation>All titles of the selected album will be analysed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Interpreten analysiert.</source>
        <translation>All titles of the selected artist will be analysed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Ordners analysiert.</source>
        <translation>All titles of the selected folder will be analysed.</translation>
    </message>
    <message>
        <source>Es werden alle noch nicht geprüften Titel der Datenbank analysiert.</source>
        <translation>All titles of the database not yet checked will be analysed.</translation>
    </message>
    <message>
        <source>Es werden die aktuell markierten Titel analysiert.</source>
        <translation>The selected titles will be analysed.</translation>
    </message>
    <message>
        <source>Bibliothek umbenennen</source>
        <translation>Rename library</translation>
    </message>
    <message>
        <source>Bitte geben Sie den Namen der Bibliothek ein:</source>
        <translation>Please enter the name of the library:</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Namen ein.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message>
        <source>Eine Bibliothek mit dem Namen &quot;%1&quot; existiert bereits!</source>
        <translation>A library named &quot;%1&quot; already exists!</translation>
    </message>
    <message>
        <source>Keine Titel</source>
        <translation>No titles</translation>
    </message>
    <message>
        <source>Möchten Sie die Bibliothek &quot;%1&quot; wirklich löschen?</source>
        <translation>Do you really want to delete the library &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Neue Bibliothek</source>
        <translation>New library</translation>
    </message>
    <message>
        <source>Geben Sie den Bezeichner ein, an welchem die Interpreten aufgetrennt werden sollen. Typische Bezeichner sind z.B. feat. oder vs.:</source>
        <translation>Enter the separator at which the artists are to be split. Typical separators are e.g. feat. or vs.:</translation>
    </message>
    <message>
        <source>Interpret auftrennen</source>
        <translation>Split artist</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur den Computernamen ein.<byte value="xd"/>
Die Verwendung von \ oder / ist nicht zulässig.</source>
        <translation>Please enter the computer name only.<byte value="xd"/>
The use of \ or / is not allowed.</translation>
    </message>
    <message>
        <source>Bitten geben Sie den Hostnamen für iTunes an:</source>
        <translation>Please enter the host name for iTunes:</translation>
    </message>
    <message>
        <source>Es befinden sich noch Titel im Vorschaumodus. Es wird empfohlen, die Titel vor dem Export nach iTunes zu übernehmen.</source>
        <translation>There are still titles in preview mode. It is recommended to commit them before the export to iTunes.</translation>
    </message>
    <message>
        <source>Möchten Sie den Export trotzdem starten?</source>
        <translation>Do you want to start the export anyway?</translation>
    </message>
    <message>
        <source>iTunes Host einstellen</source>
        <translation>Set the iTunes host</translation>
    </message>
    <message>
        <source>iTunes wird noch ausgeführt. Es wird empfohlen, iTunes vor dem Export zu beenden.</source>
        <translation>iTunes is still running. It is recommended to close iTunes before the export.</translation>
    </message>
    <message>
        <source>Beim Importieren der fehlenden Titeln wurden doppelte Titel erkannt.<byte value="xd"/>
Möchten Sie die Dubletten jetzt überprüfen?<byte value="xd"/>
<byte value="xd"/>
Sie könnne die Dubletten auch später über das Menü<byte value="xd"/>
&quot;Extras &gt; Dubletten des letzten Imports übprüfen&quot; kontrollieren.</source>
        <translation>Duplicate titles were found while importing the missing titles.<byte value="xd"/>
Do you want to review the duplicates now?<byte value="xd"/>
<byte value="xd"/>
You can also review them later through the menu<byte value="xd"/>
&quot;Tools &gt; Review duplicates of the last import&quot;.</translation>
    </message>
    <message>
        <source>Die Daten wurden erfolgreich übertragen.</source>
        <translation>The data was transferred successfully.</translation>
    </message>
    <message>
        <source>Die Download-Adresse wird nicht geöffnet, da sie keine https-Adresse ist:<byte value="xd"/>
%1</source>
        <translation>The download address is not opened because it is no https address:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Die Update-Adresse &quot;%1&quot; ist ungültig.</source>
        <translation>The update address &quot;%1&quot; is not valid.</translation>
    </message>
    <message>
        <source>Die Update-Adresse &quot;%1&quot; wird nicht verwendet: nur https-Adressen sind erlaubt.</source>
        <translation>The update address &quot;%1&quot; is not used: only https addresses are allowed.</translation>
    </message>
    <message>
        <source>Die Versionsdatei des Servers ist leer.</source>
        <translation>The version file of the server is empty.</translation>
    </message>
    <message>
        <source>Die Versionsdatei des Servers ist ungültig.</source>
        <translation>The version file of the server is not valid.</translation>
    </message>
    <message>
        <source>Die Versionsprüfung ist fehlgeschlagen:<byte value="xd"/>
%1</source>
        <translation>The version check failed:<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Die Versionsprüfung ist in den Einstellungen ausgeschaltet.</source>
        <translation>The version check is switched off in the settings.</translation>
    </message>
    <message>
        <source>Es gibt eine neue Version %1.</source>
        <translation>There is a new version %1.</translation>
    </message>
    <message>
        <source>Es gibt eine neue Version %1<byte value="xd"/>
Möchten Sie die Version jetzt herunterladen?<byte value="xd"/>
<byte value="xd"/>
Details zu der neuen Version finden Sie auf %2</source>
        <translation>There is a new version %1<byte value="xd"/>
Do you want to download it now?<byte value="xd"/>
<byte value="xd"/>
Details of the new version can be found at %2</translation>
    </message>
    <message>
        <source>Fehler bei der Übertragung:</source>
        <translation>Error during the transfer:</translation>
    </message>
    <message>
        <source>Ihre Version befindet sich auf dem aktuellesten Stand.</source>
        <translation>Your version is up to date.</translation>
    </message>
    <message>
        <source>Sie können die automatische Versionsprüfung bei Programmstart in den Einstellungen deaktivieren.</source>
        <translation>You can switch off the automatic version check at program start in the settings.</translation>
    </message>
    <message>
        <source>Sollen alle Aliasse zu Interpreten und Alben gelöscht werden?</source>
        <translation>Delete all aliases of artists and albums?</translation>
    </message>
    <message>
        <source>Bitte starten Sie Melomark neu, um die Änderung zu aktivieren.</source>
        <translation>Please restart Melomark to apply the change.</translation>
    </message>
    <message>
        <source>Interp&amp;ret</source>
        <translation>A&amp;rtist</translation>
    </message>
    <message>
        <source>A&amp;lbum</source>
        <translation>A&amp;lbum</translation>
    </message>
    <message>
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>&amp;Titel</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>Bewertun&amp;g</source>
        <translation>Ratin&amp;g</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Datei&amp;name</source>
        <translation>File &amp;name</translation>
    </message>
    <message>
        <source>Titel/Album</source>
        <translation>Titles/album</translation>
    </message>
    <message>
        <source>Wiedergaben</source>
        <translation>Plays</translation>
    </message>
    <message>
        <source>Ersetzt am</source>
        <translation>Replaced on</translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation>Changed on</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Kommentar(Interpret)</source>
        <translation>Comment (artist)</translation>
    </message>
    <message>
        <source>Kommentar (Interpret)</source>
        <translation>Comment (artist)</translation>
    </message>
    <message>
        <source>Kommentar(Album)</source>
        <translation>Comment (album)</translation>
    </message>
    <message>
        <source>Kommentar (Album)</source>
        <translation>Comment (album)</translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Filterbedingungen leeren (Umsch+Esc)</source>
        <translation>Clear the filter conditions (Shift+Esc)</translation>
    </message>
    <message>
        <source>Ganze Alben anzeigen</source>
        <translation>Show whole albums</translation>
    </message>
    <message>
        <source>Go!</source>
        <translation>Go!</translation>
    </message>
    <message>
        <source>Nur Compilations anzeigen</source>
        <translation>Show compilations only</translation>
    </message>
    <message>
        <source>Phonetisch</source>
        <translation>Phonetic</translation>
    </message>
    <message>
        <source>Schnellsuche konfigurieren...</source>
        <translation>Configure the quick search...</translation>
    </message>
    <message>
        <source>Suche beenden (Esc)</source>
        <translation>End the search (Esc)</translation>
    </message>
    <message>
        <source>Zuletzt verwendete Filter...</source>
        <translation>Recently used filters...</translation>
    </message>
    <message>
        <source>%1 Titel der Playliste konnten nicht in Ihrer Datenbank gefunden werden.</source>
        <translation>%1 titles of the playlist could not be found in your database.</translation>
    </message>
    <message>
        <source>Die Titel der Playliste konnten nicht in Ihrer Datenbank gefunden werden.</source>
        <translation>The titles of the playlist could not be found in your database.</translation>
    </message>
    <message>
        <source>Ein Titel der Playliste konnte nicht in Ihrer Datenbank gefunden werden.</source>
        <translation>One title of the playlist could not be found in your database.</translation>
    </message>
    <message>
        <source>Aktuelle Datei löschen</source>
        <translation>Delete the current file</translation>
    </message>
    <message>
        <source>Als Standard definieren</source>
        <translation>Make it the default</translation>
    </message>
    <message>
        <source>Bild-Dateien</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht umbenannt werden:
%2</source>
        <translation>File &quot;%1&quot; could not be renamed:
%2</translation>
    </message>
    <message>
        <source>Der Name &quot;%1&quot; ist kein gültiger Dateiname.</source>
        <translation>The name &quot;%1&quot; is not a valid file name.</translation>
    </message>
    <message>
        <source>Der markierte Titel befindet sich noch im Vorschaumodus. Möchten Sie die Originaldatei wirklich ändern?</source>
        <translation>The selected title is still in preview mode. Do you really want to change the original file?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; existiert bereits.</source>
        <translation>The file &quot;%1&quot; already exists.</translation>
    </message>
    <message>
        <source>Doppelklicken, um Albencover zu suchen...</source>
        <translation>Double-click to search for album covers...</translation>
    </message>
    <message>
        <source>Eingebettete %1-Datei</source>
        <translation>Embedded %1 file</translation>
    </message>
    <message>
        <source>Kein Bild</source>
        <translation>No picture</translation>
    </message>
    <message>
        <source>Mehrere Titel</source>
        <translation>Several titles</translation>
    </message>
    <message>
        <source>Metadaten umbenennen...</source>
        <translation>Rename metadata...</translation>
    </message>
    <message>
        <source>Metadaten verschieben...</source>
        <translation>Move metadata...</translation>
    </message>
    <message>
        <source>Nächste Datei</source>
        <translation>Next file</translation>
    </message>
    <message>
        <source>Die Protokolldatei kann nicht geöffnet werden: %1</source>
        <translation>The log file cannot be opened: %1</translation>
    </message>
    <message>
        <source>Import beendet.<byte value="xd"/>
<byte value="xd"/>
%1 Titel aktualisiert,<byte value="xd"/>
%2 Titel unverändert,<byte value="xd"/>
%3 Datei(en) nicht gefunden.</source>
        <translation>Import finished.<byte value="xd"/>
<byte value="xd"/>
%1 titles updated,<byte value="xd"/>
%2 titles unchanged,<byte value="xd"/>
%3 file(s) not found.</translation>
    </message>
    <message>
        <source>Möchten Sie die Protokolldatei anzeigen?</source>
        <translation>Do you want to see the log file?</translation>
    </message>
    <message>
        <source>Vorherige Datei</source>
        <translation>Previous file</translation>
    </message>
    <message>
        <source>Finde mehr von </source>
        <translation>Find more of </translation>
    </message>
    <message>
        <source>Alben mit Internetdatenbank abgleichen</source>
        <translation>Match albums with an online database</translation>
    </message>
    <message>
        <source>Erfolgreich zugeordnet: </source>
        <translation>Assigned successfully: </translation>
    </message>
    <message>
        <source>Es wurden keine Änderungen vorgenommen.</source>
        <translation>No changes were made.</translation>
    </message>
    <message>
        <source>Interpreten mit Internetdatenbank abgleichen</source>
        <translation>Match artists with an online database</translation>
    </message>
    <message>
        <source>Nicht gefunden: </source>
        <translation>Not found: </translation>
    </message>
    <message>
        <source>Suche nach Genre abbrechen</source>
        <translation>Cancel the genre search</translation>
    </message>
    <message>
        <source>Suche nach Genre beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Genre search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach Genre wurde abgebrochen.</source>
        <translation>The genre search was cancelled.</translation>
    </message>
    <message>
        <source>Suche nach Jahr-Informationen abbrechen</source>
        <translation>Cancel the release-year search</translation>
    </message>
    <message>
        <source>Suche nach Jahr-Informationen beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Release-year search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach Jahr-Informationen wurde abgebrochen.</source>
        <translation>The release-year search was cancelled.</translation>
    </message>
    <message>
        <source>Suchlauf wurde beendet.</source>
        <translation>The search has ended.</translation>
    </message>
    <message>
        <source>Albencover suchen</source>
        <translation>Search album covers</translation>
    </message>
    <message>
        <source>Keine Bilder gefunden.</source>
        <translation>No pictures found.</translation>
    </message>
    <message>
        <source>Es werden die Liedtexte aller Titel der Datenbank gesucht.</source>
        <translation>The lyrics of all titles of the database are looked up.</translation>
    </message>
    <message>
        <source>Es werden die Liedtexte aller Titel des aktuell markierten Albums gesucht.</source>
        <translation>The lyrics of all titles of the selected album are looked up.</translation>
    </message>
    <message>
        <source>Es werden die Liedtexte aller Titel des aktuell markierten Interpreten gesucht.</source>
        <translation>The lyrics of all titles of the selected artist are looked up.</translation>
    </message>
    <message>
        <source>Es werden die Liedtexte aller Titel des aktuell markierten Ordners gesucht.</source>
        <translation>The lyrics of all titles of the selected folder are looked up.</translation>
    </message>
    <message>
        <source>Es werden die Liedtexte der aktuell markierten Titel gesucht.</source>
        <translation>The lyrics of the selected titles are looked up.</translation>
    </message>
    <message>
        <source>Leider wurde die MD5-Summe nicht für ausreichend viele Titel berechnet.
Eine Relokalisierung ist daher nicht sinnvoll durchführbar.</source>
        <translation>Unfortunately the MD5 checksum has not been computed for enough titles.
A relocation therefore cannot be done sensibly.</translation>
    </message>
    <message>
        <source>Bitte geben Sie den Pfad zu den ursprünglichen Dateien ein. Melomark wird versuchen, die Titel aus der Datenbank den ursprünglichen Titeln zuzuordnen.
ACHTUNG: Diese Funktion befindet sich noch im BETA-Stadium.</source>
        <translation>Please enter the path to the original files. Melomark will try to assign the titles of the database to the original titles.
CAUTION: This function is still in BETA.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Möchten Sie den Vorgang jetzt starten (kann möglicherweise länger dauern)?</source>
        <translation>Do you want to start now (this may take a while)?</translation>
    </message>
    <message>
        <source>Fertig.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Das Rücksichern der Schlagworte/Bibliotheken kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.
Alle zwischenzeitlich vorgenommenen Änderungen an Schlagworten oder Bibliotheken gehen verloren.
Möchten Sie die Rücksicherung jetzt vornehmen?</source>
        <translation>Restoring the tags/libraries may take several minutes (depending on their size).
All changes made to tags or libraries in the meantime will be lost.
Do you want to restore them now?</translation>
    </message>
    <message>
        <source>Das Sichern der Schlagworte/Bibliotheken kann (je nach Umfang) mehrere Minuten in Anspruch nehmen.
Möchten Sie die Sicherung jetzt vornehmen?</source>
        <translation>Backing up the tags/libraries may take several minutes (depending on their size).
Do you want to back them up now?</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Im Internet suchen</source>
        <translation>Search the Internet</translation>
    </message>
    <message>
        <source>Liedtext bearbeiten</source>
        <translation>Edit lyrics</translation>
    </message>
    <message>
        <source>Liedtext entfernen</source>
        <translation>Remove lyrics</translation>
    </message>
    <message>
        <source>Liedtext in Zwischenablage kopieren</source>
        <translation>Copy lyrics to the clipboard</translation>
    </message>
    <message>
        <source>Liedtexte im Internet suchen</source>
        <translation>Search the Internet for lyrics</translation>
    </message>
    <message>
        <source>Albumliste</source>
        <translation>Album list</translation>
    </message>
    <message>
        <source>Berechnung der korrigierten Bitrate abbrechen</source>
        <translation>Cancel the corrected bitrate calculation</translation>
    </message>
    <message>
        <source>Berechnung der korrigierten Bitrate beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Calculation of the corrected bitrate finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Berechnung der korrigierten Bitrate beendet.
Es sind %1 Fehler aufgetreten.
Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Calculation of the corrected bitrate finished.
%1 errors occurred.
Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Bericht erstellt.</source>
        <translation>Report created.</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Die Berechnung der korrigierten Bitrate  wurde abgebrochen.</source>
        <translation>The calculation of the corrected bitrate was cancelled.</translation>
    </message>
    <message>
        <source>Erzeuge Bericht...</source>
        <translation>Creating the report...</translation>
    </message>
    <message>
        <source>Excel-Dateien</source>
        <translation>Excel files</translation>
    </message>
    <message>
        <source>Export beendet.</source>
        <translation>Export finished.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Suche nach BPM abbrechen</source>
        <translation>Cancel the BPM search</translation>
    </message>
    <message>
        <source>Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>BPM search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach BPM wurde abgebrochen.</source>
        <translation>The BPM search was cancelled.</translation>
    </message>
    <message>
        <source>csv-Dateien</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>html-Dateien</source>
        <translation>HTML files</translation>
    </message>
    <message>
        <source>xml-Dateien</source>
        <translation>XML files</translation>
    </message>
    <message>
        <source>Geniales Programm zum Aufräumen von Musiksammlungen</source>
        <translation>Brilliant program for tidying up music collections</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Dateisystem</source>
        <translation>File system</translation>
    </message>
    <message>
        <source>Daten</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Datenträgergröße: %1. Bereits belegt: %2.</source>
        <translation>Disc size: %1. Already used: %2.</translation>
    </message>
    <message>
        <source>Kein CD-Laufwerk gefunden!</source>
        <translation>No CD drive found!</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Änderungen verwerfen?</source>
        <translation>Do you really want to discard all changes?</translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Zu schreiben: %1. Noch verfügbar: %2.</source>
        <translation>To write: %1. Still available: %2.</translation>
    </message>
    <message>
        <source>Der Cover-Typ konnte nicht geändert werden: %1</source>
        <translation>The picture type could not be changed: %1</translation>
    </message>
    <message>
        <source>Die Datei enthält das Bild nicht mehr.</source>
        <translation>The file no longer holds the picture.</translation>
    </message>
    <message>
        <source>Die Datei kann nicht gelesen werden.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>Alle Einträge unter dem markierten Eintrag sind bereits aufgeklappt.</source>
        <translation>All items below the selected item are expanded already.</translation>
    </message>
    <message>
        <source>Der Konsistenzcheck ist beendet. Möchten Sie das Protokoll anzeigen?</source>
        <translation>The consistency check has finished. Do you want to see its report?</translation>
    </message>
    <message>
        <source>Der Konsistenzcheck ist beendet.</source>
        <translation>The consistency check has finished.</translation>
    </message>
    <message>
        <source>Der Konsistenzcheck wurde abgebrochen.</source>
        <translation>The consistency check was cancelled.</translation>
    </message>
    <message>
        <source>Die Titelanzahl aller Alben war bereits richtig.</source>
        <translation>The track counts of all albums were right already.</translation>
    </message>
    <message>
        <source>Die Titelanzahl von %1 Alben wurde berichtigt.</source>
        <translation>The track counts of %1 albums were corrected.</translation>
    </message>
    <message>
        <source>Für die Versionsprüfung ist keine Update-Adresse eingestellt.</source>
        <translation>No update address is set for the version check.</translation>
    </message>
    <message>
        <source>Suchlauf wurde abgebrochen.</source>
        <translation>The search was cancelled.</translation>
    </message>
    <message>
        <source>Unter dem markierten Eintrag ist nichts aufgeklappt, das eingeklappt werden könnte.</source>
        <translation>Nothing below the selected item is expanded: there is nothing to collapse.</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Adresse des Videos (leer: kein Favorit):</source>
        <translation>Address of the video (empty: no favourite):</translation>
    </message>
    <message>
        <source>Als Favorit markieren</source>
        <translation>Mark as favourite</translation>
    </message>
    <message>
        <source>Als Favorit markieren...</source>
        <translation>Mark as favourite...</translation>
    </message>
    <message>
        <source>Bei %1 suchen</source>
        <translation>Search on %1</translation>
    </message>
    <message>
        <source>Favoriten-Video ansehen</source>
        <translation>Watch the favourite video</translation>
    </message>
    <message>
        <source>%1 Titel konnten nicht nachgeschlagen werden: %2</source>
        <translation>%1 titles could not be looked up: %2</translation>
    </message>
    <message>
        <source>1 Titel konnte nicht nachgeschlagen werden: %1</source>
        <translation>1 title could not be looked up: %1</translation>
    </message>
    <message>
        <source>Die Musikerkennung wurde nach diesem Fehler abgebrochen: %1</source>
        <translation>Music recognition was cancelled after this error: %1</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Titel analyisert werden, %1 Dateien konnten nicht im Dateisystem gefunden werden.</source>
        <translation>Not all titles could be analysed: %1 files could not be found in the file system.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Titel analyisert werden, eine Datei wurde nicht im Dateisystem gefunden.</source>
        <translation>Not all titles could be analysed: one file could not be found in the file system.</translation>
    </message>
    <message>
        <source>Keine Titel gewählt.</source>
        <translation>No titles selected.</translation>
    </message>
    <message>
        <source>Melomark - Musikerkennung</source>
        <translation>Melomark - Music recognition</translation>
    </message>
    <message>
        <source>Musikerkennung ist fehlgeschlagen: </source>
        <translation>Music recognition failed: </translation>
    </message>
    <message>
        <source>Sie haben eine große Menge von Titeln für die Musikerkennung ausgewählt. Dieser Vorgang kann möglicherweise mehrere Stunden in Anspruch nehmen.
Möchten Sie die Musikerkennung für die gewählten %1 Titel jetzt starten?</source>
        <translation>You have selected a large number of titles for music recognition. This may take several hours.
Do you want to start music recognition for the %1 selected titles now?</translation>
    </message>
    <message>
        <source>Achtung: Sie haben %1 Dateien zum Editieren der Bilder markiert.Das Einlesen und verarbeiten der Bilder von vielen Dateien kann einige Zeit in Anspruch nehmen.<byte value="xd"/>
Möchten Sie den Vorgang fortsetzen?</source>
        <translation>Attention: you have selected %1 files for editing their pictures. Reading and processing the pictures of many files can take some time.<byte value="xd"/>
Do you want to continue?</translation>
    </message>
    <message>
        <source>Diese News-Meldung künftig nicht mehr anzeigen</source>
        <translation>Do not show this news message again</translation>
    </message>
    <message>
        <source>Melomark News</source>
        <translation>Melomark News</translation>
    </message>
    <message>
        <source>Playlisteneditor schließen</source>
        <translation>Close playlist editor</translation>
    </message>
    <message>
        <source>Es wurden keine Multi-CD-Alben gefunden, deren CDs sich zu einem Album zusammenfassen lassen.</source>
        <translation>No multi-disc albums were found whose discs could be joined into one album.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie in der Baumansicht das Album aus, dessen Daten gesucht werden sollen.</source>
        <translation>Please choose the album in the tree whose data are to be looked up.</translation>
    </message>
    <message>
        <source>Um diese Ansicht nutzen zu können, müssen Sie Ihre Titel zunächst analysieren.
Bitte verwenden Sie hierzu das Menü &quot;%1&quot;.</source>
        <translation>To use this view, you first have to analyse your titles.
Please use the menu &quot;%1&quot; for this.</translation>
    </message>
</context>
<context>
    <name>TMainFrame</name>
    <message>
        <source>MeloMKIcons.dll wurde nicht gefunden. Bitte installieren Sie die Anwendung erneut.</source>
        <translation>MeloMKIcons.dll was not found. Please install the application again.</translation>
    </message>
    <message>
        <source>Der Ordner für die Anwendungsdaten (%1) ist schreibgeschützt. Bitte überprüfen Sie die Berechtigungen auf Betriebssystemebene.</source>
        <translation>The application data folder (%1) is write-protected. Please check its permissions in the operating system.</translation>
    </message>
</context>
<context>
    <name>TMainSearch</name>
    <message>
        <source>Der Titel &quot;%1&quot; kann nicht abgespielt werden:
%2</source>
        <translation>The title &quot;%1&quot; cannot be played:
%2</translation>
    </message>
    <message>
        <source>In diesem Fenster ist keine Playliste geöffnet.</source>
        <translation>No playlist is open in this window.</translation>
    </message>
    <message>
        <source>Neue Bibliothek</source>
        <translation>New library</translation>
    </message>
    <message>
        <source>Name der Bibliothek:</source>
        <translation>Name of the library:</translation>
    </message>
    <message>
        <source>%1 Titel in der Bibliothek &quot;%2&quot; geändert</source>
        <translation>%1 title(s) changed in the library &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>TMainSearchPanels</name>
    <message>
        <source>FlexFilter</source>
        <translation>Flex filter</translation>
    </message>
</context>
<context>
    <name>TManageArtistsForm</name>
    <message>
        <source>Der Titel %1 wurde nicht gefunden.</source>
        <translation>The title %1 was not found.</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Interpreten an.</source>
        <translation>Please enter an artist.</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>An manchen Titeln eines Albums sind mehrere Interpreten  beteiligt. Hier können Sie den Hauptinterpreten festlegen sowie weitere Interpreten zuordnen</source>
        <translation>Some titles of an album involve several artists. Here you can set the lead artist and assign further artists</translation>
    </message>
    <message>
        <source>Hauptinterpret</source>
        <translation>Lead artist</translation>
    </message>
    <message>
        <source>Interpret automatisch auftrennen</source>
        <translation>Split artist automatically</translation>
    </message>
    <message>
        <source>Interpreten bearbeiten</source>
        <translation>Edit artists</translation>
    </message>
    <message>
        <source>Interpreten bearbeiten, hinzufügen, entfernen</source>
        <translation>Edit, add and remove artists</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Speichern &amp;&amp; Schließen</source>
        <translation>Save &amp;&amp; Close</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zusätzliche Interpreten</source>
        <translation>Additional artists</translation>
    </message>
    <message>
        <source>Ändern</source>
        <translation>Change</translation>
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
        <source>Nicht geschriebene Felder: %1</source>
        <translation>Fields not written: %1</translation>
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
        <source>Fehler: Die Datei ist beschädigt und wurde dem Titel nicht zugeordnet.</source>
        <translation>Error: the file is damaged and was not assigned to its title.</translation>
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
    <message>
        <source>Der Dateiname ist kein gültiges UTF-8 und kann nicht berichtigt werden: %1</source>
        <translation>The file name is not valid UTF-8 and cannot be mended: %1</translation>
    </message>
    <message>
        <source>Der Ordnername ist kein gültiges UTF-8, seine Dateien werden nicht importiert: %1</source>
        <translation>The folder&apos;s name is not valid UTF-8; its files are not imported: %1</translation>
    </message>
    <message>
        <source>der ursprüngliche Name ist inzwischen vergeben</source>
        <translation>the original name has been taken meanwhile</translation>
    </message>
    <message>
        <source>die Datei unter dem neuen Namen ist inzwischen eine andere oder wurde geändert</source>
        <translation>the file under the new name is another one now or was changed</translation>
    </message>
    <message>
        <source>der Ordner ist nicht erreichbar</source>
        <translation>the folder cannot be reached</translation>
    </message>
    <message>
        <source>Umbenennen fehlgeschlagen: %1</source>
        <translation>Renaming failed: %1</translation>
    </message>
    <message>
        <source>%1 (ursprünglich &quot;%2&quot;): %3</source>
        <translation>%1 (originally &quot;%2&quot;): %3</translation>
    </message>
    <message>
        <source>Diese Dateien behalten den gültigen Namen, den sie beim Import bekommen haben, weil ihr ursprünglicher Name nicht zurückgegeben werden konnte:</source>
        <translation>These files keep the valid name they were given at their import, because their original name could not be given back:</translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>Der Pfad ist länger, als das System erlaubt (%1 Bytes, höchstens %2)</source>
        <translation>The path is longer than the system allows (%1 bytes, at most %2)</translation>
    </message>
    <message>
        <source>Der Ordner kann nicht gelesen werden: %1</source>
        <translation>The folder cannot be read: %1</translation>
    </message>
    <message>
        <source>Der Eintrag kann nicht gelesen werden: %1</source>
        <translation>The entry cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>TMetaRenameForm</name>
    <message>
        <source>Albencover umbenennen und nummerieren</source>
        <translation>Rename and number album covers</translation>
    </message>
    <message>
        <source>Hier haben Sie die Möglichkeit, Albencover und zusätzliche Metadaten zu den Alben umzubenennen und neu durchzunummerieren.</source>
        <translation>Here you can rename album covers and other metadata of the albums and number them anew.</translation>
    </message>
    <message>
        <source>Global umbenennen</source>
        <translation>Rename globally</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Nur Dateien verarbeiten, die folgendem Namensschema entsprechen:</source>
        <translation>Only process files that match this name pattern:</translation>
    </message>
    <message>
        <source>Immer den als Haupteintrag markierten Eintrag verwenden</source>
        <translation>Always use the entry marked as main</translation>
    </message>
    <message>
        <source>Nur den als Haupteintrag markierten Eintrag verwenden</source>
        <translation>Only use the entry marked as main</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Neuer Dateiname (ohne Erweiterung):</source>
        <translation>New file name (without extension):</translation>
    </message>
    <message>
        <source>Zu verarbeitenden Dateierweiterungen ohne Platzhalter (* oder ?).</source>
        <translation>File extensions to process, without wildcards (* or ?).</translation>
    </message>
    <message>
        <source>Die gesamte Sammlung wird verarbeitet</source>
        <translation>The whole collection is processed</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur gültige Dateierweiterungen ohne Platzhalter (* oder ?) an. Als Trennzeichen verwenden Sie bitte nur Kommas.</source>
        <translation>Please enter only valid file extensions without wildcards (* or ?). Separate them with commas only.</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!</source>
        <translation>Please enter only a valid file name without wildcards (* or ?)!</translation>
    </message>
    <message>
        <source>Bitte nur einen Dateifilter ohne Pfadangabe verwenden!</source>
        <translation>Please use only a file filter without a path!</translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher verfügbar.</source>
        <translation>Not enough memory available.</translation>
    </message>
    <message>
        <source>1 Datei wurde umbenannt.</source>
        <translation>1 file was renamed.</translation>
    </message>
    <message>
        <source>%1 Dateien wurde umbenannt.</source>
        <translation>%1 files were renamed.</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>Scan finished successfully.</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Dateien umbenannt werden. Möchten Sie das Fehlerprotokoll anzeigen?</source>
        <translation>Not all files could be renamed. Do you want to see the error log?</translation>
    </message>
</context>
<context>
    <name>TMusicBrainz</name>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
</context>
<context>
    <name>TPUIDHelper</name>
    <message>
        <source>Nicht genügend freier Arbeitsspeicher vorhanden.</source>
        <translation>Not enough free memory available.</translation>
    </message>
    <message>
        <source>Bitte starten Sie Melomark neu und beenden Sie ggf. nicht benötigte Programme.</source>
        <translation>Please restart Melomark and close any programs you do not need.</translation>
    </message>
</context>
<context>
    <name>TPcreRegex</name>
    <message>
        <source>%1 (an Position %2)</source>
        <translation>%1 (at position %2)</translation>
    </message>
    <message>
        <source>Der Reguläre Ausdruck ist für diesen Wert zu aufwendig (Grenze der Suche erreicht).</source>
        <translation>The regular expression is too costly for this value (search limit reached).</translation>
    </message>
</context>
<context>
    <name>TPlayDetailsForm</name>
    <message>
        <source>Melomark - Wiedergabe</source>
        <translation>Melomark - Playback</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Vorheriger Titel</source>
        <translation>Previous title</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Stoppen</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Nächster Titel</source>
        <translation>Next title</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>TPlayInfoForm</name>
    <message>
        <source>Zuletzt gespielte Titel</source>
        <translation>Last played titles</translation>
    </message>
    <message>
        <source>Sie können die Titel per Doppelklick erneut abspielen oder per Drag&amp;Drop in eine Playliste oder den Dateimanager ziehen. Kontextmenü per Rechte-Maus-Taste für Details.</source>
        <translation>Double-click a title to play it again, or drag it into a playlist or the file manager. Right-click for the context menu.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>In Listenansicht anzeigen</source>
        <translation>Show in list view</translation>
    </message>
    <message>
        <source>Im Dateimanager zeigen</source>
        <translation>Show in file manager</translation>
    </message>
    <message>
        <source>Als Playliste speichern...</source>
        <translation>Save as playlist...</translation>
    </message>
    <message>
        <source>In Textdatei speichern...</source>
        <translation>Save to text file...</translation>
    </message>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Alles markieren</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Markierte Einträge aus Liste entfernen</source>
        <translation>Remove selected entries from the list</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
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
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Text-Dateien</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Einträge wirklich aus der Liste entfernen?</source>
        <translation>Do you really want to remove the selected entries from the list?</translation>
    </message>
</context>
<context>
    <name>TPlayerControl</name>
    <message>
        <source>Titel aktuell nicht verfügbar: &quot;%1&quot;</source>
        <translation>Title currently not available: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht wiedergegeben werden: %2</source>
        <translation>The file &quot;%1&quot; cannot be played: %2</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>TPlaylistEditor</name>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Die Playliste wurde zwischenzeitlich im Dateisystem geändert. Möchten Sie die Playliste neu laden?</source>
        <translation>The playlist has been changed in the file system meanwhile. Do you want to reload the playlist?</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Hinweis: Alle in Melomark vorgenommenen Änderungen gehen hierdurch verloren.</source>
        <translation>Note: all changes made in Melomark will be lost.</translation>
    </message>
    <message>
        <source>Möchten Sie die geänderte Playliste speichern?</source>
        <translation>Do you want to save the changed playlist?</translation>
    </message>
    <message>
        <source>Ungespeicherte Playliste</source>
        <translation>Unsaved playlist</translation>
    </message>
    <message>
        <source>von</source>
        <comment>the artist who performs the title</comment>
        <translation>by</translation>
    </message>
</context>
<context>
    <name>TPlaylistEditorForm</name>
    <message>
        <source>Playliste</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <source>Playliste reparieren...</source>
        <translation>Repair playlist...</translation>
    </message>
</context>
<context>
    <name>TPlaylistPanel</name>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Titel abspielen</source>
        <translation>Play title</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Neue Playliste</source>
        <translation>New playlist</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Playliste öffnen...</source>
        <translation>Open playlist...</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Playliste speichern</source>
        <translation>Save playlist</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Aus Playliste entfernen (Entf)</source>
        <translation>Remove from playlist (Del)</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Neues Playlisten-Fenster</source>
        <translation>New playlist window</translation>
    </message>
    <message>
        <source>Filtern</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter zurücksetzen</source>
        <translation>Reset filter</translation>
    </message>
    <message>
        <source>Unbenannte Playliste</source>
        <translation>Untitled playlist</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Reparieren</source>
        <translation>Repair</translation>
    </message>
    <message>
        <source>Playliste reparieren...</source>
        <translation>Repair playlist...</translation>
    </message>
</context>
<context>
    <name>TPlaylistTool</name>
    <message>
        <source>&quot;%1&quot; ist keine Datei.</source>
        <translation>&quot;%1&quot; is not a file.</translation>
    </message>
    <message>
        <source>Die Playliste &quot;%1&quot; kann nicht geschrieben werden: %2</source>
        <translation>The playlist &quot;%1&quot; cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Sicherungskopie &quot;%1&quot; kann nicht angelegt werden: %2</source>
        <translation>The backup copy &quot;%1&quot; cannot be created: %2</translation>
    </message>
    <message>
        <source>Die Playliste &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The playlist &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist zu groß für eine Playliste.</source>
        <translation>The file &quot;%1&quot; is too large for a playlist.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine Playliste (Binärdaten).</source>
        <translation>The file &quot;%1&quot; is not a playlist (binary data).</translation>
    </message>
</context>
<context>
    <name>TPortableDeviceManager</name>
    <message>
        <source>Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät und die Daten im Windows-Explorer verfügbar sind.</source>
        <translation>Please check that the device is connected properly and that the device and its data are available in the file manager.</translation>
    </message>
    <message>
        <source>Das Anlegen eines neuen Objekts auf dem Mediengerät ist fehlgeschlagen.</source>
        <translation>Creating a new object on the media device failed.</translation>
    </message>
    <message>
        <source>Das Auflisten der Dateiinhalte ist fehlgeschlagen.</source>
        <translation>Listing the file contents failed.</translation>
    </message>
    <message>
        <source>Das Gerät &quot;%1&quot; konnte nicht gefunden werden!</source>
        <translation>The device &quot;%1&quot; could not be found!</translation>
    </message>
    <message>
        <source>Das Mediengerät konnte keinen Inputstream bereitstellen.</source>
        <translation>The media device could not provide an input stream.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; konnte nicht angelegt werden: %2</source>
        <translation>The folder &quot;%1&quot; could not be created: %2</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Der Lesezugriff auf das Mediengerät ist fehlgeschlagen.</source>
        <translation>Reading from the media device failed.</translation>
    </message>
    <message>
        <source>Der Schreibzugriff auf das Mediengerät ist fehlgeschlagen.</source>
        <translation>Writing to the media device failed.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht auf das Mediengerät kopiert werden.</source>
        <translation>The file &quot;%1&quot; could not be copied to the media device.</translation>
    </message>
    <message>
        <source>Die Datei mit ID %1 konnte nicht vom Mediengerät gelöscht werden.</source>
        <translation>The file with ID %1 could not be deleted from the media device.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Mediengerät &quot;%1&quot; konnte nicht hergestellt werden!</source>
        <translation>The connection to the media device &quot;%1&quot; could not be established!</translation>
    </message>
    <message>
        <source>Es konnte kein neuer Ordner auf dem Mediengerät angelegt werden.</source>
        <translation>No new folder could be created on the media device.</translation>
    </message>
    <message>
        <source>Verbindung zu Gerät &quot;%1&quot; wird hergestellt...</source>
        <translation>Connecting to device &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Verfügbare Mediengeräte werden gesucht...</source>
        <translation>Looking for available media devices...</translation>
    </message>
    <message>
        <source>Verzeichnisstruktur wird eingelesen...</source>
        <translation>Reading the folder structure...</translation>
    </message>
</context>
<context>
    <name>TPowerNoticeForm</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Der Computer wird in %1 Sekunden heruntergefahren.</source>
        <translation>The computer will shut down in %1 seconds.</translation>
    </message>
    <message>
        <source>Der Energiesparmodus wird in %1 Sekunden aktiviert.</source>
        <translation>Standby will start in %1 seconds.</translation>
    </message>
</context>
<context>
    <name>TPowerSave</name>
    <message>
        <source>Andere Programme blockieren den Vorgang:</source>
        <translation>Other programs block the action:</translation>
    </message>
    <message>
        <source>Das System hat die Anfrage abgelehnt.</source>
        <translation>The system refused the request.</translation>
    </message>
    <message>
        <source>Der Computer kann nicht heruntergefahren werden.</source>
        <translation>The computer cannot be shut down.</translation>
    </message>
    <message>
        <source>Der Energiesparmodus ist auf diesem Computer nicht möglich.</source>
        <translation>This computer cannot go to sleep.</translation>
    </message>
    <message>
        <source>Es ließ sich nicht prüfen, ob andere Programme den Vorgang blockieren.</source>
        <translation>Could not check whether other programs block the action.</translation>
    </message>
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
    <name>TProjectMView</name>
    <message>
        <source>Die Plattform &quot;%1&quot; bietet kein OpenGL.</source>
        <translation>The platform &quot;%1&quot; offers no OpenGL.</translation>
    </message>
    <message>
        <source>Es kann kein OpenGL-Kontext aktiviert werden.</source>
        <translation>No OpenGL context can be made current.</translation>
    </message>
    <message>
        <source>OpenGL %1.%2 ist zu alt (3.3 wird benötigt).</source>
        <translation>OpenGL %1.%2 is too old (3.3 is needed).</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; kann nicht dargestellt werden: %2</source>
        <translation>The preset &quot;%1&quot; cannot be shown: %2</translation>
    </message>
    <message>
        <source>projectM kann sie nicht laden.</source>
        <translation>projectM cannot load it.</translation>
    </message>
    <message>
        <source>projectM kann nicht gestartet werden: %1</source>
        <translation>projectM cannot be started: %1</translation>
    </message>
</context>
<context>
    <name>TQuickFilterManager</name>
    <message>
        <source>Filter speichern</source>
        <translation>Save filter</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Namen für den Filter ein:</source>
        <translation>Please enter a name for the filter:</translation>
    </message>
</context>
<context>
    <name>TRecalcMD5Form</name>
    <message>
        <source>Berechnung beendet, %1 Titel neu berechnet.</source>
        <translation>Calculation finished, %1 titles recalculated.</translation>
    </message>
    <message>
        <source>Berechnung beendet. %1 Titel neu berechnet, %2 konnten nicht analysiert werden (Datei nicht im Zugriff?).</source>
        <translation>Calculation finished. %1 titles recalculated, %2 could not be analysed (file not accessible?).</translation>
    </message>
    <message>
        <source>MD5-Summe neu berechnen</source>
        <translation>Recalculate MD5 checksum</translation>
    </message>
    <message>
        <source>Melomark speichert zu jeder Musikdatei eine Prüfsumme, an der doppelte Dateien erkannt werden.</source>
        <translation>Melomark keeps a checksum of every music file by which duplicate files are recognised.</translation>
    </message>
    <message>
        <source>Nur fehlende MD5-Summen berechnen</source>
        <translation>Calculate missing MD5 checksums only</translation>
    </message>
    <message>
        <source>Verbleibende Zeit: %1</source>
        <translation>Remaining time: %1</translation>
    </message>
    <message>
        <source>Welche Prüfsummen sollen berechnet werden?</source>
        <translation>Which checksums are to be calculated?</translation>
    </message>
    <message>
        <source>Alle Prüfsummen neu berechnen</source>
        <translation>Recalculate all checksums</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
</context>
<context>
    <name>TRegexForm</name>
    <message>
        <source>%1 Titel gefunden</source>
        <translation>%1 titles found</translation>
    </message>
    <message>
        <source>1 Titel gefunden</source>
        <translation>1 title found</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen regulären Ausdruck ein.</source>
        <translation>Please enter a regular expression.</translation>
    </message>
    <message>
        <source>Der Reguläre Ausdruck ist ungültig: %1</source>
        <translation>The regular expression is invalid: %1</translation>
    </message>
    <message>
        <source>Diese Spalte kann nicht geändert werden.</source>
        <translation>This column cannot be changed.</translation>
    </message>
    <message>
        <source>Ersetzen mit</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Albums verarbeitet.</source>
        <translation>All titles of the selected album are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Interpreten verarbeitet.</source>
        <translation>All titles of the selected artist are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel des aktuell markierten Ordners verarbeitet.</source>
        <translation>All titles of the selected folder are processed.</translation>
    </message>
    <message>
        <source>Es werden alle Titel verarbeitet.</source>
        <translation>All titles are processed.</translation>
    </message>
    <message>
        <source>Global suchen</source>
        <translation>Search globally</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>In dieser Spalte kann nicht gesucht werden.</source>
        <translation>This column cannot be searched.</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation>Regular expression</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Suchen (und ersetzen) Sie Texte über einen regulären Ausrdruck. Eine leistungsstarke, feldübergreifende Variante finden Sie im Menü &quot;Bearbeiten &gt; Feldübergreifende  Änderungen&quot;</source>
        <translation>Search (and replace) texts with a regular expression. A powerful variant across fields is in the menu &quot;Edit &gt; Changes across fields&quot;</translation>
    </message>
    <message>
        <source>Suchen in</source>
        <translation>Search in</translation>
    </message>
    <message>
        <source>Suchmaske</source>
        <translation>Search mask</translation>
    </message>
</context>
<context>
    <name>TRenumTracksForm</name>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation>Changed on</translation>
    </message>
    <message>
        <source>Importiert am</source>
        <translation>Imported on</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bit rate</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Absteigend</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Aufsteigend</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Die Titel-Nummern für die markierte Auswahl werden neu durchnummeriert. Klicken Sie auf OK, um den Vorgang zu starten.</source>
        <translation>The track numbers of the selection are numbered anew. Click OK to start.</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Richtung:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>Sortieren nach:</source>
        <translation>Sort by:</translation>
    </message>
    <message>
        <source>Start-Nummer:</source>
        <translation>Start number:</translation>
    </message>
    <message>
        <source>Titel neu nummerieren</source>
        <translation>Renumber tracks</translation>
    </message>
</context>
<context>
    <name>TRepairPlaylistForm</name>
    <message>
        <source>nicht gefunden</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>unverändert</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>eindeutiger Treffer</source>
        <translation>unique match</translation>
    </message>
    <message>
        <source>möglicher Treffer</source>
        <translation>possible match</translation>
    </message>
    <message>
        <source>eventueller Treffer</source>
        <translation>likely match</translation>
    </message>
    <message>
        <source>geratener Treffer</source>
        <translation>guessed match</translation>
    </message>
    <message>
        <source>extrem geratener Treffer</source>
        <translation>wildly guessed match</translation>
    </message>
    <message>
        <source>editiert</source>
        <translation>edited</translation>
    </message>
    <message>
        <source>neuer Eintrag</source>
        <translation>new entry</translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 titles</translation>
    </message>
    <message>
        <source>&amp;Album</source>
        <translation>&amp;Album</translation>
    </message>
    <message>
        <source>&amp;Interpret</source>
        <translation>&amp;Artist</translation>
    </message>
    <message>
        <source>&amp;Suchen</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Titel</source>
        <translation>&amp;Title</translation>
    </message>
    <message>
        <source>(Neu)</source>
        <translation>(new)</translation>
    </message>
    <message>
        <source>(Org.)</source>
        <translation>(orig.)</translation>
    </message>
    <message>
        <source>(ohne Pfad)</source>
        <translation>(without path)</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 title</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret wurde nicht gefunden.</source>
        <translation>The artist you searched for was not found.</translation>
    </message>
    <message>
        <source>Der gesuchte Titel konnte nicht gefunden werden.</source>
        <translation>The title you searched for could not be found.</translation>
    </message>
    <message>
        <source>Die Playliste konnte nicht gelesen werden.</source>
        <translation>The playlist could not be read.</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>Es werden alle Titel verarbeitet.</source>
        <translation>All titles are processed.</translation>
    </message>
    <message>
        <source>Es werden alle markierten Titel verarbeitet.</source>
        <translation>All selected titles are processed.</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Interpret/Titel suchen</source>
        <translation>Search artist/title</translation>
    </message>
    <message>
        <source>Musik-Dateien</source>
        <translation>Music files</translation>
    </message>
    <message>
        <source>Musikdatei zuordnen...</source>
        <translation>Assign music file...</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Möchten Sie die geänderte Playliste speichern?</source>
        <translation>Do you want to save the changed playlist?</translation>
    </message>
    <message>
        <source>Namensschema editieren...</source>
        <translation>Edit name scheme...</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Neuer Eintrag</source>
        <translation>New entry</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Playliste auswählen</source>
        <translation>Choose playlist</translation>
    </message>
    <message>
        <source>Playliste reparieren</source>
        <translation>Repair playlist</translation>
    </message>
    <message>
        <source>Playliste speichern unter...</source>
        <translation>Save playlist as...</translation>
    </message>
    <message>
        <source>Playliste speichern</source>
        <translation>Save playlist</translation>
    </message>
    <message>
        <source>Playliste öffnen...</source>
        <translation>Open playlist...</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Spaltenbreiten automatisch berechnen</source>
        <translation>Fit column widths automatically</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Zuordne&amp;n</source>
        <translation>Assig&amp;n</translation>
    </message>
</context>
<context>
    <name>TReplayFilterForm</name>
    <message>
        <source>Filter für Wiedergabe definieren</source>
        <translation>Define playback filter</translation>
    </message>
    <message>
        <source>Nur Titel mit folgenden Genres wiedergeben:</source>
        <translation>Only play titles of these genres:</translation>
    </message>
    <message>
        <source>Es können mehrere Genres mit ; getrennt angegeben werden. Das Verwenden von Wildcards (*=Beliebig viele Zeichen, ?=Genau ein Zeichen) ist möglich. Exakte Übereinstimmung von Genres durch Verwenden von Anführungszeichen (&quot;)</source>
        <translation>Several genres can be given, separated by ;. Wildcards may be used (*=any number of characters, ?=exactly one character). Exact genre matches with quotation marks (&quot;)</translation>
    </message>
    <message>
        <source>Genre-Filter immer aus dem manuell abgespielten Titel ermitteln</source>
        <translation>Always take the genre filter from the title played by hand</translation>
    </message>
    <message>
        <source>Nur Titel mit folgenden Bewertungen wiedergeben:</source>
        <translation>Only play titles with these ratings:</translation>
    </message>
    <message>
        <source>Min-Wert immer aus dem manuell abgespielten Titel ermitteln</source>
        <translation>Always take the minimum from the title played by hand</translation>
    </message>
    <message>
        <source>Aus aktueller Wiedergabe</source>
        <translation>From current playback</translation>
    </message>
    <message>
        <source>Min. Rating</source>
        <translation>Min. rating</translation>
    </message>
    <message>
        <source>Max. Rating</source>
        <translation>Max. rating</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TReportBrowserForm</name>
    <message>
        <source>Erfolgreich importiert</source>
        <translation>Imported successfully</translation>
    </message>
    <message>
        <source>Duplikate</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Ersetzt</source>
        <translation>Replaced</translation>
    </message>
    <message>
        <source>Fehler beim Import</source>
        <translation>Import errors</translation>
    </message>
    <message>
        <source>Der Report &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The report &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Logdatei &quot;%1&quot; hat eine Größe von %2 MB. Das Laden und Anzeigen dieser Datei kann etwas länger Dauern und benötigt entsprechend viel Arbeitsspeicher.</source>
        <translation>The log file &quot;%1&quot; is %2 MB in size. Loading and showing this file can take a while and needs a corresponding amount of memory.</translation>
    </message>
    <message>
        <source>Klicken Sie auf das Datum des Importlaufs, um die Details anzuzeigen. Das ausführliche Prokoll zeigt, welche Dateien erfolgreich importiert werden konnten bzw. ob die Datei bereits vorhanden oder unzureichend vertaggt war.</source>
        <translation>Click the date of an import run to see its details. The detailed log shows which files were imported successfully, and which were already present or insufficiently tagged.</translation>
    </message>
    <message>
        <source>Reports anzeigen</source>
        <translation>Show reports</translation>
    </message>
    <message>
        <source>Reports der letzten Importläufe</source>
        <translation>Reports of the last import runs</translation>
    </message>
    <message>
        <source>Soll die Datei jetzt angezeigt werden?</source>
        <translation>Show the file now?</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Import- und Übernahmeläufe</source>
        <translation>Import and commit runs</translation>
    </message>
    <message>
        <source>Übernahme</source>
        <translation>Commit</translation>
    </message>
</context>
<context>
    <name>TRescanFolderForm</name>
    <message>
        <source>Alben</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Das angegebene Verzeichnis ist kein Melomark Musikarchiv!</source>
        <translation>The folder given is no Melomark music archive!</translation>
    </message>
    <message>
        <source>Datenbank initialisieren...</source>
        <translation>Initialising the database...</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import completed.</translation>
    </message>
    <message>
        <source>Verfügbare Dateien werden ermittelt, bitte warten...</source>
        <translation>Finding the available files, please wait...</translation>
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
        <source>Musikarchiv neu einlesen</source>
        <translation>Read the music archive again</translation>
    </message>
    <message>
        <source>Falls Sie bereits ein Musikarchiv mit Melomark bearbeitet hatten, können Sie hier das Archiv neu einlesen</source>
        <translation>If you have already kept a music archive with Melomark, you can read the archive in again here</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Bisher verstrichen:</source>
        <translation>Elapsed so far:</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Bitte wählen Sie das Stammverzeichnis Ihrer Melomark Musiksammlung aus</source>
        <translation>Please choose the base folder of your Melomark music collection</translation>
    </message>
    <message>
        <source>Druch das erneute Einlesen ihres Archivs gehen alle nicht-bestätigten Änderungen verloren.</source>
        <translation>Reading your archive again loses all changes not yet committed.</translation>
    </message>
    <message>
        <source>Es wird der Zustand Ihres Musikarchivs vom letzten Übernahmelauf erneut eingelesen.</source>
        <translation>The state of your music archive as of the last commit is read in again.</translation>
    </message>
    <message>
        <source>Ihre Datenbank wird hierdurch von möglichen Inkonsistenzen befreit.</source>
        <translation>This frees your database of possible inconsistencies.</translation>
    </message>
    <message>
        <source>Möchten Sie den Vorgang nun starten?</source>
        <translation>Do you want to start now?</translation>
    </message>
    <message>
        <source>Musiksammlung wurde erfolgreich eingelesen.</source>
        <translation>The music collection was read in successfully.</translation>
    </message>
    <message>
        <source>Gesamtzeit: </source>
        <translation>Total time: </translation>
    </message>
</context>
<context>
    <name>TResolveSampler</name>
    <message>
        <source>Unbekannter Interpret</source>
        <translation>Unknown artist</translation>
    </message>
    <message>
        <source>Unbekanntes Album</source>
        <translation>Unknown album</translation>
    </message>
</context>
<context>
    <name>TResolveSamplerResultForm</name>
    <message>
        <source>Album für alle Titel setzen...</source>
        <translation>Set album for all titles...</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Compilation auflösen</source>
        <translation>Resolve compilation</translation>
    </message>
    <message>
        <source>Interpret für alle Titel setzen...</source>
        <translation>Set artist for all titles...</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Neuer Interpret für Titel &quot;%1&quot;:</source>
        <translation>New artist for title &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Neuer Interpret für alle Titel:</source>
        <translation>New artist for all titles:</translation>
    </message>
    <message>
        <source>Neuer Interpret</source>
        <translation>New artist</translation>
    </message>
    <message>
        <source>Neuer Interpret...</source>
        <translation>New artist...</translation>
    </message>
    <message>
        <source>Neues Album für Titel &quot;%1&quot; von &quot;%2&quot;:</source>
        <translation>New album for title &quot;%1&quot; by &quot;%2&quot;:</translation>
    </message>
    <message>
        <source>Neues Album für alle Titel:</source>
        <translation>New album for all titles:</translation>
    </message>
    <message>
        <source>Neues Album</source>
        <translation>New album</translation>
    </message>
    <message>
        <source>Neues Album...</source>
        <translation>New album...</translation>
    </message>
    <message>
        <source>Ordnen Sie hier die Titel der Compilation den Alben des jeweiligen Interpreten zu.</source>
        <translation>Assign the titles of the compilation to the albums of their artists here.</translation>
    </message>
    <message>
        <source>Ordner auswählen...</source>
        <translation>Select folder...</translation>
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
        <source>benutzerdefiniert</source>
        <translation>user-defined</translation>
    </message>
</context>
<context>
    <name>TRestoreTitleStatsOptionForm</name>
    <message>
        <source>Status der Titel zurücksichern</source>
        <translation>Restore the status of titles</translation>
    </message>
    <message>
        <source>Legen Sie fest, welche Informationen Sie zurücksichern möchten</source>
        <translation>Choose the information you want to restore</translation>
    </message>
    <message>
        <source>Akustischer Fingerabdruck</source>
        <translation>Acoustic fingerprint</translation>
    </message>
    <message>
        <source>BPM</source>
        <translation>BPM</translation>
    </message>
    <message>
        <source>Korrigierte Bitrate</source>
        <translation>Corrected bitrate</translation>
    </message>
    <message>
        <source>Zuletzt gespielt &amp; Anzahl Wiedergaben</source>
        <translation>Last played &amp; play count</translation>
    </message>
    <message>
        <source>Zeitstempel (Importiert, Geändert, Überschrieben)</source>
        <translation>Time stamps (imported, changed, overwritten)</translation>
    </message>
    <message>
        <source>Qualität (Wiedergabefehler)</source>
        <translation>Quality (playback errors)</translation>
    </message>
    <message>
        <source>Video-URL</source>
        <translation>Video URL</translation>
    </message>
    <message>
        <source>ReplayGain</source>
        <translation>ReplayGain</translation>
    </message>
</context>
<context>
    <name>TSearchAmazonAlbumForm</name>
    <message>
        <source>Album bei Amazon suchen</source>
        <translation>Search album at Amazon</translation>
    </message>
    <message>
        <source>Wählen Sie hier das passende Amazon-Album aus, um die weitere Suche durchzuführen</source>
        <translation>Choose the matching Amazon album here to continue the search</translation>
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
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Öffne im Browser...</source>
        <translation>Open in browser...</translation>
    </message>
    <message>
        <source>ASIN</source>
        <translation>ASIN</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
</context>
<context>
    <name>TSearchAmazonAlbumResultForm</name>
    <message>
        <source>Album mit Amazon taggen</source>
        <translation>Tag album with Amazon</translation>
    </message>
    <message>
        <source>Wählen Sie das zu verwendende Album aus und passen Sie ggf. die Bezeichnungen für Album und Interpret an!</source>
        <translation>Choose the album to use and adjust the names of album and artist if needed!</translation>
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
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>CD number</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 title</translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 titles</translation>
    </message>
    <message>
        <source>CD %1</source>
        <translation>CD %1</translation>
    </message>
</context>
<context>
    <name>TSearchBPMThread</name>
    <message>
        <source>Suche BPM... (%1% erledigt)</source>
        <translation>Searching BPM... (%1% done)</translation>
    </message>
    <message>
        <source>Suche nach BPM beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>BPM search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach BPM gestarted.</source>
        <translation>BPM search started.</translation>
    </message>
</context>
<context>
    <name>TSearchBarcodeForm</name>
    <message>
        <source>Album per EAN oder UPC suchen</source>
        <translation>Search album by EAN or UPC</translation>
    </message>
    <message>
        <source>Geben Sie die Barcode (EAN oder UPC) des Albums ein. Wählen Sie das passende Album aus der Liste. Danach können Sie die Titelzuordnung bearbeiten.</source>
        <translation>Enter the barcode (EAN or UPC) of the album. Choose the matching album from the list. Afterwards you can edit the assignment of the titles.</translation>
    </message>
    <message>
        <source>Barcode (EAN oder UPC)</source>
        <translation>Barcode (EAN or UPC)</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Gefundene Alben</source>
        <translation>Albums found</translation>
    </message>
    <message>
        <source>Titelinfos als neues Album importieren</source>
        <translation>Import title data as a new album</translation>
    </message>
    <message>
        <source>CD-Kommentar erfassen</source>
        <translation>Enter CD comment</translation>
    </message>
    <message>
        <source>Dialog anzeigen, wenn Album nicht gefunden wurde</source>
        <translation>Show dialog when the album was not found</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album was not found.</translation>
    </message>
</context>
<context>
    <name>TSearchBox</name>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>TSearchGenre</name>
    <message>
        <source>Setzte Genre für Album %1...</source>
        <translation>Setting the genre of album %1...</translation>
    </message>
    <message>
        <source>Suche Genre... (%1% erledigt)</source>
        <translation>Searching genres... (%1% done)</translation>
    </message>
    <message>
        <source>Suche nach Genre beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Genre search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach Genre gestarted.</source>
        <translation>Genre search started.</translation>
    </message>
</context>
<context>
    <name>TSearchItem</name>
    <message>
        <source>Jedes Vorkommen</source>
        <translation>Every occurrence</translation>
    </message>
    <message>
        <source>Vollständige Übereinstimmung</source>
        <translation>Whole value</translation>
    </message>
    <message>
        <source>Nur ganze Wörter</source>
        <translation>Whole words only</translation>
    </message>
    <message>
        <source>Regulärer Ausdruck</source>
        <translation>Regular expression</translation>
    </message>
</context>
<context>
    <name>TSearchManagerDBUpdater</name>
    <message>
        <source>Soll die Autokorrektur jetzt auf die Datenbank angewendet werden?<byte value="xd"/>
Dieser Vorgang kann mehrere Minuten in Anspruch nehmen!</source>
        <translation>Apply the auto-correction to the library now?<byte value="xd"/>
This can take several minutes!</translation>
    </message>
</context>
<context>
    <name>TSearchResultPopupForm</name>
    <message>
        <source>Ersten Treffer anzeigen</source>
        <translation>Show first match</translation>
    </message>
    <message>
        <source>Suche anwenden</source>
        <translation>Apply search</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>An das Ende der aktive Playliste anfügen</source>
        <translation>Append to the active playlist</translation>
    </message>
    <message>
        <source>Als nächsten Titel in aktive Playliste einfügen</source>
        <translation>Insert as next titles into the active playlist</translation>
    </message>
    <message>
        <source>In neue Playliste einfügen</source>
        <translation>Insert into a new playlist</translation>
    </message>
    <message>
        <source>An den Anfang der CD einfügen</source>
        <translation>Insert at the start of the CD</translation>
    </message>
    <message>
        <source>An das Ende der CD anfügen</source>
        <translation>Append to the end of the CD</translation>
    </message>
    <message>
        <source>Hinzufügen zu Bibliothek</source>
        <translation>Add to library</translation>
    </message>
    <message>
        <source>Neue Bibliothek...</source>
        <translation>New library...</translation>
    </message>
    <message>
        <source>Suche zurücksetzen</source>
        <translation>Reset search</translation>
    </message>
</context>
<context>
    <name>TSearchTriggerFrequencyThread</name>
    <message>
        <source>Berechne korrigierte Bitrate...  (%1% erledigt)</source>
        <translation>Calculating corrected bitrate...  (%1% done)</translation>
    </message>
    <message>
        <source>Berechnung der korrigierten Bitrate beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Calculation of the corrected bitrate finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Die Berechnung der korrigierten Bitrate wurde gestartet</source>
        <translation>The calculation of the corrected bitrate has started</translation>
    </message>
    <message>
        <source>Fehler: Datei konnte nicht mehr gefunden werden.</source>
        <translation>Error: the file could no longer be found.</translation>
    </message>
</context>
<context>
    <name>TSearchYear</name>
    <message>
        <source>Setzte Jahr-Infos für Album %1...</source>
        <translation>Setting the year of album %1...</translation>
    </message>
    <message>
        <source>Suche Jahr-Informationen... (%1% erledigt)</source>
        <translation>Searching release years... (%1% done)</translation>
    </message>
    <message>
        <source>Suche nach Jahr-Informationen beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen.</source>
        <translation>Release-year search finished. Press F5 to show the results.</translation>
    </message>
    <message>
        <source>Suche nach Jahr-Informationen gestarted.</source>
        <translation>Release-year search started.</translation>
    </message>
</context>
<context>
    <name>TSelectAlbumForm</name>
    <message>
        <source>Album auswählen</source>
        <translation>Choose album</translation>
    </message>
    <message>
        <source>Sie haben hier die Möglichkeit, ein Album auszuwählen, in welches die Titel verschoben werden sollen. </source>
        <translation>Here you can choose the album the titles are to be moved to. </translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle anzeigen</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Album nicht ändern</source>
        <translation>Keep album</translation>
    </message>
    <message>
        <source>Album darf nicht leer sein!</source>
        <translation>The album must not be empty!</translation>
    </message>
</context>
<context>
    <name>TSelectFlexFilterForm</name>
    <message>
        <source>Filter laden</source>
        <translation>Load filter</translation>
    </message>
    <message>
        <source>Wählen Sie hier den zu Ladenden Filter aus. Sie können den markierten Filter auch löschen.</source>
        <translation>Choose the filter to load. You can also delete the selected filter.</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Löschen...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>Möchten Sie den markierten Filter wirklich löschen?</source>
        <translation>Do you really want to delete the selected filter?</translation>
    </message>
</context>
<context>
    <name>TSelectFolderForm</name>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Ordner auswählen</source>
        <translation>Select folder</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Wählen Sie aus der Liste den Ordner, den Sie verwenden möchten.</source>
        <translation>Choose the folder you want to use from the list.</translation>
    </message>
</context>
<context>
    <name>TSelectIconForm</name>
    <message>
        <source>Der Ordner &quot;%1&quot; kann nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; cannot be created.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist kein Bild, das als Icon verwendet werden kann.</source>
        <translation>The file &quot;%1&quot; is no picture that can be used as an icon.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; kann nicht nach &quot;%2&quot; kopiert werden: %3</source>
        <translation>The file &quot;%1&quot; cannot be copied to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Hinzufügen...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Icon %1</source>
        <translation>Icon %1</translation>
    </message>
    <message>
        <source>Icon-Dateien (*.ico *.png *.svg)</source>
        <translation>Icon files (*.ico *.png *.svg)</translation>
    </message>
    <message>
        <source>Icons hinzufügen</source>
        <translation>Add icons</translation>
    </message>
    <message>
        <source>Wählen Sie ein Icon aus der Liste aus</source>
        <translation>Choose an icon from the list</translation>
    </message>
</context>
<context>
    <name>TSelectMusicBrainzArtistForm</name>
    <message>
        <source>Interpret auswählen</source>
        <translation>Choose artist</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret ist nicht eindeutig. Wählen Sie aus der Liste den passensten Interpreten aus!</source>
        <translation>The artist searched for is ambiguous. Choose the best matching artist from the list!</translation>
    </message>
    <message>
        <source>Interpret:</source>
        <translation>Artist:</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Beschreibung</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Interpret wie bei MusicBrainz benennen</source>
        <translation>Name the artist as MusicBrainz does</translation>
    </message>
    <message>
        <source>MusicBrainz-Interpret zuordnen</source>
        <translation>Assign MusicBrainz artist</translation>
    </message>
    <message>
        <source>Der gesuchte Interpret wurde nicht gefunden.</source>
        <translation>The artist was not found.</translation>
    </message>
</context>
<context>
    <name>TSelectPictureTypeForm</name>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Bildtypen auswählen</source>
        <translation>Select picture types</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Markieren Sie die Bildtypen, die Sie verwenden möchten. </source>
        <translation>Check the picture types you want to use. </translation>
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
    <name>TSettingsForm</name>
    <message>
        <source>Sprache der Oberfläche (wirkt nach einem Neustart):</source>
        <translation>Language of the user interface (after a restart):</translation>
    </message>
    <message>
        <source>Deutsch|English</source>
        <translation>Deutsch|English</translation>
    </message>
    <message>
        <source>Bei der Suche immer das ganze Album anzeigen</source>
        <translation>Always show the whole album when searching</translation>
    </message>
    <message>
        <source>Zweifarbige Zeilen mit Farbverlauf zeichnen</source>
        <translation>Draw two-coloured rows with a gradient</translation>
    </message>
    <message>
        <source>Mit der Dateisystem-Ansicht starten</source>
        <translation>Start with the file system view</translation>
    </message>
    <message>
        <source>Untergeordnete Einträge im Baum anzeigen</source>
        <translation>Show child entries in the tree</translation>
    </message>
    <message>
        <source>Stammverzeichnis der Musikbibliothek:</source>
        <translation>Root folder of the music library:</translation>
    </message>
    <message>
        <source>Zuletzt gewähltes Import-Verzeichnis:</source>
        <translation>Last chosen import folder:</translation>
    </message>
    <message>
        <source>Protokolldatei schreiben</source>
        <translation>Write a log file</translation>
    </message>
    <message>
        <source>Protokoll ab Stufe:</source>
        <translation>Log from level:</translation>
    </message>
    <message>
        <source>Debug|Info|Warnung|Fehler</source>
        <translation>Debug|Info|Warning|Error</translation>
    </message>
    <message>
        <source>Höchstzahl der aufbewahrten Berichte:</source>
        <translation>Maximum number of reports kept:</translation>
    </message>
    <message>
        <source>Berichte höchstens so viele Tage aufbewahren:</source>
        <translation>Keep reports for at most this many days:</translation>
    </message>
    <message>
        <source>Beim Import einlesen:</source>
        <translation>Read when importing:</translation>
    </message>
    <message>
        <source>Alle Dateien|Nur Musikdateien|Musikdateien und Playlisten</source>
        <translation>All files|Music files only|Music files and playlists</translation>
    </message>
    <message>
        <source>Zusätzliche Dateien (Bilder, Texte) beim Import übernehmen</source>
        <translation>Take additional files (pictures, texts) along when importing</translation>
    </message>
    <message>
        <source>Nur Dateien importieren, die passen auf:</source>
        <translation>Import only files matching:</translation>
    </message>
    <message>
        <source>Dateien nicht importieren, die passen auf:</source>
        <translation>Do not import files matching:</translation>
    </message>
    <message>
        <source>Playlisten importieren</source>
        <translation>Import playlists</translation>
    </message>
    <message>
        <source>Eingebettete Bilder beim Import extrahieren</source>
        <translation>Extract embedded pictures when importing</translation>
    </message>
    <message>
        <source>Nur neue und geänderte Dateien importieren</source>
        <translation>Import only new and changed files</translation>
    </message>
    <message>
        <source>Schlagworte für neu importierte Titel:</source>
        <translation>Tags for newly imported titles:</translation>
    </message>
    <message>
        <source>Vorhandene Titel beim Import nie überschreiben</source>
        <translation>Never overwrite existing titles when importing</translation>
    </message>
    <message>
        <source>Vorhandene Titel beim Import immer überschreiben</source>
        <translation>Always overwrite existing titles when importing</translation>
    </message>
    <message>
        <source>Ordner beim Import automatisch erkennen</source>
        <translation>Detect folders automatically when importing</translation>
    </message>
    <message>
        <source>Albuminterpret importieren</source>
        <translation>Import the album artist</translation>
    </message>
    <message>
        <source>Verschobene Dateien gründlicher erkennen (langsamer)</source>
        <translation>Detect moved files more thoroughly (slower)</translation>
    </message>
    <message>
        <source>Ordner-Informationsdateien (Melomk.ini) nicht auswerten</source>
        <translation>Ignore folder information files (Melomk.ini)</translation>
    </message>
    <message>
        <source>Compilations nicht automatisch erkennen</source>
        <translation>Do not detect compilations automatically</translation>
    </message>
    <message>
        <source>Schreibweise beim Import:</source>
        <translation>Spelling when importing:</translation>
    </message>
    <message>
        <source>nicht verändern|alles in Kleinbuchstaben|alles in Großbuchstaben|nur das erste Zeichen groß|&quot;Title Case&quot;-Schreibweise|MusicBrainz-Schreibweise</source>
        <translation>do not change|all lower case|all upper case|only the first character upper case|&quot;Title Case&quot;|MusicBrainz style</translation>
    </message>
    <message>
        <source>Schreibweise anpassen:</source>
        <translation>Adjust the spelling:</translation>
    </message>
    <message>
        <source>Immer (Alle Texte anpassen)|Nur, wenn alles in Kleinbuchstaben ist|Nur, wenn alles in Großbuchstaben ist|Nur, wenn alles in Klein- oder Großbuchstaben ist</source>
        <translation>Always (adjust all texts)|Only when all is lower case|Only when all is upper case|Only when all is lower or upper case</translation>
    </message>
    <message>
        <source>Nicht vertaggte Dateien:</source>
        <translation>Untagged files:</translation>
    </message>
    <message>
        <source>nicht importieren|in den Ordner für nicht vertaggte Dateien kopieren</source>
        <translation>do not import|copy to the folder of untagged files</translation>
    </message>
    <message>
        <source>Quelldateien nach dem Import löschen</source>
        <translation>Delete the source files after the import</translation>
    </message>
    <message>
        <source>Schreibschutz von Dateien ignorieren</source>
        <translation>Ignore the read-only mark of files</translation>
    </message>
    <message>
        <source>Unterverzeichnisse beim Import durchsuchen</source>
        <translation>Search subfolders when importing</translation>
    </message>
    <message>
        <source>Name für unbekannte Interpreten:</source>
        <translation>Name for unknown artists:</translation>
    </message>
    <message>
        <source>Name für unbekannte Alben:</source>
        <translation>Name for unknown albums:</translation>
    </message>
    <message>
        <source>Name der Import-Vorgabe:</source>
        <translation>Name of the import preset:</translation>
    </message>
    <message>
        <source>Ordner (Nummer) für importierte Alben:</source>
        <translation>Folder (number) for imported albums:</translation>
    </message>
    <message>
        <source>Ordner (Nummer) für importierte Compilations:</source>
        <translation>Folder (number) for imported compilations:</translation>
    </message>
    <message>
        <source>Ordner (Nummer) für nicht vertaggte Dateien:</source>
        <translation>Folder (number) for untagged files:</translation>
    </message>
    <message>
        <source>Dateien beim Übernehmen verschieben</source>
        <translation>Move files when committing</translation>
    </message>
    <message>
        <source>Dateien beim Übernehmen umbenennen</source>
        <translation>Rename files when committing</translation>
    </message>
    <message>
        <source>Dubletten beim Übernehmen löschen</source>
        <translation>Delete duplicates when committing</translation>
    </message>
    <message>
        <source>Nur geprüfte Alben übernehmen</source>
        <translation>Commit reviewed albums only</translation>
    </message>
    <message>
        <source>ID-Tags beim Übernehmen schreiben</source>
        <translation>Write ID tags when committing</translation>
    </message>
    <message>
        <source>Status der Titel in den Ordnern sichern</source>
        <translation>Back up the titles&apos; status in their folders</translation>
    </message>
    <message>
        <source>Nach dem Übernehmen nach iTunes exportieren</source>
        <translation>Export to iTunes after committing</translation>
    </message>
    <message>
        <source>Beim Übernehmen normalisieren:</source>
        <translation>Normalise when committing:</translation>
    </message>
    <message>
        <source>nicht normalisieren|ReplayGain berechnen|MP3Gain berechnen</source>
        <translation>do not normalise|calculate ReplayGain|calculate MP3Gain</translation>
    </message>
    <message>
        <source>CD nach dem Einlesen auswerfen</source>
        <translation>Eject the CD after ripping</translation>
    </message>
    <message>
        <source>iTunes-Rechner:</source>
        <translation>iTunes computer:</translation>
    </message>
    <message>
        <source>iTunes-Bibliotheksdatei (XML):</source>
        <translation>iTunes library file (XML):</translation>
    </message>
    <message>
        <source>Stammverzeichnis der tragbaren Geräte:</source>
        <translation>Root folder of portable devices:</translation>
    </message>
    <message>
        <source>Discogs-Schlüssel (Consumer Key):</source>
        <translation>Discogs key (consumer key):</translation>
    </message>
    <message>
        <source>Discogs-Geheimnis (Consumer Secret):</source>
        <translation>Discogs secret (consumer secret):</translation>
    </message>
    <message>
        <source>Amazon-Geheimschlüssel:</source>
        <translation>Amazon secret key:</translation>
    </message>
    <message>
        <source>Adresse des MusicBrainz-Webdienstes:</source>
        <translation>Address of the MusicBrainz web service:</translation>
    </message>
    <message>
        <source>Server der CD-Datenbank:</source>
        <translation>Server of the CD database:</translation>
    </message>
    <message>
        <source>Filter der Video-Suche:</source>
        <translation>Filter of the video search:</translation>
    </message>
    <message>
        <source>Anzahl der Video-Suchergebnisse:</source>
        <translation>Number of video search results:</translation>
    </message>
    <message>
        <source>Videos automatisch abspielen</source>
        <translation>Play videos automatically</translation>
    </message>
    <message>
        <source>Web-Antworten aufbewahren (Tage):</source>
        <translation>Keep web answers (days):</translation>
    </message>
    <message>
        <source>Musikerkennungs-Antworten aufbewahren (Tage):</source>
        <translation>Keep music recognition answers (days):</translation>
    </message>
    <message>
        <source>Video-Antworten aufbewahren (Tage):</source>
        <translation>Keep video answers (days):</translation>
    </message>
    <message>
        <source>Fingerabdrücke aufbewahren (Tage):</source>
        <translation>Keep fingerprints (days):</translation>
    </message>
    <message>
        <source>AcoustID-Client-Schlüssel:</source>
        <translation>AcoustID client key:</translation>
    </message>
    <message>
        <source>Adresse des Musikerkennungs-Dienstes:</source>
        <translation>Address of the music recognition service:</translation>
    </message>
    <message>
        <source>Beginn des akustischen Fingerabdrucks (Sekunden):</source>
        <translation>Start of the acoustic fingerprint (seconds):</translation>
    </message>
    <message>
        <source>last.fm-API-Schlüssel:</source>
        <translation>last.fm API key:</translation>
    </message>
    <message>
        <source>last.fm-Geheimnis (Shared Secret):</source>
        <translation>last.fm secret (shared secret):</translation>
    </message>
    <message>
        <source>JPEG-Qualität skalierter Bilder:</source>
        <translation>JPEG quality of scaled pictures:</translation>
    </message>
    <message>
        <source>Albuminterpret für normale Alben:</source>
        <translation>Album artist of ordinary albums:</translation>
    </message>
    <message>
        <source>Album-Name (standard)|Nicht verwenden, d.h.leer lassen|Fixer Wert|Komponist|Erste Zeile aus Kommentar|Interpret des Titels (nicht empfohlen)</source>
        <translation>Album name (default)|Do not use, i.e. leave empty|Fixed value|Composer|First line of the comment|Artist of the title (not recommended)</translation>
    </message>
    <message>
        <source>Fixer Albuminterpret für normale Alben:</source>
        <translation>Fixed album artist of ordinary albums:</translation>
    </message>
    <message>
        <source>Trennzeichen von Schlagworten in Dateinamen:</source>
        <translation>Separator of tags in file names:</translation>
    </message>
    <message>
        <source>Kommentare beim Übernehmen löschen</source>
        <translation>Delete comments when committing</translation>
    </message>
    <message>
        <source>Links (URLs) beim Übernehmen löschen</source>
        <translation>Delete links (URLs) when committing</translation>
    </message>
    <message>
        <source>Bilder beim Übernehmen nicht verändern</source>
        <translation>Leave pictures unchanged when committing</translation>
    </message>
    <message>
        <source>Eingebettete Bilder beim Übernehmen löschen</source>
        <translation>Delete embedded pictures when committing</translation>
    </message>
    <message>
        <source>Bilder beim Übernehmen in die Dateien einbetten</source>
        <translation>Embed pictures into the files when committing</translation>
    </message>
    <message>
        <source>Einzubettende Bilder:</source>
        <translation>Pictures to embed:</translation>
    </message>
    <message>
        <source>alle Bilder|nur das Hauptbild|höchstens die folgende Anzahl</source>
        <translation>all pictures|only the main picture|at most the following number</translation>
    </message>
    <message>
        <source>Höchstzahl einzubettender Bilder:</source>
        <translation>Maximum number of embedded pictures:</translation>
    </message>
    <message>
        <source>Bilder auch in bereits übernommene Dateien einbetten</source>
        <translation>Embed pictures into committed files too</translation>
    </message>
    <message>
        <source>Eingebettete Bilddateien danach löschen</source>
        <translation>Delete the embedded picture files afterwards</translation>
    </message>
    <message>
        <source>Überzählige Bilder entfernen</source>
        <translation>Remove surplus pictures</translation>
    </message>
    <message>
        <source>Bilder immer als JPEG einbetten</source>
        <translation>Always embed pictures as JPEG</translation>
    </message>
    <message>
        <source>Nur folgende Bildtypen einbetten:</source>
        <translation>Embed only the following picture types:</translation>
    </message>
    <message>
        <source>Bildtypen (Nummern, durch Kommas getrennt):</source>
        <translation>Picture types (numbers separated by commas):</translation>
    </message>
    <message>
        <source>Compilation-Kennzeichen (TCMP/cpil) schreiben</source>
        <translation>Write the compilation flag (TCMP/cpil)</translation>
    </message>
    <message>
        <source>Ordnername für Zusatzdateien eines Albums:</source>
        <translation>Folder name for an album&apos;s additional files:</translation>
    </message>
    <message>
        <source>Längere Titel bevorzugen (ältere Einstellung)</source>
        <translation>Prefer longer titles (older setting)</translation>
    </message>
    <message>
        <source>Toleranz beim Vergleich der Grenzfrequenz (Hz):</source>
        <translation>Tolerance when comparing the cut-off frequency (Hz):</translation>
    </message>
    <message>
        <source>Beginn des analysierten Bereichs (Sekunden, negativ: Prozent):</source>
        <translation>Start of the analysed part (seconds, negative: percent):</translation>
    </message>
    <message>
        <source>Länge des analysierten Bereichs:</source>
        <translation>Length of the analysed part:</translation>
    </message>
    <message>
        <source>Beim Wechsel an derselben Stelle weiterspielen</source>
        <translation>Continue at the same position when switching</translation>
    </message>
    <message>
        <source>Titel wiederholen</source>
        <translation>Repeat the title</translation>
    </message>
    <message>
        <source>Kurzes Überblenden beim Springen (ms):</source>
        <translation>Short crossfade when skipping (ms):</translation>
    </message>
    <message>
        <source>Wiedergabe nach Genres filtern</source>
        <translation>Filter playback by genre</translation>
    </message>
    <message>
        <source>Genres der Wiedergabe (durch &quot;;&quot; getrennt):</source>
        <translation>Genres of the playback (separated by &quot;;&quot;):</translation>
    </message>
    <message>
        <source>Genre-Filter automatisch setzen</source>
        <translation>Set the genre filter automatically</translation>
    </message>
    <message>
        <source>Wiedergabe nach Bewertung filtern</source>
        <translation>Filter playback by rating</translation>
    </message>
    <message>
        <source>Mindestbewertung:</source>
        <translation>Minimum rating:</translation>
    </message>
    <message>
        <source>Höchstbewertung:</source>
        <translation>Maximum rating:</translation>
    </message>
    <message>
        <source>Mindestbewertung automatisch setzen</source>
        <translation>Set the minimum rating automatically</translation>
    </message>
    <message>
        <source>Links (#EXTURL) in Playlisten schreiben</source>
        <translation>Write links (#EXTURL) into playlists</translation>
    </message>
    <message>
        <source>Links in Playlisten als UTF-8 schreiben</source>
        <translation>Write links in playlists as UTF-8</translation>
    </message>
    <message>
        <source>Titelanzahl in Playlisten schreiben</source>
        <translation>Write the number of titles into playlists</translation>
    </message>
    <message>
        <source>Servernamen aus Links in Playlisten entfernen</source>
        <translation>Remove server names from links in playlists</translation>
    </message>
    <message>
        <source>Servername für Playlisten auf einem Netzlaufwerk:</source>
        <translation>Server name for playlists on a network drive:</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Speicherort und Datenbank-Cache</source>
        <translation>Storage location and database cache</translation>
    </message>
    <message>
        <source>(Un-)Vollständige Alben</source>
        <translation>(In)complete albums</translation>
    </message>
    <message>
        <source>Verschiedenes</source>
        <translation>Miscellaneous</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Musikerkennung</source>
        <translation>Music recognition</translation>
    </message>
    <message>
        <source>MP3 Encoder (LAME)</source>
        <translation>MP3 encoder (LAME)</translation>
    </message>
    <message>
        <source>last.fm</source>
        <translation>last.fm</translation>
    </message>
    <message>
        <source>Verhalten der Schieberegler</source>
        <translation>Behaviour of the sliders</translation>
    </message>
    <message>
        <source>Autokorrektur</source>
        <translation>Auto-correction</translation>
    </message>
    <message>
        <source>ID-Tag-Optionen</source>
        <translation>ID tag options</translation>
    </message>
    <message>
        <source>Erweitert</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Bewertungen</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Dateinamen und Verzeichnisstruktur</source>
        <translation>File names and folder structure</translation>
    </message>
    <message>
        <source>Verzeichnisstruktur</source>
        <translation>Folder structure</translation>
    </message>
    <message>
        <source>Dateinamen</source>
        <translation>File names</translation>
    </message>
    <message>
        <source>Ordnernamen</source>
        <translation>Folder names</translation>
    </message>
    <message>
        <source>Längenbegrenzungen</source>
        <translation>Length limits</translation>
    </message>
    <message>
        <source>Unscharfe Erkennung</source>
        <translation>Fuzzy matching</translation>
    </message>
    <message>
        <source>Dubletten</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Dubletten zulassen</source>
        <translation>Allow duplicates</translation>
    </message>
    <message>
        <source>Vergleich der Qualität</source>
        <translation>Quality comparison</translation>
    </message>
    <message>
        <source>Bewertung von Bitrate / Dateityp</source>
        <translation>Rating of bitrate / file type</translation>
    </message>
    <message>
        <source>Toleranz für den Vergleich der Dauer</source>
        <translation>Tolerance of the duration comparison</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>Überblenden und ReplayGain</source>
        <translation>Crossfading and ReplayGain</translation>
    </message>
    <message>
        <source>Verhalten bei Doppelklick</source>
        <translation>Double-click behaviour</translation>
    </message>
    <message>
        <source>Optionen für Playlisten</source>
        <translation>Playlist options</translation>
    </message>
    <message>
        <source>Systemweite Hotkeys</source>
        <translation>System-wide hot keys</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Anzeigeoptionen</source>
        <translation>Display options</translation>
    </message>
    <message>
        <source>Startbildschirm</source>
        <translation>Start screen</translation>
    </message>
    <message>
        <source>Office 2003 blau</source>
        <translation>Office 2003 blue</translation>
    </message>
    <message>
        <source>Office 2003 silber</source>
        <translation>Office 2003 silver</translation>
    </message>
    <message>
        <source>Office 2003 oliv</source>
        <translation>Office 2003 olive</translation>
    </message>
    <message>
        <source>Office 2007 silber</source>
        <translation>Office 2007 silver</translation>
    </message>
    <message>
        <source>Office 2010 blau</source>
        <translation>Office 2010 blue</translation>
    </message>
    <message>
        <source>Office 2010 silber</source>
        <translation>Office 2010 silver</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>Office 2013 weiß</source>
        <translation>Office 2013 white</translation>
    </message>
    <message>
        <source>Office 2013 hellgrau</source>
        <translation>Office 2013 light grey</translation>
    </message>
    <message>
        <source>Office 2013 grau</source>
        <translation>Office 2013 grey</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Light green</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Silber</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Marine</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Oliv</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Soll die Autokorrektur jetzt auf die Datenbank angewendet werden?<byte value="xd"/>
Dieser Vorgang kann mehrere Minuten in Anspruch nehmen!</source>
        <translation>Apply the auto-correction to the library now?<byte value="xd"/>
This can take several minutes!</translation>
    </message>
    <message>
        <source> können sie die Prüfsumme nachberechnen lassen, um eine Dublettenerkennung auch für diese Titel zu ermöglichen.</source>
        <translation> you can have the checksums calculated, so that duplicates of these titles are found too.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Schnellfilter</source>
        <translation>&amp;Quick filter</translation>
    </message>
    <message>
        <source>(Empfohlen: %1 MB)</source>
        <translation>(Recommended: %1 MB)</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>...der ID-Tags (Interpret, Titel, Album)</source>
        <translation>...the ID tags (artist, title, album)</translation>
    </message>
    <message>
        <source>...der MD5-Summe der Audiodaten (langsamer)</source>
        <translation>...the MD5 sum of the audio data (slower)</translation>
    </message>
    <message>
        <source>...die Anzahl der Titel der Titelanzahl des Albums entspricht</source>
        <translation>...the number of titles equals the album&apos;s title count</translation>
    </message>
    <message>
        <source>...es als vollständig markiert wurde</source>
        <translation>...it was marked complete</translation>
    </message>
    <message>
        <source>...größere Datei behalten</source>
        <translation>...keep the larger file</translation>
    </message>
    <message>
        <source>...immer übernehmen</source>
        <translation>...always take over</translation>
    </message>
    <message>
        <source>...kleinere Datei behalten</source>
        <translation>...keep the smaller file</translation>
    </message>
    <message>
        <source>...neue Datei übernehmen</source>
        <translation>...take the new file</translation>
    </message>
    <message>
        <source>...nie übernehmen</source>
        <translation>...never take over</translation>
    </message>
    <message>
        <source>...nur übernehmen, wenn sie kürzer sind</source>
        <translation>...take over only when they are shorter</translation>
    </message>
    <message>
        <source>...nur übernehmen, wenn sie länger sind</source>
        <translation>...take over only when they are longer</translation>
    </message>
    <message>
        <source>...sich das Jahr unterscheidet</source>
        <translation>...the year differs</translation>
    </message>
    <message>
        <source>...sich der Remix-Interpret unterscheidet</source>
        <translation>...the remix artist differs</translation>
    </message>
    <message>
        <source>...sich der akustische Fingerabdruck unterscheidet</source>
        <translation>...the acoustic fingerprint differs</translation>
    </message>
    <message>
        <source>...sich die Dauer unterscheidet</source>
        <translation>...the duration differs</translation>
    </message>
    <message>
        <source>...sich die MD5-Summe unterscheidet</source>
        <translation>...the MD5 sum differs</translation>
    </message>
    <message>
        <source>...sich die Titelnummer unterscheidet</source>
        <translation>...the track number differs</translation>
    </message>
    <message>
        <source>...sie in verschiedenen Ordnern liegen</source>
        <translation>...they are in different folders</translation>
    </message>
    <message>
        <source>...vorhandene Datei behalten</source>
        <translation>...keep the existing file</translation>
    </message>
    <message>
        <source>Abbre&amp;chen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Abgedockte Registerkarten wieder abdocken</source>
        <translation>Undock undocked tabs again</translation>
    </message>
    <message>
        <source>Abschalten des Bildschirms verhindern</source>
        <translation>Keep the screen from switching off</translation>
    </message>
    <message>
        <source>Aktuell gespielten Titel an last.fm melden</source>
        <translation>Report the title now playing to last.fm</translation>
    </message>
    <message>
        <source>Akustische Fingerabdrücke zwischenspeichern</source>
        <translation>Cache acoustic fingerprints</translation>
    </message>
    <message>
        <source>Akustischer Fingerabdruck</source>
        <translation>Acoustic fingerprint</translation>
    </message>
    <message>
        <source>Alben mit mehreren CDs</source>
        <translation>Albums with several CDs</translation>
    </message>
    <message>
        <source>Alben nach Jahr sortieren</source>
        <translation>Sort albums by year</translation>
    </message>
    <message>
        <source>Album-Gain statt Titel-Gain verwenden</source>
        <translation>Use album gain instead of track gain</translation>
    </message>
    <message>
        <source>Album-Name (standard)</source>
        <translation>Album name (default)</translation>
    </message>
    <message>
        <source>Albuminterpret von Compilations</source>
        <translation>Album artist of compilations</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Alle Ebenen</source>
        <translation>All levels</translation>
    </message>
    <message>
        <source>Amazon-Zugangsschlüssel:</source>
        <translation>Amazon access key:</translation>
    </message>
    <message>
        <source>Antworten der Musikerkennung zwischenspeichern</source>
        <translation>Cache the answers of the music recognition</translation>
    </message>
    <message>
        <source>Antworten von MusicBrainz, Discogs und last.fm zwischenspeichern</source>
        <translation>Cache the answers of MusicBrainz, Discogs and last.fm</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Anzeige im Playlisten-Editor:</source>
        <translation>Display in the playlist editor:</translation>
    </message>
    <message>
        <source>Auch leere Ergebnisse zwischenspeichern</source>
        <translation>Cache empty results too</translation>
    </message>
    <message>
        <source>Aufklappen:</source>
        <translation>Expand:</translation>
    </message>
    <message>
        <source>Ausgeschlossene Alben ausblenden</source>
        <translation>Hide excluded albums</translation>
    </message>
    <message>
        <source>Ausgeschlossene Interpreten ausblenden</source>
        <translation>Hide excluded artists</translation>
    </message>
    <message>
        <source>Auswahl im Baum immer hervorheben</source>
        <translation>Always highlight the selection in the tree</translation>
    </message>
    <message>
        <source>Auswahlrechteck in der Liste erlauben</source>
        <translation>Allow a selection rectangle in the list</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Automatische Suche der Einstellungen</source>
        <translation>Detect the settings automatically</translation>
    </message>
    <message>
        <source>BPM sofort beim Abspielen berechnen</source>
        <translation>Calculate the BPM at once when playing</translation>
    </message>
    <message>
        <source>Baum erst beim Aufklappen füllen (schneller bei großen Bibliotheken)</source>
        <translation>Fill the tree only when expanding (faster with large libraries)</translation>
    </message>
    <message>
        <source>Baum nicht automatisch füllen</source>
        <translation>Do not fill the tree automatically</translation>
    </message>
    <message>
        <source>Baum und Liste</source>
        <translation>Tree and list</translation>
    </message>
    <message>
        <source>Baum zugeklappt wiederherstellen</source>
        <translation>Restore the tree collapsed</translation>
    </message>
    <message>
        <source>Baumansicht beim Start</source>
        <translation>Tree view at start-up</translation>
    </message>
    <message>
        <source>Bearbeiten durch langsamen Doppelklick erlauben</source>
        <translation>Allow editing by a slow double click</translation>
    </message>
    <message>
        <source>Bei ID3V2.4 immer UTF-8 verwenden</source>
        <translation>Always use UTF-8 with ID3V2.4</translation>
    </message>
    <message>
        <source>Bei ID3V2.4 zusätzlich ID3V1 schreiben</source>
        <translation>Also write ID3V1 with ID3V2.4</translation>
    </message>
    <message>
        <source>Bei der Suche weitere Interpreten berücksichtigen</source>
        <translation>Include further artists when searching</translation>
    </message>
    <message>
        <source>Bei einer Dublette behält Melomark die Datei mit der besseren Qualität. Die Qualität ergibt sich aus Bitrate, Dateityp und Dauer.</source>
        <translation>Of two duplicates Melomark keeps the file of better quality. The quality follows from bitrate, file type and duration.</translation>
    </message>
    <message>
        <source>Beim Bearbeiten in der Liste Vorschläge anzeigen</source>
        <translation>Show suggestions when editing in the list</translation>
    </message>
    <message>
        <source>Beim Programmstart nach neuen Versionen suchen</source>
        <translation>Look for new versions when the program starts</translation>
    </message>
    <message>
        <source>Beim Start prüfen, ob alle Dateien noch vorhanden sind</source>
        <translation>At start-up, check that all files still exist</translation>
    </message>
    <message>
        <source>Benutzerdefiniert...</source>
        <translation>Custom...</translation>
    </message>
    <message>
        <source>Benutzerdefiniert:</source>
        <translation>User-defined:</translation>
    </message>
    <message>
        <source>Benutzerdefinierte Kommandozeile:</source>
        <translation>User-defined command line:</translation>
    </message>
    <message>
        <source>Bestehendes Format nicht ändern</source>
        <translation>Keep the existing format</translation>
    </message>
    <message>
        <source>Bevorzugte Dateitypen (höchste Priorität zuerst)</source>
        <translation>Preferred file types (highest priority first)</translation>
    </message>
    <message>
        <source>Bewertungen anderer Programme entfernen</source>
        <translation>Remove ratings of other programs</translation>
    </message>
    <message>
        <source>Bewertungen lesen von (in dieser Reihenfolge, * = beliebig):</source>
        <translation>Read ratings of (in this order, * = any):</translation>
    </message>
    <message>
        <source>Bewertungen schreiben für:</source>
        <translation>Write ratings for:</translation>
    </message>
    <message>
        <source>Bibliotheksinformationen immer aktualisieren</source>
        <translation>Always refresh the library information</translation>
    </message>
    <message>
        <source>Bild auswählen</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>Bild auswählen...</source>
        <translation>Choose picture...</translation>
    </message>
    <message>
        <source>Bild des Startbildschirms</source>
        <translation>Picture of the start screen</translation>
    </message>
    <message>
        <source>Bild-Dateien</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>Bilder und Zusatzdateien in diesem Unterverzeichnis speichern:</source>
        <translation>Store pictures and additional files in this subfolder:</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Bis Ebene 1</source>
        <translation>Up to level 1</translation>
    </message>
    <message>
        <source>Bis Ebene 2</source>
        <translation>Up to level 2</translation>
    </message>
    <message>
        <source>Bis Ebene 3</source>
        <translation>Up to level 3</translation>
    </message>
    <message>
        <source>Bis Ebene 4</source>
        <translation>Up to level 4</translation>
    </message>
    <message>
        <source>Bitrate aus den Dateiinformationen verwenden</source>
        <translation>Use the bitrate of the file information</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Bitte beachten Sie, dass manche Änderungen erst nach einem Neustart von Melomark wirksam werden.</source>
        <translation>Please note that some changes take effect only after Melomark has been restarted.</translation>
    </message>
    <message>
        <source>Bitte geben Sie den neuen Bezeichner ein:</source>
        <translation>Please enter the new identifier:</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Dateityp ein, z.B. mp3 oder flac (ohne Sonderzeichen)</source>
        <translation>Please enter a file type, e.g. mp3 or flac (without special characters)</translation>
    </message>
    <message>
        <source>Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!</source>
        <translation>Please enter a valid file name without wildcards (* or ?) only!</translation>
    </message>
    <message>
        <source>Bitte melden Sie sich bei last.fm an und erlauben Sie Melomark den Zugriff.<byte value="xd"/>
Klicken Sie auf OK, sobald Sie die Konfiguration beendet haben.</source>
        <translation>Please log in to last.fm and allow Melomark access.<byte value="xd"/>
Click OK once you have finished the configuration.</translation>
    </message>
    <message>
        <source>Bitte starten Sie Melomark neu, um alle Änderungen zu aktivieren.</source>
        <translation>Please restart Melomark to activate all changes.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Bitte übernehmen Sie zuerst alle Änderungen, bevor Sie diese Funktion aufrufen.</source>
        <translation>Please commit all changes before you use this function.</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>CD-Bezeichner ändern</source>
        <translation>Change the disc identifier</translation>
    </message>
    <message>
        <source>CD-Bezeichner:</source>
        <translation>Disc identifier:</translation>
    </message>
    <message>
        <source>CSV-Dateien als UTF-8 schreiben</source>
        <translation>Write CSV files as UTF-8</translation>
    </message>
    <message>
        <source>Cache für Webdienste</source>
        <translation>Cache of the web services</translation>
    </message>
    <message>
        <source>Cache leeren...</source>
        <translation>Clear cache...</translation>
    </message>
    <message>
        <source>Cache-Größe:</source>
        <translation>Cache size:</translation>
    </message>
    <message>
        <source>Cache-Verzeichnis auswählen</source>
        <translation>Choose the cache folder</translation>
    </message>
    <message>
        <source>Compilations dabei nicht berücksichtigen</source>
        <translation>Ignore compilations for this</translation>
    </message>
    <message>
        <source>Compilations nach Jahr sortieren</source>
        <translation>Sort compilations by year</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Das Datenverzeichnis konnte nicht verschoben werden; es bleibt &quot;%1&quot;.</source>
        <translation>The data folder could not be moved; it stays &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; existiert nicht.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>File &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Dateinamen von Titeln in Compilations und anderen Ordnern</source>
        <translation>File names of titles in compilations and other folders</translation>
    </message>
    <message>
        <source>Dateinamen von Titeln in normalen Ordnern</source>
        <translation>File names of titles in ordinary folders</translation>
    </message>
    <message>
        <source>Dateinamen:</source>
        <translation>File names:</translation>
    </message>
    <message>
        <source>Datenbank-Cache</source>
        <translation>Database cache</translation>
    </message>
    <message>
        <source>Datenverzeichnis</source>
        <translation>Data folder</translation>
    </message>
    <message>
        <source>Dauer der Überblendung:</source>
        <translation>Duration of the crossfade:</translation>
    </message>
    <message>
        <source>Der Zugang zu last.fm wurde erfolgreich konfiguriert.<byte value="xd"/>
Ab sofort können Sie die Funktionen von last.fm benutzen!</source>
        <translation>Access to last.fm has been configured.<byte value="xd"/>
From now on you can use the functions of last.fm!</translation>
    </message>
    <message>
        <source>Dialoge:</source>
        <translation>Dialogs:</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine gültigen Regeln der Autokorrektur. Es wurde nichts geändert.</source>
        <translation>The file &quot;%1&quot; holds no valid auto-correction rules. Nothing was changed.</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden:</source>
        <translation>The settings could not be saved:</translation>
    </message>
    <message>
        <source>Die Änderungen werden erst nach einem neuen Programmstart wirksam.</source>
        <translation>The changes take effect only after the program has been started again.</translation>
    </message>
    <message>
        <source>Dieser Vorgang kann einige Minuten in Anspruch nehmen.<byte value="xd"/>
<byte value="xd"/>
Die betroffenen Alben werden automatisch in den Vorschaumodus gesetzt. Nach der Umstellung ist daher ein Übernahmelauf erforderlich.<byte value="xd"/>
<byte value="xd"/>
Möchten Sie den Bezeichner jetzt ändern?</source>
        <translation>This can take a few minutes.<byte value="xd"/>
<byte value="xd"/>
The albums concerned are put into preview mode automatically, so a commit run is needed after the change.<byte value="xd"/>
<byte value="xd"/>
Do you want to change the identifier now?</translation>
    </message>
    <message>
        <source>Doppelklick auf einen Titel...</source>
        <translation>Double click on a title...</translation>
    </message>
    <message>
        <source>Doppelte Titel hervorheben</source>
        <translation>Highlight duplicate titles</translation>
    </message>
    <message>
        <source>Dubletten erkennen anhand...</source>
        <translation>Detect duplicates by...</translation>
    </message>
    <message>
        <source>Dubletten mit besserer Qualität...</source>
        <translation>Duplicates of better quality...</translation>
    </message>
    <message>
        <source>Dubletten mit gleicher Qualität und gleicher Dauer...</source>
        <translation>Duplicates of the same quality and duration...</translation>
    </message>
    <message>
        <source>Dubletten mit gleicher Qualität und unterschiedlicher Dauer...</source>
        <translation>Duplicates of the same quality and a different duration...</translation>
    </message>
    <message>
        <source>Editor in der Liste immer anzeigen</source>
        <translation>Always show the editor in the list</translation>
    </message>
    <message>
        <source>Effekte für Tempo und Tonhöhe verwenden</source>
        <translation>Use tempo and pitch effects</translation>
    </message>
    <message>
        <source>Eigenschaften anzeigen</source>
        <translation>Show properties</translation>
    </message>
    <message>
        <source>Ein Album gilt als vollständig, wenn...</source>
        <translation>An album counts as complete when...</translation>
    </message>
    <message>
        <source>Ein größerer Cache beschleunigt große Bibliotheken, belegt aber mehr Arbeitsspeicher.</source>
        <translation>A larger cache speeds up large libraries but takes more memory.</translation>
    </message>
    <message>
        <source>Eingebetteten Browser verwenden</source>
        <translation>Use the embedded browser</translation>
    </message>
    <message>
        <source>Eingelesene CD-Titel immer importieren</source>
        <translation>Always import ripped CD titles</translation>
    </message>
    <message>
        <source>Eintrag editieren...</source>
        <translation>Edit entry...</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>Einträge im Vorschaumodus (ausgewählt):</source>
        <translation>Entries in preview mode (selected):</translation>
    </message>
    <message>
        <source>Einträge im Vorschaumodus:</source>
        <translation>Entries in preview mode:</translation>
    </message>
    <message>
        <source>Empfindlichkeit der unscharfen Erkennung von Namen</source>
        <translation>Sensitivity of the fuzzy matching of names</translation>
    </message>
    <message>
        <source>Energiesparmodus verhindern, während Melomark arbeitet</source>
        <translation>Keep the computer from sleeping while Melomark works</translation>
    </message>
    <message>
        <source>Erkennung</source>
        <translation>Detection</translation>
    </message>
    <message>
        <source>Erste Zeile aus Kommentar</source>
        <translation>First line of the comment</translation>
    </message>
    <message>
        <source>Erweiterte M3U-Playlisten (#EXTINF) schreiben</source>
        <translation>Write extended M3U playlists (#EXTINF)</translation>
    </message>
    <message>
        <source>Erweiterte Prüfung der Qualität</source>
        <translation>Extended quality check</translation>
    </message>
    <message>
        <source>Es existiert bereits eine Datenbank in diesem Verzeichnis. Möchten Sie die bestehende Datei überschreiben?</source>
        <translation>There is a database in this folder already. Do you want to overwrite the existing file?</translation>
    </message>
    <message>
        <source>Es konnte kein Zugang zu last.fm konfiguriert werden. Bitte wiederholen Sie den Vorgang später.</source>
        <translation>Access to last.fm could not be configured. Please try again later.</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Extras &gt; MD5-Summe neu berechnen</source>
        <translation>Extras &gt; Recalculate MD5 sum</translation>
    </message>
    <message>
        <source>Farben der Einträge</source>
        <translation>Colours of the entries</translation>
    </message>
    <message>
        <source>Fehlende Titel hervorheben</source>
        <translation>Highlight missing titles</translation>
    </message>
    <message>
        <source>Fixer Wert</source>
        <translation>Fixed value</translation>
    </message>
    <message>
        <source>Fixer Wert:</source>
        <translation>Fixed value:</translation>
    </message>
    <message>
        <source>Gelöschte Einträge (ausgewählt):</source>
        <translation>Deleted entries (selected):</translation>
    </message>
    <message>
        <source>Gelöschte Einträge:</source>
        <translation>Deleted entries:</translation>
    </message>
    <message>
        <source>Gesamter Pfad:</source>
        <translation>Whole path:</translation>
    </message>
    <message>
        <source>Gespielte Titel an last.fm übermitteln (Scrobbling)</source>
        <translation>Send played titles to last.fm (scrobbling)</translation>
    </message>
    <message>
        <source>Große Bilder skalieren auf maximal...</source>
        <translation>Scale large pictures to at most...</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Hinweis beim Verschieben in den Papierkorb anzeigen</source>
        <translation>Show a hint when moving to the trash</translation>
    </message>
    <message>
        <source>Hinweise im Baum anzeigen</source>
        <translation>Show hints in the tree</translation>
    </message>
    <message>
        <source>Hinweise in der Liste anzeigen</source>
        <translation>Show hints in the list</translation>
    </message>
    <message>
        <source>Höchstens so viele Titel in der Liste anzeigen:</source>
        <translation>Show at most this many titles in the list:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>ID3V2.2</source>
        <translation>ID3V2.2</translation>
    </message>
    <message>
        <source>ID3V2.3</source>
        <translation>ID3V2.3</translation>
    </message>
    <message>
        <source>ID3V2.4</source>
        <translation>ID3V2.4</translation>
    </message>
    <message>
        <source>ID3v2-Tags</source>
        <translation>ID3v2 tags</translation>
    </message>
    <message>
        <source>ISO-8859-1 / Latin 1</source>
        <translation>ISO-8859-1 / Latin 1</translation>
    </message>
    <message>
        <source>Immer die gesamte Bibliothek abspielen</source>
        <translation>Always play the whole library</translation>
    </message>
    <message>
        <source>Import und Export</source>
        <translation>Import and export</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>In Ihrer Datenbank sind jedoch bereits Titel, für die noch keine MD5-Summe berechnet wurde. Für diese Titel funktioniert die Dublettenerkennung daher nicht.</source>
        <translation>Your database already holds titles without an MD5 sum, however. Duplicates of these titles are therefore not detected.</translation>
    </message>
    <message>
        <source>In das Verzeichnis &quot;%1&quot; kann nicht geschrieben werden. Das Datenverzeichnis bleibt unverändert.</source>
        <translation>The folder &quot;%1&quot; cannot be written. The data folder stays as it is.</translation>
    </message>
    <message>
        <source>In den letzten:</source>
        <translation>In the last:</translation>
    </message>
    <message>
        <source>In diesem Verzeichnis speichert Melomark die Datenbank, Berichte und Protokolle.</source>
        <translation>Melomark keeps its database, reports and logs in this folder.</translation>
    </message>
    <message>
        <source>In ein gemeinsames Unterverzeichnis speichern. Keine weiteren Unterverzeichnisse anlegen.</source>
        <translation>Store in one common subfolder. Create no further subfolders.</translation>
    </message>
    <message>
        <source>In ein gemeinsames Verzeichnis mit je einem Unterverzeichnis (nur CD-Nummer) speichern</source>
        <translation>Store in one common folder with a subfolder each (disc number only)</translation>
    </message>
    <message>
        <source>In ein gemeinsames Verzeichnis mit je einem Unterverzeichnis (voller Albumname) speichern</source>
        <translation>Store in one common folder with a subfolder each (full album name)</translation>
    </message>
    <message>
        <source>Interpret des Titels (nicht empfohlen)</source>
        <translation>Artist of the title (not recommended)</translation>
    </message>
    <message>
        <source>Jahr bei allen Titeln eines Albums aktualisieren</source>
        <translation>Update the year of all titles of an album</translation>
    </message>
    <message>
        <source>Jeweils in ein eigenes Unterverzeichnis speichern (standard)</source>
        <translation>Store each in a subfolder of its own (default)</translation>
    </message>
    <message>
        <source>Kein Proxy</source>
        <translation>No proxy</translation>
    </message>
    <message>
        <source>Keine Titel anzeigen, wenn die Höchstzahl überschritten ist</source>
        <translation>Show no titles when the maximum is exceeded</translation>
    </message>
    <message>
        <source>Keine Titel zu vollständigen Alben hinzufügen</source>
        <translation>Add no titles to complete albums</translation>
    </message>
    <message>
        <source>Klassische Symbole verwenden</source>
        <translation>Use the classic icons</translation>
    </message>
    <message>
        <source>Kleine Bilder vergrößert anzeigen</source>
        <translation>Show small pictures enlarged</translation>
    </message>
    <message>
        <source>Klick auf einen Schieberegler</source>
        <translation>Click on a slider</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Konfigurieren...</source>
        <translation>Configure...</translation>
    </message>
    <message>
        <source>Kopfzeile der Dialoge ausblenden</source>
        <translation>Hide the header of dialogs</translation>
    </message>
    <message>
        <source>Lauter:</source>
        <translation>Louder:</translation>
    </message>
    <message>
        <source>Lautstärke unter:</source>
        <translation>Volume below:</translation>
    </message>
    <message>
        <source>Leere Ordner bei der Suche ausblenden</source>
        <translation>Hide empty folders when searching</translation>
    </message>
    <message>
        <source>Leere Werte (0) nicht schreiben</source>
        <translation>Do not write empty values (0)</translation>
    </message>
    <message>
        <source>Leise Enden automatisch erkennen</source>
        <translation>Detect quiet endings automatically</translation>
    </message>
    <message>
        <source>Leiser:</source>
        <translation>Quieter:</translation>
    </message>
    <message>
        <source>Listen:</source>
        <translation>Lists:</translation>
    </message>
    <message>
        <source>Länge des Fingerabdrucks:</source>
        <translation>Length of the fingerprint:</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>MP3-Encoder</source>
        <translation>MP3 encoder</translation>
    </message>
    <message>
        <source>Manuelle Konfiguration</source>
        <translation>Manual configuration</translation>
    </message>
    <message>
        <source>Maximale Größe:</source>
        <translation>Maximum size:</translation>
    </message>
    <message>
        <source>Maximale Längen</source>
        <translation>Maximum lengths</translation>
    </message>
    <message>
        <source>Maximalwert verwenden</source>
        <translation>Use the maximum</translation>
    </message>
    <message>
        <source>MediaMonkey</source>
        <translation>MediaMonkey</translation>
    </message>
    <message>
        <source>Mehrere Interpreten in einem Tag automatisch trennen</source>
        <translation>Split several artists in one tag automatically</translation>
    </message>
    <message>
        <source>Melomark verwendet den Encoder LAME, um Titel in MP3-Dateien umzuwandeln.</source>
        <translation>Melomark uses the LAME encoder to turn titles into MP3 files.</translation>
    </message>
    <message>
        <source>Menüstil:</source>
        <translation>Menu style:</translation>
    </message>
    <message>
        <source>MusicBrainz beim Auflösen von Compilations  verwenden (langsamer)</source>
        <translation>Use MusicBrainz to resolve compilations (slower)</translation>
    </message>
    <message>
        <source>MusicBrainz</source>
        <translation>MusicBrainz</translation>
    </message>
    <message>
        <source>MusicBrainz-IDs aus den Dateien lesen</source>
        <translation>Read MusicBrainz IDs from the files</translation>
    </message>
    <message>
        <source>MusicBrainz-IDs in die Dateien schreiben</source>
        <translation>Write MusicBrainz IDs into the files</translation>
    </message>
    <message>
        <source>Möchten Sie alle Playlisten beim nächsten Übernahmelauf anpassen lassen?</source>
        <translation>Do you want all playlists to be adjusted by the next commit run?</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Einträge wirklich löschen?</source>
        <translation>Do you really want to delete the selected entries?</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Neu...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>Neuer Dateityp</source>
        <translation>New file type</translation>
    </message>
    <message>
        <source>Neuer Eintrag...</source>
        <translation>New entry...</translation>
    </message>
    <message>
        <source>Nicht verwenden, d.h.leer lassen</source>
        <translation>Do not use, i.e. leave empty</translation>
    </message>
    <message>
        <source>Nichts tun</source>
        <translation>Do nothing</translation>
    </message>
    <message>
        <source>Normale Einträge (ausgewählt):</source>
        <translation>Ordinary entries (selected):</translation>
    </message>
    <message>
        <source>Normale Einträge:</source>
        <translation>Ordinary entries:</translation>
    </message>
    <message>
        <source>Nur Veröffentlichungen aus diesen Ländern berücksichtigen:</source>
        <translation>Consider only releases from these countries:</translation>
    </message>
    <message>
        <source>Nur Zeichen des ANSI-Zeichensatzes verwenden</source>
        <translation>Use only characters of the ANSI character set</translation>
    </message>
    <message>
        <source>Nur die Titelnummer</source>
        <translation>The track number only</translation>
    </message>
    <message>
        <source>Nur einen Titel gleichen Namens je Interpret behalten</source>
        <translation>Keep only one title of a name per artist</translation>
    </message>
    <message>
        <source>Nur offizielle Alben berücksichtigen</source>
        <translation>Consider official albums only</translation>
    </message>
    <message>
        <source>Nächster Titel:</source>
        <translation>Next title:</translation>
    </message>
    <message>
        <source>Obersten Eintrag des Baums auswählen</source>
        <translation>Select the top entry of the tree</translation>
    </message>
    <message>
        <source>Optionen vor der Suche nach Jahr-Informationen anzeigen</source>
        <translation>Show the options before searching year information</translation>
    </message>
    <message>
        <source>Ordner (ausgewählt):</source>
        <translation>Folders (selected):</translation>
    </message>
    <message>
        <source>Ordner automatisch alphabetisch sortieren</source>
        <translation>Sort folders alphabetically automatically</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folders:</translation>
    </message>
    <message>
        <source>Originaljahr statt Veröffentlichungsjahr verwenden</source>
        <translation>Use the original year instead of the release year</translation>
    </message>
    <message>
        <source>Pfad zu neuen Titeln hervorheben</source>
        <translation>Highlight the path to new titles</translation>
    </message>
    <message>
        <source>Pfad zum MP3-Encoder (LAME) setzen</source>
        <translation>Set the path of the MP3 encoder (LAME)</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Playlisten</source>
        <translation>Playlists</translation>
    </message>
    <message>
        <source>Playlisten-Editoren wieder öffnen</source>
        <translation>Reopen playlist editors</translation>
    </message>
    <message>
        <source>Playlisten-Fenster immer im Vordergrund</source>
        <translation>Keep the playlist window on top</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Probieren Sie es hier aus:</source>
        <translation>Try it here:</translation>
    </message>
    <message>
        <source>Probieren Sie es selbst aus:</source>
        <translation>Try it yourself:</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Prozent</source>
        <translation>Percent</translation>
    </message>
    <message>
        <source>Relative Pfade in Playlisten verwenden</source>
        <translation>Use relative paths in playlists</translation>
    </message>
    <message>
        <source>ReplayGain</source>
        <translation>ReplayGain</translation>
    </message>
    <message>
        <source>ReplayGain-Informationen verwenden</source>
        <translation>Use ReplayGain information</translation>
    </message>
    <message>
        <source>Restzeit statt Laufzeit anzeigen</source>
        <translation>Show the remaining time instead of the elapsed time</translation>
    </message>
    <message>
        <source>Rückfragen</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>Schnelle Suche nach Namen verwenden</source>
        <translation>Use the fast search by name</translation>
    </message>
    <message>
        <source>Schnellfilter zurücksetzen</source>
        <translation>Reset the quick filter</translation>
    </message>
    <message>
        <source>Schriftart...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>Schriftarten</source>
        <translation>Fonts</translation>
    </message>
    <message>
        <source>Sekunden (60 - 600)</source>
        <translation>seconds (60 - 600)</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Sicherheitsabfrage beim Umbenennen von Interpreten anzeigen</source>
        <translation>Ask before renaming artists</translation>
    </message>
    <message>
        <source>Sicherungskopie beim Überschreiben anlegen</source>
        <translation>Make a backup copy when overwriting</translation>
    </message>
    <message>
        <source>Sie haben das Encoding für Ihre mp3-Dateien geändert.<byte value="xd"/>
Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.<byte value="xd"/>
Sollen diese Titel nun aktualisiert werden?<byte value="xd"/>
<byte value="xd"/>
Hinweis: Hierzu ist es erforderlich, dass die Musikdateien im Zugriff sind.<byte value="xd"/>
Titel, die sich noch im Vorschau-Modus befinden, werden nicht angepasst.<byte value="xd"/>
Dieser Vorgang kann ggf. mehrere Minuten dauern.</source>
        <translation>You have changed the encoding of your mp3 files.
Your database already holds titles that are no longer in preview mode.
Should these titles be updated now?

Note: the music files must be accessible for this.
Titles still in preview mode are not adjusted.
This can take several minutes.</translation>
    </message>
    <message>
        <source>Sie haben das Handling für den Albuminterpreten von Compilations geändert.<byte value="xd"/>
Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.<byte value="xd"/>
Diese Titel werden nun in den Vorschaumodus gesetzt, damit sie beim nächsten Übernahmelauf entsprechend angepasst werden können.<byte value="xd"/>
Fortfahren?</source>
        <translation>You have changed the handling of the album artist of compilations.
Your database already holds titles that are no longer in preview mode.
These titles are now put into preview mode so that the next commit run can adjust them.
Continue?</translation>
    </message>
    <message>
        <source>Sie haben das Namensschema für Ihre Musikdateien geändert.<byte value="xd"/>
Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.<byte value="xd"/>
Sollen diese Titel nun umbenannt werden?<byte value="xd"/>
<byte value="xd"/>
Hinweis: Hierzu ist es erforderlich, dass die Musikdateien im Zugriff sind.<byte value="xd"/>
Titel, die sich noch im Vorschau-Modus befinden, werden nicht umbenannt.<byte value="xd"/>
Dieser Vorgang kann ggf. mehrere Minuten dauern.</source>
        <translation>You have changed the naming scheme of your music files.
Your database already holds titles that are no longer in preview mode.
These titles are now put into preview mode so that the next commit run can adjust them.
Continue?</translation>
    </message>
    <message>
        <source>Sie haben das Namensschema für Ihre Musikdateien geändert.<byte value="xd"/>
Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.<byte value="xd"/>
Diese Titel werden nun in den Vorschaumodus gesetzt, damit sie beim nächsten Übernahmelauf entsprechend angepasst werden können.<byte value="xd"/>
Fortfahren?</source>
        <translation>You have changed the naming scheme of your music files.
Your database already holds titles that are no longer in preview mode.
These titles are now put into preview mode so that the next commit run can adjust them.
Continue?</translation>
    </message>
    <message>
        <source>Sie haben die Berechnung der MD5-Summe aktiviert. Für alle Titel, die ab jetzt importiert werden, wird automatisch eine MD5-Prüfsumme berechnet und zur Dublettenerkennung verwendet.</source>
        <translation>You have switched on the calculation of MD5 sums. For every title imported from now on an MD5 checksum is calculated and used to detect duplicates.</translation>
    </message>
    <message>
        <source>Sollen alle Regeln der Autokorrektur durch die %1 Regeln der Datei ersetzt werden?<byte value="xd"/>
Die Änderung wird mit &quot;OK&quot; oder &quot;Übernehmen&quot; gespeichert.</source>
        <translation>Replace all auto-correction rules by the %1 rules of the file?
The change is saved with &quot;OK&quot; or &quot;Apply&quot;.</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Sortierung und Fenster</source>
        <translation>Sorting and windows</translation>
    </message>
    <message>
        <source>Spaltenreihenfolge für Text-Export festlegen...</source>
        <translation>Set the column order of the text export...</translation>
    </message>
    <message>
        <source>Standard (/)</source>
        <translation>Standard (/)</translation>
    </message>
    <message>
        <source>Standard wiederherstellen</source>
        <translation>Restore the defaults</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Standardeinstellungen verwenden</source>
        <translation>Use the default settings</translation>
    </message>
    <message>
        <source>Standartwerte setzen</source>
        <translation>Set the default values</translation>
    </message>
    <message>
        <source>Status der Einträge im Baum anzeigen</source>
        <translation>Show the state of the entries in the tree</translation>
    </message>
    <message>
        <source>Stille am Anfang überspringen bis:</source>
        <translation>Skip silence at the start up to:</translation>
    </message>
    <message>
        <source>Stille am Ende überspringen ab:</source>
        <translation>Skip silence at the end from:</translation>
    </message>
    <message>
        <source>Stopp:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>Strg+F öffnet den Schnellfilter</source>
        <translation>Ctrl+F opens the quick filter</translation>
    </message>
    <message>
        <source>Stumm:</source>
        <translation>Mute:</translation>
    </message>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Suchergebnisse automatisch aufklappen</source>
        <translation>Expand search results automatically</translation>
    </message>
    <message>
        <source>TRAKTOR</source>
        <translation>TRAKTOR</translation>
    </message>
    <message>
        <source>Tastenkürzel des Players</source>
        <translation>Short-cuts of the player</translation>
    </message>
    <message>
        <source>Tatsächliche Bitrate vergleichen, nicht auf die Dateiinformationen verlassen (etwas langsamer)</source>
        <translation>Compare the actual bitrate, do not rely on the file information (a little slower)</translation>
    </message>
    <message>
        <source>Text-Dateien</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Titel als nächstes abspielen</source>
        <translation>Play the title next</translation>
    </message>
    <message>
        <source>Titel an die Playliste anhängen</source>
        <translation>Append the title to the playlist</translation>
    </message>
    <message>
        <source>Titel direkt abspielen</source>
        <translation>Play the title at once</translation>
    </message>
    <message>
        <source>Titel gelten als gleich lang bei einem Unterschied von...</source>
        <translation>Titles count as equally long with a difference of...</translation>
    </message>
    <message>
        <source>Titel gilt als gespielt nach:</source>
        <translation>A title counts as played after:</translation>
    </message>
    <message>
        <source>Titel nicht als Dubletten behandeln, wenn...</source>
        <translation>Do not treat titles as duplicates when...</translation>
    </message>
    <message>
        <source>Titel ohne Album einem Album &quot;Unbekannt&quot; zuordnen</source>
        <translation>Assign titles without an album to an album &quot;Unknown&quot;</translation>
    </message>
    <message>
        <source>Titel vorhören</source>
        <translation>Pre-listen to the title</translation>
    </message>
    <message>
        <source>Titel überblenden</source>
        <translation>Crossfade titles</translation>
    </message>
    <message>
        <source>Titelanzeige:</source>
        <translation>Title display:</translation>
    </message>
    <message>
        <source>Titelliste</source>
        <translation>Title list</translation>
    </message>
    <message>
        <source>Titelnummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Titelnummer/AnzahlTitel</source>
        <translation>Track number/number of tracks</translation>
    </message>
    <message>
        <source>Trennzeichen für mehrere Interpreten</source>
        <translation>Separator of several artists</translation>
    </message>
    <message>
        <source>UTF-16 BE (Nicht empfohlen)</source>
        <translation>UTF-16 BE (not recommended)</translation>
    </message>
    <message>
        <source>UTF-16 LE (Nicht empfohlen)</source>
        <translation>UTF-16 LE (not recommended)</translation>
    </message>
    <message>
        <source>UTF-16</source>
        <translation>UTF-16</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>Ungültige Cache-Größe!</source>
        <translation>Invalid cache size!</translation>
    </message>
    <message>
        <source>Ungültiger Dateityp. Verwenden Sie nur die Dateiendung (mp3, flac, ogg etc.)</source>
        <translation>Invalid file type. Use only the file extension (mp3, flac, ogg etc.)</translation>
    </message>
    <message>
        <source>Ungültiger Wert</source>
        <translation>Invalid value</translation>
    </message>
    <message>
        <source>Unterverzeichnis für Alben</source>
        <translation>Subfolder of albums</translation>
    </message>
    <message>
        <source>Unterverzeichnis für Compilations</source>
        <translation>Subfolder of compilations</translation>
    </message>
    <message>
        <source>Unterverzeichnis für Interpreten</source>
        <translation>Subfolder of artists</translation>
    </message>
    <message>
        <source>Variable Bitrate (VBR) gegenüber konstanter Bitrate (CBR) bevorzugen:</source>
        <translation>Prefer a variable bitrate (VBR) to a constant bitrate (CBR):</translation>
    </message>
    <message>
        <source>Verbinden Sie Melomark mit Ihrem last.fm-Zugang, um gehörte Titel zu übermitteln.</source>
        <translation>Connect Melomark to your last.fm account to send the titles you hear.</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Verzeichnisnamen:</source>
        <translation>Folder names:</translation>
    </message>
    <message>
        <source>Veröffentlichungen aus diesen Ländern ignorieren:</source>
        <translation>Ignore releases from these countries:</translation>
    </message>
    <message>
        <source>Vor dem Löschen beim Synchronisieren von Bibliotheken nachfragen</source>
        <translation>Ask before deleting when synchronising libraries</translation>
    </message>
    <message>
        <source>Vor dem Schließen geänderter Playlisten nachfragen</source>
        <translation>Ask before closing changed playlists</translation>
    </message>
    <message>
        <source>Vorheriger Titel:</source>
        <translation>Previous title:</translation>
    </message>
    <message>
        <source>Vorschau...</source>
        <translation>Preview...</translation>
    </message>
    <message>
        <source>Vorschau:</source>
        <translation>Preview:</translation>
    </message>
    <message>
        <source>Vorverstärkung mit ReplayGain:</source>
        <translation>Pre-amplification with ReplayGain:</translation>
    </message>
    <message>
        <source>Vorverstärkung ohne ReplayGain:</source>
        <translation>Pre-amplification without ReplayGain:</translation>
    </message>
    <message>
        <source>Weitere Einstellungen</source>
        <translation>Further settings</translation>
    </message>
    <message>
        <source>Werden diese Namen als gleich erkannt?</source>
        <translation>Are these names taken as equal?</translation>
    </message>
    <message>
        <source>Wichtige Infos zu ID3v2...</source>
        <translation>Important information on ID3v2...</translation>
    </message>
    <message>
        <source>Wichtige Infos</source>
        <translation>Important information</translation>
    </message>
    <message>
        <source>Wie Windows-Media-Player</source>
        <translation>Like Windows Media Player</translation>
    </message>
    <message>
        <source>Wie in der Sortierreihenfolge des Interpreten</source>
        <translation>As in the artist&apos;s sort order</translation>
    </message>
    <message>
        <source>Wiedergabe beim Sperren der Sitzung anhalten</source>
        <translation>Pause playback when the session is locked</translation>
    </message>
    <message>
        <source>Wiedergabe/Pause:</source>
        <translation>Play/pause:</translation>
    </message>
    <message>
        <source>Windows Media Player</source>
        <translation>Windows Media Player</translation>
    </message>
    <message>
        <source>Wählen Sie ein Bild im Format JPEG mit 528 x 347 Pixeln.</source>
        <translation>Choose a JPEG picture of 528 x 347 pixels.</translation>
    </message>
    <message>
        <source>Zeichen (20 - 247)</source>
        <translation>characters (20 - 247)</translation>
    </message>
    <message>
        <source>Zeichen (20 - 259)</source>
        <translation>characters (20 - 259)</translation>
    </message>
    <message>
        <source>Zeichen (50 - 1999)</source>
        <translation>characters (50 - 1999)</translation>
    </message>
    <message>
        <source>Zeichenkodierung:</source>
        <translation>Character encoding:</translation>
    </message>
    <message>
        <source>Zeilen abwechselnd einfärben</source>
        <translation>Colour rows alternately</translation>
    </message>
    <message>
        <source>Zeilenhöhe:</source>
        <translation>Row height:</translation>
    </message>
    <message>
        <source>Zugangsdaten</source>
        <translation>Access keys</translation>
    </message>
    <message>
        <source>Zuletzt gewählten Titel in der Liste wieder auswählen</source>
        <translation>Select the last chosen title in the list again</translation>
    </message>
    <message>
        <source>Zuletzt verwendeten Flex-Filter wieder anwenden</source>
        <translation>Apply the last flex filter again</translation>
    </message>
    <message>
        <source>Zum Filtern tippen</source>
        <translation>Type to filter</translation>
    </message>
    <message>
        <source>Zusatzdateien</source>
        <translation>Additional files</translation>
    </message>
    <message>
        <source>Zustand der Ansicht beim Beenden speichern und wiederherstellen</source>
        <translation>Save the view&apos;s state on exit and restore it</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Evtl. betroffene Albencover werden erst beim nächsten Übernahmelauf angepasst.</source>
        <translation></translation>
    </message>
    <message>
        <source>genau</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>kbps (CBR)</source>
        <translation>kbps (CBR)</translation>
    </message>
    <message>
        <source>kbps (durchschnittliche VBR) ist besser als</source>
        <translation>kbps (average VBR) is better than</translation>
    </message>
    <message>
        <source>last.fm Zugang  konfigurieren...</source>
        <translation>Configure last.fm access...</translation>
    </message>
    <message>
        <source>max. MB</source>
        <translation>max. MB</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>oder</source>
        <translation>or</translation>
    </message>
    <message>
        <source>und</source>
        <translation>and</translation>
    </message>
    <message>
        <source>unscharf</source>
        <translation>fuzzy</translation>
    </message>
    <message>
        <source>Über das Menü </source>
        <translation>Through the menu </translation>
    </message>
    <message>
        <source>Über&amp;nehmen</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Überblenden</source>
        <translation>Crossfading</translation>
    </message>
    <message>
        <source>ändern...</source>
        <translation>change...</translation>
    </message>
</context>
<context>
    <name>TShellIntegration</name>
    <message>
        <source>Das Programm &quot;%1&quot; konnte nicht gestartet werden.</source>
        <translation>The program &quot;%1&quot; could not be started.</translation>
    </message>
    <message>
        <source>Es ist kein Programm angegeben.</source>
        <translation>No program is given.</translation>
    </message>
    <message>
        <source>Mit %1 öffnen</source>
        <translation>Open with %1</translation>
    </message>
</context>
<context>
    <name>TShowSpectrumForm</name>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Extras</translation>
    </message>
    <message>
        <source>(vbr)</source>
        <translation>(vbr)</translation>
    </message>
    <message>
        <source>Aktuell wird nur ein Ausschnitt der Musikdatei angezeigt.
Drücken Sie F5, um die gesamte Datei zu laden.

Im Menü &quot;Extras &gt; Einstellungen&quot; in diesem Dialog können Sie den 
Ausschnitt definieren, der beim ersten Öffnen geladen werden soll.</source>
        <translation>Only an excerpt of the music file is shown now.
Press F5 to load the whole file.

In the menu &quot;Extras &gt; Settings&quot; of this dialog you can set the 
excerpt that is loaded when a file is first opened.</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Bild-Dateien</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gespeichert werden: %1</source>
        <translation>The picture could not be saved: %1</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>Frequenzspektrum von </source>
        <translation>Frequency spectrum of </translation>
    </message>
    <message>
        <source>Frequenzspektrum von zwei Dateien</source>
        <translation>Frequency spectrum of two files</translation>
    </message>
    <message>
        <source>Frequenzspektrum</source>
        <translation>Frequency spectrum</translation>
    </message>
    <message>
        <source>Kanal %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Speichern unter...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Vollständig neu laden</source>
        <translation>Reload completely</translation>
    </message>
    <message>
        <source>Zoom +</source>
        <translation>Zoom +</translation>
    </message>
    <message>
        <source>Zoom -</source>
        <translation>Zoom -</translation>
    </message>
    <message>
        <source>Zoom 100%</source>
        <translation>Zoom 100%</translation>
    </message>
    <message>
        <source>Zoom 200%</source>
        <translation>Zoom 200%</translation>
    </message>
    <message>
        <source>Zoom 300%</source>
        <translation>Zoom 300%</translation>
    </message>
    <message>
        <source>Zoom 50%</source>
        <translation>Zoom 50%</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
</context>
<context>
    <name>TStatisticsReportForm</name>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Excel-Dateien</source>
        <translation>Excel files</translation>
    </message>
    <message>
        <source>HTML-Dateien</source>
        <translation>HTML files</translation>
    </message>
    <message>
        <source>Speichern...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Was die Bibliothek enthält, insgesamt und je Ordner.</source>
        <translation>What the library holds, in total and per folder.</translation>
    </message>
</context>
<context>
    <name>TSwitchTagsForm</name>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Falls die ID-Tags falsch zugeordnet wurden (z.B. Interpret und Album vertauscht) können Sie die Zuordnung hier korrigieren.</source>
        <translation>If the tags were assigned to the wrong fields (for example artist and album swapped), you can correct the assignment here.</translation>
    </message>
    <message>
        <source>ID-Tag-Zuordnung ändern</source>
        <translation>Change tag assignment</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Vorschau (nur die ersten %d Titel)</source>
        <translation>Preview (first %d titles only)</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zuordnung &quot;1:1&quot; einstellen</source>
        <translation>Set the assignment &quot;1:1&quot;</translation>
    </message>
    <message>
        <source>Zuordnung anpassen</source>
        <translation>Adjust assignment</translation>
    </message>
</context>
<context>
    <name>TSyncDirectories</name>
    <message>
        <source>Das Quellverzeichnis &quot;%1&quot; existiert nicht.</source>
        <translation>The source folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The target folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Quell- und Zielverzeichnis dürfen nicht ineinander liegen: &quot;%1&quot;, &quot;%2&quot;</source>
        <translation>Source and target folder must not lie inside one another: &quot;%1&quot;, &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Verzeichnis wird durchsucht...</source>
        <translation>Searching the folder...</translation>
    </message>
    <message>
        <source>Synchronisiere...</source>
        <translation>Synchronising...</translation>
    </message>
    <message>
        <source>Suche Unterschiede...</source>
        <translation>Looking for differences...</translation>
    </message>
    <message>
        <source>Zu löschende Dateien verarbeiten...</source>
        <translation>Processing the files to delete...</translation>
    </message>
    <message>
        <source>Das Quellverzeichnis konnte nicht vollständig gelesen werden; es wird nichts gelöscht.</source>
        <translation>The source folder could not be read completely; nothing is deleted.</translation>
    </message>
    <message>
        <source>Konnte nicht gelöscht werden</source>
        <translation>Could not be deleted</translation>
    </message>
    <message>
        <source>Kopiere...</source>
        <translation>Copying...</translation>
    </message>
    <message>
        <source>Fehler beim Kopieren</source>
        <translation>Error while copying</translation>
    </message>
    <message>
        <source>Leere Unterverzeichnisse suchen und löschen...</source>
        <translation>Finding and deleting empty subfolders...</translation>
    </message>
</context>
<context>
    <name>TTagModifyForm</name>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Albuminterpret</source>
        <translation>Album artist</translation>
    </message>
    <message>
        <source>(ohne Pfad)</source>
        <translation>(without path)</translation>
    </message>
    <message>
        <source>Ziffern am Anfang</source>
        <translation>Digits at the start</translation>
    </message>
    <message>
        <source>Ziffern am Anfang (Klammern ignorieren)</source>
        <translation>Digits at the start (ignore brackets)</translation>
    </message>
    <message>
        <source>Ziffern am Ende</source>
        <translation>Digits at the end</translation>
    </message>
    <message>
        <source>Ziffern am Ende (Klammern ignorieren)</source>
        <translation>Digits at the end (ignore brackets)</translation>
    </message>
    <message>
        <source>Text in Klammern (von vorne suchen)</source>
        <translation>Text in brackets (search from the front)</translation>
    </message>
    <message>
        <source>Text in Klammern (von hinten suchen)</source>
        <translation>Text in brackets (search from the back)</translation>
    </message>
    <message>
        <source>Text bis zum ersten Leerzeichen</source>
        <translation>Text up to the first blank</translation>
    </message>
    <message>
        <source>Text bis zum ersten Bindestrich</source>
        <translation>Text up to the first hyphen</translation>
    </message>
    <message>
        <source>Text hinter dem letzten Leerzeichen</source>
        <translation>Text after the last blank</translation>
    </message>
    <message>
        <source>Konvertieren: Vorname Name --&gt; Name, Vorname</source>
        <translation>Convert: First Last --&gt; Last, First</translation>
    </message>
    <message>
        <source>Konvertieren: Name, Vorname --&gt; Vorname Name</source>
        <translation>Convert: Last, First --&gt; First Last</translation>
    </message>
    <message>
        <source>Der Reguläre Ausdruck ist ungültig: %1</source>
        <translation>The regular expression is invalid: %1</translation>
    </message>
    <message>
        <source>(Benutzerdefiniert)</source>
        <translation>(User-defined)</translation>
    </message>
    <message>
        <source>Als Trennzeichen verwenden:</source>
        <translation>Use as separator:</translation>
    </message>
    <message>
        <source>Ausgangsfeld ersetzen durch (Regex)</source>
        <translation>Replace source field with (regex)</translation>
    </message>
    <message>
        <source>Ausgangsfeld</source>
        <translation>Source field</translation>
    </message>
    <message>
        <source>Den Treffer dieses regulären Ausdrucks im Zielfeld ersetzen</source>
        <translation>Replace the match of this regular expression in the target field</translation>
    </message>
    <message>
        <source>Feldübergreifende Änderung</source>
        <translation>Change across fields</translation>
    </message>
    <message>
        <source>Gefundenen Wert an das Zielfeld anhängen</source>
        <translation>Append the found value to the target field</translation>
    </message>
    <message>
        <source>Gefundenen Wert vor das Zielfeld einfügen</source>
        <translation>Insert the found value before the target field</translation>
    </message>
    <message>
        <source>Hier können Sie Teile aus einem Feld in ein anderes übertragen. Die geänderten Felder werden im Vorschaufenster rot hinterlegt, sodass Sie die Ergebnisse schnell prüfen können.</source>
        <translation>Here you can move parts of one field into another. Changed fields are shown in red in the preview, so that you can check the results quickly.</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Keine Titel gefunden</source>
        <translation>No titles found</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Nur den folgenden Teil des Treffers im Zielfeld verwenden (Regex)</source>
        <translation>Use only the following part of the match in the target field (regex)</translation>
    </message>
    <message>
        <source>Suchen (Regex)</source>
        <translation>Search (regex)</translation>
    </message>
    <message>
        <source>Vorlage</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>Vorschau (nur die ersten %d Titel)</source>
        <translation>Preview (first %d titles only)</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zeige Originalwerte</source>
        <translation>Show original values</translation>
    </message>
    <message>
        <source>Zeige nur geänderte Zeilen</source>
        <translation>Show changed rows only</translation>
    </message>
    <message>
        <source>Zielfeld 1:1 auf den gefundenen Wert setzen</source>
        <translation>Set the target field 1:1 to the found value</translation>
    </message>
    <message>
        <source>Zielfeld nicht verändern (nur im Ausgangsfeld ersetzen)</source>
        <translation>Leave the target field alone (replace in the source field only)</translation>
    </message>
    <message>
        <source>Zielfeld</source>
        <translation>Target field</translation>
    </message>
</context>
<context>
    <name>TTagRenameForm</name>
    <message>
        <source>Klicken Sie das Schlagwort an, das Sie löschen möchten.</source>
        <translation>Click the tag you want to delete.</translation>
    </message>
    <message>
        <source>Klicken Sie das Schlagwort an, das Sie umbenennen möchten.</source>
        <translation>Click the tag you want to rename.</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schlagwort löschen</source>
        <translation>Delete tag</translation>
    </message>
    <message>
        <source>Schlagwort umbenennen</source>
        <translation>Rename tag</translation>
    </message>
</context>
<context>
    <name>TTagSelectForm</name>
    <message>
        <source>Schlagworte hinzufügen</source>
        <translation>Add tags</translation>
    </message>
    <message>
        <source>Schlagworte entfernen</source>
        <translation>Remove tags</translation>
    </message>
    <message>
        <source>Schlagworte setzen</source>
        <translation>Set tags</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Hinzufügen/Neu...</source>
        <translation>Add/New...</translation>
    </message>
    <message>
        <source>Möchten Sie das Schlagwort &quot;%1&quot; und seine %2 vorhandenen Zuordnungen wirklich löschen?</source>
        <translation>Do you really want to delete the tag &quot;%1&quot; and its %2 assignments?</translation>
    </message>
    <message>
        <source>Möchten Sie das Schlagwort &quot;%1&quot; und seine vorhandene Zuordnung wirklich löschen?</source>
        <translation>Do you really want to delete the tag &quot;%1&quot; and its assignment?</translation>
    </message>
    <message>
        <source>Möchten Sie das Schlagwort &quot;%1&quot; wirklich löschen?</source>
        <translation>Do you really want to delete the tag &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>ODER verknüpfen</source>
        <translation>Join with OR</translation>
    </message>
    <message>
        <source>Schlagwort entfernen</source>
        <translation>Remove tag</translation>
    </message>
    <message>
        <source>Schlagwort hinzufügen</source>
        <translation>Add tag</translation>
    </message>
    <message>
        <source>Schlagwort umbenennen</source>
        <translation>Rename tag</translation>
    </message>
    <message>
        <source>Schlagworte auswählen</source>
        <translation>Choose tags</translation>
    </message>
    <message>
        <source>UND verknüpfen</source>
        <translation>Join with AND</translation>
    </message>
    <message>
        <source>Wählen Sie Schlagworte durch Anklicken hinzu. Bereits gewählte Schlagworte werden in grün dargestellt. Durch erneutes Anklicken werden diese abgewählt.</source>
        <translation>Choose tags by clicking them. Chosen tags are shown in green. Clicking them again unchooses them.</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Die Bezeichnung eines Schlagworts darf nicht leer sein.</source>
        <translation>The name of a tag must not be empty.</translation>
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
    <name>TTitlePropertiesForm</name>
    <message>
        <source>(und %1 weitere)</source>
        <translation>(and %1 more)</translation>
    </message>
    <message>
        <source>(und 1 weiterer)</source>
        <translation>(and 1 more)</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Bewertung</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; kann nicht gefunden werden.</source>
        <translation>The folder &quot;%1&quot; cannot be found.</translation>
    </message>
    <message>
        <source>Dateiinformationen</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Eigenschaften von %1</source>
        <translation>Properties of %1</translation>
    </message>
    <message>
        <source>Erweiterte Tags</source>
        <translation>Extended tags</translation>
    </message>
    <message>
        <source>Frequenzspektrum...</source>
        <translation>Frequency spectrum...</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Geändert am</source>
        <translation>Changed on</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Hier werden Ihnen zusätzliche Informationen zu den gewählten Titeln angezeigt.  Zum Editieren von Interpret und Album benutzen Sie bitte das Kontextmenü &quot;Verschieben in...&quot;. Der Albuminterpret kann in den Albumeigenschaften editiert werden.</source>
        <translation>Additional information about the selected titles is shown here.  To edit artist and album please use the context menu &quot;Move to...&quot;. The album artist can be edited in the album properties.</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Jahr / Orig.</source>
        <translation>Year / orig.</translation>
    </message>
    <message>
        <source>Keine Bewertung</source>
        <translation>No rating</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Nummer</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Samplerate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>Standard Tags</source>
        <translation>Standard tags</translation>
    </message>
    <message>
        <source>Stereomode</source>
        <translation>Stereo mode</translation>
    </message>
    <message>
        <source>Sterne</source>
        <translation>stars</translation>
    </message>
    <message>
        <source>Titel Eigenschaften</source>
        <translation>Title properties</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Verzeichnis im Explorer öffnen</source>
        <translation>Open folder in the file manager</translation>
    </message>
    <message>
        <source>Verzeichnis</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>(vbr)</source>
        <translation>(vbr)</translation>
    </message>
</context>
<context>
    <name>TToolSettingsEditForm</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Abbre&amp;chen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Beispiele:</source>
        <translation>Examples:</translation>
    </message>
    <message>
        <source>Hinweise:</source>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>Kommandozeile</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>Pfad zur ausführbaren Datei inkl Parameter oder &quot;http://&quot; für Internet-URL</source>
        <translation>Path of the program including its parameters, or &quot;http://&quot; for an internet address</translation>
    </message>
    <message>
        <source>Platzhalter ${filename}, ${artist}, ${album}, {$title} etc. können verwendet werden</source>
        <translation>Placeholders ${filename}, ${artist}, ${album}, {$title} etc. can be used</translation>
    </message>
    <message>
        <source>Sonderbehandlung für Suche bei last.fm und amazon durch die Prefixe &quot;last.fm:&quot; und &quot;amazon:&quot; </source>
        <translation>Special searches on last.fm and amazon with the prefixes &quot;last.fm:&quot; and &quot;amazon:&quot; </translation>
    </message>
    <message>
        <source>Tool konfigurieren</source>
        <translation>Configure tool</translation>
    </message>
    <message>
        <source>Überschrift</source>
        <translation>Caption</translation>
    </message>
</context>
<context>
    <name>TToolsSettingsForm</name>
    <message>
        <source>Tools für Titel</source>
        <translation>Tools for titles</translation>
    </message>
    <message>
        <source>Tools für Alben</source>
        <translation>Tools for albums</translation>
    </message>
    <message>
        <source>Tools für Interpreten</source>
        <translation>Tools for artists</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Neuer Eintrag...</source>
        <translation>New entry...</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Eintrag Bearbeiten...</source>
        <translation>Edit entry...</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Markierte Einträge löschen</source>
        <translation>Delete the selected entries</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Auf Standardeinstellungen zurücksetzen</source>
        <translation>Reset to the default settings</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Änderungen Speichern</source>
        <translation>Save changes</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nach oben</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Aktuellen Eintrag nach oben schieben</source>
        <translation>Move the current entry up</translation>
    </message>
    <message>
        <source>Nach unten</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Aktuellen Eintrag nach unten schieben</source>
        <translation>Move the current entry down</translation>
    </message>
    <message>
        <source>(Neu)</source>
        <translation>(New)</translation>
    </message>
    <message>
        <source>Die Tools konnten nicht gespeichert werden:
%1</source>
        <translation>The tools could not be saved:
%1</translation>
    </message>
    <message>
        <source>Legen Sie hier kommandozeilen- oder URL-basierte Aktionen fest. </source>
        <translation>Define actions based on command lines or web addresses here. </translation>
    </message>
    <message>
        <source>Möchten Sie die Änderungen speichern?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
    <message>
        <source>Möchten Sie wirklich alle Einstellungen auf die Standardwerte zurücksetzen?</source>
        <translation>Do you really want to reset all settings to their defaults?</translation>
    </message>
    <message>
        <source>Tools konfigurieren</source>
        <translation>Configure tools</translation>
    </message>
</context>
<context>
    <name>TTranscodeForm</name>
    <message>
        <source> Fortschritt </source>
        <translation> Progress </translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 tracks</translation>
    </message>
    <message>
        <source>&amp;Starten</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 track</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abbrechen...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>Ausgewählte Titel</source>
        <translation>Selected tracks</translation>
    </message>
    <message>
        <source>Bereit.</source>
        <translation>Ready.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde nicht transcodiert, da sie bereits das gewünschte Zielformat besitzt.</source>
        <translation>The file &quot;%1&quot; was not transcoded because it already has the target format.</translation>
    </message>
    <message>
        <source>Die Titel werden in das gewählte Format umgewandelt und in der Bibliothek durch die neuen Dateien ersetzt.</source>
        <translation>The tracks are converted into the chosen format and replaced by the new files in the library.</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Fehler beim aktualisieren der Datenbank: %1</source>
        <translation>Error updating the database: %1</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren</source>
        <translation>Transcode music files</translation>
    </message>
    <message>
        <source>Originaldateien erhalten</source>
        <translation>Keep the original files</translation>
    </message>
    <message>
        <source>Protokoll anzeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Verarbeite</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Vorgang beendet. %1 Titel wurden erfolgreich transcodiert.</source>
        <translation>Finished. %1 tracks were transcoded successfully.</translation>
    </message>
    <message>
        <source>Vorgang beendet. 1 Titel wurde erfolgreich transcodiert.</source>
        <translation>Finished. 1 track was transcoded successfully.</translation>
    </message>
</context>
<context>
    <name>TTranscoder</name>
    <message>
        <source>Das Verzeichnis &quot;%1&quot; konnte nicht angelegt werden: <byte value="xd"/>
<byte value="xd"/>
%2</source>
        <translation>The folder &quot;%1&quot; could not be created: <byte value="xd"/>
<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>File &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht angelegt werden: %2</source>
        <translation>The file &quot;%1&quot; could not be created: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; konnte nicht gelesen werden. Möglicherweise ist sie DRM-geschützt.</source>
        <translation>The file &quot;%1&quot; could not be read. It may be DRM protected.</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Fehler: ID-Tags konnten nicht gesetzt werden.</source>
        <translation>Error: the tags could not be written.</translation>
    </message>
    <message>
        <source>Für Dateien mit der Endung &quot;%1&quot; ist kein Encoder eingestellt. Bitte geben Sie eine Kommandozeile für den Encoder an.</source>
        <translation>No encoder is set up for files with the extension &quot;%1&quot;. Please enter a command line for the encoder.</translation>
    </message>
</context>
<context>
    <name>TUnhandledExceptionForm</name>
    <message>
        <source>Bug-Report...</source>
        <translation>Bug report...</translation>
    </message>
    <message>
        <source>Fehlerbeschreibung</source>
        <translation>Error description</translation>
    </message>
    <message>
        <source>Melomark Fehlermeldung</source>
        <translation>Melomark error message</translation>
    </message>
    <message>
        <source>Melomark hat einen Fehler festgestellt, der nicht abgefangen wurde. Sie können diese Informationen an den Hersteller schicken, um Melomark zu verbessern</source>
        <translation>Melomark found an error that was not handled. You can send this information to the maker to improve Melomark</translation>
    </message>
    <message>
        <source>Mit Datenbank-dump...</source>
        <translation>With database dump...</translation>
    </message>
    <message>
        <source>Nur Fehlermeldung...</source>
        <translation>Error message only...</translation>
    </message>
    <message>
        <source>Sie können die Konsistenz Ihrer Datenbank über das Menü &quot;Extras | Datenbanktools | Konsistenzcheck&quot; überprüfen.</source>
        <translation>You can check the consistency of your database with the menu &quot;Tools | Database tools | Consistency check&quot;.</translation>
    </message>
    <message>
        <source>Unbehandelte Ausnahme aufgetreten</source>
        <translation>Unhandled exception occurred</translation>
    </message>
</context>
<context>
    <name>TUnifyWordingForm</name>
    <message>
        <source>Die Bibliothek ist nicht geöffnet.</source>
        <translation>The library is not open.</translation>
    </message>
    <message>
        <source>Die Bibliothek ist schreibgeschützt.</source>
        <translation>The library is write-protected.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source> Schreibweise </source>
        <translation> Spelling </translation>
    </message>
    <message>
        <source> Was soll angepasst werden? </source>
        <translation> What should be adjusted? </translation>
    </message>
    <message>
        <source>...alles in Großbuchstaben wandeln</source>
        <translation>...convert everything to upper case</translation>
    </message>
    <message>
        <source>...alles in Kleinbuchstaben wandeln</source>
        <translation>...convert everything to lower case</translation>
    </message>
    <message>
        <source>...in &quot;Title Case&quot;-Schreibweise (erstes Zeichen groß) wandeln</source>
        <translation>...convert to &quot;Title Case&quot; (first letters upper case)</translation>
    </message>
    <message>
        <source>...nur das erste Zeichen groß, alle folgenden klein</source>
        <translation>...only the first character upper case, all others lower case</translation>
    </message>
    <message>
        <source>Alben</source>
        <translation>Albums</translation>
    </message>
    <message>
        <source>Bitte wählen Sie aus, in welchen Bereichen Sie die Anpassungen vornehmen möchten!</source>
        <translation>Please choose where the changes are to be made!</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Einschränkung:</source>
        <translation>Restriction:</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Immer (Alle Texte anpassen)</source>
        <translation>Always (adjust all texts)</translation>
    </message>
    <message>
        <source>Interpreten</source>
        <translation>Artists</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Legen Sie hier fest, nach welcher Methode und in welchen Einträgen Sie die Schreibweise angleichen wollen. </source>
        <translation>Choose the method and the entries whose spelling you want to unify. </translation>
    </message>
    <message>
        <source>Nur, wenn alles in Großbuchstaben ist</source>
        <translation>Only when everything is upper case</translation>
    </message>
    <message>
        <source>Nur, wenn alles in Klein- oder Großbuchstaben ist</source>
        <translation>Only when everything is lower or upper case</translation>
    </message>
    <message>
        <source>Nur, wenn alles in Kleinbuchstaben ist</source>
        <translation>Only when everything is lower case</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Remixartist</source>
        <translation>Remix artist</translation>
    </message>
    <message>
        <source>Schreibweise vereinheitlichen</source>
        <translation>Unify spelling</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TUserCatalogTagForm</name>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Abspielen</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle abwählen</source>
        <translation>Uncheck all</translation>
    </message>
    <message>
        <source>Alle wählen</source>
        <translation>Check all</translation>
    </message>
    <message>
        <source>Bitte erfassen Sie den Interpreten für die zu importierenden Titel:</source>
        <translation>Please enter the artist of the titles to import:</translation>
    </message>
    <message>
        <source>Das gesuchte Album wurde nicht gefunden.</source>
        <translation>The album you searched for was not found.</translation>
    </message>
    <message>
        <source>Dauer</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Gefundene Alben</source>
        <translation>Albums found</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Interpret für alle Titel setzen</source>
        <translation>Set artist for all titles</translation>
    </message>
    <message>
        <source>Interpret zuweisen</source>
        <translation>Assign artist</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Nächster Titel</source>
        <translation>Next title</translation>
    </message>
    <message>
        <source>Speichern &amp;&amp; Schließen</source>
        <translation>Save &amp;&amp; Close</translation>
    </message>
    <message>
        <source>Suchbegriff (Album oder CD-ID)</source>
        <translation>Search text (album or disc ID)</translation>
    </message>
    <message>
        <source>Suchen Sie das Album im benutzerdefinierten Katalog und übernehmen Sie dessen Titel, Interpreten und Nummern.</source>
        <translation>Search the album in the user catalog and take over its titles, artists and numbers.</translation>
    </message>
    <message>
        <source>Suchen</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Titel aus Katalog benennen</source>
        <translation>Name titles from the catalog</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Vorheriger Titel</source>
        <translation>Previous title</translation>
    </message>
    <message>
        <source>Wiedergabe stoppen</source>
        <translation>Stop playback</translation>
    </message>
    <message>
        <source>Änderungen zurücksetzen</source>
        <translation>Reset changes</translation>
    </message>
</context>
<context>
    <name>TUserDictionaryTree</name>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>Anwenden</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Autokorrektur</source>
        <translation>Auto-correction</translation>
    </message>
    <message>
        <source>Bitte wählen Sie eine Datei aus</source>
        <translation>Please choose a file</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Eintrag editieren...</source>
        <translation>Edit entry...</translation>
    </message>
    <message>
        <source>Eintrag löschen</source>
        <translation>Delete entry</translation>
    </message>
    <message>
        <source>Ersetzen mit</source>
        <translation>Replace with</translation>
    </message>
    <message>
        <source>Exportieren...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Groß-/Kleinschreibung beachten</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Importieren...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Legen Sie fest, welche Texte automatisch korrigiert werden sollen.</source>
        <translation>Choose which texts are corrected automatically.</translation>
    </message>
    <message>
        <source>Möchten Sie die markierten Einträge wirklich löschen?</source>
        <translation>Do you really want to delete the selected entries?</translation>
    </message>
    <message>
        <source>Neuer Eintrag...</source>
        <translation>New entry...</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Suchtext</source>
        <translation>Search text</translation>
    </message>
    <message>
        <source>Suchtyp</source>
        <translation>Search type</translation>
    </message>
    <message>
        <source>Text-Dateien</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TUserdefinedPathSettingsForm</name>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Alle ausklappen</source>
        <translation>Expand all</translation>
    </message>
    <message>
        <source>Alle einklappen</source>
        <translation>Collapse all</translation>
    </message>
    <message>
        <source>Benutzerdefinierte Pfadeinstellungen</source>
        <translation>User-defined path settings</translation>
    </message>
    <message>
        <source>Die Maske darf keine Verweise auf übergeordnete Verzeichnisse (&quot;..&quot;) enthalten.</source>
        <translation>The mask must not refer to parent folders (&quot;..&quot;).</translation>
    </message>
    <message>
        <source>Diese Einstellung betrifft nur die Verzeichnisstruktur im Dateisystem für diesen Ordner. Beachten Sie bitte auch die  Einstellmöglichkeit für den Dateinamen selbst im vorheigen Dialog!</source>
        <translation>This setting affects only the folder structure in the file system for this folder. Please also note the setting for the file name itself in the previous dialog!</translation>
    </message>
    <message>
        <source>Dirigent</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Format-String</source>
        <translation>Format string</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Legen Sie hier fest, wie Melomark die Verzeichnisstruktur im Dateisystem für den gewählten Ordner anlegen soll. Drücken Sie F1 für Hilfe.</source>
        <translation>Define here how Melomark builds the folder structure in the file system for the chosen folder. Press F1 for help.</translation>
    </message>
    <message>
        <source>Orchester</source>
        <translation>Orchestra</translation>
    </message>
    <message>
        <source>Remix von</source>
        <translation>Remix by</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>TVideoFavourite</name>
    <message>
        <source>Der Titel %1 ist nicht in der Bibliothek.</source>
        <translation>Title %1 is not in the library.</translation>
    </message>
    <message>
        <source>Die Adresse &quot;%1&quot; zeigt auf kein Video von %2.</source>
        <translation>The address &quot;%1&quot; points to no video of %2.</translation>
    </message>
    <message>
        <source>Die Bibliothek ist schreibgeschützt.</source>
        <translation>The library is read-only.</translation>
    </message>
</context>
<context>
    <name>TVisualizationForm</name>
    <message>
        <source>Visualisierung</source>
        <translation>Visualization</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Voreinstellungs-Verzeichnis ändern...</source>
        <translation>Change preset folder...</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Vollbildmodus</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>(keine Voreinstellungen gefunden)</source>
        <translation>(no presets found)</translation>
    </message>
    <message>
        <source>Voreinstellung &quot;%1&quot; nicht gefunden</source>
        <translation>Preset &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Verzeichnis auswählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; kann nicht gelesen werden: %2</source>
        <translation>The preset &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist keine gültige Voreinstellung.</source>
        <translation>The file &quot;%1&quot; is no valid preset.</translation>
    </message>
    <message>
        <source>Eingebaute Spektrumanzeige</source>
        <translation>Built-in spectrum view</translation>
    </message>
    <message>
        <source>Ohne OpenGL kann die Voreinstellung nicht dargestellt werden; die eingebaute Spektrumanzeige wird gezeigt. (%1)</source>
        <translation>Without OpenGL the preset cannot be shown; the built-in spectrum view is shown instead. (%1)</translation>
    </message>
    <message>
        <source>%1 (Windows-Plugin, nicht ladbar)</source>
        <translation>%1 (Windows plug-in, cannot be loaded)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist ein Visualisierungs-Plugin für Windows; es wird nicht geladen.</source>
        <translation>&quot;%1&quot; is a visualisation plug-in for Windows; it is not loaded.</translation>
    </message>
</context>
<context>
    <name>TWatchDirectoryWorkerThread</name>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Verarbeite</source>
        <translation>Processing</translation>
    </message>
    <message>
        <source>Änderungen in überwachten Verzeichnissen warten, bis Ihre Bearbeitung übernommen oder verworfen ist.</source>
        <translation>Changes in watched folders wait until your edit is committed or rolled back.</translation>
    </message>
</context>
<context>
    <name>TWebRequest</name>
    <message>
        <source>Abgebrochen</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Die Anfrage ist fehlgeschlagen</source>
        <translation>The request failed</translation>
    </message>
    <message>
        <source>Name %1 nicht gefunden</source>
        <translation>name %1 not found</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>keine Antwort in der vorgesehenen Zeit</source>
        <translation>no answer in time</translation>
    </message>
    <message>
        <source>sichere Verbindung fehlgeschlagen</source>
        <translation>secure connection failed</translation>
    </message>
    <message>
        <source>Verbindung ohne Antwort beendet</source>
        <translation>connection closed without an answer</translation>
    </message>
    <message>
        <source>%1: Der Server ist nicht erreichbar</source>
        <translation>%1: The server cannot be reached</translation>
    </message>
</context>
<context>
    <name>TWizarSyncLibraryForm</name>
    <message>
        <source>Eine Datei wurde hinzugefügt.</source>
        <translation>One file was added.</translation>
    </message>
    <message>
        <source>%1 Dateien wurden hinzugefügt.</source>
        <translation>%1 files were added.</translation>
    </message>
    <message>
        <source>Eine Datei wurde entfernt.</source>
        <translation>One file was removed.</translation>
    </message>
    <message>
        <source>%1 Dateien wurden entfernt.</source>
        <translation>%1 files were removed.</translation>
    </message>
    <message>
        <source> Datei-Optionen </source>
        <translation> File options </translation>
    </message>
    <message>
        <source> Format-Strings </source>
        <translation> Format strings </translation>
    </message>
    <message>
        <source> Längenbegrenzung </source>
        <translation> Length limits </translation>
    </message>
    <message>
        <source> Metadaten </source>
        <translation> Metadata </translation>
    </message>
    <message>
        <source> Verzeichnisse </source>
        <translation> Folders </translation>
    </message>
    <message>
        <source>%1 Titel</source>
        <translation>%1 tracks</translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut the computer down</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...activate the energy saving mode</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>0: sehr hoch (220-260 kBit/s VBR)</source>
        <translation>0: very high (220-260 kbit/s VBR)</translation>
    </message>
    <message>
        <source>1 Titel</source>
        <translation>1 track</translation>
    </message>
    <message>
        <source>1: hoch (190-250 kBit/s VBR)</source>
        <translation>1: high (190-250 kbit/s VBR)</translation>
    </message>
    <message>
        <source>2: standard (170-210 kBit/s VBR)</source>
        <translation>2: standard (170-210 kbit/s VBR)</translation>
    </message>
    <message>
        <source>3: gut (150-195 kBit/s VBR)</source>
        <translation>3: good (150-195 kbit/s VBR)</translation>
    </message>
    <message>
        <source>4: mittel (140-185 kBit/s VBR)</source>
        <translation>4: medium (140-185 kbit/s VBR)</translation>
    </message>
    <message>
        <source>5: akzeptabel (120-150 kBit/s VBR)</source>
        <translation>5: acceptable (120-150 kbit/s VBR)</translation>
    </message>
    <message>
        <source>6: niedrig (100-130 kBit/s VBR)</source>
        <translation>6: low (100-130 kbit/s VBR)</translation>
    </message>
    <message>
        <source>7: niedriger (80-120 kBit/s VBR)</source>
        <translation>7: lower (80-120 kbit/s VBR)</translation>
    </message>
    <message>
        <source>8: sehr niedrig (70-105 kBit/s VBR)</source>
        <translation>8: very low (70-105 kbit/s VBR)</translation>
    </message>
    <message>
        <source>9: niedrigste (45-85 kBit/s VBR)</source>
        <translation>9: lowest (45-85 kbit/s VBR)</translation>
    </message>
    <message>
        <source>Aktueller Fortschritt</source>
        <translation>Current progress</translation>
    </message>
    <message>
        <source>Alben als Unterverzeichnis anlegen</source>
        <translation>Create a subfolder for each album</translation>
    </message>
    <message>
        <source>Alben bzw. Interpreten nach Anfangsbuchstaben gruppieren</source>
        <translation>Group albums or artists by initial letter</translation>
    </message>
    <message>
        <source>Albencover synchronisieren</source>
        <translation>Synchronise album covers</translation>
    </message>
    <message>
        <source>Alle Dateien neu kopieren</source>
        <translation>Copy all files again</translation>
    </message>
    <message>
        <source>Auch Dateien des gleichen Typs neu codieren</source>
        <translation>Also re-encode files of the same type</translation>
    </message>
    <message>
        <source>Aus Melomark Datenbank entfernen (Musikdatei erhalten)</source>
        <translation>Remove from the Melomark database (keep the music file)</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Automatisch</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Beim Synchronisieren der Bibliothek sind Fehler aufgetreten.</source>
        <translation>Errors occurred while synchronising the library.</translation>
    </message>
    <message>
        <source>Beim Synchronisieren sind folgende Fehler aufgetreten:</source>
        <translation>The following errors occurred while synchronising:</translation>
    </message>
    <message>
        <source>Beim nächsten Übernahmelauf löschen (auch Musikdatei löschen)</source>
        <translation>Delete with the next commit run (delete the music file too)</translation>
    </message>
    <message>
        <source>Benutzerdefiniert</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>Bibliothek synchronisieren</source>
        <translation>Synchronise library</translation>
    </message>
    <message>
        <source>Bibliothek wurde erfolgreich synchronisiert.</source>
        <translation>The library was synchronised successfully.</translation>
    </message>
    <message>
        <source>Bibliothek</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Dateien im Zielverzeichnis überschreiben</source>
        <translation>Overwrite files in the target folder</translation>
    </message>
    <message>
        <source>Dateiendung</source>
        <translation>File extension</translation>
    </message>
    <message>
        <source>Die Durchührung eines Übernahmelaufs wird empfohlen.</source>
        <translation>A commit run is recommended.</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Energie-Optionen</source>
        <translation>Power options</translation>
    </message>
    <message>
        <source>Es sind keine Bibliotheken verfügbar.</source>
        <translation>There are no libraries.</translation>
    </message>
    <message>
        <source>Format-String für Compilations</source>
        <translation>Format string for compilations</translation>
    </message>
    <message>
        <source>Format-String für normale Alben</source>
        <translation>Format string for normal albums</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Genre als Unterverzeichnis anlegen</source>
        <translation>Create a subfolder for each genre</translation>
    </message>
    <message>
        <source>Gesamtfortschritt</source>
        <translation>Overall progress</translation>
    </message>
    <message>
        <source>Im Zielverzeichnis gelöschte Dateien zurück synchronisieren:</source>
        <translation>Synchronise files deleted in the target folder back:</translation>
    </message>
    <message>
        <source>Interpreten als Unterverzeichnis anlegen (nicht für Compilations)</source>
        <translation>Create a subfolder for each artist (not for compilations)</translation>
    </message>
    <message>
        <source>Keine Titel</source>
        <translation>No tracks</translation>
    </message>
    <message>
        <source>Kommandozeile</source>
        <translation>Command line</translation>
    </message>
    <message>
        <source>LAME encoder</source>
        <translation>LAME encoder</translation>
    </message>
    <message>
        <source>Musikdateien transcodieren</source>
        <translation>Transcode music files</translation>
    </message>
    <message>
        <source>Möchten Sie das Protokoll anzeigen?</source>
        <translation>Do you want to see the log?</translation>
    </message>
    <message>
        <source>Nach Abschluss der Synchronisation...</source>
        <translation>When the synchronisation has finished...</translation>
    </message>
    <message>
        <source>Name des Ordners verwenden</source>
        <translation>Use the folder&apos;s name</translation>
    </message>
    <message>
        <source>Neue Dateien importieren</source>
        <translation>Import new files</translation>
    </message>
    <message>
        <source>Nur aus der Bibliothek entfernen (Hauptsammlung und Musikdatei erhalten)</source>
        <translation>Remove from the library only (keep main collection and music file)</translation>
    </message>
    <message>
        <source>Optionen bestätigen</source>
        <translation>Confirm options</translation>
    </message>
    <message>
        <source>Ordner als Unterverzeichnis anlegen</source>
        <translation>Create a subfolder for each library folder</translation>
    </message>
    <message>
        <source>Playlist.m3u</source>
        <translation>Playlist.m3u</translation>
    </message>
    <message>
        <source>Playlisten für Unterverzeichnisse generieren</source>
        <translation>Generate playlists for subfolders</translation>
    </message>
    <message>
        <source>Playlisten synchronisieren</source>
        <translation>Synchronise playlists</translation>
    </message>
    <message>
        <source>Prüfung auf freien Plattenplatz deaktivieren</source>
        <translation>Skip the free disk space check</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>ReadOnly-Flag ignorieren</source>
        <translation>Ignore the read-only flag</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Sie haben angegeben, dass Sie überflüssige Dateien aus dem Zielverzeichnis löschen möchten.<byte value="xd"/>
Melomark wird alle Dateien im Zielverzeichnis und den Unterverzeichnissen löschen, die nicht in der Datenbank bekannt sind.<byte value="xd"/>
<byte value="xd"/>
Sind Sie sicher, dass Sie diese Option verwenden möchten?</source>
        <translation>You chose to delete surplus files from the target folder.<byte value="xd"/>
Melomark will delete every file in the target folder and its subfolders that the database does not know.<byte value="xd"/>
<byte value="xd"/>
Are you sure you want to use this option?</translation>
    </message>
    <message>
        <source>Sind Sie wirklich sicher, dass der gesamte Inhalt des Ziellaufwerks gelöscht und überschrieben wird?</source>
        <translation>Are you really sure that the whole content of the target drive is to be deleted and overwritten?</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Standardeinstellungen verwenden</source>
        <translation>Use the default settings</translation>
    </message>
    <message>
        <source>Transcodierung</source>
        <translation>Transcoding</translation>
    </message>
    <message>
        <source>Unkomprimierte WAV Daten schreiben</source>
        <translation>Write uncompressed WAV data</translation>
    </message>
    <message>
        <source>Vorgang wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Weitere Einstellungen</source>
        <translation>Further settings</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Choose the target folder</translation>
    </message>
    <message>
        <source>Zielverzeichnis</source>
        <translation>Target folder</translation>
    </message>
    <message>
        <source>&quot;Albumname&quot; bei Compilations, &quot;Interpret - Album&quot; für Interpreten-Alben</source>
        <translation>&quot;Album name&quot; for compilations, &quot;Artist - Album&quot; for artist albums</translation>
    </message>
    <message>
        <source>deaktiviert</source>
        <translation>disabled</translation>
    </message>
    <message>
        <source>höchste (320 kBit/s CBR)</source>
        <translation>highest (320 kbit/s CBR)</translation>
    </message>
    <message>
        <source>max. Länge für den Dateinamen alleine</source>
        <translation>max. length of the file name alone</translation>
    </message>
    <message>
        <source>max. Länge pro Unterverzeichnis</source>
        <translation>max. length per subfolder</translation>
    </message>
    <message>
        <source>Über LAME</source>
        <translation>About LAME</translation>
    </message>
    <message>
        <source>Überflüssige Dateien im Zielverzeichnis löschen</source>
        <translation>Delete surplus files in the target folder</translation>
    </message>
</context>
<context>
    <name>TWizardCommitForm</name>
    <message>
        <source> Datei-Optionen </source>
        <translation> File options </translation>
    </message>
    <message>
        <source> ID-Tag Optionen </source>
        <translation> ID tag options </translation>
    </message>
    <message>
        <source> Importierte Dateien... </source>
        <translation> Imported files... </translation>
    </message>
    <message>
        <source> Nach dem Übernahmelauf... </source>
        <translation> After the commit... </translation>
    </message>
    <message>
        <source> Optionen für die Normalisierung der Wiedergabelautstärke </source>
        <translation> Options for normalising the playback volume </translation>
    </message>
    <message>
        <source> Optionen für eingebettete Bilder</source>
        <translation> Options for embedded pictures</translation>
    </message>
    <message>
        <source> Sonstiges </source>
        <translation> Miscellaneous </translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut down the computer</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...activate standby</translation>
    </message>
    <message>
        <source>...an ihrem Ort belassen (weder kopieren noch verschieben)</source>
        <translation>...leave them where they are (neither copy nor move)</translation>
    </message>
    <message>
        <source>...in das Melomark-Zielverzeichnis kopieren</source>
        <translation>...copy to the Melomark target folder</translation>
    </message>
    <message>
        <source>...in das Melomark-Zielverzeichnis verschieben</source>
        <translation>...move to the Melomark target folder</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>Achtung: Das Abbrechen des Übernahmelaufs wird die Datenbank in einen inkonsistenten Zustand versetzen.</source>
        <translation>Attention: cancelling the commit will leave the database in an inconsistent state.</translation>
    </message>
    <message>
        <source>Alle Bilder</source>
        <translation>All pictures</translation>
    </message>
    <message>
        <source>Alle Titel der Datenbank erneut bearbeiten (langsam)</source>
        <translation>Process all titles of the database again (slow)</translation>
    </message>
    <message>
        <source>Alle weiteren Bilder aus der Musikdatei entfernen</source>
        <translation>Remove all other pictures from the music file</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Benötigter Plattenplatz wird ermittelt...</source>
        <translation>Determining the disk space needed...</translation>
    </message>
    <message>
        <source>Bilder in Musikdatei einbetten</source>
        <translation>Embed pictures into the music file</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>pictures</translation>
    </message>
    <message>
        <source>Bisher verstrichen:</source>
        <translation>Elapsed so far:</translation>
    </message>
    <message>
        <source>Breite in Pixeln</source>
        <translation>Width in pixels</translation>
    </message>
    <message>
        <source>Das Wechseln des Zielverzeichnis ist jedoch nur möglich, wenn alle Titel im Vorschaumodus sind!</source>
        <translation>The target folder can only be changed while all titles are in preview mode!</translation>
    </message>
    <message>
        <source>Das angegebene Zielverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The target folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Dateien NICHT umbenennen (Originalname bleibt erhalten)</source>
        <translation>Do NOT rename files (the original name is kept)</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Der benötigte Plattenplatz beträgt ca. %1. <byte value="xd"/>
Der freie Platz auf dem Ziellaufwerk beträgt %2. <byte value="xd"/>
Das könnte knapp werden...<byte value="xd"/>
Soll der Übernahmelauf trotzdem gestartet werden?</source>
        <translation>The disk space needed is about %1. <byte value="xd"/>
The free space on the target drive is %2. <byte value="xd"/>
That could be tight...<byte value="xd"/>
Start the commit anyway?</translation>
    </message>
    <message>
        <source>Diese Seite nicht mehr anzeigen</source>
        <translation>Do not show this page again</translation>
    </message>
    <message>
        <source>Diesen Dialog zukünftig nicht mehr anzeigen</source>
        <translation>Do not show this dialog again</translation>
    </message>
    <message>
        <source>Dieser Assistent schreibt die Änderungen der Vorschau in Ihre Musikdateien: die Dateien werden umbenannt, in das Zielverzeichnis verschoben oder kopiert und ihre ID-Tags aktualisiert.</source>
        <translation>This wizard writes the changes of the preview into your music files: the files are renamed, moved or copied to the target folder, and their ID tags are updated.</translation>
    </message>
    <message>
        <source>Duplikate löschen</source>
        <translation>Delete duplicates</translation>
    </message>
    <message>
        <source>Eingebettete Bilder aus den Musikdateien löschen</source>
        <translation>Delete embedded pictures from the music files</translation>
    </message>
    <message>
        <source>Eingebettete Bilder nicht verändern</source>
        <translation>Leave embedded pictures unchanged</translation>
    </message>
    <message>
        <source>Eingebettete Bilder</source>
        <translation>Embedded pictures</translation>
    </message>
    <message>
        <source>Einstellungen berarbeiten...</source>
        <translation>Edit settings...</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Energieoptionen</source>
        <translation>Power options</translation>
    </message>
    <message>
        <source>Erfolgreich eingebettete Bilddateien löschen</source>
        <translation>Delete successfully embedded picture files</translation>
    </message>
    <message>
        <source>Es befinden sich Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.</source>
        <translation>Your database holds titles that are no longer in preview mode.</translation>
    </message>
    <message>
        <source>Fehlerprotokoll anzeigen</source>
        <translation>Show error log</translation>
    </message>
    <message>
        <source>Fehlerprotokoll des Übernahmelaufs anzeigen</source>
        <translation>Show the error log of the commit</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Gesamtzeit: </source>
        <translation>Total time: </translation>
    </message>
    <message>
        <source>Große Bilder skalieren auf maximal...</source>
        <translation>Scale large pictures to at most...</translation>
    </message>
    <message>
        <source>Herzlich willkommen beim Übernahme-Assistent.</source>
        <translation>Welcome to the commit wizard.</translation>
    </message>
    <message>
        <source>Hierbei werden ggf. Dateien aus dem Quellverzeichnis verschoben oder gelöscht.</source>
        <translation>Files may be moved or deleted from the source folder.</translation>
    </message>
    <message>
        <source>Hinweis: Der Übernahmelauf kann einige Zeit in Anspruch nehmen und sollte nicht unterbrochen werden.</source>
        <translation>Note: the commit can take some time and should not be interrupted.</translation>
    </message>
    <message>
        <source>Höhe in Pixeln</source>
        <translation>Height in pixels</translation>
    </message>
    <message>
        <source>Kommentare aus den ID-Tags löschen</source>
        <translation>Delete comments from the ID tags</translation>
    </message>
    <message>
        <source>Lautstärke und Sonstiges</source>
        <translation>Volume and miscellaneous</translation>
    </message>
    <message>
        <source>MP3Gain berechnen</source>
        <translation>Calculate MP3Gain</translation>
    </message>
    <message>
        <source>Meldung</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Möchten Sie den Übernahmelauf jetzt starten?</source>
        <translation>Do you want to start the commit now?</translation>
    </message>
    <message>
        <source>Namensschema für Dateien ändern...</source>
        <translation>Change the naming scheme for files...</translation>
    </message>
    <message>
        <source>Nur Alben verarbeiten, die als &quot;geprüft&quot; markiert sind</source>
        <translation>Only process albums marked as &quot;reviewed&quot;</translation>
    </message>
    <message>
        <source>Nur Markierte übernehmen (%1 Titel)</source>
        <translation>Commit selected only (%1 titles)</translation>
    </message>
    <message>
        <source>Nur Markierte übernehmen (1 Titel)</source>
        <translation>Commit selected only (1 title)</translation>
    </message>
    <message>
        <source>Nur das erste Bild</source>
        <translation>Only the first picture</translation>
    </message>
    <message>
        <source>Nur die ersten </source>
        <translation>Only the first </translation>
    </message>
    <message>
        <source>Nur folgende Bildtypen erlauben</source>
        <translation>Allow only these picture types</translation>
    </message>
    <message>
        <source>Pixel (Seitenverhältnis wird beibehalten)</source>
        <translation>pixels (the aspect ratio is kept)</translation>
    </message>
    <message>
        <source>Protokoll des Übernahmelaufs</source>
        <translation>Log of the commit</translation>
    </message>
    <message>
        <source>ReplayGain berechnen</source>
        <translation>Calculate ReplayGain</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schlagworte/Bibliotheken sichern</source>
        <translation>Save tags/libraries</translation>
    </message>
    <message>
        <source>Schreibschutz ignorieren</source>
        <translation>Ignore write protection</translation>
    </message>
    <message>
        <source>Sie können den Übernahmelauf jedoch erneut starten, um den Vorgang fortzusetzen und die Datenbank zu bereinigen.</source>
        <translation>You can start the commit again to continue and to clean up the database.</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass sie den Vorgang trotzdem abbrechen möchten?</source>
        <translation>Are you sure you want to cancel anyway?</translation>
    </message>
    <message>
        <source>Sollen die Log-Dateien erzeugt werden?</source>
        <translation>Create the log files?</translation>
    </message>
    <message>
        <source>Status der Alben und Interpreten NICHT sichern</source>
        <translation>Do NOT save the status of albums and artists</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>Titel nicht normalisieren</source>
        <translation>Do not normalise titles</translation>
    </message>
    <message>
        <source>URLs aus den ID-Tags löschen</source>
        <translation>Delete URLs from the ID tags</translation>
    </message>
    <message>
        <source>Versteckte folder.ini Dateien NICHT erstellen</source>
        <translation>Do NOT create hidden folder.ini files</translation>
    </message>
    <message>
        <source>Zielverzeichnis (für Musikdateien)</source>
        <translation>Target folder (for music files)</translation>
    </message>
    <message>
        <source>Zielverzeichnis auswählen</source>
        <translation>Select target folder</translation>
    </message>
    <message>
        <source>Zielverzeichnis: %1</source>
        <translation>Target folder: %1</translation>
    </message>
    <message>
        <source>iTunes Export ausführen</source>
        <translation>Run iTunes export</translation>
    </message>
    <message>
        <source>Änderungen übernehmen</source>
        <translation>Commit changes</translation>
    </message>
    <message>
        <source>Über das Kontext-Menü (rechte Maus Taste) auf dem Ordner &quot;Meine Musik&quot; ist dies über den Menüpunkt &quot;In den Vorschaumodus setzen&quot; jederzeit möglich.</source>
        <translation>You can do this at any time with the command &quot;Set to preview mode&quot; of the context menu (right mouse button) of the folder &quot;My Music&quot;.</translation>
    </message>
    <message>
        <source>Übernahmelauf erfolgreich abgeschlossen</source>
        <translation>Commit completed successfully</translation>
    </message>
    <message>
        <source>Übernahmelauf mit Fehlern erfolgreich abgeschlossen</source>
        <translation>Commit completed with errors</translation>
    </message>
    <message>
        <source>Übernahmelauf starten</source>
        <translation>Start commit</translation>
    </message>
    <message>
        <source>Übernahmelauf vom %1</source>
        <translation>Commit of %1</translation>
    </message>
    <message>
        <source>Übernahmelauf vom Benutzer abgebrochen</source>
        <translation>Commit cancelled by the user</translation>
    </message>
    <message>
        <source>Wenn nötig in JPG-Format wandeln, Qualität:</source>
        <translation>Convert to JPG format if needed, quality:</translation>
    </message>
</context>
<context>
    <name>TWizardImportForm</name>
    <message>
        <source> &gt; 1 Tag</source>
        <translation> &gt; 1 day</translation>
    </message>
    <message>
        <source> Albuminterpret </source>
        <translation> Album artist </translation>
    </message>
    <message>
        <source> Behandlung von Compilations</source>
        <translation> Handling of compilations</translation>
    </message>
    <message>
        <source> Bestehende Titel </source>
        <translation> Existing titles </translation>
    </message>
    <message>
        <source> Dateien importieren </source>
        <translation> Import files </translation>
    </message>
    <message>
        <source> Dubletten ZULASSEN </source>
        <translation> ALLOW duplicates </translation>
    </message>
    <message>
        <source> Nach dem Import... </source>
        <translation> After the import... </translation>
    </message>
    <message>
        <source> Nicht vertaggte Dateien... </source>
        <translation> Untagged files... </translation>
    </message>
    <message>
        <source> Schreibweise der Interpreten/Alben/Titel... </source>
        <translation> Spelling of artists/albums/titles... </translation>
    </message>
    <message>
        <source>(keine)</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>...Compilations dabei nicht berücksichtigen</source>
        <translation>...ignoring compilations</translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut down the computer</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...activate standby</translation>
    </message>
    <message>
        <source>...alles in Großbuchstaben wandeln</source>
        <translation>...convert everything to upper case</translation>
    </message>
    <message>
        <source>...alles in Kleinbuchstaben wandeln</source>
        <translation>...convert everything to lower case</translation>
    </message>
    <message>
        <source>...bei unterschiedlichem Jahr</source>
        <translation>...with a different year</translation>
    </message>
    <message>
        <source>...bei unterschiedlicher MD5-Summe</source>
        <translation>...with a different MD5 sum</translation>
    </message>
    <message>
        <source>...bei unterschiedlicher PUID</source>
        <translation>...with a different PUID</translation>
    </message>
    <message>
        <source>...bei unterschiedlicher Spieldauer</source>
        <translation>...with a different duration</translation>
    </message>
    <message>
        <source>...bei unterschiedlicher Tracknummer</source>
        <translation>...with a different track number</translation>
    </message>
    <message>
        <source>...die bessere Version übernehmen:</source>
        <translation>...take the better version:</translation>
    </message>
    <message>
        <source>...immer überschreiben</source>
        <translation>...always overwrite</translation>
    </message>
    <message>
        <source>...in &quot;Title Case&quot;-Schreibweise (erstes Zeichen groß) wandeln</source>
        <translation>...convert to &quot;Title Case&quot; (first letter upper case)</translation>
    </message>
    <message>
        <source>...in folgenden Ordner kopieren:</source>
        <translation>...copy into this folder:</translation>
    </message>
    <message>
        <source>...in unterschiedlichen Ordnern</source>
        <translation>...in different folders</translation>
    </message>
    <message>
        <source>...nicht importieren</source>
        <translation>...do not import</translation>
    </message>
    <message>
        <source>...nicht verändern</source>
        <translation>...leave unchanged</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>...nie überschreiben</source>
        <translation>...never overwrite</translation>
    </message>
    <message>
        <source>...nur das erste Zeichen groß, alle folgenden klein</source>
        <translation>...first letter upper case, all others lower case</translation>
    </message>
    <message>
        <source>Albencover aus Musikdateien extrahieren</source>
        <translation>Extract album covers from music files</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Albuminterpret importieren</source>
        <translation>Import album artist</translation>
    </message>
    <message>
        <source>Alle Dateien importieren</source>
        <translation>Import all files</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Automatische Erkennung  (standard)</source>
        <translation>Automatic detection  (default)</translation>
    </message>
    <message>
        <source>Bearbeiten...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Behandlung von Dubletten</source>
        <translation>Handling of duplicates</translation>
    </message>
    <message>
        <source>Bereits vorhanden:</source>
        <translation>Already present:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Dateien</source>
        <translation>Files already present</translation>
    </message>
    <message>
        <source>Bezeichnung</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Bibliothek:</source>
        <translation>Library:</translation>
    </message>
    <message>
        <source>Bisher verstrichen:</source>
        <translation>Elapsed so far:</translation>
    </message>
    <message>
        <source>Bitrate überprüfen</source>
        <translation>Check bit rate</translation>
    </message>
    <message>
        <source>Bitte wählen Sie einen gültigen Ordner aus!</source>
        <translation>Please select a valid folder!</translation>
    </message>
    <message>
        <source>Das angegebene Quellverzeichnis &quot;%1&quot; ist ungültig</source>
        <translation>The source folder &quot;%1&quot; is invalid</translation>
    </message>
    <message>
        <source>Dateien ermitteln...</source>
        <translation>Finding files...</translation>
    </message>
    <message>
        <source>Dateien verarbeitet: </source>
        <translation>Files processed: </translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Der Assistent ist noch nicht vollständig ausgeführt.<byte value="xd"/>
Sind Sie sicher, dass Sie den Assistenten jetzt abbrechen möchten?</source>
        <translation>The wizard has not finished yet.<byte value="xd"/>
Are you sure you want to cancel the wizard now?</translation>
    </message>
    <message>
        <source>Der Schnellabgleich ist nicht möglich, da die Option &quot;Titel immer importieren&quot; aktiviert ist.</source>
        <translation>Quick compare is not possible because the option &quot;Always import titles&quot; is on.</translation>
    </message>
    <message>
        <source>Diese Seite nicht mehr anzeigen</source>
        <translation>Do not show this page again</translation>
    </message>
    <message>
        <source>Dieser Assistent nimmt Ihre Musikdateien in die Melomark-Datenbank auf. Die Dateien selbst werden dabei nicht verändert; erst ein Übernahmelauf schreibt die Änderungen.</source>
        <translation>This wizard adds your music files to the Melomark database. The files themselves are not changed; only a commit writes the changes.</translation>
    </message>
    <message>
        <source>Dubletten überprüfen</source>
        <translation>Review duplicates</translation>
    </message>
    <message>
        <source>Dubletten</source>
        <translation>Duplicates</translation>
    </message>
    <message>
        <source>Einschränkung:</source>
        <translation>Restriction:</translation>
    </message>
    <message>
        <source>Energieoptionen</source>
        <translation>Power options</translation>
    </message>
    <message>
        <source>Erfolgreich importierte Dateien</source>
        <translation>Successfully imported files</translation>
    </message>
    <message>
        <source>Ersetzte Dateien</source>
        <translation>Replaced files</translation>
    </message>
    <message>
        <source>Erweiterte Qualitätsprüfung</source>
        <translation>Extended quality check</translation>
    </message>
    <message>
        <source>Fehler anzeigen</source>
        <translation>Show errors</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Fehlermeldung</source>
        <translation>Error message</translation>
    </message>
    <message>
        <source>Gesamtzeit: </source>
        <translation>Total time: </translation>
    </message>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Basic settings</translation>
    </message>
    <message>
        <source>Herzlich willkommen beim Import-Assistent.</source>
        <translation>Welcome to the import wizard.</translation>
    </message>
    <message>
        <source>Immer (Alle Texte anpassen)</source>
        <translation>Always (adjust all texts)</translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>Import erfolgreich abgeschlossen</source>
        <translation>Import completed successfully</translation>
    </message>
    <message>
        <source>Import vom Benutzer abgebrochen</source>
        <translation>Import cancelled by the user</translation>
    </message>
    <message>
        <source>Import-Einstellungen</source>
        <translation>Import settings</translation>
    </message>
    <message>
        <source>Import-Status</source>
        <translation>Import status</translation>
    </message>
    <message>
        <source>Importierte Dateien</source>
        <translation>Imported files</translation>
    </message>
    <message>
        <source>Importlauf vom %1</source>
        <translation>Import of %1</translation>
    </message>
    <message>
        <source>In Ihrer Datenbank sind jedoch bereits Titel, für die noch keine MD5-Summe berechnet wurde. Für diese Titel funktioniert die Dublettenerkennung daher nicht.</source>
        <translation>Your database, however, already holds titles without an MD5 sum. Duplicate detection does not work for these titles.</translation>
    </message>
    <message>
        <source>In den Einstellungen können Sie festlegen, ob die Alben auch tatsächlich so auf der Festplatte gespeichert oder in ein gemeinsames Album geschrieben werden sollen.</source>
        <translation>In the settings you can choose whether the albums are really stored like this on disk or written into one common album.</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Kein bekanntes Musikformat; als Metadata aufgenommen</source>
        <translation>No known music format; added as metadata</translation>
    </message>
    <message>
        <source>Keine Informationen über Interpret/Album/Titel gefunden</source>
        <translation>No information about artist/album/title found</translation>
    </message>
    <message>
        <source>Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann.</source>
        <translation>No sound card found that can be used to decode the audio stream.</translation>
    </message>
    <message>
        <source>Logfiles initialisieren...</source>
        <translation>Initialising log files...</translation>
    </message>
    <message>
        <source>Logfiles werden erzeugt...</source>
        <translation>Creating log files...</translation>
    </message>
    <message>
        <source>MD5-Summe zur Dublettenerkennung verwenden (langsam)</source>
        <translation>Use the MD5 sum to detect duplicates (slow)</translation>
    </message>
    <message>
        <source>Melomark importiert Alben, die aus mehreren CDs bestehen, immer in der Form Album (disc 1), Album (disc 2) usw.</source>
        <translation>Melomark always imports albums of several CDs in the form Album (disc 1), Album (disc 2) and so on.</translation>
    </message>
    <message>
        <source>Melomark wird nur die Titel in die Datenbank aufnehmen, die tatsächlich noch nicht vorhanden waren bzw. eine bessere Qualität hatten. Duplikate werden nicht importiert. Ein Aufräumen der Quelle ist daher nicht möglich.</source>
        <translation>Melomark will only add the titles that were not present yet or had a better quality. Duplicates are not imported. Cleaning up the source is therefore not possible.</translation>
    </message>
    <message>
        <source>Metadaten aufgenommen: </source>
        <translation>Metadata added: </translation>
    </message>
    <message>
        <source>Metadaten und Suchempfindlichkeit</source>
        <translation>Metadata and search sensitivity</translation>
    </message>
    <message>
        <source>Musik importieren</source>
        <translation>Import music</translation>
    </message>
    <message>
        <source>Musikimport</source>
        <translation>Music import</translation>
    </message>
    <message>
        <source>Möchten Sie direkt nach dem Import einen Übernahmelauf durchführen?</source>
        <translation>Do you want to run a commit right after the import?</translation>
    </message>
    <message>
        <source>Neue Bibliothek</source>
        <translation>New library</translation>
    </message>
    <message>
        <source>Neue Musikdateien:</source>
        <translation>New music files:</translation>
    </message>
    <message>
        <source>Neuer Ordner</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Nicht importierte Dateien</source>
        <translation>Files not imported</translation>
    </message>
    <message>
        <source>Nur Musikdateien importieren</source>
        <translation>Import music files only</translation>
    </message>
    <message>
        <source>Nur das ID-Tag &quot;COMPILATION&quot; auswerten</source>
        <translation>Only use the ID tag &quot;COMPILATION&quot;</translation>
    </message>
    <message>
        <source>Nur einen Titel pro Interpret</source>
        <translation>Only one title per artist</translation>
    </message>
    <message>
        <source>Nur folgende Dateien importieren:</source>
        <translation>Import only these files:</translation>
    </message>
    <message>
        <source>Nur, wenn alles in Großbuchstaben ist</source>
        <translation>Only when everything is upper case</translation>
    </message>
    <message>
        <source>Nur, wenn alles in Klein- oder Großbuchstaben ist</source>
        <translation>Only when everything is lower or upper case</translation>
    </message>
    <message>
        <source>Nur, wenn alles in Kleinbuchstaben ist</source>
        <translation>Only when everything is lower case</translation>
    </message>
    <message>
        <source>Ordnername</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Playlisten importieren</source>
        <translation>Import playlists</translation>
    </message>
    <message>
        <source>Quellverzeichnis auswählen</source>
        <translation>Select source folder</translation>
    </message>
    <message>
        <source>Quellverzeichnis: %1</source>
        <translation>Source folder: %1</translation>
    </message>
    <message>
        <source>Quellverzeichnis:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schlagworte für die importierten Titel:</source>
        <translation>Tags for the imported titles:</translation>
    </message>
    <message>
        <source>Schnellabgleich durchführen</source>
        <translation>Quick compare</translation>
    </message>
    <message>
        <source>Schnellabgleich und Schlagworte</source>
        <translation>Quick compare and tags</translation>
    </message>
    <message>
        <source>Sehr exakt</source>
        <translation>Very exact</translation>
    </message>
    <message>
        <source>Sehr tolerant</source>
        <translation>Very tolerant</translation>
    </message>
    <message>
        <source>Sie haben angegeben, dass nicht nur Musikdateien importiert werden sollen.<byte value="xd"/>
Hierdurch werden alle zusätzlichen Dateien, die neben Musikdateien gefunden werden, als Metadaten importiert und beim Übernahmelauf ggf. verschoben.<byte value="xd"/>
Wenn Sie also Verzeichnisse durchsuchen, die z.B. auch Programmdateien enthalten können, so wird von der Verwendung dieser Option dringend abgeraten.</source>
        <translation>You chose to import not only music files.<byte value="xd"/>
All other files found beside music files are imported as metadata and may be moved by the commit.<byte value="xd"/>
If you scan folders that may also hold program files, for example, this option is strongly discouraged.</translation>
    </message>
    <message>
        <source>Sie haben die Berechnung der MD5-Summe aktiviert. Für alle Titel, die ab jetzt importiert werden, wird automatisch eine MD5-Prüfsumme berechnet und zur Dublettenerkennung verwendet.</source>
        <translation>You switched on the MD5 sum. For every title imported from now on an MD5 checksum is calculated and used to detect duplicates.</translation>
    </message>
    <message>
        <source>Sie sollten dieses Namensschema innerhalb Melomark beibehalten.</source>
        <translation>You should keep this naming scheme within Melomark.</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Ungültiger Dateinamensfilter!</source>
        <translation>Invalid file name filter!</translation>
    </message>
    <message>
        <source>Unterverzeichnisse mit einlesen</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>Weitere Informationen finden Sie in der Hilfe unter &quot;Einstellungen/Albumoptionen&quot;.</source>
        <translation>You find more information in the help under &quot;Settings/Album options&quot;.</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Zielordner automatisch ermitteln</source>
        <translation>Find the target folder automatically</translation>
    </message>
    <message>
        <source>Zielordner für Compilations</source>
        <translation>Target folder for compilations</translation>
    </message>
    <message>
        <source>Zielordner für normale Alben</source>
        <translation>Target folder for normal albums</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Zusammenfassung</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>[alle]</source>
        <translation>[all]</translation>
    </message>
    <message>
        <source>[keine]</source>
        <translation>[none]</translation>
    </message>
    <message>
        <source>außer:</source>
        <translation>except:</translation>
    </message>
    <message>
        <source>Über das Menü &quot;Extras &gt; MD5-Summe neu berechnen&quot; können sie die Prüfsumme nachberechnen lassen, um eine Dublettenerkennung auch für diese Titel zu ermöglichen.</source>
        <translation>With the menu &quot;Extras &gt; Recalculate MD5 sum&quot; you can calculate the checksum later, so that duplicates are detected for these titles too.</translation>
    </message>
    <message>
        <source>Übernahmelauf...</source>
        <translation>Commit...</translation>
    </message>
    <message>
        <source>Import nicht erfolgreich abgeschlossen</source>
        <translation>Import did not complete successfully</translation>
    </message>
    <message>
        <source>Dateien ohne Endung werden nicht importiert</source>
        <translation>Files without an extension are not imported</translation>
    </message>
    <message>
        <source>Dateien vom Typ &quot;%1&quot; werden nicht importiert</source>
        <translation>Files of type &quot;%1&quot; are not imported</translation>
    </message>
    <message>
        <source>Übersprungen:</source>
        <translation>Skipped:</translation>
    </message>
    <message>
        <source>Weder einem Album noch einem Interpreten zuzuordnen; nicht aufgenommen</source>
        <translation>Belongs to no album and no artist; not taken</translation>
    </message>
    <message>
        <source>Nicht vertaggt:</source>
        <translation>Untagged:</translation>
    </message>
    <message>
        <source>...in MusicBrainz-Schreibweise (Title Case mit Ausnahmen)</source>
        <translation>...convert to MusicBrainz style (title case with exceptions)</translation>
    </message>
    <message>
        <source>Deaktiviert (jeder Titel geht an seinen eigenen Interpreten)</source>
        <translation>Off (every title goes to its own artist)</translation>
    </message>
    <message>
        <source>Grund</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>In den Ordner &quot;Nicht vertaggt&quot; importierte Dateien</source>
        <translation>Files imported into the folder &quot;Untagged&quot;</translation>
    </message>
</context>
<context>
    <name>TWizardImportiTunesForm</name>
    <message>
        <source>Alben aktualisieren...</source>
        <translation>Updating albums...</translation>
    </message>
    <message>
        <source>Reorganisiere Datenbank...</source>
        <translation>Reorganising the database...</translation>
    </message>
    <message>
        <source>Titelanzahl der Alben wird aktualisiert...</source>
        <translation>Updating the track counts of the albums...</translation>
    </message>
    <message>
        <source> Tags aktualisieren </source>
        <translation> Update tags </translation>
    </message>
    <message>
        <source> Weitere Optionen </source>
        <translation> More options </translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Bewertungen</source>
        <translation>Ratings</translation>
    </message>
    <message>
        <source>Entferne Titel aus Datenbank, die nicht in iTunes vorhanden sind</source>
        <translation>Remove titles from the database that are not in iTunes</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Musik aus iTunes importieren</source>
        <translation>Import music from iTunes</translation>
    </message>
    <message>
        <source>Nur vergleichen und Protokoll erstellen, nichts verändern</source>
        <translation>Only compare and write a log, change nothing</translation>
    </message>
    <message>
        <source>Protokoll zeigen</source>
        <translation>Show log</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>iTunes Optionen</source>
        <translation>iTunes options</translation>
    </message>
</context>
<context>
    <name>TWizardMBSearchForm</name>
    <message>
        <source> Nach dem Abgleich... </source>
        <translation> After the matching... </translation>
    </message>
    <message>
        <source> Optionen </source>
        <translation> Options </translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut down the computer</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...activate stand-by</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>Alben mit Internetdatenbank abgleichen</source>
        <translation>Match albums with an online database</translation>
    </message>
    <message>
        <source>Album/Interpret </source>
        <translation>Album/artist </translation>
    </message>
    <message>
        <source>Bisher verstrichen:</source>
        <translation>Elapsed so far:</translation>
    </message>
    <message>
        <source>Cache verwenden</source>
        <translation>Use cache</translation>
    </message>
    <message>
        <source>Die Suche erfolgt bei %s.</source>
        <translation>The search is made at %s.</translation>
    </message>
    <message>
        <source>Dieser Wizard sucht alle Interpreten bei Discogs und versucht, eine automatische Zuordnung vorzunehmen.</source>
        <translation>This wizard searches Discogs for all artists and tries to assign them automatically.</translation>
    </message>
    <message>
        <source>Dieser Wizard sucht alle Interpreten bei MusicBrainz und versucht, eine automatische Zuordnung vorzunehmen.</source>
        <translation>This wizard searches MusicBrainz for all artists and tries to assign them automatically.</translation>
    </message>
    <message>
        <source>Dieser Wizard sucht für alle Interpreten, die bereits einem Discogs-Intepreten zugeordnet wurden, die zugehörigen Alben und versucht, eine automatische Zuordnung vorzunehmen.</source>
        <translation>For all artists already assigned to a Discogs artist, this wizard searches their albums and tries to assign them automatically.</translation>
    </message>
    <message>
        <source>Dieser Wizard sucht für alle Interpreten, die bereits einem MusicBrainz-Intepreten zugeordnet wurden, die zugehörigen Alben und versucht, eine automatische Zuordnung vorzunehmen.</source>
        <translation>For all artists already assigned to a MusicBrainz artist, this wizard searches their albums and tries to assign them automatically.</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Geschätzte Restzeit:</source>
        <translation>Estimated time left:</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Interpreten mit Internetdatenbank abgleichen</source>
        <translation>Match artists with an online database</translation>
    </message>
    <message>
        <source>Klicken Sie auf &quot;Starten&quot;, um die Suche zu beginnen.</source>
        <translation>Click &quot;Start&quot; to begin the search.</translation>
    </message>
    <message>
        <source>MusicBrainz suche</source>
        <translation>MusicBrainz search</translation>
    </message>
    <message>
        <source>Möchten Sie den Suchlauf wirklich abbrechen?</source>
        <translation>Do you really want to cancel the search?</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Sie können den Suchlauf jederzeit unterbrechen und zu einem späteren Zeitpunkt erneut starten. Melomark wird automatisch an dem Punkt aufsetzen, an dem zuvor abgebrochen wurde.</source>
        <translation>You can interrupt the search at any time and start it again later. Melomark will carry on where it stopped before.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Suche Alben bei Discogs</source>
        <translation>Searching albums at Discogs</translation>
    </message>
    <message>
        <source>Suche Alben bei MusicBrainz</source>
        <translation>Searching albums at MusicBrainz</translation>
    </message>
    <message>
        <source>Suche Interpreten bei Discogs</source>
        <translation>Searching artists at Discogs</translation>
    </message>
    <message>
        <source>Suche Interpreten bei MusicBrainz</source>
        <translation>Searching artists at MusicBrainz</translation>
    </message>
    <message>
        <source>Suche bei Discogs</source>
        <translation>Search at Discogs</translation>
    </message>
    <message>
        <source>Suche bei MusicBrainz</source>
        <translation>Search at MusicBrainz</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>The search ended successfully.</translation>
    </message>
    <message>
        <source>Suchlauf wurde abgebrochen.</source>
        <translation>The search was cancelled.</translation>
    </message>
    <message>
        <source>Verarbeiten auch Einträge, die noch keine ID haben, aber bereits (evtl. mit einem anderen Dienst) angefragt wurden</source>
        <translation>Also process entries that have no id yet but were already looked up (possibly at another service)</translation>
    </message>
    <message>
        <source>Warte auf Hintergrundprozesse...</source>
        <translation>Waiting for background processes...</translation>
    </message>
    <message>
        <source>Weitere Einstellungen</source>
        <translation>Further settings</translation>
    </message>
    <message>
        <source>von</source>
        <translation>by</translation>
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
    <name>TWizardSearchAlbumCoverForm</name>
    <message>
        <source> Nach dem Suchlauf... </source>
        <translation> After the search... </translation>
    </message>
    <message>
        <source>%1 von %2 Alben</source>
        <translation>%1 of %2 albums</translation>
    </message>
    <message>
        <source>(Albumname und ggf. Interpret werden automatisch ergänzt)</source>
        <translation>(album name and, if any, artist are added automatically)</translation>
    </message>
    <message>
        <source>...Computer herunterfahren</source>
        <translation>...shut down the computer</translation>
    </message>
    <message>
        <source>...Energiesparmodus aktivieren</source>
        <translation>...go to sleep</translation>
    </message>
    <message>
        <source>...nichts tun</source>
        <translation>...do nothing</translation>
    </message>
    <message>
        <source>Albumcover importieren</source>
        <translation>Import album covers</translation>
    </message>
    <message>
        <source>Albumcover</source>
        <translation>Album covers</translation>
    </message>
    <message>
        <source>Auswählen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Bild(er) ermitteln</source>
        <translation>picture(s) to find</translation>
    </message>
    <message>
        <source>Bilder bei Amazon suchen</source>
        <translation>Search pictures at Amazon</translation>
    </message>
    <message>
        <source>Bilder bei Discogs suchen</source>
        <translation>Search pictures at Discogs</translation>
    </message>
    <message>
        <source>Bilder bei Google suchen (nur Vorschaubilder)</source>
        <translation>Search pictures with Google (preview pictures only)</translation>
    </message>
    <message>
        <source>Bilder bei last.fm suchen</source>
        <translation>Search pictures at last.fm</translation>
    </message>
    <message>
        <source>Bilder im Cover Art Archive suchen (MusicBrainz-ID erforderlich)</source>
        <translation>Search pictures in the Cover Art Archive (needs a MusicBrainz id)</translation>
    </message>
    <message>
        <source>Bitte Geben Sie einen Wert zwischen 1 und 6 ein.</source>
        <translation>Please enter a value from 1 to 6.</translation>
    </message>
    <message>
        <source>Bitte wählen Sie mindestens einen Suchanbieter aus!</source>
        <translation>Please choose at least one search provider!</translation>
    </message>
    <message>
        <source>Breite in Pixeln</source>
        <translation>Width in pixels</translation>
    </message>
    <message>
        <source>CD Cover</source>
        <translation>CD Cover</translation>
    </message>
    <message>
        <source>Die Albumcover werden gesucht.</source>
        <translation>The album covers are being searched.</translation>
    </message>
    <message>
        <source>Energieoptionen</source>
        <translation>Power options</translation>
    </message>
    <message>
        <source>Format-String</source>
        <translation>Format string</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Große Bilder skalieren auf maximal...</source>
        <translation>Scale large pictures to at most...</translation>
    </message>
    <message>
        <source>Größe &amp;&amp; Dateiname</source>
        <translation>Size &amp;&amp; file name</translation>
    </message>
    <message>
        <source>Höhe in Pixeln</source>
        <translation>Height in pixels</translation>
    </message>
    <message>
        <source>Jpg-Qualität:</source>
        <translation>JPEG quality:</translation>
    </message>
    <message>
        <source>Legen Sie fest, was nach dem Suchlauf geschehen soll.</source>
        <translation>Choose what happens after the search.</translation>
    </message>
    <message>
        <source>Legen Sie fest, wie die Bilder benannt und skaliert werden.</source>
        <translation>Choose how the pictures are named and scaled.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Nur die Alben bearbeiten, die noch keine Bilder haben</source>
        <translation>Only process albums that have no pictures yet</translation>
    </message>
    <message>
        <source>Pixel (Seitenverhältnis wird beibehalten)</source>
        <translation>pixels (the aspect ratio is kept)</translation>
    </message>
    <message>
        <source>S&amp;chließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Suchanbieter</source>
        <translation>Search providers</translation>
    </message>
    <message>
        <source>Suchbegriffe für die Google-Suche</source>
        <translation>Search terms for the Google search</translation>
    </message>
    <message>
        <source>Suchlauf erfolgreich beendet.</source>
        <translation>The search finished successfully.</translation>
    </message>
    <message>
        <source>Suchlauf wurde abgebrochen.</source>
        <translation>The search was cancelled.</translation>
    </message>
    <message>
        <source>Ungültige Anzahl!</source>
        <translation>Invalid number!</translation>
    </message>
    <message>
        <source>Verbleibend:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Warte auf Hintergrundprozesse...</source>
        <translation>Waiting for background processes...</translation>
    </message>
    <message>
        <source>Wählen Sie, wo nach Bildern gesucht wird.</source>
        <translation>Choose where pictures are searched.</translation>
    </message>
    <message>
        <source>Zusätzliche Suchbegriffe für die Google-Suche.</source>
        <translation>Additional search terms for the Google search.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gültige Zahl.</source>
        <translation>&quot;%1&quot; is not a valid number.</translation>
    </message>
    <message>
        <source>Suchlauf beendet, aber nicht jede Quelle hat geantwortet (%1 Bilder übernommen).</source>
        <translation>The search has finished, but not every source answered (%1 pictures taken).</translation>
    </message>
    <message>
        <source>Suchlauf beendet: Es wurden keine Bilder gefunden.</source>
        <translation>The search has finished: no pictures were found.</translation>
    </message>
    <message>
        <source>Suchlauf fehlgeschlagen: Keine Quelle hat geantwortet.</source>
        <translation>The search failed: no source answered.</translation>
    </message>
</context>
<context>
    <name>TWizardSearchLyricsForm</name>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Restzeit:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Titel untersucht:</source>
        <translation>Titles checked:</translation>
    </message>
    <message>
        <source>Gefundene Texte:</source>
        <translation>Lyrics found:</translation>
    </message>
    <message>
        <source>%1 Dateien wurden verarbeitet.</source>
        <translation>%1 files were processed.</translation>
    </message>
    <message>
        <source>%1 Liedtexte konnten nicht gefunden werden.</source>
        <translation>%1 lyrics could not be found.</translation>
    </message>
    <message>
        <source>Aktueller Titel:</source>
        <translation>Current title:</translation>
    </message>
    <message>
        <source>Alle Liedtexte wurden erfolgreich ermittelt.</source>
        <translation>All lyrics were found.</translation>
    </message>
    <message>
        <source>Auch Texte für Titel suchen, für die bereits Liedtexte vorhanden sind</source>
        <translation>Also look up lyrics for titles that already have lyrics</translation>
    </message>
    <message>
        <source>Die Liedtexte werden gesucht.</source>
        <translation>The lyrics are being looked up.</translation>
    </message>
    <message>
        <source>Die Suche nach Liedtexten wurde abgebrochen.</source>
        <translation>The lyrics search was cancelled.</translation>
    </message>
    <message>
        <source>Die Suche nach Liedtexten wurde abgeschlossen.</source>
        <translation>The lyrics search has finished.</translation>
    </message>
    <message>
        <source>Ein Liedtext konnte nicht gefunden werden.</source>
        <translation>One lyrics text could not be found.</translation>
    </message>
    <message>
        <source>Eine Datei wurde verarbeitet.</source>
        <translation>One file was processed.</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Fertigstellen</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Keine Dateien zu verarbeiten.</source>
        <translation>No files to process.</translation>
    </message>
    <message>
        <source>Liedtexte suchen</source>
        <translation>Search lyrics</translation>
    </message>
    <message>
        <source>Liedtexte</source>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>Melomark sucht die Liedtexte anhand von Interpret und Titel. Beide müssen daher korrekt geschrieben sein. Liedtexte zu allgemeinen Titelnamen von Samplern (z.B. &quot;Track 01&quot;) können nicht gefunden werden.</source>
        <translation>Melomark looks the lyrics up by artist and title, so both must be spelled correctly. Lyrics of generic track names of compilations (e.g. &quot;Track 01&quot;) cannot be found.</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Wählen Sie, für welche Titel Liedtexte gesucht werden.</source>
        <translation>Choose the titles whose lyrics are looked up.</translation>
    </message>
</context>
<context>
    <name>TWizardSearchMusicErrorsForm</name>
    <message>
        <source>Geprüfte Dateien:</source>
        <translation>Files checked:</translation>
    </message>
    <message>
        <source>Dateien mit Fehlern:</source>
        <translation>Files with errors:</translation>
    </message>
    <message>
        <source>%1 Dateien überprüft, </source>
        <translation>%1 files checked, </translation>
    </message>
    <message>
        <source>%1 Fehler gefunden.</source>
        <translation>%1 errors found.</translation>
    </message>
    <message>
        <source>Aktuelle Datei:</source>
        <translation>Current file:</translation>
    </message>
    <message>
        <source>Bereits analysierte Titel erneut verarbeiten</source>
        <translation>Process titles analysed before again</translation>
    </message>
    <message>
        <source>Die Dateien werden geprüft.</source>
        <translation>The files are being checked.</translation>
    </message>
    <message>
        <source>Eine Datei überprüft.</source>
        <translation>One file checked, </translation>
    </message>
    <message>
        <source>Fehlersuche</source>
        <translation>Error search</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Keine Dateien zum Überprüfen vorhanden.</source>
        <translation>There are no files to check.</translation>
    </message>
    <message>
        <source>Melomark dekodiert jede Datei vollständig und sucht nach kurzen Aussetzern (digitale Stille mitten in der Musik) sowie nach Dateien, deren Länge nicht mit der angegebenen oder der in der Datenbank gespeicherten Länge übereinstimmt. Die Ergebnisse werden bei den Titeln gespeichert.</source>
        <translation>Melomark decodes every file completely and looks for short dropouts (digital silence in the middle of the music) and for files whose length does not match the length given or stored in the database. The results are stored with the titles.</translation>
    </message>
    <message>
        <source>Musikdateien mit Fehlern suchen</source>
        <translation>Search music files with errors</translation>
    </message>
    <message>
        <source>Möchten Sie die Verarbeitung wirklich abbrechen?</source>
        <translation>Do you really want to cancel the processing?</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Prüflauf Beendet.</source>
        <translation>Check finished.</translation>
    </message>
    <message>
        <source>Prüflauf abgebrochen.</source>
        <translation>Check cancelled.</translation>
    </message>
    <message>
        <source>Starten</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Wählen Sie, welche Titel geprüft werden.</source>
        <translation>Choose which titles are checked.</translation>
    </message>
    <message>
        <source>einen Fehler gefunden.</source>
        <translation>one error found.</translation>
    </message>
    <message>
        <source>keine Fehler gefunden.</source>
        <translation>no errors found.</translation>
    </message>
    <message>
        <source>Es werden %1 markierte Titel geprüft.</source>
        <translation>%1 marked titles are checked.</translation>
    </message>
    <message>
        <source>Es werden alle Titel der Sammlung geprüft, die noch nicht analysiert wurden.</source>
        <translation>All titles of the collection that have not been analysed yet are checked.</translation>
    </message>
    <message>
        <source>Es wird 1 markierter Titel geprüft.</source>
        <translation>1 marked title is checked.</translation>
    </message>
    <message>
        <source>Verbleibende Zeit:</source>
        <translation>Remaining time:</translation>
    </message>
    <message>
        <source>Verstrichene Zeit:</source>
        <translation>Elapsed time:</translation>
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
<context>
    <name>TiTunesAccess</name>
    <message>
        <source>%1 Dateien wurden überprüft.</source>
        <translation>%1 files were checked.</translation>
    </message>
    <message>
        <source>Abgleich beendet.</source>
        <translation>Comparison finished.</translation>
    </message>
    <message>
        <source>Aktualisiere Playlisten...</source>
        <translation>Updating playlists...</translation>
    </message>
    <message>
        <source>Aktualisiert: </source>
        <translation>Updated: </translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Anz. CDs</source>
        <translation>Disc count</translation>
    </message>
    <message>
        <source>Bereits als gelöscht markiert: </source>
        <translation>Already marked as deleted: </translation>
    </message>
    <message>
        <source>CD-Nummer</source>
        <translation>Disc number</translation>
    </message>
    <message>
        <source>Cache initialisieren...</source>
        <translation>Initialising the cache...</translation>
    </message>
    <message>
        <source>Datei wird geöffnet...</source>
        <translation>Opening the file...</translation>
    </message>
    <message>
        <source>Dateien werden importiert...</source>
        <translation>Importing files...</translation>
    </message>
    <message>
        <source>Dateien, die aktualisiert wurden:</source>
        <translation>Files that were updated:</translation>
    </message>
    <message>
        <source>Dateien, die aus der iTunes Datenbank entfernt wurden:</source>
        <translation>Files that were removed from the iTunes library:</translation>
    </message>
    <message>
        <source>Dateien, die aus iTunes importiert wurden</source>
        <translation>Files that were imported from iTunes</translation>
    </message>
    <message>
        <source>Dateien, die nicht geändert wurden:</source>
        <translation>Files that were not changed:</translation>
    </message>
    <message>
        <source>Dateien, die nicht importiert wurden:</source>
        <translation>Files that were not imported:</translation>
    </message>
    <message>
        <source>Dateien, die nicht zugeordnet werden konnten:</source>
        <translation>Files that could not be matched:</translation>
    </message>
    <message>
        <source>Dateien, die zur iTunes Datenbank hinzugefügt wurden:</source>
        <translation>Files that were added to the iTunes library:</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Die XML-Datei kann nicht geladen werden.</source>
        <translation>The XML file cannot be loaded.</translation>
    </message>
    <message>
        <source>Die angegebene Datei &quot;%1&quot; existiert nicht.</source>
        <translation>The file &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Eine Datei wurde überprüft.</source>
        <translation>One file was checked.</translation>
    </message>
    <message>
        <source>Export beendet.</source>
        <translation>Export finished.</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Hinzugefügt: </source>
        <translation>Added: </translation>
    </message>
    <message>
        <source>Import abgeschlossen.</source>
        <translation>Import finished.</translation>
    </message>
    <message>
        <source>Import vom Benutzer abgebrochen</source>
        <translation>Import cancelled by the user</translation>
    </message>
    <message>
        <source>Interpret</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Keine gültige iTunes XML Datei!</source>
        <translation>This is no valid iTunes XML file!</translation>
    </message>
    <message>
        <source>Komponist</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>Neue Titel werden zu iTunes hinzugefügt...</source>
        <translation>Adding new tracks to iTunes...</translation>
    </message>
    <message>
        <source>Playlist &quot;%1&quot;: %2 Titel von %3 wurden erfolgreich aktualisiert.</source>
        <translation>Playlist &quot;%1&quot;: %2 of %3 tracks were updated successfully.</translation>
    </message>
    <message>
        <source>Protokoll des iTunes Import- bz. Exportlaufs vom %1</source>
        <translation>Log of the iTunes import or export run of %1</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Sichere Playlisten...</source>
        <translation>Backing up playlists...</translation>
    </message>
    <message>
        <source>Starte iTunes...</source>
        <translation>Starting iTunes...</translation>
    </message>
    <message>
        <source>Suche Unterschiede in der iTunes Datenbank...</source>
        <translation>Looking for differences in the iTunes library...</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Titel-Nummer</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Verbleibend:</source>
        <translation>Remaining:</translation>
    </message>
    <message>
        <source>Verstrichen:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Warnung: Mögliches Problem beim Umbenennen von Titel &quot;%1&quot; (%2) von Interpret &quot;%3&quot; aus Album &quot;%4&quot; (%5/%6)  zu &quot;%7&quot;: Die neue Datei existiert nicht. Bitte prüfen Sie, ob alle benötigten Laufwerke im Zugriff sind. Ggf. starten Sie einen Konsistenzecheck.</source>
        <translation>Warning: possible problem relocating track &quot;%1&quot; (%2) of artist &quot;%3&quot; from album &quot;%4&quot; (%5/%6) to &quot;%7&quot;: the new file does not exist. Please check that all drives needed are available. If need be, run a consistency check.</translation>
    </message>
    <message>
        <source>iTunes Version 10 oder später wird vorausgesetzt.</source>
        <translation>iTunes version 10 or later is required.</translation>
    </message>
    <message>
        <source>iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!</source>
        <translation>iTunes cannot be started. Please check your iTunes installation!</translation>
    </message>
    <message>
        <source>iTunes-Datenbank wird abgeglichen...</source>
        <translation>Comparing the iTunes library...</translation>
    </message>
    <message>
        <source>iTunes-Datenbank wird aktualisiert...</source>
        <translation>Updating the iTunes library...</translation>
    </message>
    <message>
        <source>Überprüfe Playlisten...</source>
        <translation>Checking playlists...</translation>
    </message>
    <message>
        <source>Dateien, die übersprungen oder abgelehnt wurden, mit dem Grund:</source>
        <translation>Files that were skipped or refused, with the reason:</translation>
    </message>
    <message>
        <source>Der Titel nennt keine Datei</source>
        <translation>The track names no file</translation>
    </message>
    <message>
        <source>Nicht in der Melomark-Datenbank gefunden</source>
        <translation>Not found in the Melomark database</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
</context>
</TS>
