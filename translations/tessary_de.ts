<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>BulkCommand</name>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 ist eine Datei, kein Ordner</translation>
    </message>
    <message>
        <source>Please choose a destination folder.</source>
        <translation>Bitte wählen Sie einen Zielordner.</translation>
    </message>
    <message>
        <source>Please type a full folder path.</source>
        <translation>Bitte geben Sie einen vollständigen Ordnerpfad ein.</translation>
    </message>
    <message>
        <source>Cannot use %1 as the destination: </source>
        <translation>%1 kann nicht als Ziel verwendet werden: </translation>
    </message>
    <message>
        <source>File operations failed. Error Code: %1</source>
        <translation>Dateioperationen fehlgeschlagen. Fehlercode: %1</translation>
    </message>
    <message numerus="yes">
        <source>Moved to the trash: %1 of %n file.</source>
        <translation>
            <numerusform>In den Papierkorb verschoben: %1 von %n Datei.</numerusform>
            <numerusform>In den Papierkorb verschoben: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moved to the trash: %1 of %n files.</source>
        <translation>
            <numerusform>In den Papierkorb verschoben: %1 von %n Datei.</numerusform>
            <numerusform>In den Papierkorb verschoben: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Deleted: %1 of %n file.</source>
        <translation>
            <numerusform>Gelöscht: %1 von %n Datei.</numerusform>
            <numerusform>Gelöscht: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Deleted: %1 of %n files.</source>
        <translation>
            <numerusform>Gelöscht: %1 von %n Datei.</numerusform>
            <numerusform>Gelöscht: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moved: %1 of %n file.</source>
        <translation>
            <numerusform>Verschoben: %1 von %n Datei.</numerusform>
            <numerusform>Verschoben: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moved: %1 of %n files.</source>
        <translation>
            <numerusform>Verschoben: %1 von %n Datei.</numerusform>
            <numerusform>Verschoben: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Copied: %1 of %n file.</source>
        <translation>
            <numerusform>Kopiert: %1 von %n Datei.</numerusform>
            <numerusform>Kopiert: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Copied: %1 of %n files.</source>
        <translation>
            <numerusform>Kopiert: %1 von %n Datei.</numerusform>
            <numerusform>Kopiert: %1 von %n Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>; it is now %1, as another file took its name meanwhile</source>
        <translation>; sie ist jetzt %1, da eine andere Datei inzwischen ihren Namen bekommen hat</translation>
    </message>
    <message>
        <source>and more ...</source>
        <translation>und weitere ...</translation>
    </message>
    <message>
        <source>Move the marked files anyway?</source>
        <translation>Die markierten Dateien trotzdem verschieben?</translation>
    </message>
    <message>
        <source>Delete the marked files anyway?</source>
        <translation>Die markierten Dateien trotzdem löschen?</translation>
    </message>
    <message>
        <source>%1: not read during the search, no copy is known</source>
        <translation>%1: bei der Suche nicht gelesen, keine Kopie bekannt</translation>
    </message>
    <message numerus="yes">
        <source>The marks include %n file that could not be read during the search, so Tessary knows no copy of them.</source>
        <translation>
            <numerusform>Die Markierungen umfassen %n Datei, die bei der Suche nicht gelesen werden konnte, daher kennt Tessary keine Kopie davon.</numerusform>
            <numerusform>Die Markierungen umfassen %n Dateien, die bei der Suche nicht gelesen werden konnten, daher kennt Tessary keine Kopie davon.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks include %n files that could not be read during the search, so Tessary knows no copy of them.</source>
        <translation>
            <numerusform>Die Markierungen umfassen %n Datei, die bei der Suche nicht gelesen werden konnte, daher kennt Tessary keine Kopie davon.</numerusform>
            <numerusform>Die Markierungen umfassen %n Dateien, die bei der Suche nicht gelesen werden konnten, daher kennt Tessary keine Kopie davon.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n group in its place: the largest file of each is marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie an ihrem Ort übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie an ihrem Ort übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n groups in its place: the largest file of each is marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie an ihrem Ort übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie an ihrem Ort übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n group in its place: all their files are marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie an ihrem Ort übrig: Alle ihre Dateien sind markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie an ihrem Ort übrig: Alle ihre Dateien sind markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n groups in its place: all their files are marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie an ihrem Ort übrig: Alle ihre Dateien sind markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie an ihrem Ort übrig: Alle ihre Dateien sind markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n group: the largest file of each is marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n groups: the largest file of each is marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie übrig: Die größte Datei jeder Gruppe ist markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n group: all their files are marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie übrig: Alle ihre Dateien sind markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie übrig: Alle ihre Dateien sind markiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The marks leave no copy of %n groups: all their files are marked.</source>
        <translation>
            <numerusform>Die Markierungen lassen von %n Gruppe keine Kopie übrig: Alle ihre Dateien sind markiert.</numerusform>
            <numerusform>Die Markierungen lassen von %n Gruppen keine Kopie übrig: Alle ihre Dateien sind markiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in </source>
        <translation>%1 in </translation>
    </message>
    <message>
        <source>Groups resolved (left with one file, so taken off the lists): </source>
        <translation>Aufgelöste Gruppen (nur noch eine Datei übrig, daher aus den Listen genommen): </translation>
    </message>
    <message>
        <source> These groups were found with Simple Fuzzy Match: the files of a group are similar, not identical, so each of them may be the only one of its kind.</source>
        <translation> Diese Gruppen wurden mit „Einfacher unscharfer Vergleich“ gefunden: Die Dateien einer Gruppe sind ähnlich, nicht gleich, daher kann jede von ihnen die einzige ihrer Art sein.</translation>
    </message>
    <message>
        <source>Duplicate # %1: %2</source>
        <translation>Duplikat-Nr. %1: %2</translation>
    </message>
    <message>
        <source>The marked files were deleted permanently. The folders they left empty go to the trash, not deleted permanently.</source>
        <translation>Die markierten Dateien wurden endgültig gelöscht. Die Ordner, die sie leer zurückgelassen haben, kommen in den Papierkorb und werden nicht endgültig gelöscht.</translation>
    </message>
    <message numerus="yes">
        <source>Move this emptied folder to the trash?</source>
        <translation>
            <numerusform>Diesen geleerten Ordner in den Papierkorb verschieben?</numerusform>
            <numerusform>Diese %n geleerten Ordner in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move these %n emptied folders to the trash?</source>
        <translation>
            <numerusform>Diesen geleerten Ordner in den Papierkorb verschieben?</numerusform>
            <numerusform>Diese %n geleerten Ordner in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message>
        <source>and %1 more folders</source>
        <translation>und %1 weitere Ordner</translation>
    </message>
    <message>
        <source>%1: changed since the search</source>
        <translation>%1: seit der Suche geändert</translation>
    </message>
    <message>
        <source>%1: its last copy</source>
        <translation>%1: ihre letzte Kopie</translation>
    </message>
    <message>
        <source>%1: its copy changed</source>
        <translation>%1: ihre Kopie hat sich geändert</translation>
    </message>
    <message>
        <source>%1: its copy cannot be read</source>
        <translation>%1: ihre Kopie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1: differs from its copy</source>
        <translation>%1: weicht von ihrer Kopie ab</translation>
    </message>
    <message>
        <source>%1: in a protected system folder</source>
        <translation>%1: in einem geschützten Systemordner</translation>
    </message>
    <message numerus="yes">
        <source>Skipped: %n file.</source>
        <translation>
            <numerusform>Übersprungen: %n Datei.</numerusform>
            <numerusform>Übersprungen: %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Skipped: %n files.</source>
        <translation>
            <numerusform>Übersprungen: %n Datei.</numerusform>
            <numerusform>Übersprungen: %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed: %n file.</source>
        <translation>
            <numerusform>Fehlgeschlagen: %n Datei.</numerusform>
            <numerusform>Fehlgeschlagen: %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed: %n files.</source>
        <translation>
            <numerusform>Fehlgeschlagen: %n Datei.</numerusform>
            <numerusform>Fehlgeschlagen: %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not done (cancelled): %n file.</source>
        <translation>
            <numerusform>Nicht ausgeführt (abgebrochen): %n Datei.</numerusform>
            <numerusform>Nicht ausgeführt (abgebrochen): %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not done (cancelled): %n files.</source>
        <translation>
            <numerusform>Nicht ausgeführt (abgebrochen): %n Datei.</numerusform>
            <numerusform>Nicht ausgeführt (abgebrochen): %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not done: %n file.</source>
        <translation>
            <numerusform>Nicht ausgeführt: %n Datei.</numerusform>
            <numerusform>Nicht ausgeführt: %n Dateien.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not done: %n files.</source>
        <translation>
            <numerusform>Nicht ausgeführt: %n Datei.</numerusform>
            <numerusform>Nicht ausgeführt: %n Dateien.</numerusform>
        </translation>
    </message>
    <message>
        <source>Empty folders moved to the trash: %1.</source>
        <translation>Leere Ordner in den Papierkorb verschoben: %1.</translation>
    </message>
    <message numerus="yes">
        <source>Linked: %1 of %n file, up to %2 freed</source>
        <translation>
            <numerusform>Verlinkt: %1 von %n Datei, bis zu %2 freigegeben</numerusform>
            <numerusform>Verlinkt: %1 von %n Dateien, bis zu %2 freigegeben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Linked: %1 of %n files, up to %2 freed</source>
        <translation>
            <numerusform>Verlinkt: %1 von %n Datei, bis zu %2 freigegeben</numerusform>
            <numerusform>Verlinkt: %1 von %n Dateien, bis zu %2 freigegeben</numerusform>
        </translation>
    </message>
