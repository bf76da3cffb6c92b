<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ControlTooltip</name>
    <message>
        <source>e.g.: *.jpg; a*.gif</source>
        <translation>z. B.: *.jpg; a*.gif</translation>
    </message>
    <message>
        <source>Get selected folders from result list.</source>
        <translation>Die in der Ergebnisliste ausgewählten Ordner übernehmen.</translation>
    </message>
    <message>
        <source>Mark those files fulfilling the above criteria.</source>
        <translation>Die Dateien markieren, die die obigen Kriterien erfüllen.</translation>
    </message>
    <message>
        <source>Start a new search, clearing current settings</source>
        <translation>Eine neue Suche beginnen; die aktuellen Einstellungen werden geleert</translation>
    </message>
    <message>
        <source>Start the search</source>
        <translation>Die Suche starten</translation>
    </message>
    <message>
        <source>Tolerate little diff. in duplicates and portions search type. WARNING: This may not correctly duplicated files (especially for small file)</source>
        <translation>Kleine Unterschiede bei der Suche nach Duplikaten und Teilstücken zulassen. WARNUNG: Dann sind die gefundenen Dateien womöglich keine echten Duplikate (besonders bei kleinen Dateien)</translation>
    </message>
    <message>
        <source>Note: Searching file portions can be slow, be patient.</source>
        <translation>Hinweis: Die Suche nach Dateiteilstücken kann langsam sein, bitte haben Sie Geduld.</translation>
    </message>
    <message>
        <source>Click here to open, mark, delete and rename.</source>
        <translation>Hier klicken zum Öffnen, Markieren, Löschen und Umbenennen.</translation>
    </message>
    <message>
        <source>Search result (No. of files / No. of duplicate file groups)</source>
        <translation>Suchergebnis (Anzahl der Dateien / Anzahl der Duplikatgruppen)</translation>
    </message>
    <message>
        <source>Type your specified date here.</source>
        <translation>Geben Sie hier Ihr Datum ein.</translation>
    </message>
    <message>
        <source>Add selected folder</source>
        <translation>Ausgewählten Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove selected folder</source>
        <translation>Ausgewählten Ordner entfernen</translation>
    </message>
    <message>
        <source>Protect the system folders such as /usr, /etc and /var.</source>
        <translation>Die Systemordner wie /usr, /etc und /var schützen.</translation>
    </message>
</context>
<context>
    <name>FileOperationCommands</name>
    <message>
        <source>Please mark files before moving files.</source>
        <translation>Bitte markieren Sie Dateien, bevor Sie Dateien verschieben.</translation>
    </message>
    <message>
        <source>Please mark files before copying files.</source>
        <translation>Bitte markieren Sie Dateien, bevor Sie Dateien kopieren.</translation>
    </message>
    <message>
        <source>Please mark files before linking files.</source>
        <translation>Bitte markieren Sie Dateien, bevor Sie Dateien verlinken.</translation>
    </message>
    <message>
        <source>Please mark files before deletion.</source>
        <translation>Bitte markieren Sie Dateien vor dem Löschen.</translation>
    </message>
</context>
<context>
    <name>HelpCommands</name>
    <message>
        <source>the help page %1</source>
        <translation>die Hilfeseite %1</translation>
    </message>
    <message>
        <source>It was not found.</source>
        <translation>Sie wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Tessary Ver. %1</source>
        <translation>Tessary Version %1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Web site: %1<byte value="xd"/>
Email: %2</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
Website: %1<byte value="xd"/>
E-Mail: %2</translation>
    </message>
    <message>
        <source>About Tessary</source>
        <translation>Über Tessary</translation>
    </message>
    <message>
        <source>Tessary can check its update periodically, and you haven&apos;t checked it for more than %1 days. <byte value="xd"/>
<byte value="xd"/>
Do you want to check if new version available online?</source>
        <translation>Tessary kann regelmäßig nach Aktualisierungen suchen, und Sie haben seit mehr als %1 Tagen nicht mehr nachgesehen. <byte value="xd"/>
<byte value="xd"/>
Möchten Sie online nachsehen, ob eine neue Version verfügbar ist?</translation>
    </message>
    <message>
        <source>Check new version</source>
        <translation>Neue Version suchen</translation>
    </message>
</context>
<context>
    <name>ListHint</name>
    <message>
        <source>%1: %2
Exclude: %3</source>
        <translation>%1: %2
Ausschließen: %3</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>MarkingCommands</name>
    <message>
        <source>Both original and duplicate files are included in the result list, it is recommended to keep at least one duplicate file.</source>
        <translation>Die Ergebnisliste enthält sowohl die Originale als auch die Duplikate; es wird empfohlen, mindestens eine der doppelten Dateien zu behalten.</translation>
    </message>
    <message>
        <source>Clear all %1 marks?</source>
        <translation>Alle %1 Markierungen entfernen?</translation>
    </message>
