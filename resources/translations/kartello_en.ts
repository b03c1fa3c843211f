<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ConnectionChoice</name>
    <message>
        <source>Datenbank-Server statt der Datei-Datenbank</source>
        <translation>Database server instead of the file database</translation>
    </message>
    <message>
        <source>Benutzer am Server</source>
        <translation>User on the server</translation>
    </message>
    <message>
        <source>Die Datei-Datenbank, auch wenn Kartello.ini einen Server nennt</source>
        <translation>The file database, even when Kartello.ini names a server</translation>
    </message>
    <message>
        <source>Es fehlt der Server (Rechnername, Adresse oder Socket-Ordner).</source>
        <translation>The server is missing (host name, address or socket folder).</translation>
    </message>
    <message>
        <source>„%1“ ist kein Server: erwartet wird ein Rechnername, eine Adresse oder der Socket-Ordner als voller Pfad (/run/postgresql); der Port folgt nach einem Doppelpunkt.</source>
        <translation>“%1” is not a server: expected a host name, an address or the socket folder as a full path (/run/postgresql); the port follows after a colon.</translation>
    </message>
    <message>
        <source>Der Port „%1“ ist keine Zahl von 1 bis 65535.</source>
        <translation>The port “%1” is not a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>Es fehlt der Name der Datenbank.</source>
        <translation>The name of the database is missing.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Name einer Datenbank.</source>
        <translation>“%1” is not the name of a database.</translation>
    </message>
    <message>
        <source>--server %1: erwartet wird Host[:Port]/Datenbank. %2</source>
        <translation>--server %1: expected host[:port]/database. %2</translation>
    </message>
</context>
<context>
    <name>DataLocation</name>
    <message>
        <source>Der Datenordner %1 kann nicht angelegt werden.</source>
        <translation>The data folder %1 cannot be created.</translation>
    </message>
</context>
<context>
    <name>DatabaseCopy</name>
    <message>
        <source>Die Ziel-Datenbank ist nicht leer (Tabelle %1); --replace ersetzt ihren Inhalt.</source>
        <translation>The target database is not empty (table %1); --replace replaces its contents.</translation>
    </message>
</context>
<context>
    <name>DatabaseSchema</name>
    <message>
        <source>Der Tabelle %1 fehlen die Spalten %2.</source>
        <translation>Table %1 lacks the columns %2.</translation>
    </message>
    <message>
        <source>Sie enthält nur fremde Tabellen (%1).</source>
        <translation>It holds only tables of another program (%1).</translation>
    </message>
</context>
<context>
    <name>DateTexts</name>
    <message>
        <source>&apos;%1&apos; ist kein gültiges Datum mit Uhrzeit.</source>
        <translation>&apos;%1&apos; is not a valid date and time.</translation>
    </message>
</context>
<context>
    <name>DbConnectionLost</name>
    <message>
        <source>Keine Verbindung zum Datenbank-Server %1.</source>
        <translation>No connection to the database server %1.</translation>
    </message>
    <message>
        <source>Die Aktion kann wiederholt werden, sobald der Server wieder erreichbar ist.</source>
        <translation>The action can be repeated once the server can be reached again.</translation>
    </message>
</context>
<context>
    <name>DbError</name>
    <message>
        <source>Die Datenbank meldet einen Fehler:</source>
        <translation>The database reports an error:</translation>
    </message>
</context>
<context>
    <name>DbOpenError</name>
    <message>
        <source>Die Datenbank kann nicht geöffnet werden:</source>
        <translation>The database cannot be opened:</translation>
    </message>
</context>
<context>
    <name>DbTransaction</name>
    <message>
        <source>Die Verbindung zur Datenbank ist nicht geöffnet.</source>
        <translation>The database connection is not open.</translation>
    </message>
</context>
<context>
    <name>DriverCsv</name>
    <message>
        <source>Zeile %1 (%2): </source>
        <translation>Line %1 (%2): </translation>
    </message>
    <message>
        <source>Die Datei ist nicht in UTF-8 geschrieben; sie wurde als Windows-1252 gelesen (so speichern Tabellenprogramme unter Windows).</source>
        <translation>The file is not written in UTF-8; it was read as Windows-1252 (as spreadsheets on Windows save it).</translation>
    </message>
    <message>
        <source>nach dem schließenden Anführungszeichen steht noch Text.</source>
        <translation>there is text after the closing quote.</translation>
    </message>
    <message>
        <source>ein Anführungszeichen wird nicht geschlossen.</source>
        <translation>a quote is never closed.</translation>
    </message>
    <message>
        <source>Kurzname</source>
        <translation>Short name</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>Die Spalte „%1“ wird nicht übernommen.</source>
        <translation>The column “%1” is not taken.</translation>
    </message>
    <message>
        <source>Zeile %1 ist als Kopfzeile gelesen.</source>
        <translation>Line %1 was read as the header.</translation>
    </message>
    <message>
        <source>die Kopfzeile nennt keine Spalte für den Kurznamen; es wurde nichts übernommen.</source>
        <translation>the header names no column for the short name; nothing was taken.</translation>
    </message>
    <message>
        <source>Die Datei hat keine Spalte „%1“: %2.</source>
        <translation>The file has no column “%1”: %2.</translation>
    </message>
    <message>
        <source>0 gesetzt</source>
        <translation>set to 0</translation>
    </message>
    <message>
        <source>leer gelassen</source>
        <translation>left empty</translation>
    </message>
    <message>
        <source>mehr als %1 Felder.</source>
        <translation>more than %1 fields.</translation>
    </message>
    <message>
        <source>der Kurzname „%1“ steht schon in Zeile %2.</source>
        <translation>the short name “%1” is already in line %2.</translation>
    </message>
    <message>
        <source>„%1“ fehlte in Zeile %2: %3.</source>
        <translation>“%1” was missing in line %2: %3.</translation>
    </message>
    <message>
        <source>der Kurzname „%1“ ist schon als „%2“ vergeben.</source>
        <translation>the short name “%1” is already taken as “%2”.</translation>
    </message>
