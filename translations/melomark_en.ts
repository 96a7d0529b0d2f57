<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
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
        <source>Keine Soundkarte gefunden, die zum Decodieren des Audiostreams verwendet werden kann.</source>
        <translation>No sound card found that can be used to decode the audio stream.</translation>
    </message>
</context>
</TS>