</context>
<context>
    <name>OperationTraits</name>
    <message>
        <source>Please wait until the Smart Marker has loaded its folders before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis der Smart Marker seine Ordner geladen hat.</translation>
    </message>
    <message>
        <source>Are you sure to cancel loading the Smart Marker?</source>
        <translation>Möchten Sie das Laden des Smart Markers wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Smart Marker</source>
        <translation>Smart Marker</translation>
    </message>
    <message>
        <source>Are you sure to cancel searching?</source>
        <translation>Möchten Sie die Suche wirklich abbrechen?</translation>
    </message>
    <message>
        <source>Cancel Search</source>
        <translation>Suche abbrechen</translation>
    </message>
    <message>
        <source>Please cancel your search before quitting.</source>
        <translation>Bitte brechen Sie Ihre Suche vor dem Beenden ab.</translation>
    </message>
    <message>
        <source>Please wait until the marked files are done with before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis die markierten Dateien bearbeitet sind.</translation>
    </message>
    <message>
        <source>Are you sure to stop after the current file? The files done so far stay done.</source>
        <translation>Möchten Sie wirklich nach der aktuellen Datei aufhören? Die bis dahin bearbeiteten Dateien bleiben bearbeitet.</translation>
    </message>
    <message>
        <source>Cancel File Operation</source>
        <translation>Dateioperation abbrechen</translation>
    </message>
    <message>
        <source>Please wait until the file versions are shown before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis die Dateiversionen angezeigt werden.</translation>
    </message>
    <message>
        <source>Please wait until the marking ends before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis das Markieren endet.</translation>
    </message>
    <message>
        <source>Please wait until the result list is brought up to date before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis die Ergebnisliste auf dem neuesten Stand ist.</translation>
    </message>
    <message>
        <source>Please wait until the search session is loaded before quitting.</source>
        <translation>Bitte warten Sie vor dem Beenden, bis die Suchsitzung geladen ist.</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Schreibtisch</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Photos / Images</source>
        <translation>Fotos / Bilder</translation>
    </message>
    <message>
        <source>Music / Songs</source>
        <translation>Musik / Lieder</translation>
    </message>
    <message>
        <source>Movie Clips</source>
        <translation>Filmclips</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
</context>
<context>
    <name>ProgressDisplay</name>
    <message>
        <source>Stopping ...</source>
        <translation>Wird angehalten ...</translation>
    </message>
    <message>
        <source>%1 - %2 elapsed.</source>
        <translation>%1 - %2 vergangen.</translation>
    </message>
</context>
<context>
    <name>ResultColumn</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>In Folder</source>
        <translation>Im Ordner</translation>
    </message>
    <message>
        <source>Duplicate #</source>
        <translation>Duplikat-Nr.</translation>
    </message>
    <message>
        <source>Size (Bytes)</source>
        <translation>Größe (Bytes)</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>File version</source>
        <translation>Dateiversion</translation>
    </message>
    <message>
        <source>File Version</source>
        <translation>Dateiversion</translation>
    </message>
</context>
<context>
    <name>SearchCommand</name>
    <message>
        <source>Not searched, protected system folders: %1 (untick Protect System Folder to search them)<byte value="xd"/>
</source>
        <translation>Nicht durchsucht, geschützte Systemordner: %1 (entfernen Sie das Häkchen bei „Systemordner schützen“, um sie zu durchsuchen)<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Please select path before search. Remember to click [Add&gt;] to add path.</source>
        <translation>Bitte wählen Sie vor der Suche einen Pfad. Denken Sie daran, ihn mit [Hinzufügen&gt;] hinzuzufügen.</translation>
    </message>
    <message>
        <source>Select Path</source>
        <translation>Pfad wählen</translation>
    </message>
    <message>
        <source>Please select at least one search type.</source>
        <translation>Bitte wählen Sie mindestens eine Suchart.</translation>
    </message>
    <message>
        <source>Select Search Type</source>
        <translation>Suchart wählen</translation>
    </message>
    <message>
        <source>Please include at least one path before search.<byte value="xd"/>
<byte value="xd"/>
You can select included path by unchecking &apos;Exclude&apos; in tab &apos;Scope&apos; and then click button [Add]. </source>
        <translation>Bitte nehmen Sie vor der Suche mindestens einen Pfad auf.<byte value="xd"/>
<byte value="xd"/>
Sie können einen aufgenommenen Pfad wählen, indem Sie auf der Registerkarte „Umfang“ das Häkchen bei „Ausschließen“ entfernen und dann auf [Hinzufügen] klicken. </translation>
    </message>
    <message>
        <source>At least one included path required</source>
        <translation>Mindestens ein aufgenommener Pfad nötig</translation>
    </message>
    <message>
        <source>Please select at least one search target path before search.<byte value="xd"/>
<byte value="xd"/>
You can select &apos;Search Target&apos; in tab &apos;Scope&apos; and then click button [Add]. </source>
        <translation>Bitte wählen Sie vor der Suche mindestens einen Suchziel-Pfad.<byte value="xd"/>