</context>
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
    <name>FileOperation</name>
    <message>
        <source>this file system cannot rename it aside first, so it is kept</source>
        <translation>dieses Dateisystem kann sie nicht zuerst beiseite umbenennen, daher bleibt sie</translation>
    </message>
    <message>
        <source>it was renamed to %1 and cannot be renamed back to %2</source>
        <translation>sie wurde in %1 umbenannt und kann nicht in %2 zurückbenannt werden</translation>
    </message>
    <message>
        <source>the copy&apos;s permissions or times cannot be set</source>
        <translation>die Rechte oder Zeiten der Kopie können nicht gesetzt werden</translation>
    </message>
    <message>
        <source>the copy does not read back as the original</source>
        <translation>die Kopie liest sich nicht wie das Original</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move this file to the trash?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich in den Papierkorb verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move these %n files to the trash?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich in den Papierkorb verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move this folder to the trash?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich in den Papierkorb verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move these %n folders to the trash?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich in den Papierkorb verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete this file permanently?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich endgültig löschen?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich endgültig löschen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete these %n files permanently?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich endgültig löschen?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich endgültig löschen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete this folder permanently?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich endgültig löschen?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich endgültig löschen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete these %n folders permanently?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich endgültig löschen?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich endgültig löschen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move this file to %1?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich nach %1 verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich nach %1 verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move these %n files to %1?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich nach %1 verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich nach %1 verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move this folder to %1?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich nach %1 verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich nach %1 verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to move these %n folders to %1?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich nach %1 verschieben?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich nach %1 verschieben?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to replace this file by a link to its copy?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich durch einen Link auf ihre Kopie ersetzen?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich durch Links auf ihre Kopien ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to replace these %n files by links to their copies?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich durch einen Link auf ihre Kopie ersetzen?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich durch Links auf ihre Kopien ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to replace this folder by a link to its copy?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich durch einen Link auf seine Kopie ersetzen?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich durch Links auf ihre Kopien ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to replace these %n folders by links to their copies?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich durch einen Link auf seine Kopie ersetzen?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich durch Links auf ihre Kopien ersetzen?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to copy this file to %1?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich nach %1 kopieren?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich nach %1 kopieren?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to copy these %n files to %1?</source>
        <translation>
            <numerusform>Möchten Sie diese Datei wirklich nach %1 kopieren?</numerusform>
            <numerusform>Möchten Sie diese %n Dateien wirklich nach %1 kopieren?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to copy this folder to %1?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich nach %1 kopieren?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich nach %1 kopieren?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to copy these %n folders to %1?</source>
        <translation>
            <numerusform>Möchten Sie diesen Ordner wirklich nach %1 kopieren?</numerusform>
            <numerusform>Möchten Sie diese %n Ordner wirklich nach %1 kopieren?</numerusform>
        </translation>
    </message>
    <message>
        <source>the destination cannot be opened as a folder</source>
        <translation>das Ziel kann nicht als Ordner geöffnet werden</translation>
    </message>
    <message>
        <source>its path is not absolute</source>
        <translation>ihr Pfad ist nicht absolut</translation>
    </message>
    <message>
        <source>it lies outside its searched folder</source>
        <translation>sie liegt außerhalb ihres durchsuchten Ordners</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>its copy changed, and it cannot be brought back from %1 to %2</source>
        <translation>ihre Kopie hat sich geändert, und sie kann nicht von %1 nach %2 zurückgeholt werden</translation>
    </message>
    <message>
        <source>it cannot be moved to the trash</source>
        <translation>sie kann nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>its target lies outside the destination</source>
        <translation>ihr Ziel liegt außerhalb des Zielordners</translation>
    </message>
    <message>
        <source>its target has no file name</source>
        <translation>ihr Ziel hat keinen Dateinamen</translation>
    </message>
    <message>
        <source>its target folder cannot be made</source>
        <translation>ihr Zielordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the destination is the file&apos;s own folder</source>
        <translation>das Ziel ist der eigene Ordner der Datei</translation>
    </message>
    <message>
        <source>no free name is left at the destination</source>
        <translation>am Ziel ist kein freier Name mehr übrig</translation>
    </message>
    <message>
        <source>it was copied to %1, but the original cannot be removed</source>
        <translation>sie wurde nach %1 kopiert, aber das Original kann nicht entfernt werden</translation>
    </message>
    <message>
        <source>only its first %1 bytes share their blocks with its copy</source>
        <translation>nur ihre ersten %1 Bytes teilen ihre Blöcke mit ihrer Kopie</translation>
    </message>
    <message>
        <source>it was exchanged with %1 and cannot be exchanged back</source>
        <translation>sie wurde mit %1 vertauscht und kann nicht zurückgetauscht werden</translation>
    </message>
    <message>
        <source>it is linked to its copy, but its old file stays as %1</source>
        <translation>sie ist mit ihrer Kopie verlinkt, aber ihre alte Datei bleibt als %1</translation>
    </message>
    <message>
        <source>owner or permissions differ</source>
        <translation>Eigentümer oder Rechte unterscheiden sich</translation>
    </message>
    <message>
        <source>no link to its copy can be made in its folder</source>
        <translation>in ihrem Ordner kann kein Link auf ihre Kopie angelegt werden</translation>
    </message>
    <message>
        <source>only a copy with the same bytes can stand in for it</source>
        <translation>nur eine Kopie mit denselben Bytes kann an ihre Stelle treten</translation>
    </message>
    <message>
        <source>its copy&apos;s blocks cannot be shared with it</source>
        <translation>die Blöcke ihrer Kopie können nicht mit ihr geteilt werden</translation>
    </message>
    <message>
        <source>the trash folder %1 cannot be made</source>
        <translation>der Papierkorb-Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the trash folder %1 is not a real folder</source>
        <translation>der Papierkorb-Ordner %1 ist kein echter Ordner</translation>
    </message>
    <message>
        <source>the trash folder %1 cannot be opened</source>
        <translation>der Papierkorb-Ordner %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the trash folder %1 belongs to another user or can be written by others</source>
        <translation>der Papierkorb-Ordner %1 gehört einem anderen Benutzer oder kann von anderen beschrieben werden</translation>
    </message>
    <message>
        <source>there is no home folder for the trash</source>
        <translation>es gibt keinen Benutzerordner für den Papierkorb</translation>
    </message>
    <message>
        <source>the folder %1 of the trash cannot be opened</source>
        <translation>der Ordner %1 des Papierkorbs kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the top folder of its mount cannot be found</source>
        <translation>der oberste Ordner ihres Dateisystems kann nicht gefunden werden</translation>
    </message>
    <message>
        <source>its mount cannot be told</source>
        <translation>ihr Dateisystem lässt sich nicht bestimmen</translation>
    </message>
    <message>
        <source>its trash information cannot be written</source>
        <translation>ihre Papierkorb-Information kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>no free name is left in the trash</source>
        <translation>im Papierkorb ist kein freier Name mehr übrig</translation>
    </message>
    <message>
        <source>the trash cannot be opened</source>
        <translation>der Papierkorb kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>its folder cannot be reached or made</source>
        <translation>ihr Ordner kann nicht erreicht oder angelegt werden</translation>
    </message>
    <message>
        <source>another file took its place in the trash; it was renamed to %1 and cannot be renamed back</source>
        <translation>eine andere Datei hat ihren Platz im Papierkorb eingenommen; sie wurde in %1 umbenannt und kann nicht zurückbenannt werden</translation>
    </message>
    <message>
        <source>no free name is left beside it</source>
        <translation>neben ihr ist kein freier Name mehr übrig</translation>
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
    <name>Progress</name>
    <message>
        <source>, about %1 s left</source>
        <translation>, noch etwa %1 s</translation>
    </message>
    <message>
        <source>, about %1 min left</source>
        <translation>, noch etwa %1 min</translation>
    </message>
    <message>
        <source>, about %1 h %2 min left</source>
        <translation>, noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>Comparing %1 of %2 %3 (%4%), %5 of %6 files</source>
        <translation>Vergleiche %1 von %2 %3 (%4 %), %5 von %6 Dateien</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Durchsuche %1</translation>
    </message>
    <message>
        <source>Search file portions in [value] of %1 files...</source>
        <translation>Suche Dateiteilstücke in [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Searching same file name  ...</source>
        <translation>Suche gleiche Dateinamen ...</translation>
    </message>
    <message>
        <source>Search files with same name in [value] of %1 files...</source>
        <translation>Suche Dateien mit gleichem Namen in [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Searching file portions ...</source>
        <translation>Suche Dateiteilstücke ...</translation>
    </message>
    <message>
        <source>Reading file heads... [value] of %1 files...</source>
        <translation>Lese Dateianfänge... [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Showing search result - file portions... [value] of %1 files...</source>
        <translation>Zeige Suchergebnis - Dateiteilstücke... [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Searching duplicated files ...</source>
        <translation>Suche doppelte Dateien ...</translation>
    </message>
    <message>
        <source>Search duplicate files in [value] of %1 files...</source>
        <translation>Suche Duplikate in [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Showing search result - duplicate files... processing [value] of %1 files...</source>
        <translation>Zeige Suchergebnis - Duplikate... verarbeite [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Loading files ...</source>
        <translation>Lade Dateien ...</translation>
    </message>
    <message>
        <source>No Files found.</source>
        <translation>Keine Dateien gefunden.</translation>
    </message>
    <message>
        <source>Loading [value] of %1 files...</source>
        <translation>Lade [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Error %1: %2</source>
        <translation>Fehler %1: %2</translation>
    </message>
    <message>
        <source>File: &apos;%1&apos;</source>
        <translation>Datei: „%1“</translation>
    </message>
    <message>
        <source>Tessary will try to ignore this.</source>
        <translation>Tessary versucht, dies zu übergehen.</translation>
    </message>
    <message>
        <source>Tessary is ready.</source>
        <translation>Tessary ist bereit.</translation>
    </message>
    <message>
        <source>Loading search session %1 of %2 - processing [value] of %3 files...</source>
        <translation>Lade Suchsitzung %1 von %2 - verarbeite [value] von %3 Dateien...</translation>
    </message>
    <message>
        <source>Moving to the trash [value] of %1 files: </source>
        <translation>In den Papierkorb: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Deleting [value] of %1 files: </source>
        <translation>Löschen: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Moving [value] of %1 files: </source>
        <translation>Verschieben: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Linking [value] of %1 files: </source>
        <translation>Verlinken: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Copying [value] of %1 files: </source>
        <translation>Kopieren: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Moving empty folders to the trash [value] of %1: </source>
        <translation>Leere Ordner in den Papierkorb: [value] von %1: </translation>
    </message>
    <message>
        <source>Checking [value] of the marked files...</source>
        <translation>Prüfen: [value] der markierten Dateien...</translation>
    </message>
    <message>
        <source>Bringing back [value]: %1</source>
        <translation>Zurückholen [value]: %1</translation>
    </message>
    <message>
        <source>Moving back [value] of %1 files: </source>
        <translation>Zurückverschieben: [value] von %1 Dateien: </translation>
    </message>
    <message>
        <source>Showing version... [value] of %1</source>
        <translation>Zeige Version... [value] von %1</translation>
    </message>
    <message>
        <source>Smart Marker - loading [value] of %1 folders...</source>
        <translation>Smart Marker - lade [value] von %1 Ordnern...</translation>
    </message>
    <message>
        <source>Reading pictures ...</source>
        <translation>Lese Bilder ...</translation>
    </message>
    <message>
        <source>Reading pictures: [value] of %1 files...</source>
        <translation>Lese Bilder: [value] von %1 Dateien...</translation>
    </message>
    <message>
        <source>Grouping similar pictures ...</source>
        <translation>Gruppiere ähnliche Bilder ...</translation>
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
    <name>ResultList</name>
    <message>
        <source>%1 files (%2) marked</source>
        <translation>%1 Dateien (%2) markiert</translation>
    </message>
    <message>
        <source> (%1 groups with every copy marked)</source>
        <translation> (%1 Gruppen mit allen Kopien markiert)</translation>
    </message>
    <message>
        <source>, %1 files (%2) selected, out of %3 files.</source>
        <translation>, %1 Dateien (%2) ausgewählt, von %3 Dateien.</translation>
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
        <source>Same Name</source>
        <translation>Gleicher Name</translation>
    </message>
    <message>
        <source>Portions</source>
        <translation>Teilstücke</translation>
    </message>
    <message>
        <source>Report - read errors</source>
        <translation>Bericht - Lesefehler</translation>
    </message>
    <message>
        <source>No. of zero-size files: %1</source>
        <translation>Anzahl der Dateien der Größe null: %1</translation>
    </message>
    <message>
        <source>No. of duplicate(similar-content) files: %1, %2 group(s)</source>
        <translation>Anzahl der doppelten Dateien (ähnlicher Inhalt): %1, %2 Gruppe(n)</translation>
    </message>
    <message>
        <source>No. of duplicate(same-content) files: %1, %2 group(s)</source>
        <translation>Anzahl der doppelten Dateien (gleicher Inhalt): %1, %2 Gruppe(n)</translation>
    </message>
    <message>
        <source>Space taken by extra similar files: %1</source>
        <translation>Von zusätzlichen ähnlichen Dateien belegter Platz: %1</translation>
    </message>
    <message>
        <source>Space taken by extra copies: %1</source>
        <translation>Von zusätzlichen Kopien belegter Platz: %1</translation>
    </message>
    <message>
        <source>No. of same-name files: %1, %2 group(s)</source>
        <translation>Anzahl der Dateien mit gleichem Namen: %1, %2 Gruppe(n)</translation>
    </message>
    <message>
        <source>No. of truncated files(file portions): %1, %2 group(s)</source>
        <translation>Anzahl der abgeschnittenen Dateien (Dateiteilstücke): %1, %2 Gruppe(n)</translation>
    </message>
    <message>
        <source>No. of files with reading error: %1</source>
        <translation>Anzahl der Dateien mit Lesefehler: %1</translation>
    </message>
    <message>
        <source>No. of files skipped (their length could not be read): %1</source>
        <translation>Anzahl der übersprungenen Dateien (ihre Länge konnte nicht gelesen werden): %1</translation>
    </message>
    <message>
        <source>No. of folders skipped (they could not be read): %1</source>
        <translation>Anzahl der übersprungenen Ordner (sie konnten nicht gelesen werden): %1</translation>
    </message>
    <message>
        <source>%1 rows hidden by the filter</source>
        <translation>%1 Zeilen durch den Filter ausgeblendet</translation>
    </message>
    <message>
        <source>Read: %1 files (%2); known from earlier searches: %3 files</source>
        <translation>Gelesen: %1 Dateien (%2); aus früheren Suchen bekannt: %3 Dateien</translation>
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
    <message>
        <source>Remembered contents are not used: %1.</source>
        <translation>Gemerkte Inhalte werden nicht verwendet: %1.</translation>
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
    <name>SessionFile</name>
    <message>
        <source>Result list export failed. File may already be opened by other programs. If so, close it.</source>
        <translation>Der Export der Ergebnisliste ist fehlgeschlagen. Die Datei ist vielleicht in einem anderen Programm geöffnet. Wenn ja, schließen Sie sie.</translation>
    </message>
    <message>
        <source>Error : #%1 %2</source>
        <translation>Fehler : #%1 %2</translation>
    </message>
    <message>
        <source>File version %1 not supported. Search session can&apos;t be read.</source>
        <translation>Dateiversion %1 wird nicht unterstützt. Die Suchsitzung kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Loading search session failed. </source>
        <translation>Das Laden der Suchsitzung ist fehlgeschlagen. </translation>
    </message>
    <message numerus="yes">
        <source>%n row was left out: its file lies outside what the session&apos;s path list searches.</source>
        <translation>
            <numerusform>%n Zeile wurde ausgelassen: Ihre Datei liegt außerhalb dessen, was die Pfadliste der Sitzung durchsucht.</numerusform>
            <numerusform>%n Zeilen wurden ausgelassen: Ihre Dateien liegen außerhalb dessen, was die Pfadliste der Sitzung durchsucht.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rows were left out: their files lie outside what the session&apos;s path list searches.</source>
        <translation>
            <numerusform>%n Zeile wurde ausgelassen: Ihre Datei liegt außerhalb dessen, was die Pfadliste der Sitzung durchsucht.</numerusform>
            <numerusform>%n Zeilen wurden ausgelassen: Ihre Dateien liegen außerhalb dessen, was die Pfadliste der Sitzung durchsucht.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n mark was dropped: its file lies in a protected system folder.</source>
        <translation>
            <numerusform>%n Markierung wurde entfernt: Ihre Datei liegt in einem geschützten Systemordner.</numerusform>
            <numerusform>%n Markierungen wurden entfernt: Ihre Dateien liegen in geschützten Systemordnern.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n marks were dropped: their files lie in protected system folders.</source>
        <translation>
            <numerusform>%n Markierung wurde entfernt: Ihre Datei liegt in einem geschützten Systemordner.</numerusform>
            <numerusform>%n Markierungen wurden entfernt: Ihre Dateien liegen in geschützten Systemordnern.</numerusform>
        </translation>
    </message>
    <message>
        <source>Saving Search session failed.</source>
        <translation>Das Speichern der Suchsitzung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The search session is not saved: the path entry &apos;%1&apos; holds &quot;|-&quot;, a carriage return or a line feed, which a search session file cannot store.</source>
        <translation>Die Suchsitzung ist nicht gespeichert: Der Pfadeintrag „%1“ enthält „|-“, einen Wagenrücklauf oder einen Zeilenvorschub, was eine Suchsitzungsdatei nicht speichern kann.</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) are left out of the search session: their names or folders hold &quot;|-&quot;, a carriage return or a line feed, which a search session file cannot store.</source>
        <translation>
            <numerusform>%n Datei ist nicht in der Suchsitzung: Ihr Name oder Ordner enthält „|-“, einen Wagenrücklauf oder einen Zeilenvorschub, was eine Suchsitzungsdatei nicht speichern kann.</numerusform>
            <numerusform>%n Dateien sind nicht in der Suchsitzung: Ihre Namen oder Ordner enthalten „|-“, einen Wagenrücklauf oder einen Zeilenvorschub, was eine Suchsitzungsdatei nicht speichern kann.</numerusform>
        </translation>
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
    <name>UndoOperation</name>
    <message numerus="yes">
        <source>%n file</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder</source>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folders</source>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>its trash entry cannot be read: </source>
        <translation>ihr Eintrag im Papierkorb kann nicht gelesen werden: </translation>
    </message>
    <message>
        <source>its trash entry is another file</source>
        <translation>ihr Eintrag im Papierkorb ist eine andere Datei</translation>
    </message>
    <message>
        <source>its trash information names another path</source>
        <translation>ihre Papierkorb-Information nennt einen anderen Pfad</translation>
    </message>
    <message>
        <source>its trash entry is gone</source>
        <translation>ihr Eintrag im Papierkorb ist verschwunden</translation>
    </message>
    <message>
        <source>its trash entry changed</source>
        <translation>ihr Eintrag im Papierkorb hat sich geändert</translation>
    </message>
    <message>
        <source>gone or changed since it was moved</source>
        <translation>seit dem Verschieben verschwunden oder geändert</translation>
    </message>
    <message>
        <source>its old place is taken</source>
        <translation>ihr alter Platz ist belegt</translation>
    </message>
    <message numerus="yes">
        <source>Brings back the %n file moved to the trash</source>
        <translation>
            <numerusform>Holt die %n in den Papierkorb verschobene Datei zurück</numerusform>
            <numerusform>Holt die %n in den Papierkorb verschobenen Dateien zurück</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Brings back the %n files moved to the trash</source>
        <translation>
            <numerusform>Holt die %n in den Papierkorb verschobene Datei zurück</numerusform>
            <numerusform>Holt die %n in den Papierkorb verschobenen Dateien zurück</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moves the %n file back to where they were</source>
        <translation>
            <numerusform>Verschiebt die %n Datei dorthin zurück, wo sie war</numerusform>
            <numerusform>Verschiebt die %n Dateien dorthin zurück, wo sie waren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Moves the %n files back to where they were</source>
        <translation>
            <numerusform>Verschiebt die %n Datei dorthin zurück, wo sie war</numerusform>
            <numerusform>Verschiebt die %n Dateien dorthin zurück, wo sie waren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, and the %n emptied folder from the trash</source>
        <translation>
            <numerusform>, und den %n geleerten Ordner aus dem Papierkorb</numerusform>
            <numerusform>, und die %n geleerten Ordner aus dem Papierkorb</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, and the %n emptied folders from the trash</source>
        <translation>
            <numerusform>, und den %n geleerten Ordner aus dem Papierkorb</numerusform>
            <numerusform>, und die %n geleerten Ordner aus dem Papierkorb</numerusform>
        </translation>
    </message>
    <message>
        <source>The last file operation deleted files permanently: nothing brings them back.</source>
        <translation>Die letzte Dateioperation hat Dateien endgültig gelöscht: Nichts holt sie zurück.</translation>
    </message>
    <message>
        <source>The last file operation was a copy, which cannot be undone: delete the copies instead.</source>
        <translation>Die letzte Dateioperation war ein Kopieren, das sich nicht rückgängig machen lässt: Löschen Sie stattdessen die Kopien.</translation>
    </message>
    <message>
        <source>The last file operation was a rename, which cannot be undone: rename the file again instead.</source>
        <translation>Die letzte Dateioperation war ein Umbenennen, das sich nicht rückgängig machen lässt: Benennen Sie die Datei stattdessen erneut um.</translation>
    </message>
    <message>
        <source>The last file operation replaced files by links, which cannot be undone.</source>
        <translation>Die letzte Dateioperation hat Dateien durch Links ersetzt, was sich nicht rückgängig machen lässt.</translation>
    </message>
    <message>
        <source>The last file operation moved no file.</source>
        <translation>Die letzte Dateioperation hat keine Datei verschoben.</translation>
    </message>
    <message>
        <source>%1: came back as %2, as its name was taken</source>
        <translation>%1: als %2 zurückgekommen, da ihr Name belegt war</translation>
    </message>
    <message>
        <source>%1: came back as %2, as its folder&apos;s name was taken</source>
        <translation>%1: als %2 zurückgekommen, da der Name ihres Ordners belegt war</translation>
    </message>
    <message numerus="yes">
        <source>Back: %1 of %n file</source>
        <translation>
            <numerusform>Zurück: %1 von %n Datei</numerusform>
            <numerusform>Zurück: %1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Back: %1 of %n files</source>
        <translation>
            <numerusform>Zurück: %1 von %n Datei</numerusform>
            <numerusform>Zurück: %1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %1 of %n emptied folder</source>
        <translation>
            <numerusform>, %1 von %n geleerten Ordner</numerusform>
            <numerusform>, %1 von %n geleerten Ordnern</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %1 of %n emptied folders</source>
        <translation>
            <numerusform>, %1 von %n geleerten Ordner</numerusform>
            <numerusform>, %1 von %n geleerten Ordnern</numerusform>
        </translation>
    </message>
    <message>
        <source>Under a new name: </source>
        <translation>Unter neuem Namen: </translation>
    </message>
    <message>
        <source>Already back (put back by another program): </source>
        <translation>Schon zurück (von einem anderen Programm zurückgelegt): </translation>
    </message>
    <message>
        <source>Skipped: </source>
        <translation>Übersprungen: </translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Not done (cancelled): </source>
        <translation>Nicht ausgeführt (abgebrochen): </translation>
    </message>
    <message>
        <source>Not done: </source>
        <translation>Nicht ausgeführt: </translation>
    </message>
    <message numerus="yes">
        <source>Files back: %1 (%n row in the lists).</source>
        <translation>
            <numerusform>Dateien zurück: %1 (%n Zeile in den Listen).</numerusform>
            <numerusform>Dateien zurück: %1 (%n Zeilen in den Listen).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Files back: %1 (%n rows in the lists).</source>
        <translation>
            <numerusform>Dateien zurück: %1 (%n Zeile in den Listen).</numerusform>
            <numerusform>Dateien zurück: %1 (%n Zeilen in den Listen).</numerusform>
        </translation>
    </message>
    <message>
        <source>Empty folders the move had made, removed: %1.</source>
        <translation>Leere Ordner, die das Verschieben angelegt hatte, entfernt: %1.</translation>
    </message>
    <message>
        <source>There is no file operation to undo.</source>
        <translation>Es gibt keine Dateioperation, die rückgängig gemacht werden kann.</translation>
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
    <message>
        <source>Remember compared contents between searches</source>
        <translation>Verglichene Inhalte zwischen den Suchen merken</translation>
    </message>
    <message>
        <source>Forget remembered contents</source>
        <translation>Gemerkte Inhalte vergessen</translation>
    </message>
    <message>
        <source>Remembered: %1 files, %2 (at most %3)</source>
        <translation>Gemerkt: %1 Dateien, %2 (höchstens %3)</translation>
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