</context>
<context>
    <name>DriverCsvReportDlg</name>
    <message>
        <source>Import der Fahrerliste</source>
        <translation>Driver list import</translation>
    </message>
    <message numerus="yes">
        <source>%n Fahrer übernommen.</source>
        <translation>
            <numerusform>%n driver added.</numerusform>
            <numerusform>%n drivers added.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Zeile(n) nicht übernommen:</source>
        <translation>
            <numerusform>%n line not taken:</numerusform>
            <numerusform>%n lines not taken:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FieldReaders</name>
    <message>
        <source>Das Feld &apos;%1&apos; fehlt in der Abfrage.</source>
        <translation>The field &apos;%1&apos; is missing from the query.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist keine gültige ganze Zahl.</source>
        <translation>&apos;%1&apos; is not a valid whole number.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist keine gültige Zahl.</source>
        <translation>&apos;%1&apos; is not a valid number.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; ist kein gültiges Datum mit Uhrzeit.</source>
        <translation>&apos;%1&apos; is not a valid date and time.</translation>
    </message>
</context>
<context>
    <name>LapCorrections</name>
    <message>
        <source>geteilt</source>
        <translation>split</translation>
    </message>
    <message>
        <source>Durchfahrt entfernt</source>
        <translation>pass removed</translation>
    </message>
    <message>
        <source>gestrichen</source>
        <translation>thrown out</translation>
    </message>
    <message>
        <source>* Lauf %1, Bahn %2, %3: %4, %5 (%6, %7)</source>
        <translation>* Heat %1, lane %2, %3: %4, %5 (%6, %7)</translation>
    </message>
</context>
<context>
    <name>QtSpeechSink</name>
    <message>
        <source>Die Sprachausgabe startet noch.</source>
        <translation>Speech output is still starting.</translation>
    </message>
</context>
<context>
    <name>QtSpeechSink::Engine</name>
    <message>
        <source>Keine Sprachausgabe gefunden (Qt TextToSpeech ohne Engine).</source>
        <translation>No speech output found (Qt TextToSpeech without an engine).</translation>
    </message>
    <message>
        <source>Die Sprachausgabe meldet einen Fehler.</source>
        <translation>Speech output reports an error.</translation>
    </message>
</context>
<context>
    <name>RaceTableFields</name>
    <message>
        <source>Bitte das Datum eingeben, zum Beispiel %1.</source>
        <translation>Please enter the date, for example %1.</translation>
    </message>
    <message>
        <source>„%1“ ist kein gültiges Datum. Bitte so eingeben: %2.</source>
        <translation>“%1” is not a valid date. Please enter it like this: %2.</translation>
    </message>
    <message>
        <source>Bitte die Laufzeit als hh:mm:ss eingeben, zum Beispiel %1.</source>
        <translation>Please enter the race time as hh:mm:ss, for example %1.</translation>
    </message>
    <message>
        <source>„%1“ ist keine gültige Laufzeit. Bitte als hh:mm:ss eingeben (Minuten und Sekunden bis 59).</source>
        <translation>“%1” is not a valid race time. Please enter it as hh:mm:ss (minutes and seconds up to 59).</translation>
    </message>
</context>
<context>
    <name>StartDatabase</name>
    <message>
        <source>Keine Verbindung zum Datenbank-Server:
%1

Mit der Datei-Datenbank weiterarbeiten? (Nein beendet das Programm.)</source>
        <translation>No connection to the database server:
%1

Go on with the file database? (No ends the program.)</translation>
    </message>
</context>
<context>
    <name>TAmpel</name>
    <message>
        <source>Rennen abbrechen! Sind Sie sicher?</source>
        <translation>Cancel Race! Are You sure?</translation>
    </message>
    <message>
        <source>ENTER = Startsequenz        ESC = Abbruch</source>
        <translation>ENTER = Start sequence      ESC = Cancel</translation>
    </message>
    <message>
        <source>ESC = Abbruch</source>
        <translation>ESC = Cancel</translation>
    </message>
</context>
<context>
    <name>TBoardWindow</name>
    <message>
        <source>Anzeigetafel</source>
        <translation>Scoreboard</translation>
    </message>
    <message>
        <source>Leerlauf</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Startampel</source>
        <translation>Start lights</translation>
    </message>
    <message>
        <source>Rennen</source>
        <translation>Race</translation>
    </message>
    <message>
        <source>Letzte 10 Sekunden</source>
        <translation>Last 10 seconds</translation>
    </message>
    <message>
        <source>Ausrollen</source>
        <translation>Roll-out</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Segmente</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Lauf %1 von %2</source>
        <translation>Run %1 of %2</translation>
    </message>
    <message>
        <source>-%1 Rd.</source>
        <translation>-%1 L</translation>
    </message>
    <message>
        <source>Als Nächstes: Gruppe %1 – %2</source>
        <translation>Next: group %1 – %2</translation>
    </message>
    <message>
        <source>Live auf dem Handy:</source>
        <translation>Live on your phone:</translation>
    </message>