<byte value="xd"/>
Sie können auf der Registerkarte „Umfang“ „Suchziel“ wählen und dann auf [Hinzufügen] klicken. </translation>
    </message>
    <message>
        <source>At least one search target path required</source>
        <translation>Mindestens ein Suchziel-Pfad nötig</translation>
    </message>
    <message>
        <source>Add %1 to the path list and search?</source>
        <translation>%1 zur Pfadliste hinzufügen und suchen?</translation>
    </message>
    <message>
        <source>It is risky if you don&apos;t protect system directories.</source>
        <translation>Es ist riskant, die Systemordner nicht zu schützen.</translation>
    </message>
    <message>
        <source>Protect System Folders</source>
        <translation>Systemordner schützen</translation>
    </message>
    <message>
        <source>The search can be a lengthy process, the more files to search, the longer the search time is. It may require hours of search time and may not respond for a few minutes for very large files. Please be patient and wait for completion.</source>
        <translation>Die Suche kann lange dauern: Je mehr Dateien zu durchsuchen sind, desto länger dauert sie. Sie kann Stunden brauchen und bei sehr großen Dateien einige Minuten lang nicht reagieren. Bitte haben Sie Geduld und warten Sie, bis sie fertig ist.</translation>
    </message>
    <message>
        <source>Be patient</source>
        <translation>Geduld</translation>
    </message>
    <message>
        <source>You can now mark those files you want to delete or move by putting a tick to the box of the file. To mark files automatically, you can use &apos;Smart Marker&apos; to mark duplicate files by date, folder, pattern, size and version. To do this, select menu &apos;Result Files&apos; and then &apos;Smart Marker&apos;.</source>
        <translation>Sie können jetzt die Dateien, die Sie löschen oder verschieben möchten, markieren, indem Sie das Kästchen der Datei ankreuzen. Um Dateien automatisch zu markieren, können Sie mit dem „Smart Marker“ Duplikate nach Datum, Ordner, Muster, Größe und Version markieren. Wählen Sie dazu im Menü „Ergebnisdateien“ den Eintrag „Smart Marker“.</translation>
    </message>
    <message>
        <source>Smart Marker</source>
        <translation>Smart Marker</translation>
    </message>
    <message>
        <source>Start ...</source>
        <translation>Start ...</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Unerwarteter Fehler.</translation>
    </message>
    <message>
        <source>Search cancelled after %1; the lists hold only what was found before.</source>
        <translation>Suche nach %1 abgebrochen; die Listen enthalten nur, was bis dahin gefunden wurde.</translation>
    </message>
    <message>
        <source>Completed in %1, searched %2 files.</source>
        <translation>Fertig in %1, %2 Dateien durchsucht.</translation>
    </message>
    <message>
        <source>Search was cancelled. The lists hold only what was found before the cancel.</source>
        <translation>Die Suche wurde abgebrochen. Die Listen enthalten nur, was vor dem Abbruch gefunden wurde.</translation>
    </message>
    <message>
        <source>Search is completed. %1 file(s) compared.</source>
        <translation>Die Suche ist abgeschlossen. %1 Datei(en) verglichen.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
INFO: Duplicate files are grouped by unique &apos;Duplicate #&apos; and different colours (not unique).</source>
        <translation><byte value="xd"/>
INFO: Duplikate sind nach eindeutiger „Duplikat-Nr.“ und nach verschiedenen (nicht eindeutigen) Farben gruppiert.</translation>
    </message>
    <message>
        <source>Search cancelled</source>
        <translation>Suche abgebrochen</translation>
    </message>
    <message>
        <source>Search completed</source>
        <translation>Suche abgeschlossen</translation>
    </message>
</context>
<context>
    <name>SessionCommands</name>
    <message>
        <source>Tessary Search Session (*.Tessary)</source>
        <translation>Tessary-Suchsitzung (*.Tessary)</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Comma Separated Values (*.csv)</source>
        <translation>Kommagetrennte Werte (*.csv)</translation>
    </message>
    <message>
        <source>Loaded %1: %2 rows, %3 marked.</source>
        <translation>%1 geladen: %2 Zeilen, %3 markiert.</translation>
    </message>
    <message>
        <source>Tessary - load search session</source>
        <translation>Tessary - Suchsitzung laden</translation>
    </message>
    <message>
        <source>Incorrect version</source>
        <translation>Falsche Version</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Tessary - Save search session as</source>
        <translation>Tessary - Suchsitzung speichern unter</translation>
    </message>
    <message>
        <source>Do you want to include your search result in addition to search parameters?</source>
        <translation>Möchten Sie außer den Suchparametern auch Ihr Suchergebnis speichern?</translation>
    </message>
    <message>
        <source>Include search result</source>
        <translation>Suchergebnis einschließen</translation>
    </message>
    <message>
        <source>Saving search session to %1.</source>
        <translation>Suchsitzung wird in %1 gespeichert.</translation>
    </message>
    <message>
        <source>Search session - %1 is saved.</source>
        <translation>Suchsitzung - %1 ist gespeichert.</translation>
    </message>
    <message>
        <source>Tessary - Export search result list</source>
        <translation>Tessary - Ergebnisliste exportieren</translation>
    </message>
    <message>
        <source>Result list is successfully exported, open it now? <byte value="xd"/>
