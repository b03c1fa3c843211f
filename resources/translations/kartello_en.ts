<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>DateTexts</name>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DbTransaction</name>
    <message>
        <source>The database connection is not open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FieldReaders</name>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date and time</source>
        <translation type="unfinished"></translation>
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
    <name>TDatabase</name>
    <message>
        <source>Cannot create the folder %1</source>
        <translation type="unfinished"></translation>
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
    <name>TMAEditEx</name>
    <message>
        <source>Ungültige Eingabe: bitte alle Stellen ausfüllen.</source>
        <translation>Invalid input: please fill in every position.</translation>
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
</context>
</TS>