</context>
<context>
    <name>TDBNavigator</name>
    <message>
        <source>Datensatz wirklich löschen?</source>
        <translation>Delete dataset! Are You sure?</translation>
    </message>
    <message>
        <source>Erster Datensatz</source>
        <translation>First Dataset</translation>
    </message>
    <message>
        <source>Vorheriger Datensatz</source>
        <translation>Previous Dataset</translation>
    </message>
    <message>
        <source>Nächster Datensatz</source>
        <translation>Next Dataset</translation>
    </message>
    <message>
        <source>Letzter Datensatz</source>
        <translation>Last Dataset</translation>
    </message>
    <message>
        <source>Datensatz einfügen</source>
        <translation>Insert Dataset</translation>
    </message>
    <message>
        <source>Datensatz löschen</source>
        <translation>Delete Dataset</translation>
    </message>
    <message>
        <source>Datensatz bearbeiten</source>
        <translation>Edit Dataset</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Bearbeiten abbrechen</source>
        <translation>Cancel Edit</translation>
    </message>
    <message>
        <source>Daten aktualisieren</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>TDatabase</name>
    <message>
        <source>Die Datei %1 ist schreibgeschützt.</source>
        <translation>The file %1 is write-protected.</translation>
    </message>
    <message>
        <source>Im Ordner %1 dürfen keine Dateien angelegt werden.</source>
        <translation>No files may be created in the folder %1.</translation>
    </message>
    <message>
        <source>Der Ordner %1 kann nicht angelegt werden.</source>
        <translation>Cannot create the folder %1.</translation>
    </message>
    <message>
        <source>In die Datenbank %1 kann nicht geschrieben werden: Ergebnisse können nicht gespeichert werden.</source>
        <translation>Nothing can be written to the database %1: results cannot be stored.</translation>
    </message>
    <message>
        <source>Die Tabelle %1 kann nicht angelegt werden:</source>
        <translation>Cannot create the table %1:</translation>
    </message>
    <message>
        <source>%1 ist keine Datenbank dieses Programms und bleibt unverändert.</source>
        <translation>%1 is not a database of this program and is left unchanged.</translation>
    </message>
    <message>
        <source>Der Server hat nicht innerhalb von %1 s geantwortet.</source>
        <translation>The server did not answer within %1 s.</translation>
    </message>
    <message>
        <source>Die Verbindung ist abgebrochen.</source>
        <translation>The connection was broken off.</translation>
    </message>
    <message>
        <source>Der Server ist nicht erreichbar.</source>
        <translation>The server cannot be reached.</translation>
    </message>
</context>
<context>
    <name>TDlgInterface</name>
    <message>
        <source>Interface einstellen</source>
        <translation>Interface Setup</translation>
    </message>
    <message>
        <source>Serieller Port</source>
        <translation>Serial Port</translation>
    </message>
    <message>
        <source>COM %1</source>
        <translation>COM %1</translation>
    </message>
    <message>
        <source>Empfindlichkeit der Sensoren</source>
        <translation>Sensitivity of Sensors</translation>
    </message>
    <message>
        <source>Starkes Licht</source>
        <translation>More Light</translation>
    </message>
    <message>
        <source>Schwaches Licht</source>
        <translation>Less Light</translation>
    </message>
    <message>
        <source>Testen</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Interface EIN</source>
        <translation>Interface ON</translation>
    </message>
    <message>
        <source>Relais Fahrstrom</source>
        <translation>Relays Race Power</translation>
    </message>
    <message>
        <source>Relais Rote Ampel</source>
        <translation>Relays Red Light</translation>
    </message>
    <message>
        <source>Relais Grüne Ampel</source>
        <translation>Relays Green Light</translation>
    </message>
    <message>
        <source>Relais Signal</source>
        <translation>Relays Signal</translation>
    </message>
    <message>
        <source>Bahn %1</source>
        <translation>Track %1</translation>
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
        <source>(kein Gerät)</source>
        <translation>(no device)</translation>
    </message>