%1</source>
        <translation>Die Ergebnisliste wurde exportiert. Jetzt öffnen? <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Open?</source>
        <translation>Öffnen?</translation>
    </message>
    <message>
        <source>Save the search session before quitting?</source>
        <translation>Die Suchsitzung vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Save the search session before starting a new search?</source>
        <translation>Die Suchsitzung vor dem Beginn einer neuen Suche speichern?</translation>
    </message>
    <message>
        <source>New Search</source>
        <translation>Neue Suche</translation>
    </message>
    <message>
        <source>Save the search session before loading another?</source>
        <translation>Die Suchsitzung vor dem Laden einer anderen speichern?</translation>
    </message>
    <message>
        <source>Load Search Session</source>
        <translation>Suchsitzung laden</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Tessary could not save its settings to %1: %2.</source>
        <translation>Tessary konnte seine Einstellungen nicht in %1 speichern: %2.</translation>
    </message>
</context>
<context>
    <name>SingleFileActions</name>
    <message>
        <source>Please select a file.</source>
        <translation>Bitte wählen Sie eine Datei.</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Datei wählen</translation>
    </message>
    <message>
        <source>Tessary could not open %1. %2</source>
        <translation>Tessary konnte %1 nicht öffnen. %2</translation>
    </message>
    <message>
        <source>Can&apos;t open</source>
        <translation>Öffnen nicht möglich</translation>
    </message>
    <message>
        <source>The default editor &quot;%1&quot; could not be started; choose another one in Options.</source>
        <translation>Der Standard-Editor „%1“ konnte nicht gestartet werden; wählen Sie in den Optionen einen anderen.</translation>
    </message>
    <message>
        <source>Please type a new file name for <byte value="xd"/>
%1</source>
        <translation>Bitte geben Sie einen neuen Dateinamen ein für <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Some characters of this name cannot be shown; the parts you leave unchanged keep them.</source>
        <translation><byte value="xd"/>
Einige Zeichen dieses Namens können nicht angezeigt werden; die Teile, die Sie unverändert lassen, behalten sie.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>The new name still holds a character that stands for a byte Tessary cannot show. Type that part of the name again.</source>
        <translation>Der neue Name enthält noch ein Zeichen, das für ein Byte steht, das Tessary nicht anzeigen kann. Geben Sie diesen Teil des Namens neu ein.</translation>
    </message>
    <message>
        <source>File can&apos;t be renamed.</source>
        <translation>Die Datei kann nicht umbenannt werden.</translation>
    </message>
    <message>
        <source>Can&apos;t rename</source>
        <translation>Umbenennen nicht möglich</translation>
    </message>
    <message>
        <source>No program is set to open it.</source>
        <translation>Es ist kein Programm zum Öffnen eingestellt.</translation>
    </message>
</context>
<context>
    <name>tessary::desktop::PropertiesDialog</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>%1 Properties</source>
        <translation>Eigenschaften von %1</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Link to:</source>
        <translation>Verweist auf:</translation>
    </message>
    <message>
        <source>Modified:</source>
        <translation>Geändert:</translation>
    </message>
    <message>
        <source>Accessed:</source>
        <translation>Letzter Zugriff:</translation>
    </message>
    <message>
        <source>Changed:</source>
        <translation>Status geändert:</translation>
    </message>
    <message>
        <source>Owner:</source>
        <translation>Besitzer:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Gruppe:</translation>
    </message>
    <message>
        <source>Permissions:</source>
        <translation>Zugriffsrechte:</translation>
    </message>
    <message>
        <source>Hard links:</source>
        <translation>Harte Links:</translation>
    </message>
</context>
<context>
    <name>tessary::desktop::QtShellDialogs</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>tessary::window::FileOperationDialog</name>
    <message>
        <source>WARNING: Delete files at your own risk. You should make sure those files can be deleted safely, if you are not sure, just leave it here by clicking &apos;No&apos;.</source>
        <translation>WARNUNG: Sie löschen Dateien auf eigene Gefahr. Vergewissern Sie sich, dass diese Dateien gefahrlos gelöscht werden können; wenn Sie nicht sicher sind, lassen Sie es und klicken Sie auf „Nein“.</translation>
    </message>
    <message>
        <source>RECOMMENDATION: It is recommended you move files to a temporary folder for keeping some time before deletion.</source>
        <translation>EMPFEHLUNG: Verschieben Sie die Dateien besser in einen vorläufigen Ordner und bewahren Sie sie dort einige Zeit auf, bevor Sie sie löschen.</translation>
    </message>
    <message>
        <source>The files go to the trash: &quot;Undo last file operation&quot; brings them back.</source>
        <translation>Die Dateien kommen in den Papierkorb: „Letzte Dateioperation rückgängig machen“ holt sie zurück.</translation>
    </message>
    <message>
        <source>Linking cannot be undone.</source>
        <translation>Das Verlinken kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>1 of the marked files is hidden by the filter.</source>
        <translation>1 der markierten Dateien ist durch den Filter ausgeblendet.</translation>
    </message>
    <message>
        <source>%1 of the marked files are hidden by the filter.</source>
        <translation>%1 der markierten Dateien sind durch den Filter ausgeblendet.</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Delete permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Replace by &amp;reflinks (the files stay separate and share their blocks)</source>
        <translation>Durch &amp;Reflinks ersetzen (die Dateien bleiben getrennt und teilen sich ihre Blöcke)</translation>
    </message>
    <message>
        <source>Replace by &amp;hard links (the files become one file: a change to one changes all)</source>
        <translation>Durch &amp;harte Links ersetzen (die Dateien werden eine Datei: eine Änderung an einer ändert alle)</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Marked files</source>
        <translation>Markierte Dateien</translation>
    </message>
    <message>
        <source>Respond with Yes to All for any dialog box that is displayed. </source>
        <translation>Jede angezeigte Rückfrage mit „Ja, alle“ beantworten. </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move to trash (*A file that cannot be moved to the trash stays where it is and is reported.)</source>
        <translation>In den Papierkorb verschieben (*Eine Datei, die nicht in den Papierkorb verschoben werden kann, bleibt, wo sie ist, und wird gemeldet.)</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verlinken</translation>
    </message>
    <message>
        <source>Create %1?</source>
        <translation>%1 anlegen?</translation>
    </message>
    <message>
        <source>Cannot create %1: %2.</source>
        <translation>%1 kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Select destination folder</source>
        <translation>Zielordner wählen</translation>
    </message>
    <message>
        <source>Delete files</source>
        <translation>Dateien löschen</translation>
    </message>
    <message>
        <source>Remove &amp;empty directories after deleting</source>
        <translation>&amp;Leere Ordner nach dem Löschen entfernen</translation>
    </message>
    <message>
        <source>Are you sure to delete the marked files?</source>
        <translation>Möchten Sie die markierten Dateien wirklich löschen?</translation>
    </message>
    <message>
        <source>Move files</source>
        <translation>Dateien verschieben</translation>
    </message>
    <message>
        <source>Move with directory &amp;structure</source>
        <translation>Mit Ordner&amp;struktur verschieben</translation>
    </message>
    <message>
        <source>Open destination folder after moving</source>
        <translation>Zielordner nach dem Verschieben öffnen</translation>
    </message>
    <message>
        <source>Remove &amp;empty directories after moving</source>
        <translation>&amp;Leere Ordner nach dem Verschieben entfernen</translation>
    </message>
    <message>
        <source>Are you sure to move the marked files to destination folder?</source>
        <translation>Möchten Sie die markierten Dateien wirklich in den Zielordner verschieben?</translation>
    </message>
    <message>
        <source>Copy files</source>
        <translation>Dateien kopieren</translation>
    </message>
    <message>
        <source>Copy with directory &amp;structure</source>
        <translation>Mit Ordner&amp;struktur kopieren</translation>
    </message>
    <message>
        <source>Open destination folder after copying</source>
        <translation>Zielordner nach dem Kopieren öffnen</translation>
    </message>
    <message>
        <source>Are you sure to copy the marked files to destination folder?</source>
        <translation>Möchten Sie die markierten Dateien wirklich in den Zielordner kopieren?</translation>
    </message>
    <message>
        <source>Link files</source>
        <translation>Dateien verlinken</translation>
    </message>
    <message>
        <source>Are you sure to replace the marked files by links to their copies?</source>
        <translation>Möchten Sie die markierten Dateien wirklich durch Links auf ihre Kopien ersetzen?</translation>
    </message>