</context>
<context>
    <name>TDlgSetup</name>
    <message>
        <source>Einstellungen</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Grundeinstellungen</source>
        <translation>Main Preferences</translation>
    </message>
    <message>
        <source>Aktive Bahnen (1-8):</source>
        <translation>Active Tracks (1-8):</translation>
    </message>
    <message>
        <source>Länge der Bahn in Meter:</source>
        <translation>Length of Tracks (Meter):</translation>
    </message>
    <message>
        <source>Min. Rundenzeit (Sek.):</source>
        <translation>Min. Lap Time (Sec.):</translation>
    </message>
    <message>
        <source>(In dieser Zeit kann und darf</source>
        <translation>(In this time only on hit can</translation>
    </message>
    <message>
        <source>nur ein Zieldurchlauf erfolgen.</source>
        <translation>take place on the finish line.</translation>
    </message>
    <message>
        <source>Damit werden Doppelzählungen</source>
        <translation>This prevents double</translation>
    </message>
    <message>
        <source>In kleineren Zeitabschnitten</source>
        <translation>counts in smaller time</translation>
    </message>
    <message>
        <source>vermieden!)</source>
        <translation>segments!)</translation>
    </message>
    <message>
        <source>Fahrstrom schalten:</source>
        <translation>Switch Race Power:</translation>
    </message>
    <message>
        <source>Animationseffekte:</source>
        <translation>Animation Effects:</translation>
    </message>
    <message>
        <source>Sound aktiv:</source>
        <translation>Sound active:</translation>
    </message>
    <message>
        <source>Soundausgabe</source>
        <translation>Sound Output</translation>
    </message>
    <message>
        <source>Programmstart:</source>
        <translation>Program Start:</translation>
    </message>
    <message>
        <source>Programmende:</source>
        <translation>Program End:</translation>
    </message>
    <message>
        <source>Motoren starten:</source>
        <translation>Start Engine:</translation>
    </message>
    <message>
        <source>Fehlstart:</source>
        <translation>False Start:</translation>
    </message>
    <message>
        <source>Startsignal:</source>
        <translation>Start Signal:</translation>
    </message>
    <message>
        <source>Führungswechsel:</source>
        <translation>Change Top Pos.:</translation>
    </message>
    <message>
        <source>Letzte Runde:</source>
        <translation>Last Lap:</translation>
    </message>
    <message>
        <source>Abbruch:</source>
        <translation>Cancel:</translation>
    </message>
    <message>
        <source>Bahnfarben</source>
        <translation>Track Colors:</translation>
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
        <source>Die Länge der Bahn kann nicht negativ sein</source>
        <translation>The track length cannot be negative</translation>
    </message>
    <message>
        <source>Die Min. Rundenzeit kann nur zwischen 0 und %1 Sekunden sein</source>
        <translation>The min. lap time can only be between 0 and %1 seconds</translation>
    </message>
    <message>
        <source>Ansagen</source>
        <translation>Announcements</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Schnellste Runde:</source>
        <translation>Fastest Lap:</translation>
    </message>
    <message>
        <source>Rekord:</source>
        <translation>Record:</translation>
    </message>
    <message>
        <source>Noch 10 Sekunden:</source>
        <translation>10 Seconds to Go:</translation>
    </message>
    <message>
        <source>Laufende:</source>
        <translation>End of Heat:</translation>
    </message>
    <message>
        <source>Sieger:</source>
        <translation>Winner:</translation>
    </message>
    <message>
        <source>Keine Sprachausgabe: %1 Es bleibt bei den Sounds.</source>
        <translation>No speech output: %1 The sounds play as before.</translation>
    </message>
    <message>
        <source>Anzeigetafel im Netz</source>
        <translation>Scoreboard on the network</translation>
    </message>
    <message>
        <source>Seite anbieten</source>
        <translation>Serve the page</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>im Clubnetz zeigen</source>
        <translation>show on the club network</translation>
    </message>
    <message>
        <source>Rundenprüfung</source>
        <translation>Lap audit</translation>
    </message>
    <message>
        <source>Zu kurz unter (% der mittleren Runde):</source>
        <translation>Too short below (% of the median lap):</translation>
    </message>
    <message>
        <source>Zu lang über (% der mittleren Runde):</source>
        <translation>Too long above (% of the median lap):</translation>
    </message>
    <message>
        <source>Bahn still nach (mittleren Runden):</source>
        <translation>Silent lane after (median laps):</translation>
    </message>
</context>
<context>
    <name>TDlgTraining</name>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Laufzeit:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <source>min. (0 = Ohne Limit)</source>
        <translation>min. (0 = no limit)</translation>
    </message>
    <message>
        <source>Pause:</source>
        <translation>Pause:</translation>
    </message>
    <message>
        <source>sec. (0 = Kein Neustart)</source>
        <translation>sec. (0 = no restart)</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Bahn%1:</source>
        <translation>Track%1:</translation>
    </message>
    <message>
        <source>Eingabefelder löschen</source>
        <translation>Clear entries</translation>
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
        <source>Die Laufzeit muss zwischen 0 und %1 Minuten liegen.</source>
        <translation>The limit must be between 0 and %1 minutes.</translation>
    </message>
    <message>
        <source>Die Pause muss zwischen 0 und %1 Sekunden liegen.</source>
        <translation>The pause must be between 0 and %1 seconds.</translation>
    </message>
</context>
<context>
    <name>TDlgZeit</name>
    <message>
        <source>Neuer Start</source>
        <translation>New Start</translation>
    </message>
    <message>
        <source>Nächster Start</source>
        <translation>Next Start</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Bahn%1:</source>
        <translation>Track%1:</translation>
    </message>
    <message>
        <source>Bahnwechsel Autorestart:</source>
        <translation>Track Change Autorestart</translation>
    </message>
    <message>
        <source>Wartezeit in Sec.:</source>
        <translation>Delay in Sec.</translation>
    </message>
    <message>
        <source>Auswahl Fahrer</source>
        <translation>Drivers</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Grp</source>
        <translation>Grp</translation>
    </message>
    <message>
        <source>Fahrer per Drag und Drop aus der Tabelle in die Eingabefelder der Bahnen ziehen!</source>
        <translation>Use Drag and Drop to insert Drivers into track fields.</translation>
    </message>
    <message>
        <source>Eingabefelder löschen</source>
        <translation>Clear the entry fields</translation>
    </message>
    <message>
        <source>F8 - Nächste Gruppe</source>
        <translation>F8 - Next Group</translation>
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
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
</context>
<context>
    <name>TDriverTableModel</name>
    <message>
        <source>„%1“ fährt schon in den Renntabellen dieses Turniers: der Kurzname kann nicht mehr geändert werden, sonst verlöre der Fahrer seine Ergebnisse.</source>
        <translation>“%1” already races in the race tables of this tournament: the short name cannot be changed any more, or the driver would lose the results.</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>Der Kurzname (Fahrer) darf nicht leer sein.</source>
        <translation>The short name (driver) must not be empty.</translation>
    </message>
    <message>
        <source>Der Kurzname „%1“ ist länger als %2 Zeichen.</source>
        <translation>The short name “%1” is longer than %2 characters.</translation>
    </message>
    <message>
        <source>Der Kurzname „%1“ ist schon vergeben.</source>
        <translation>The short name “%1” is already taken.</translation>
    </message>
    <message>
        <source>Der Name „%1“ ist länger als %2 Zeichen.</source>
        <translation>The name “%1” is longer than %2 characters.</translation>
    </message>
    <message>
        <source>Das Fahrzeug „%1“ ist länger als %2 Zeichen.</source>
        <translation>The car “%1” is longer than %2 characters.</translation>
    </message>
    <message>
        <source>Das Handicap „%1“ ist keine ganze Zahl.</source>
        <translation>The handicap “%1” is not a whole number.</translation>
    </message>