</context>
<context>
    <name>tessary::window::MainWindow</name>
    <message>
        <source>Tessary - No Duplicate Files</source>
        <translation>Tessary - Keine doppelten Dateien</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Ab&amp;brechen</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Unerwarteter Fehler.</translation>
    </message>
    <message>
        <source>Divider above the results</source>
        <translation>Trennlinie über den Ergebnissen</translation>
    </message>
    <message>
        <source>2. Search Options</source>
        <translation>2. Suchoptionen</translation>
    </message>
    <message>
        <source>Search t&amp;ype:</source>
        <translation>Such&amp;art:</translation>
    </message>
    <message>
        <source>Zero Size</source>
        <translation>Größe null</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Same File Name</source>
        <translation>Gleicher Dateiname</translation>
    </message>
    <message>
        <source>Portions</source>
        <translation>Teilstücke</translation>
    </message>
    <message>
        <source>Simple Fuzzy Match</source>
        <translation>Einfacher unscharfer Vergleich</translation>
    </message>
    <message>
        <source>Hidden Folders and Files</source>
        <translation>Versteckte Ordner und Dateien</translation>
    </message>
    <message>
        <source>Protect System Folder</source>
        <translation>Systemordner schützen</translation>
    </message>
    <message>
        <source>Show File Version</source>
        <translation>Dateiversion anzeigen</translation>
    </message>
    <message>
        <source>&amp;New Search</source>
        <translation>&amp;Neue Suche</translation>
    </message>
    <message>
        <source>Result lists</source>
        <translation>Ergebnislisten</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Filter by name or folder</source>
        <translation>Nach Name oder Ordner filtern</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Filter leeren</translation>
    </message>
    <message>
        <source>Whole groups</source>
        <translation>Ganze Gruppen</translation>
    </message>
    <message>
        <source>&amp;Task</source>
        <translation>Auf&amp;gabe</translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation>&amp;Menü</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Search Sess&amp;ion</source>
        <translation>Suchs&amp;itzung</translation>
    </message>
    <message>
        <source>&amp;Search!</source>
        <translation>&amp;Suchen!</translation>
    </message>
    <message>
        <source>&amp;Load Search Session</source>
        <translation>Suchsitzung &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Save Search Session</source>
        <translation>Suchsitzung s&amp;peichern</translation>
    </message>
    <message>
        <source>Save Search Session &amp;As</source>
        <translation>Suchsitzung speichern &amp;unter</translation>
    </message>
    <message>
        <source>&amp;Result Files</source>
        <translation>&amp;Ergebnisdateien</translation>
    </message>
    <message>
        <source>&amp;Open File</source>
        <translation>Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Open with default editor</source>
        <translation>Mit Standard-E&amp;ditor öffnen</translation>
    </message>
    <message>
        <source>Open &amp;Folder</source>
        <translation>&amp;Ordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Delete marked files</source>
        <translation>Markierte Dateien &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Move marked files</source>
        <translation>Markierte Dateien &amp;verschieben</translation>
    </message>
    <message>
        <source>&amp;Copy marked files</source>
        <translation>Markierte Dateien &amp;kopieren</translation>
    </message>
    <message>
        <source>&amp;Link marked files</source>
        <translation>Markierte Dateien verli&amp;nken</translation>
    </message>
    <message>
        <source>Undo last file operation</source>
        <translation>Letzte Dateioperation rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>E&amp;xport result list (CSV format)</source>
        <translation>Ergebnisliste e&amp;xportieren (CSV-Format)</translation>
    </message>
    <message>
        <source>File &amp;Properties</source>
        <translation>Datei&amp;eigenschaften</translation>
    </message>
    <message>
        <source>Show file &amp;version</source>
        <translation>Dateiversion an&amp;zeigen</translation>
    </message>
    <message>
        <source>&amp;Smart Marker...</source>
        <translation>Smart &amp;Marker...</translation>
    </message>
    <message>
        <source>Mark &amp;all</source>
        <translation>&amp;Alle markieren</translation>
    </message>
    <message>
        <source>Mark Selec&amp;ted files</source>
        <translation>Ausgewählte Da&amp;teien markieren</translation>
    </message>
    <message>
        <source>&amp;Clear all marks</source>
        <translation>Alle Markierungen lö&amp;schen</translation>
    </message>
    <message>
        <source>&amp;Invert marks</source>
        <translation>Markierungen &amp;invertieren</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Content and Index</source>
        <translation>&amp;Inhalt und Index</translation>
    </message>
    <message>
        <source>Online &amp;Support Forum</source>
        <translation>Online-&amp;Supportforum</translation>
    </message>
    <message>
        <source>Tessary &amp;Web Site - %1</source>
        <translation>Tessary-&amp;Website - %1</translation>
    </message>
    <message>
        <source>&amp;Email Tessary (%1)</source>
        <translation>&amp;E-Mail an Tessary (%1)</translation>
    </message>
    <message>
        <source>&amp;Check if new version available</source>
        <translation>Auf neue &amp;Version prüfen</translation>
    </message>
    <message>
        <source>About Tessary</source>
        <translation>Über Tessary</translation>
    </message>
    <message>
        <source>Tessary is ready.</source>
        <translation>Tessary ist bereit.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>tessary::window::OptionsDialog</name>
    <message>
        <source>&amp;Show Tips at Startup</source>
        <translation>Tipps beim &amp;Start anzeigen</translation>
    </message>
    <message>
        <source>&amp;Disable Tool tips</source>
        <translation>&amp;Tooltips ausschalten</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Clear &amp;History</source>
        <translation>&amp;Verlauf löschen</translation>
    </message>
    <message>
        <source>Reset Warnings and Tips</source>
        <translation>Warnungen und Tipps zurücksetzen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>The desktop&apos;s default editor</source>
        <translation>Der Standard-Editor der Arbeitsumgebung</translation>
    </message>
    <message>
        <source>Default Editor:</source>
        <translation>Standard-Editor:</translation>
    </message>
    <message>
        <source>Default editor</source>
        <translation>Standard-Editor</translation>
    </message>
    <message>
        <source>Warnings and tips will be shown again.</source>
        <translation>Warnungen und Tipps werden wieder angezeigt.</translation>
    </message>
    <message>
        <source>Reset warnings and tips</source>
        <translation>Warnungen und Tipps zurücksetzen</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
</context>
<context>
    <name>tessary::window::PathListPanel</name>
    <message>
        <source>Searching the whole hard drive is only recommended for advanced user. It is recommended to search personal data for duplicate files as you know what the files are. You can select &apos;My documents&apos; in the path list or add path containing your personal data. </source>
        <translation>Die ganze Festplatte zu durchsuchen, ist nur erfahrenen Benutzern zu empfehlen. Es ist besser, Ihre persönlichen Daten nach Duplikaten zu durchsuchen, denn bei ihnen wissen Sie, was die Dateien sind. Sie können in der Pfadliste „Dokumente“ wählen oder einen Pfad mit Ihren persönlichen Daten hinzufügen. </translation>
    </message>
    <message>
        <source>1. Select Paths</source>
        <translation>1. Pfade wählen</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>S&amp;ub-Folder</source>
        <translation>&amp;Unterordner</translation>
    </message>
    <message>
        <source>E&amp;xclude</source>
        <translation>Aussch&amp;ließen</translation>
    </message>
    <message>
        <source>Add&amp;&gt;</source>
        <translation>Hin&amp;zufügen&gt;</translation>
    </message>
    <message>
        <source>&amp;&lt;Remove</source>
        <translation>&lt;Entfe&amp;rnen</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>Path criteria</source>
        <translation>Pfadkriterien</translation>
    </message>
    <message>
        <source>&amp;File type:</source>
        <translation>Datei&amp;typ:</translation>
    </message>
    <message>
        <source>Min File Size:</source>
        <translation>Min. Dateigröße:</translation>
    </message>
    <message>
        <source>Max File Size:</source>
        <translation>Max. Dateigröße:</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Since last day</source>
        <translation>Seit gestern</translation>
    </message>
    <message>
        <source>Since last week</source>
        <translation>Seit letzter Woche</translation>
    </message>
    <message>
        <source>Since last month</source>
        <translation>Seit letztem Monat</translation>
    </message>
    <message>
        <source>Since last year</source>
        <translation>Seit letztem Jahr</translation>
    </message>
    <message>
        <source>Specified</source>
        <translation>Angegeben</translation>
    </message>
    <message>
        <source>Date modified:</source>
        <translation>Änderungsdatum:</translation>
    </message>
    <message>
        <source>Specified date</source>
        <translation>Angegebenes Datum</translation>
    </message>
    <message>
        <source>Search Target</source>
        <translation>Suchziel</translation>
    </message>
    <message>
        <source>Search Area</source>
        <translation>Suchbereich</translation>
    </message>
    <message>
        <source>As</source>
        <translation>Als</translation>
    </message>
    <message>
        <source>Path list</source>
        <translation>Pfadliste</translation>
    </message>
    <message>
        <source>Sub-folder</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>Min. Size</source>
        <translation>Min. Größe</translation>
    </message>
    <message>
        <source>Max. Size</source>
        <translation>Max. Größe</translation>
    </message>
    <message>
        <source>Please input file type.</source>
        <translation>Bitte geben Sie einen Dateityp ein.</translation>
    </message>
    <message>
        <source>Path &apos;%1&apos; does not exist and is not added.</source>
        <translation>Der Pfad „%1“ existiert nicht und wird nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>Path not exist</source>
        <translation>Pfad existiert nicht</translation>
    </message>
    <message>
        <source>Personal data</source>
        <translation>Persönliche Daten</translation>
    </message>
    <message>
        <source>Max File Size(%1) must be greater than Min File Size(%2).</source>
        <translation>Die max. Dateigröße (%1) muss größer sein als die min. Dateigröße (%2).</translation>
    </message>
    <message>
        <source>Wrong Size</source>
        <translation>Falsche Größe</translation>
    </message>
    <message>
        <source>Please input a valid date. e.g. 2 Jul 2003</source>
        <translation>Bitte geben Sie ein gültiges Datum ein, z. B. 2 Jul 2003</translation>
    </message>
    <message>
        <source>Invalid date</source>
        <translation>Ungültiges Datum</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Invalid file size.</source>
        <translation>Ungültige Dateigröße.</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>tessary::window::PreviewPane</name>
    <message>
        <source>Media player not installed, no media preview.</source>
        <translation>Kein Medienspieler installiert, keine Medienvorschau.</translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation>&amp;Vorschau</translation>
    </message>
    <message>
        <source>Preview picture</source>
        <translation>Vorschaubild</translation>
    </message>
    <message>
        <source>Previewed file</source>
        <translation>Datei in der Vorschau</translation>
    </message>