</context>
<context>
    <name>TFahrerDlg</name>
    <message>
        <source>Datei importieren</source>
        <translation>Import File</translation>
    </message>
    <message>
        <source>CSV-Datei (*.csv *.txt)</source>
        <translation>CSV file (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Datei exportieren</source>
        <translation>Export File</translation>
    </message>
    <message>
        <source>Globale Fahrerliste</source>
        <translation>Global Driver List</translation>
    </message>
    <message>
        <source>Sortiere nach:</source>
        <translation>Sort by:</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden.</source>
        <translation>The file %1 cannot be written.</translation>
    </message>
    <message>
        <source>Fahrer werden übernommen …</source>
        <translation>Importing drivers …</translation>
    </message>
</context>
<context>
    <name>TFehlstDlg</name>
    <message>
        <source>Fehlstart</source>
        <translation>False Start</translation>
    </message>
    <message>
        <source>Bahn %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source>Neustart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Rennen</source>
        <translation>Race</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Aktives Turnier verwalten</source>
        <translation>Manage Active Tournament</translation>
    </message>
    <message>
        <source>Aktives Rennen verwalten</source>
        <translation>Manage Active Race</translation>
    </message>
    <message>
        <source>Neuer Start</source>
        <translation>New Start</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Tabellen</source>
        <translation>Tables</translation>
    </message>
    <message>
        <source>Die letzten Rundenzeiten</source>
        <translation>Last Lap Times</translation>
    </message>
    <message>
        <source>Globale Fahrerliste</source>
        <translation>Drivers List</translation>
    </message>
    <message>
        <source>Rennergebnis laden</source>
        <translation>Load Race Result</translation>
    </message>
    <message>
        <source>Tabellen Rennen</source>
        <translation>View Tournament Results</translation>
    </message>
    <message>
        <source>Konfiguration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Allgemeine Einstellungen</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Interface Einstellungen</source>
        <translation>Interface Setup</translation>
    </message>
    <message>
        <source>Fahrstrom an</source>
        <translation>Race Power On</translation>
    </message>
    <message>
        <source>Bahnwechsel deaktiviert</source>
        <translation>Track Change Disabled</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>German</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Velmoran Hilfe</source>
        <translation>Velmoran Help</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Rnd</source>
        <translation>Laps</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Fahrstrom aus</source>
        <translation>Race power off</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Turnier</source>
        <translation>Turnier</translation>
    </message>
    <message>
        <source>Kein aktives Turnier ausgewählt</source>
        <translation>No active tournament selected</translation>
    </message>
    <message>
        <source>Kein aktives Rennen ausgewählt</source>
        <translation>No active race selected</translation>
    </message>
    <message>
        <source>Bahn %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden:</source>
        <translation>The settings could not be saved:</translation>
    </message>
    <message>
        <source>Dieser Start wurde nicht beendet:</source>
        <translation>This run was not finished:</translation>
    </message>
    <message>
        <source>Mit dem nächsten Lauf fortsetzen (gleiche Aufstellung, die gespeicherten Läufe zählen) oder ganz verwerfen? Bis dahin beginnt auf diesem Rennen kein anderer Start.</source>
        <translation>Continue with the next heat (same line-up, the stored heats count) or discard it whole? Until then no other run starts on this race.</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Später</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Nicht beendete Starts:</source>
        <translation>Unfinished runs:</translation>
    </message>
    <message>
        <source>&quot;Neuer Start&quot; auf dem Rennen bietet an, den Start fortzusetzen oder zu verwerfen.</source>
        <translation>&quot;New start&quot; on the race offers to continue or discard the run.</translation>
    </message>
    <message>
        <source>NICHT GESPEICHERT: dieses Ergebnis konnte nicht in der Datenbank gespeichert werden.</source>
        <translation>NOT STORED: this result could not be stored in the database.</translation>
    </message>
    <message>
        <source>Keine Sprachausgabe eingerichtet.</source>
        <translation>No speech output set up.</translation>
    </message>
    <message>
        <source>Bahnrekorde</source>
        <translation>Track Records</translation>
    </message>
    <message>
        <source>Rekorde zurücksetzen</source>
        <translation>Reset Records</translation>
    </message>
    <message>
        <source>Alle Bahnrekorde (Rennen und Training) der Rundenlänge %1 m löschen?</source>
        <translation>Delete all track records (races and training) of the lap length %1 m?</translation>
    </message>
    <message>
        <source>Anzeigetafel</source>
        <translation>Scoreboard</translation>
    </message>
    <message>
        <source>Die Anzeigetafel im Netz kann Port %1 nicht öffnen.</source>
        <translation>The network scoreboard cannot open port %1.</translation>
    </message>
</context>
<context>
    <name>TGroupsDlg</name>
    <message>
        <source>Gruppen</source>
        <translation>Groups</translation>
    </message>
    <message>
        <source>Gruppen bilden nach:</source>
        <translation>Build groups by:</translation>
    </message>
    <message>
        <source>Turnierplatz dann Handicap absteigend (Standard)</source>
        <translation>Tournament Place then Handicap descent (Standard)</translation>
    </message>
    <message>
        <source>Nur Handicap absteigend</source>
        <translation>Handicap descent only</translation>
    </message>
    <message>
        <source>Runden in diesem Rennen auf-, dann Handicap absteigend</source>
        <translation>Laps in this Race ascent, then Handicap descent</translation>
    </message>
    <message>
        <source>Maximale Gruppengrösse:</source>
        <translation>Maximum Group Size:</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TInterfaceInfo</name>
    <message>
        <source>Aktivieren mit Doppelklick</source>
        <translation>Double click to activate</translation>
    </message>
    <message>
        <source>Interface ?</source>
        <translation>Interface ?</translation>
    </message>
</context>
<context>
    <name>TInterfaceLink</name>
    <message>
        <source>Es steht kein freier COM-Port zur Verfügung!</source>
        <translation>No free COM-Port available!</translation>
    </message>
    <message>
        <source>Interface antwortet nicht</source>
        <translation>No answer from interface</translation>
    </message>
    <message>
        <source>Interface nicht bereit! Möchten Sie mit Interface-Simulation starten?</source>
        <translation>Interface not ready! Do You want to start with interface simulation?</translation>
    </message>
    <message>
        <source>Interface inaktiv</source>
        <translation>Interface inactive</translation>
    </message>
    <message>
        <source>Fahrstrom ist an</source>
        <translation>Race power is on</translation>
    </message>
    <message>
        <source>Fahrstrom ist aus</source>
        <translation>Race power is off</translation>
    </message>
</context>
<context>
    <name>TLapAuditDlg</name>
    <message>
        <source>Sensor verpasst</source>
        <translation>Sensor missed the car</translation>
    </message>
    <message>
        <source>Auto vom Streckenposten eingesetzt</source>
        <translation>Car put back by a marshal</translation>
    </message>
    <message>
        <source>Abkürzung</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>Strafe der Rennleitung</source>
        <translation>Race director&apos;s penalty</translation>
    </message>
    <message>
        <source>gestrichen</source>
        <translation>thrown out</translation>
    </message>
    <message>
        <source>Runden prüfen</source>
        <translation>Check laps</translation>
    </message>
    <message>
        <source>Runde</source>
        <translation>Lap</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Lauf</source>
        <translation>Heat</translation>
    </message>
    <message>
        <source>Bahn</source>
        <translation>Lane</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Korrektur</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>Grund</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Stand</source>
        <translation>State</translation>
    </message>
    <message>
        <source>&amp;Grund:</source>
        <translation>&amp;Reason:</translation>
    </message>
    <message>
        <source>Teilen bei (s, leer = Mitte):</source>
        <translation>Split at (s, empty = midpoint):</translation>
    </message>
    <message>
        <source>Wer:</source>
        <translation>Who:</translation>
    </message>
    <message>
        <source>Korrekturen</source>
        <translation>Corrections</translation>
    </message>
    <message>
        <source>&amp;Teilen (T)</source>
        <translation>S&amp;plit (T)</translation>
    </message>
    <message>
        <source>&amp;Entfernen (E)</source>
        <translation>&amp;Remove (E)</translation>
    </message>
    <message>
        <source>&amp;Streichen (S)</source>
        <translation>&amp;Throw out (S)</translation>
    </message>
    <message>
        <source>&amp;Rückgängig (Z)</source>
        <translation>&amp;Undo (Z)</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Rennleitung</source>
        <translation>Race director</translation>
    </message>
    <message>
        <source>Lauf %1, Bahn %2: %3</source>
        <translation>Heat %1, lane %2: %3</translation>
    </message>
    <message>
        <source>Keine Durchfahrten gespeichert</source>
        <translation>No passes stored</translation>
    </message>
    <message>
        <source>geschätzt</source>
        <translation>estimated</translation>
    </message>
    <message>
        <source>korrigiert</source>
        <translation>corrected</translation>
    </message>
    <message>
        <source>rückgängig</source>
        <translation>undone</translation>
    </message>
    <message>
        <source>gilt</source>
        <translation>in force</translation>
    </message>
    <message>
        <source>Diese Durchfahrt ist selbst eine Korrektur: machen Sie die Teilung rückgängig.</source>
        <translation>This pass is itself a correction: undo the split instead.</translation>
    </message>
    <message>
        <source>Bitte einen Grund wählen oder eingeben.</source>
        <translation>Please choose or type a reason.</translation>
    </message>
    <message>
        <source>Der Zeitpunkt muss innerhalb der Runde liegen (%1 bis %2 s).</source>
        <translation>The moment must lie within the lap (%1 to %2 s).</translation>
    </message>
    <message>
        <source>Doppelauslösung</source>
        <translation>Double trigger</translation>
    </message>
    <message>
        <source>Diese Korrektur ändert nichts an der Runde.</source>
        <translation>This correction changes nothing in the lap.</translation>
    </message>
    <message>
        <source>zu kurz</source>
        <translation>too short</translation>
    </message>
    <message>
        <source>zu lang</source>
        <translation>too long</translation>
    </message>
    <message>
        <source>Bahn still</source>
        <translation>silent lane</translation>
    </message>
</context>
<context>
    <name>TMAEditEx</name>
    <message>
        <source>Ungültige Eingabe: bitte alle Stellen ausfüllen.</source>
        <translation>Invalid input: please fill in every position.</translation>
    </message>
</context>
<context>
    <name>TQRStandard</name>
    <message>
        <source>Rennergebnis</source>
        <translation>Race Result</translation>
    </message>
    <message>
        <source>Startzeit: </source>
        <translation>Start time: </translation>
    </message>
</context>
<context>
    <name>TReportPreview</name>
    <message>
        <source>Druckvorschau</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Als PDF speichern</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Als CSV speichern</source>
        <translation>Save as CSV</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Der Bericht konnte nicht gedruckt werden.</source>
        <translation>The report could not be printed.</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden.</source>
        <translation>%1 cannot be written.</translation>
    </message>
</context>
<context>
    <name>TRunSequence</name>
    <message>
        <source>Leerlauf</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Wählen Sie im Menü &apos;Rennen&apos; den gewünschten Rennmodus</source>
        <translation>Please select race mode in menu &apos;Races&apos;...</translation>
    </message>
    <message>
        <source>ESC = Abbruch          P = Pause</source>
        <translation>ESC = Cancel          P = Pause</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Training %1 min.</source>
        <translation>Training %1 min.</translation>
    </message>
    <message>
        <source>Pause %1 sec.</source>
        <translation>Pause %1 sec.</translation>
    </message>
    <message>
        <source>Pause (P = Weiter)</source>
        <translation>Pause (P = Run)</translation>
    </message>
    <message>
        <source>Wirklich abbrechen?</source>
        <translation>Cancel. Are You sure?</translation>
    </message>
    <message>
        <source>(J/N)</source>
        <translation>(Y/N)</translation>
    </message>
    <message>
        <source>Ausrollphase ... </source>
        <translation>Roll out ... </translation>
    </message>
    <message>
        <source>Lauf %1 von %2</source>
        <translation>Run %1 of %2</translation>
    </message>
    <message>
        <source>Neue Aufstellung!</source>
        <translation>New line-up!</translation>
    </message>
    <message>
        <source>Interface antwortet nicht: Kabel und Box prüfen, dann P</source>
        <translation>Interface does not answer: check cable and box, then P</translation>
    </message>
    <message>
        <source>Lauf %1 nicht gespeichert: %2. Nochmal versuchen? N beendet den ganzen Start</source>
        <translation>Heat %1 not stored: %2. Try again? N ends the whole run</translation>
    </message>
    <message>
        <source>Ergebnis nicht gespeichert: %1. Nochmal versuchen? N zeigt es ungespeichert</source>
        <translation>Result not stored: %1. Try again? N shows it unstored</translation>
    </message>
    <message>
        <source>Datenbank von einer anderen Station gesperrt: neuer Versuch, noch %1 sec.</source>
        <translation>Database locked by another station: trying again, %1 sec. left</translation>
    </message>
    <message>
        <source>Der Start kann nicht fortgesetzt werden: alle Läufe sind gespeichert (Bahnen geändert?). Verwerfen Sie ihn.</source>
        <translation>The run cannot be continued: all heats are stored (lanes changed?). Discard it.</translation>
    </message>
    <message>
        <source>Trainingsrekord: noch keiner</source>
        <translation>Training record: none yet</translation>
    </message>
    <message>
        <source>Bahnrekord: noch keiner</source>
        <translation>Track record: none yet</translation>
    </message>
    <message>
        <source>Trainingsrekord %1 %2 (Bahn %3)</source>
        <translation>Training record %1 %2 (Track %3)</translation>
    </message>
    <message>
        <source>Bahnrekord %1 %2 (Bahn %3)</source>
        <translation>Track record %1 %2 (Track %3)</translation>
    </message>
</context>
<context>
    <name>TSegmentDlg</name>
    <message>
        <source>Segmente</source>
        <translation>Segments</translation>
    </message>
    <message>
        <source>Bahn%1:</source>
        <translation>Track%1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Lauf Ungültig</source>
        <translation>Discard Race</translation>
    </message>
    <message>
        <source>Lauf wirklich ungültig?</source>
        <translation>Discard race! Are you sure?</translation>
    </message>
    <message>
        <source>&amp;Runden prüfen</source>
        <translation>&amp;Check laps</translation>
    </message>
</context>
<context>
    <name>TSelTableDlg</name>
    <message>
        <source>Aktive Tabelle auswählen</source>
        <translation>Select active table</translation>
    </message>
    <message>
        <source>Aktives Rennen</source>
        <translation>Active Race</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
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
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Sortiere Nach:</source>
        <translation>Sort by:</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Runden (abst.)</source>
        <translation>Laps (desc.)</translation>
    </message>
    <message>
        <source>Handicap (abst.)</source>
        <translation>Handicap (desc.)</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Turnierplatz</source>
        <translation>Tournament Place</translation>
    </message>
    <message>
        <source>Gruppieren</source>
        <translation>Build Groups</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Neue Tabelle</source>
        <translation>New Table</translation>
    </message>
    <message>
        <source>Tabelle bearbeiten</source>
        <translation>Edit Table</translation>
    </message>
    <message>
        <source>Tabelle wirklich mit allen Untereinträgen löschen?</source>
        <translation>Delete table with all linked datasets! Are You sure?</translation>
    </message>
</context>
<context>
    <name>TSelTurnierDlg</name>
    <message>
        <source>Turnier verwalten</source>
        <translation>Tournament Administration</translation>
    </message>
    <message>
        <source>Aktives Turnier:</source>
        <translation>Active Tournament</translation>
    </message>
    <message>
        <source>Kommentar:</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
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
        <source>Fahrer</source>
        <translation>Drivers</translation>
    </message>
    <message>
        <source>Fahrer löschen</source>
        <translation>Delete Driver</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Turnier wirklich mit allen Untereinträgen löschen?</source>
        <translation>Delete tournament with all linked datasets! Are You sure?</translation>
    </message>
    <message>
        <source>Fahrer und Ergebnisse wirklich löschen?</source>
        <translation>Delete driver and results! Are You sure?</translation>
    </message>
</context>
<context>
    <name>TTabellenAdm</name>
    <message>
        <source>Tabellenverwaltung</source>
        <translation>Table Administration</translation>
    </message>
    <message>
        <source>Turnier</source>
        <translation>Tournament</translation>
    </message>
    <message>
        <source>Auswahl Rennen</source>
        <translation>Select Start</translation>
    </message>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Laufzeit</source>
        <translation>RaceTime</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>Rennenwertung</source>
        <translation>Race Results</translation>
    </message>
    <message>
        <source>Turnierwertung</source>
        <translation>Total Tournament Result</translation>
    </message>
    <message>
        <source> Übersicht Starts</source>
        <translation> View Starts</translation>
    </message>
    <message>
        <source> Platzierung</source>
        <translation> Places</translation>
    </message>
    <message>
        <source> Gesamtwertung Rennen</source>
        <translation> Race Result</translation>
    </message>
    <message>
        <source> Turnierwertung</source>
        <translation> Tournament Result</translation>
    </message>
    <message>
        <source>Drucken</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ganzen Lauf löschen</source>
        <translation>Delete whole Run</translation>
    </message>
    <message>
        <source>Datum/Zeit</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Runden</source>
        <translation>Laps</translation>
    </message>
    <message>
        <source>Bahn</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Beste Runde</source>
        <translation>Best Lap</translation>
    </message>
    <message>
        <source>Beste Speed</source>
        <translation>Best Speed</translation>
    </message>
    <message>
        <source>Gesamtspeed</source>
        <translation>Average Speed</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source> Ergebnisse Bahnen</source>
        <translation> Track Results</translation>
    </message>
    <message>
        <source>Lösche</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Sind Sie sicher?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Gesamten Lauf löschen</source>
        <translation>Delete whole Run</translation>
    </message>
    <message>
        <source>Starts</source>
        <comment>column: number of starts</comment>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Runden prüfen...</source>
        <translation>Check laps...</translation>
    </message>
</context>
<context>
    <name>TTableDriversModel</name>
    <message>
        <source>Fahrer</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Fahrzeug</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Starts</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Runden</source>
        <translation>Laps</translation>
    </message>
    <message>
        <source>Handicap</source>
        <translation>Handicap</translation>
    </message>
    <message>
        <source>Grp</source>
        <translation>Grp</translation>
    </message>
    <message>
        <source>Inaktiv</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Das Handicap „%1“ ist keine ganze Zahl.</source>
        <translation>The handicap “%1” is not a whole number.</translation>
    </message>
    <message>
        <source>Die Gruppe „%1“ ist kein einzelner Buchstabe von A bis Z.</source>
        <translation>The group “%1” is not a single letter from A to Z.</translation>
    </message>
</context>
<context>
    <name>TTableNameDlg</name>
    <message>
        <source>Datum</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Laufzeit:</source>
        <translation>RaceTime</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TTurnierNameDlg</name>
    <message>
        <source>Turnier Neu/Ändern</source>
        <translation>New/Edit Tournament</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Kommentar:</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Globale Fahrertabelle übernehmen</source>
        <translation>Get global drivers list</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Tournaments</name>
    <message>
        <source>Der Titel ist länger als %1 Zeichen.</source>
        <translation>The title is longer than %1 characters.</translation>
    </message>
</context>
<context>
    <name>UnfinishedRun</name>
    <message>
        <source>Rennen &quot;%1&quot; (Turnier %2), Start %3: %4 Läufe gespeichert</source>
        <translation>Race &quot;%1&quot; (tournament %2), run %3: %4 heats stored</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Kein Server gewählt (Kartello.ini oder --server).</source>
        <translation>No server chosen (Kartello.ini or --server).</translation>
    </message>
    <message>
        <source>%1 Zeilen kopiert.</source>
        <translation>%1 rows copied.</translation>
    </message>
    <message>
        <source>Die Datei-Datenbank auf den Server kopieren</source>
        <translation>Copy the file database to the server</translation>
    </message>
    <message>
        <source>Die Datenbank des Servers in die Datei kopieren</source>
        <translation>Copy the server&apos;s database into the file</translation>
    </message>
    <message>
        <source>Beim Kopieren den Inhalt des Ziels ersetzen</source>
        <translation>Replace the target&apos;s contents when copying</translation>
    </message>
    <message>
        <source>Datenbank, Einstellungen und Logo in &lt;Ordner&gt;</source>
        <translation>Database, settings and logo in &lt;folder&gt;</translation>
    </message>
    <message>
        <source>Ordner</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>Die Anzeigetafel im Netz für diesen Lauf auf Port N zeigen</source>
        <translation>Serve the network scoreboard on port N for this run</translation>
    </message>
</context>
</TS>