</context>
<context>
    <name>tessary::window::ReminderBox</name>
    <message>
        <source>Don&apos;t show this dialog again.</source>
        <translation>Diesen Dialog nicht mehr anzeigen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>tessary::window::SmartMarkerDialog</name>
    <message>
        <source>(Unspecified)</source>
        <translation>(Keine Angabe)</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>By Date:</source>
        <translation>Nach Datum:</translation>
    </message>
    <message>
        <source>Newer File</source>
        <translation>Neuere Datei</translation>
    </message>
    <message>
        <source>Older File</source>
        <translation>Ältere Datei</translation>
    </message>
    <message>
        <source>By Size:</source>
        <translation>Nach Größe:</translation>
    </message>
    <message>
        <source>Largest File</source>
        <translation>Größte Datei</translation>
    </message>
    <message>
        <source>Smallest File</source>
        <translation>Kleinste Datei</translation>
    </message>
    <message>
        <source>By Version:</source>
        <translation>Nach Version:</translation>
    </message>
    <message>
        <source>Newer Version</source>
        <translation>Neuere Version</translation>
    </message>
    <message>
        <source>Older Version</source>
        <translation>Ältere Version</translation>
    </message>
    <message>
        <source>By Pattern:</source>
        <translation>Nach Muster:</translation>
    </message>
    <message>
        <source>Sub-folder</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>Get selections</source>
        <translation>Auswahl übernehmen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Keep at least one:</source>
        <translation>Mindestens eine behalten:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Keep Newest Files</source>
        <translation>Neueste Dateien behalten</translation>
    </message>
    <message>
        <source>Keep Oldest Files</source>
        <translation>Älteste Dateien behalten</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Keep Newest Version</source>
        <translation>Neueste Version behalten</translation>
    </message>
    <message>
        <source>Keep Oldest Version</source>
        <translation>Älteste Version behalten</translation>
    </message>
    <message>
        <source>&amp;Help (F1)</source>
        <translation>&amp;Hilfe (F1)</translation>
    </message>
    <message>
        <source>&amp;Clear Marks</source>
        <translation>Markierungen &amp;löschen</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Smart Marking</source>
        <translation>Smart-Markierung</translation>
    </message>
    <message>
        <source>Marking Criteria</source>
        <translation>Markierungskriterien</translation>
    </message>
    <message>
        <source>&amp;Basic</source>
        <translation>&amp;Einfach</translation>
    </message>
    <message>
        <source>&amp;More</source>
        <translation>&amp;Mehr</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Einfach</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>To Do: Choose Delete/Move from [Result file] menu/[Task] button after marking files to clean up files.</source>
        <translation>Als Nächstes: Wählen Sie nach dem Markieren im Menü [Ergebnisdateien] oder über die Schaltfläche [Aufgabe] Löschen/Verschieben, um aufzuräumen.</translation>
    </message>
    <message>
        <source>&quot;Mark&quot; adds to the marks already set; &quot;Clear Marks&quot; removes them first.</source>
        <translation>„Markieren“ fügt zu den schon gesetzten Markierungen hinzu; „Markierungen löschen“ entfernt sie vorher.</translation>
    </message>
    <message>
        <source>Mark those files fulfilling the following requirement:</source>
        <translation>Die Dateien markieren, die folgende Bedingung erfüllen:</translation>
    </message>
    <message>
        <source>By Folder:</source>
        <translation>Nach Ordner:</translation>
    </message>
    <message>
        <source>Show folders containing</source>
        <translation>Ordner anzeigen, die enthalten</translation>
    </message>
    <message>
        <source>Show folders containing...</source>
        <translation>Ordner anzeigen, die enthalten...</translation>
    </message>
    <message>
        <source>Show every folder</source>
        <translation>Alle Ordner anzeigen</translation>
    </message>
    <message>
        <source>For multiple selection, hold Ctrl / Shift and click desired items.</source>
        <translation>Für eine Mehrfachauswahl halten Sie Strg / Umschalt gedrückt und klicken die gewünschten Einträge an.</translation>
    </message>
    <message>
        <source>You have select keep at least one file, please select either by date or version.</source>
        <translation>Sie haben „Mindestens eine behalten“ gewählt; bitte wählen Sie, ob nach Datum oder nach Version.</translation>
    </message>
    <message>
        <source>Both original and duplicate files are included in the result list, it is recommended to keep at least one duplicate file. To do this automatically, select &apos;Keep at least one&apos;.</source>
        <translation>Die Ergebnisliste enthält sowohl die Originale als auch die Duplikate; es wird empfohlen, mindestens eine der doppelten Dateien zu behalten. Um das automatisch zu tun, wählen Sie „Mindestens eine behalten“.</translation>
    </message>
    <message>
        <source>Smart Marker</source>
        <translation>Smart Marker</translation>
    </message>
    <message>
        <source>Unexpected error.</source>
        <translation>Unerwarteter Fehler.</translation>
    </message>
</context>
<context>
    <name>tessary::window::TipOfTheDayDialog</name>
    <message>
        <source>That the %1 file was not found? 

Create a text file named %1 using a text editor with 1 tip per line. Then place it in the same directory as the application. </source>
        <translation>Dass die Datei %1 nicht gefunden wurde? 

Legen Sie mit einem Texteditor eine Textdatei namens %1 an, mit 1 Tipp je Zeile. Legen Sie sie dann in den Ordner des Programms. </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Next Tip</source>
        <translation>&amp;Nächster Tipp</translation>
    </message>
    <message>
        <source>&amp;Show Tips at Startup</source>
        <translation>Tipps beim &amp;Start anzeigen</translation>
    </message>
    <message>
        <source>Tip of the Day</source>
        <translation>Tipp des Tages</translation>
    </message>
    <message>
        <source>Did you know...</source>
        <translation>Wussten Sie schon...</translation>
    </message>
</context>
</TS>
