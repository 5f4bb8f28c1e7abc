<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de_DE">
<context>
    <name>ChannelUnit</name>
    <message>
        <source>%1 darf höchstens %2 Zeichen lang sein, hat aber %3</source>
        <translation>%1 may be at most %2 characters long but has %3</translation>
    </message>
    <message>
        <source>%1 darf weder Komma, Semikolon, Anführungszeichen noch Steuerzeichen enthalten (sie trennen die Spalten der CSV-Dateien)</source>
        <translation>%1 may contain no comma, semicolon, quotation mark or control character (they split the columns of the CSV files)</translation>
    </message>
    <message>
        <source>es fehlt eine Zahl</source>
        <translation>a number is missing</translation>
    </message>
    <message>
        <source>%1 ist keine Zahl (Dezimalkomma oder Dezimalpunkt, nicht beide)</source>
        <translation>%1 is not a number (a decimal comma or a decimal point, not both)</translation>
    </message>
    <message>
        <source>%1 ist keine Zahl</source>
        <translation>%1 is not a number</translation>
    </message>
    <message>
        <source>%1 ist keine endliche Zahl</source>
        <translation>%1 is not a finite number</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Faktor</source>
        <translation>Factor</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>U₁</source>
        <translation>U₁</translation>
    </message>
    <message>
        <source>Wert₁</source>
        <translation>Value₁</translation>
    </message>
    <message>
        <source>U₂</source>
        <translation>U₂</translation>
    </message>
    <message>
        <source>Wert₂</source>
        <translation>Value₂</translation>
    </message>
    <message>
        <source>Kanal %1, %2: %3</source>
        <translation>Channel %1, %2: %3</translation>
    </message>
    <message>
        <source>der Name</source>
        <translation>the name</translation>
    </message>
    <message>
        <source>die Einheit</source>
        <translation>the unit</translation>
    </message>
    <message>
        <source>Werte in V brauchen einen eigenen Namen, sonst hieße ihre Spalte wie eine der Volt-Spalten (Ch1/V … Ch8/V)</source>
        <translation>values in V need a name of their own, or their column would be named like one of the volt columns (Ch1/V … Ch8/V)</translation>
    </message>
    <message>
        <source>der Faktor ist keine Zahl</source>
        <translation>the factor is not a number</translation>
    </message>
    <message>
        <source>der Faktor darf nicht 0 sein (jeder Messwert ergäbe denselben Wert)</source>
        <translation>the factor must not be 0 (every reading would give the same value)</translation>
    </message>
    <message>
        <source>der Betrag des Faktors muss zwischen %1 und %2 liegen</source>
        <translation>the factor&apos;s magnitude must lie between %1 and %2</translation>
    </message>
    <message>
        <source>der Betrag des Offsets darf höchstens %1 sein</source>
        <translation>the offset&apos;s magnitude may be at most %1</translation>
    </message>
    <message>
        <source>der Name darf keinen Schrägstrich enthalten (er trennt in den Spaltenköpfen den Namen von der Einheit)</source>
        <translation>the name may contain no slash (in the column headings it parts the name from the unit)</translation>
    </message>
    <message>
        <source>„%1“ ist mehrdeutig (Tausendertrennzeichen oder Dezimalzeichen?): „%2“ oder „%3“ schreiben</source>
        <translation>“%1” is ambiguous (a thousands separator or a decimal mark?): write “%2” or “%3”</translation>
    </message>
</context>
<context>
    <name>ChannelUnits</name>
    <message>
        <source>Kanal %1: es fehlt %2</source>
        <translation>channel %1: %2 is missing</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1, Abschnitt [%2]: %3; die Kanäle gelten ohne Namen und Einheiten.</source>
        <translation>Settings file %1, section [%2]: %3; the channels apply without names and units.</translation>
    </message>
</context>
<context>
    <name>ChannelsDialog</name>
    <message>
        <source>Kanal %1, %2</source>
        <translation>Channel %1, %2</translation>
    </message>
    <message>
        <source>Kanäle</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Umrechnung</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>Jetzt</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Wert = Faktor · U + Offset, oder die Gerade durch zwei Punkte (U₁ → Wert₁, U₂ → Wert₂). Zahlen mit Komma oder Punkt. Ohne Einheit zeigt ein Kanal Volt; mit Einheit bekommen gespeicherte CSV-Dateien eine Spalte „Name/Einheit“.</source>
        <translation>Value = factor · U + offset, or the line through two points (U₁ → value₁, U₂ → value₂). Numbers with a comma or a point. Without a unit a channel shows volts; with a unit, saved CSV files get a column “name/unit”.</translation>
    </message>
    <message>
        <source>Kanal %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Faktor und Offset</source>
        <translation>Factor and offset</translation>
    </message>
    <message>
        <source>Zwei Punkte</source>
        <translation>Two points</translation>
    </message>
    <message>
        <source>Kanal %1, Umrechnung</source>
        <translation>Channel %1, conversion</translation>
    </message>
    <message>
        <source>· U +</source>
        <translation>· U +</translation>
    </message>
    <message>
        <source>V →</source>
        <translation>V →</translation>
    </message>
    <message>
        <source>Kanal %1, jetzt</source>
        <translation>Channel %1, now</translation>
    </message>
    <message>
        <source>U₁ und U₂ sind gleich; zwei Punkte brauchen zwei verschiedene Spannungen</source>
        <translation>U₁ and U₂ are equal; two points need two different voltages</translation>
    </message>
    <message>
        <source>die beiden Punkte ergeben eine Gerade, die nicht taugt: %1</source>
        <translation>the two points give a line that does not serve: %1</translation>
    </message>
    <message>
        <source>Die Kanäle gelten, bis das Programm endet, konnten aber nicht in der Einstellungsdatei gespeichert werden: %1.</source>
        <translation>The channels apply until the program ends but could not be saved in the settings file: %1.</translation>
    </message>
    <message>
        <source>Rechenkanal</source>
        <translation>Math channel</translation>
    </message>
    <message>
        <source>Ausdruck</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Rechenkanal hinzufügen</source>
        <translation>Add math channel</translation>
    </message>
    <message>
        <source>Ausdrücke über Ch1 … Ch8, die Namen der Kanäle ([Name mit Leerzeichen]) und die Rechenkanäle davor, jeweils in ihrer Einheit: + − * / ^, abs, sqrt, exp, log, sin …, min, max, if(Bedingung, dann, sonst), _pi, _e. Dezimalpunkt „.“. Was keine Zahl ergibt, bleibt eine Lücke.</source>
        <translation>Expressions over Ch1 … Ch8, the channels’ names ([name with spaces]) and the math channels before, each in its unit: + − * / ^, abs, sqrt, exp, log, sin …, min, max, if(condition, then, else), _pi, _e. Decimal point “.”. What is no number stays a gap.</translation>
    </message>
    <message>
        <source>z. B. Vorlauf − Rücklauf</source>
        <translation>e.g. Flow − Return</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Kanal %1, Name</source>
        <translation>Channel %1, name</translation>
    </message>
    <message>
        <source>Kanal %1, Einheit</source>
        <translation>Channel %1, unit</translation>
    </message>
    <message>
        <source>Kanal %1, Ausdruck</source>
        <translation>Channel %1, expression</translation>
    </message>
    <message>
        <source>— (keine Zahl)</source>
        <translation>— (no number)</translation>
    </message>
    <message>
        <source>Kanal %1 (Rechenkanal): %2.</source>
        <translation>Channel %1 (math channel): %2.</translation>
    </message>
</context>
<context>
    <name>DiagramYZoom</name>
    <message>
        <source>Y an die Daten anpassen</source>
        <translation>Fit Y to the data</translation>
    </message>
    <message>
        <source>Die Y-Achsen auf die Werte im gezeigten Bereich (auch ein Doppelklick)</source>
        <translation>The Y axes fitted to the values in the part shown (a double click too)</translation>
    </message>
    <message>
        <source>Y vergrößern</source>
        <translation>Zoom Y in</translation>
    </message>
    <message>
        <source>Die Y-Achsen strecken (auch Strg mit dem Mausrad, um den Zeiger)</source>
        <translation>Stretch the Y axes (Ctrl with the mouse wheel too, about the pointer)</translation>
    </message>
    <message>
        <source>Y verkleinern</source>
        <translation>Zoom Y out</translation>
    </message>
    <message>
        <source>Die Y-Achsen stauchen (auch Strg mit dem Mausrad)</source>
        <translation>Squeeze the Y axes (Ctrl with the mouse wheel too)</translation>
    </message>
    <message>
        <source>Y nach oben</source>
        <translation>Y up</translation>
    </message>
    <message>
        <source>Die Y-Achsen um einen Schritt zu höheren Werten verschieben</source>
        <translation>Move the Y axes one step to higher values</translation>
    </message>
    <message>
        <source>Y nach unten</source>
        <translation>Y down</translation>
    </message>
    <message>
        <source>Die Y-Achsen um einen Schritt zu tieferen Werten verschieben</source>
        <translation>Move the Y axes one step to lower values</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>Zugriff verweigert (keine Schreibberechtigung)</source>
        <translation>access denied (no permission to write)</translation>
    </message>
    <message>
        <source>Zugriff verweigert (keine Leseberechtigung)</source>
        <translation>access denied (no permission to read)</translation>
    </message>
    <message>
        <source>zu viele Ebenen symbolischer Links (eine Schleife?)</source>
        <translation>too many levels of symbolic links (a loop?)</translation>
    </message>
    <message>
        <source>der Name ist zu lang</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>der Ordner ist nicht vorhanden</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>nicht vorhanden</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <source>ein Teil des Pfads ist kein Verzeichnis</source>
        <translation>a part of the path is not a directory</translation>
    </message>
    <message>
        <source>es ist ein Verzeichnis</source>
        <translation>it is a directory</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>zu viele offene Dateien</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>nicht genug Speicher</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>die Datei ist für diesen Zugriff zu groß</source>
        <translation>the file is too large for this access</translation>
    </message>
    <message>
        <source>veraltetes Dateihandle (Netzlaufwerk)</source>
        <translation>stale file handle (network drive)</translation>
    </message>
    <message>
        <source>kein Gerät dahinter</source>
        <translation>no device behind it</translation>
    </message>
    <message>
        <source>der Datenträger ist voll</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>das Speicherkontingent (Quota) ist erschöpft</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>der Datenträger ist schreibgeschützt</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>die Datei würde größer als erlaubt</source>
        <translation>the file would grow larger than allowed</translation>
    </message>
    <message>
        <source>die Datei wird gerade ausgeführt</source>
        <translation>the file is being executed</translation>
    </message>
    <message>
        <source>niemand liest mehr (die Pipe ist geschlossen)</source>
        <translation>nobody reads any more (the pipe is closed)</translation>
    </message>
    <message>
        <source>Systemfehler Nr. %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>Systemfehler Nr. %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>ein Verzeichnis</source>
        <translation>a directory</translation>
    </message>
    <message>
        <source>eine benannte Pipe (FIFO)</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>eine Gerätedatei (zeichenorientiert)</source>
        <translation>a device file (character device)</translation>
    </message>
    <message>
        <source>eine Gerätedatei (blockorientiert)</source>
        <translation>a device file (block device)</translation>
    </message>
    <message>
        <source>ein Socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>ein Eintrag unbekannter Art</source>
        <translation>an entry of unknown kind</translation>
    </message>
</context>
<context>
    <name>FilePage</name>
    <message numerus="yes">
        <source>%n Punkte</source>
        <translation>
            <numerusform>%n point</numerusform>
            <numerusform>%n points</numerusform>
        </translation>
    </message>
    <message>
        <source>Ö&amp;ffnen …</source>
        <translation>O&amp;pen …</translation>
    </message>
    <message>
        <source>Eine Aufzeichnung, ein Protokoll oder eine sigrok-Sitzung öffnen (Strg+O)</source>
        <translation>Open a recording, a log or a sigrok session (Ctrl+O)</translation>
    </message>
    <message>
        <source>Keine Datei geöffnet</source>
        <translation>No file open</translation>
    </message>
    <message>
        <source>Lesefortschritt</source>
        <translation>Reading progress</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>t in s</source>
        <translation>t in s</translation>
    </message>
    <message>
        <source>U in V</source>
        <translation>U in V</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Aufzeichnungen und Protokolle (*.csv *.txt *.sr)</source>
        <translation>Recordings and logs (*.csv *.txt *.sr)</translation>
    </message>
    <message>
        <source>sigrok-Sitzungen (*.sr)</source>
        <translation>sigrok sessions (*.sr)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>%1 wird gelesen …</source>
        <translation>Reading %1 …</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht öffnen.

%2</source>
        <translation>%1 cannot be opened.

%2</translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <translation>%1 · %2 · %3</translation>
    </message>
    <message>
        <source> · ab %1</source>
        <translation> · from %1</translation>
    </message>
    <message>
        <source> · letzte Zeile abgeschnitten, nicht gelesen</source>
        <translation> · last line cut off, not read</translation>
    </message>
    <message>
        <source>Punkt</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Punkt %1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>t = %1 s</source>
        <translation>t = %1 s</translation>
    </message>
    <message>
        <source>%1 = %2 %3</source>
        <translation>%1 = %2 %3</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß für den Speicher dieses Rechners.</source>
        <translation>The file is too large for this computer&apos;s memory.</translation>
    </message>
    <message>
        <source>&amp;Speichern unter …</source>
        <translation>&amp;Save As …</translation>
    </message>
    <message>
        <source>Die geöffnete Datei als sigrok-Sitzung speichern (Strg+Umschalt+S)</source>
        <translation>Save the open file as a sigrok session (Ctrl+Shift+S)</translation>
    </message>
    <message>
        <source>Speichern unter …</source>
        <translation>Save As …</translation>
    </message>
    <message>
        <source>Uhrzeit</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>„%1“ ist eine XY-Aufzeichnung: Ihre Punkte haben keine Zeiten, eine sigrok-Sitzung braucht aber eine Abtastrate. Sie lässt sich daher nicht als sigrok-Sitzung speichern.</source>
        <translation>“%1” is an XY recording: its points have no times, but a sigrok session needs a sample rate. It therefore cannot be saved as a sigrok session.</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung ließ sich nicht bilden.</source>
        <translation>The sigrok session could not be made.</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht gespeichert werden.
%2</source>
        <translation>“%1” could not be saved.
%2</translation>
    </message>
    <message>
        <source>dd.MM.</source>
        <extracomment>The date on the file page&apos;s time axis, as QDate::toString writes it.</extracomment>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>dd.MM.yyyy</source>
        <extracomment>The date in the cursor&apos;s reading, as QDate::toString writes it.</extracomment>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>&amp;Kanäle</source>
        <translation>&amp;Channels</translation>
    </message>
    <message>
        <source>Kanäle zeigen und verbergen</source>
        <translation>Show and hide channels</translation>
    </message>
    <message>
        <source>Kanäle</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Ganze Datei</source>
        <translation>Whole file</translation>
    </message>
    <message>
        <source>Die ganze Datei, die Y-Achsen wie beim Öffnen</source>
        <translation>The whole file, the Y axes as when it was opened</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung „%1“ wird sehr groß: %2 Werte je Kanal, ausgepackt %3. PulseView und sigrok-cli lesen eine Sitzung ganz in den Speicher.</source>
        <translation>The sigrok session “%1” will be very large: %2 values per channel, %3 unpacked. PulseView and sigrok-cli read a session into memory whole.</translation>
    </message>
    <message>
        <source>sigrok kennt nur eine feste Abtastrate: Jede Lücke der Datei wird Wert für Wert mit dem Wert vor ihr gefüllt.</source>
        <translation>sigrok knows only a fixed sample rate: each gap in the file is filled value by value with the value before it.</translation>
    </message>
    <message>
        <source>Diese Seite öffnet sie nicht wieder, sie bräuchte mehr Speicher, als eine Datei hier belegen darf.</source>
        <translation>This page will not open it again: it would need more memory than a file may take here.</translation>
    </message>
    <message>
        <source>Trotzdem speichern?</source>
        <translation>Save anyway?</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>FirmwareSearch</name>
    <message>
        <source>%1. Die Firmware wurde nicht geladen.</source>
        <translation>%1. The firmware was not loaded.</translation>
    </message>
    <message>
        <source>%1 nicht gefunden</source>
        <translation>%1 not found</translation>
    </message>
    <message>
        <source>%1 ist keine Datei, sondern %2</source>
        <translation>%1 is not a file but %2</translation>
    </message>
    <message>
        <source>%1 konnte nicht geöffnet werden: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
    <message>
        <source>%1 ist zu groß: %2 Bytes, höchstens %3 Bytes sind erlaubt</source>
        <translation>%1 is too large: %2 bytes, at most %3 bytes are allowed</translation>
    </message>
    <message>
        <source>%1 konnte nicht gelesen werden: %2</source>
        <translation>%1 could not be read: %2</translation>
    </message>
    <message>
        <source>Gesucht in:</source>
        <translation>Searched in:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Übersicht</source>
        <translation>&amp;Overview</translation>
    </message>
    <message>
        <source>&amp;Zeit-Diagramm</source>
        <translation>&amp;Time Diagram</translation>
    </message>
    <message>
        <source>&amp;XY-Diagramm</source>
        <translation>&amp;XY Diagram</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Last Error: %1</source>
        <translation>Last Error: %1</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>No Device</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Kanäle …</source>
        <translation>Channels …</translation>
    </message>
</context>
<context>
    <name>MathChannel</name>
    <message>
        <source>%1 ist dieser Kanal selbst: ein Kanal kann nicht aus sich selbst berechnet werden</source>
        <translation>%1 is this channel itself: a channel cannot be computed from itself</translation>
    </message>
    <message>
        <source>%1 wird erst nach diesem Kanal festgelegt: ein Ausdruck kann nur die Eingänge und die Rechenkanäle davor nutzen</source>
        <translation>%1 is defined after this channel: an expression can use only the inputs and the math channels before it</translation>
    </message>
    <message>
        <source>%1 ist kein Kanal (die Eingänge heißen Ch1 … Ch8 oder bei ihrem Namen; ein Name mit Leerzeichen steht in eckigen Klammern: [Vorlauf Kessel])</source>
        <translation>%1 is no channel (the inputs are Ch1 … Ch8 or their names; a name with spaces goes in square brackets: [Flow boiler])</translation>
    </message>
    <message>
        <source>zur „[“ fehlt die „]“, die den Namen schließt</source>
        <translation>the “[” lacks the “]” that closes the name</translation>
    </message>
    <message>
        <source>in den eckigen Klammern fehlt ein Kanalname</source>
        <translation>the square brackets hold no channel name</translation>
    </message>
    <message>
        <source>ein Komma trennt nur die Argumente einer Funktion (der Dezimalpunkt ist „.“)</source>
        <translation>a comma only separates a function’s arguments (the decimal point is “.”)</translation>
    </message>
    <message>
        <source>%1 gehört nicht in einen Ausdruck</source>
        <translation>%1 does not belong in an expression</translation>
    </message>
    <message>
        <source>der Ausdruck endet, wo noch ein Wert erwartet wird</source>
        <translation>the expression ends where a value is expected</translation>
    </message>
    <message>
        <source>es fehlt eine schließende Klammer „)“</source>
        <translation>a closing parenthesis “)” is missing</translation>
    </message>
    <message>
        <source>hier wird keine Klammer erwartet, sondern ein Wert oder ein Operator</source>
        <translation>no parenthesis is expected here, but a value or an operator</translation>
    </message>
    <message>
        <source>unerwarteter Operator %1: erwartet wird ein Wert</source>
        <translation>unexpected operator %1: a value is expected</translation>
    </message>
    <message>
        <source>erwartet wird ein Operator zwischen zwei Werten</source>
        <translation>an operator is expected between two values</translation>
    </message>
    <message>
        <source>zu viele Argumente für %1</source>
        <translation>too many arguments for %1</translation>
    </message>
    <message>
        <source>zu wenige Argumente für %1</source>
        <translation>too few arguments for %1</translation>
    </message>
    <message>
        <source>%1 ist weder Zahl, Operator, Funktion noch Kanal</source>
        <translation>%1 is neither a number, an operator, a function nor a channel</translation>
    </message>
    <message>
        <source>hier wird kein „?“ erwartet</source>
        <translation>no “?” is expected here</translation>
    </message>
    <message>
        <source>zum „?“ fehlt der Teil nach „:“</source>
        <translation>the “?” lacks the part after “:”</translation>
    </message>
    <message>
        <source>ein „:“ ohne „?“ davor</source>
        <translation>a “:” without a “?” before it</translation>
    </message>
    <message>
        <source>der Ausdruck ist ungültig (%1)</source>
        <translation>the expression is not valid (%1)</translation>
    </message>
    <message>
        <source>der Rechenkanal braucht einen Namen</source>
        <translation>the math channel needs a name</translation>
    </message>
    <message>
        <source>der Name darf nicht mit Leerzeichen beginnen oder enden</source>
        <translation>the name must not begin or end with a space</translation>
    </message>
    <message>
        <source>Ch1 … Ch8 heißen die Eingänge</source>
        <translation>Ch1 … Ch8 are the inputs’ names</translation>
    </message>
    <message>
        <source>der Name darf keine eckigen Klammern enthalten (sie umschließen Namen in Ausdrücken)</source>
        <translation>the name must not contain square brackets (they enclose names in expressions)</translation>
    </message>
    <message>
        <source>den Namen %1 trägt schon Kanal %2</source>
        <translation>channel %2 already has the name %1</translation>
    </message>
    <message>
        <source>Stelle %1: %2</source>
        <translation>Position %1: %2</translation>
    </message>
    <message>
        <source>der Ausdruck fehlt</source>
        <translation>the expression is missing</translation>
    </message>
    <message>
        <source>„%1“</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>MathChannelSettings</name>
    <message>
        <source>es fehlt Rechenkanal %1</source>
        <translation>math channel %1 is missing</translation>
    </message>
    <message>
        <source>Rechenkanal %1: es fehlt %2</source>
        <translation>math channel %1: %2 is missing</translation>
    </message>
    <message>
        <source>Einstellungsdatei %1, Abschnitt [%2]: %3</source>
        <translation>settings file %1, section [%2]: %3</translation>
    </message>
    <message>
        <source>%1; es gelten keine Rechenkanäle.</source>
        <translation>%1; no math channels apply.</translation>
    </message>
    <message>
        <source>Rechenkanal %1 (%2): %3; er bleibt leer.</source>
        <translation>math channel %1 (%2): %3; it stays empty.</translation>
    </message>
</context>
<context>
    <name>MeasurementsTable</name>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Spitze-Spitze</source>
        <translation>Peak-to-peak</translation>
    </message>
    <message>
        <source>Mittelwert</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Effektivwert</source>
        <translation>RMS</translation>
    </message>
    <message>
        <source>Standardabw.</source>
        <translation>Std. dev.</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Periode</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Werte</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>Lücken</source>
        <translation>Gaps</translation>
    </message>
    <message>
        <source>Aus den steigenden Durchgängen durch die Mitte zwischen Minimum und Maximum, mit einer Hysterese von je einem Fünftel der Spitze-Spitze-Spannung: nur volle Perioden; leer ohne zwei gleichmäßige volle Perioden im Bereich</source>
        <translation>From the rising crossings of the middle between minimum and maximum, with a hysteresis of a fifth of the peak-to-peak value either side: full periods only; empty without two steady full periods in the range</translation>
    </message>
    <message>
        <source>Standardabweichung der Werte im Bereich</source>
        <translation>Standard deviation of the samples in the range</translation>
    </message>
    <message>
        <source>Anzahl der Werte im Bereich; Lücken zählen nicht mit</source>
        <translation>Number of samples in the range; gaps do not count</translation>
    </message>
    <message>
        <source>Lücken im Bereich, in denen die Box fehlte</source>
        <translation>Gaps in the range, where the box was away</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Messwerte</source>
        <translation>Measurements</translation>
    </message>
</context>
<context>
    <name>OpenedFile</name>
    <message>
        <source>%1 lässt sich nicht öffnen: %2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>%1 lässt sich nicht lesen: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>Zeile 1, Spalte %1: „%2“ ist keine Spalte der Dateien dieses Programms.</source>
        <translation>Line 1, column %1: “%2” is not a column of this program’s files.</translation>
    </message>
    <message>
        <source>Zeile 1: Die Kopfzeile nennt keinen Kanal (Ch1/V … Ch8/V).</source>
        <translation>Line 1: the header names no channel (Ch1/V … Ch8/V).</translation>
    </message>
    <message>
        <source>Zeile 1: Nach „utc“ fehlt die Spalte „t/s“.</source>
        <translation>Line 1: the column “t/s” is missing after “utc”.</translation>
    </message>
    <message>
        <source>Zeile %1: %2 Felder, die Kopfzeile nennt %3.</source>
        <translation>Line %1: %2 fields, the header names %3.</translation>
    </message>
    <message>
        <source>Zeile %1: mehr Felder, als die Kopfzeile nennt (%2).</source>
        <translation>Line %1: more fields than the header names (%2).</translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: „%3“ ist %4.</source>
        <translation>Line %1, column %2: “%3” is %4.</translation>
    </message>
    <message>
        <source>keine Zeit in UTC wie die übrigen</source>
        <translation>not a UTC time like the others</translation>
    </message>
    <message>
        <source>keine Zeit in Sekunden, die auf die vorige folgt</source>
        <translation>not a time in seconds that follows the one before</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>Die Datei ist keine CSV-Datei dieses Programms (ihre erste Zeile ist keine Kopfzeile).</source>
        <translation>The file is not a CSV file of this program (its first line is not a header).</translation>
    </message>
    <message>
        <source>Die Datei enthält nur die Kopfzeile und eine abgeschnittene Zeile.</source>
        <translation>The file holds only the header and a line that was cut off.</translation>
    </message>
    <message>
        <source>Die Datei enthält nur die Kopfzeile, keine Werte.</source>
        <translation>The file holds only the header, no values.</translation>
    </message>
    <message>
        <source>%1 ist kein lesbares ZIP-Archiv: %2</source>
        <translation>%1 is not a readable zip archive: %2</translation>
    </message>
    <message>
        <source>Die Datei ist ein ZIP-Archiv, aber keine sigrok-Sitzung (ihr fehlen die Metadaten).</source>
        <translation>The file is a zip archive but not a sigrok session (it has no metadata).</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung enthält nur Logikkanäle, keine analogen Kanäle.</source>
        <translation>The sigrok session holds logic channels only, no analog channels.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung enthält keine analogen Kanäle.</source>
        <translation>The sigrok session holds no analog channels.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung nennt keine gültige Abtastrate.</source>
        <translation>The sigrok session gives no valid sample rate.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung ist beschädigt: Die Werte von „%1“ lassen sich nicht lesen.</source>
        <translation>The sigrok session is damaged: the values of “%1” cannot be read.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung enthält keine Werte.</source>
        <translation>The sigrok session holds no values.</translation>
    </message>
    <message>
        <source>Zeile %1: länger als %2 Bytes, keine Zeile der Dateien dieses Programms.</source>
        <translation>Line %1: longer than %2 bytes, not a line of this program’s files.</translation>
    </message>
    <message>
        <source>keine Zeit in UTC zwischen den Jahren %1 und %2</source>
        <translation>not a UTC time between the years %1 and %2</translation>
    </message>
    <message>
        <source>keine Zeit in UTC, die auf die vorige Zeile folgt</source>
        <translation>not a UTC time that follows the line before</translation>
    </message>
    <message>
        <source>keine Zeit in Sekunden zwischen −10¹⁰ und 10¹⁰</source>
        <translation>not a time in seconds between −10¹⁰ and 10¹⁰</translation>
    </message>
    <message>
        <source>keine Zahl zwischen −10³⁸ und 10³⁸</source>
        <translation>not a number between −10³⁸ and 10³⁸</translation>
    </message>
    <message>
        <source>Die Datei wurde beim Lesen gekürzt.</source>
        <translation>The file was cut short while it was read.</translation>
    </message>
    <message>
        <source>die Datei wurde beim Lesen gekürzt</source>
        <translation>the file was cut short while it was read</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung ist beschädigt: Ihre Metadaten lassen sich nicht lesen.</source>
        <translation>The sigrok session is damaged: its metadata cannot be read.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung ist zu groß: Ihre %1 Werte je Kanal bräuchten ausgepackt etwa %2 Speicher, mehr als die %3, die eine Datei hier belegen darf.</source>
        <translation>The sigrok session is too large: its %1 values per channel would take about %2 of memory unpacked, more than the %3 a file may take here.</translation>
    </message>
    <message>
        <source>%1 ist keine Datei, sondern %2.</source>
        <translation>%1 is not a file but %2.</translation>
    </message>
    <message>
        <source>Die sigrok-Sitzung ist zu groß: Ihre Metadaten sind ausgepackt %1, mehr als die %2, die hier gelesen werden.</source>
        <translation>The sigrok session is too large: its metadata takes %1 unpacked, more than the %2 read here.</translation>
    </message>
</context>
<context>
    <name>OverviewPage</name>
    <message>
        <source>Version 1.1</source>
        <translation>Version 1.1</translation>
    </message>
    <message>
        <source>Eingänge</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>CH%1 in Volt</source>
        <translation>CH%1 in volts</translation>
    </message>
    <message>
        <source>CH%1</source>
        <translation>CH%1</translation>
    </message>
</context>
<context>
    <name>PageTools</name>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Kopieren als Text</source>
        <translation>Copy as Text</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>ProfileFile</name>
    <message>
        <source>morlu812: Einstellungsdatei %1 %2; es gelten die Voreinstellungen.</source>
        <translation>morlu812: settings file %1 %2; the defaults apply.</translation>
    </message>
    <message>
        <source>kann nicht geöffnet werden: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>kann nicht gelesen werden: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>ist keine Datei, sondern %1</source>
        <translation>is not a file but %1</translation>
    </message>
    <message>
        <source>ist zu groß: %1 Bytes, eine Einstellungsdatei hat höchstens %2</source>
        <translation>is too large: %1 bytes, a settings file has at most %2</translation>
    </message>
    <message>
        <source>beginnt mit der Byte-Order-Mark von %1, ist aber kein gültiges %1</source>
        <translation>begins with the byte order mark of %1 but is no valid %1</translation>
    </message>
    <message>
        <source>enthält Nullbytes und ist keine Textdatei (UTF-16 ohne Byte-Order-Mark?)</source>
        <translation>holds NUL bytes and is no text file (UTF-16 without a byte order mark?)</translation>
    </message>
    <message>
        <source>morlu812: Einstellungsdatei %1 ist kein UTF-8 und wird als Windows-1252 gelesen, wie ein Windows-Editor sie speichert.</source>
        <translation>morlu812: settings file %1 is not UTF-8 and is read as Windows-1252, as a Windows editor saves it.</translation>
    </message>
    <message>
        <source>ist kein UTF-8, und dieses Qt kann Windows-1252 nicht lesen (ohne ICU gebaut)</source>
        <translation>is not UTF-8, and this Qt cannot read Windows-1252 (built without ICU)</translation>
    </message>
</context>
<context>
    <name>RecordingProgress</name>
    <message>
        <source>Zeit %1 von %2 · %3 von %4</source>
        <translation>Time %1 of %2 · %3 of %4</translation>
    </message>
    <message>
        <source> · erster Messwert in %1</source>
        <translation> · first reading in %1</translation>
    </message>
    <message>
        <source>XY %1 · %2 von %3</source>
        <translation>XY %1 · %2 of %3</translation>
    </message>
</context>
<context>
    <name>RecordingSaver</name>
    <message>
        <source>PNG-Bild (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>CSV (Semikolon, Dezimalkomma) (*.csv)</source>
        <translation>CSV (semicolon, decimal comma) (*.csv)</translation>
    </message>
    <message>
        <source>Text (Tabulator) (*.txt)</source>
        <translation>Text (tab-separated) (*.txt)</translation>
    </message>
    <message>
        <source>Kopieren als Text</source>
        <translation>Copy as Text</translation>
    </message>
    <message>
        <source>Speichern unter …</source>
        <translation>Save As …</translation>
    </message>
    <message>
        <source>Bild speichern …</source>
        <translation>Save Picture …</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht gespeichert werden.
%2

Die Aufzeichnung bleibt erhalten.</source>
        <translation>“%1” could not be saved.
%2

The recording is kept.</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht gespeichert werden.
%2</source>
        <translation>“%1” could not be saved.
%2</translation>
    </message>
    <message>
        <source>In „%1“ wird gerade mitgeschrieben; bitte einen anderen Namen wählen.</source>
        <translation>“%1” is the file being logged to; please choose another name.</translation>
    </message>
    <message>
        <source>sigrok-Sitzung (*.sr)</source>
        <translation>sigrok session (*.sr)</translation>
    </message>
    <message>
        <source>„%1“ konnte nicht gespeichert werden: die sigrok-Sitzung ließ sich nicht bilden.

Die Aufzeichnung bleibt erhalten.</source>
        <translation>“%1” could not be saved: the sigrok session could not be made.

The recording is kept.</translation>
    </message>
</context>
<context>
    <name>RecordingSavers</name>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>XY</source>
        <translation>XY</translation>
    </message>
</context>
<context>
    <name>TimePage</name>
    <message>
        <source>Start/Stop der Messung</source>
        <translation>Start/stop the recording</translation>
    </message>
    <message>
        <source>Messdauer</source>
        <translation>Recording duration</translation>
    </message>
    <message>
        <source>Ch&amp;%1</source>
        <translation>Ch&amp;%1</translation>
    </message>
    <message>
        <source>t in s</source>
        <translation>t in s</translation>
    </message>
    <message>
        <source>U in V</source>
        <translation>U in V</translation>
    </message>
    <message>
        <source>  1 Sekunde</source>
        <translation>  1 second</translation>
    </message>
    <message>
        <source>  2 Sekunden</source>
        <translation>  2 seconds</translation>
    </message>
    <message>
        <source>  5 Sekunden</source>
        <translation>  5 seconds</translation>
    </message>
    <message>
        <source>10 Sekunden</source>
        <translation>10 seconds</translation>
    </message>
    <message>
        <source>20 Sekunden</source>
        <translation>20 seconds</translation>
    </message>
    <message>
        <source>30 Sekunden</source>
        <translation>30 seconds</translation>
    </message>
    <message>
        <source>50 Sekunden</source>
        <translation>50 seconds</translation>
    </message>
    <message>
        <source>60 Sekunden</source>
        <translation>60 seconds</translation>
    </message>
    <message>
        <source>  2 Minuten</source>
        <translation>  2 minutes</translation>
    </message>
    <message>
        <source>  5 Minuten</source>
        <translation>  5 minutes</translation>
    </message>
    <message>
        <source>10 Minuten</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>20 Minuten</source>
        <translation>20 minutes</translation>
    </message>
    <message>
        <source>30 Minuten</source>
        <translation>30 minutes</translation>
    </message>
    <message>
        <source>50 Minuten</source>
        <translation>50 minutes</translation>
    </message>
    <message>
        <source>60 Minuten</source>
        <translation>60 minutes</translation>
    </message>
    <message>
        <source>  2 Stunden</source>
        <translation>  2 hours</translation>
    </message>
    <message>
        <source>  3 Stunden</source>
        <translation>  3 hours</translation>
    </message>
    <message>
        <source>  4 Stunden</source>
        <translation>  4 hours</translation>
    </message>
    <message>
        <source>  6 Stunden</source>
        <translation>  6 hours</translation>
    </message>
    <message>
        <source>  8 Stunden</source>
        <translation>  8 hours</translation>
    </message>
    <message>
        <source>10 Stunden</source>
        <translation>10 hours</translation>
    </message>
    <message>
        <source>12 Stunden</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>24 Stunden</source>
        <translation>24 hours</translation>
    </message>
    <message>
        <source>t = %1 s</source>
        <translation>t = %1 s</translation>
    </message>
    <message>
        <source>Farben je Kanal</source>
        <translation>Colour per Channel</translation>
    </message>
    <message>
        <source>Ganze Aufzeichnung</source>
        <translation>Whole Recording</translation>
    </message>
    <message>
        <source>%1 = %2 (%3 V)</source>
        <translation>%1 = %2 (%3 V)</translation>
    </message>
    <message>
        <source>%1 = %2 V</source>
        <translation>%1 = %2 V</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Die ganze Aufzeichnung, die Y-Achse wie anfangs</source>
        <translation>The whole recording, the Y axis as at first</translation>
    </message>
</context>
<context>
    <name>UserDialogs</name>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aufzeichnung verwerfen?</source>
        <translation>Discard the recording?</translation>
    </message>
    <message>
        <source>Speichern …</source>
        <translation>Save …</translation>
    </message>
</context>
<context>
    <name>WholeFileSaver</name>
    <message>
        <source>Die Datei lässt sich nicht schreiben: %1.</source>
        <translation>The file cannot be written: %1.</translation>
    </message>
    <message>
        <source>Das ist ein Ordner.</source>
        <translation>That is a folder.</translation>
    </message>
    <message>
        <source>Die Datei lässt sich nicht anlegen: %1.</source>
        <translation>The file cannot be created: %1.</translation>
    </message>
    <message>
        <source>Das Bild lässt sich nicht als PNG schreiben.</source>
        <translation>The picture cannot be written as PNG.</translation>
    </message>
</context>
<context>
    <name>WindowLog</name>
    <message>
        <source>Standardausgabe</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>Protokoll %1 abgebrochen · Zeilen: %2</source>
        <translation>Log %1 stopped · rows: %2</translation>
    </message>
    <message>
        <source>Der Grund steht in der Standardfehlerausgabe.</source>
        <translation>The reason is on standard error.</translation>
    </message>
    <message>
        <source>Protokoll %1 beendet · Zeilen: %2</source>
        <translation>Log %1 ended · rows: %2</translation>
    </message>
    <message>
        <source>Protokoll %1 · wartet auf die Box</source>
        <translation>Log %1 · waiting for the box</translation>
    </message>
    <message>
        <source>Protokoll %1 · Zeilen: %2</source>
        <translation>Log %1 · rows: %2</translation>
    </message>
    <message>
        <source> · verpasst: %1</source>
        <translation> · missed: %1</translation>
    </message>
</context>
<context>
    <name>WriteAlong</name>
    <message>
        <source>die Datei lässt sich nicht beschreiben</source>
        <translation>the file cannot be written</translation>
    </message>
    <message>
        <source>In Datei mitschreiben …</source>
        <translation>Log to File …</translation>
    </message>
    <message>
        <source>In Datei mitschreiben</source>
        <translation>Log to File</translation>
    </message>
    <message>
        <source>In „%1“ kann nicht mitgeschrieben werden: %2.</source>
        <translation>Cannot log to “%1”: %2.</translation>
    </message>
    <message>
        <source>In „%1“ kann nicht weiter mitgeschrieben werden: %2.

Die Aufzeichnung läuft weiter und bleibt erhalten: alle Messwerte stehen im Zeit-Diagramm, bis zum nächsten Start oder bis zum Beenden. Mit „Speichern unter …“ lassen sie sich ganz in eine andere Datei sichern; die Datei behält die Zeilen, die vor dem Fehler geschrieben waren.</source>
        <translation>Logging to “%1” cannot go on: %2.

The recording goes on and is kept: every reading stays in the time diagram until the next Start or until the program ends. “Save As …” saves them all to another file; the file keeps the rows written before the failure.</translation>
    </message>
    <message>
        <source>Mitschreiben: %1</source>
        <translation>Logging to: %1</translation>
    </message>
    <message>
        <source>die Datei hat eine andere Kopfzeile (andere Spalten, Einheiten oder Trennzeichen?) und bleibt, wie sie ist</source>
        <translation>the file has another header (other columns, units or separators?) and stays as it is</translation>
    </message>
    <message>
        <source>ein anderes Programm</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>das Protokoll dieses Programms</source>
        <translation>this program&apos;s log</translation>
    </message>
    <message>
        <source>%1 (PID %2)</source>
        <translation>%1 (PID %2)</translation>
    </message>
    <message>
        <source>ein Programm</source>
        <translation>a program</translation>
    </message>
    <message>
        <source>%1 auf %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>%1 schreibt schon in die Datei, und zwei Schreiber würden ihre Zeilen mischen</source>
        <translation>%1 writes to the file already, and two writers would mix their rows</translation>
    </message>
</context>
<context>
    <name>XyPage</name>
    <message>
        <source>Stat/Stop einer Messung</source>
        <translation>Start/stop a recording</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Kanal der X-Achse</source>
        <translation>Channel of the X axis</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Kanal der Y-Achse</source>
        <translation>Channel of the Y axis</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Meßfolge: Langsam-Schnell</source>
        <translation>Reading pace: slow-fast</translation>
    </message>
    <message>
        <source>Meßpunktspeicher</source>
        <translation>Point memory</translation>
    </message>
    <message>
        <source>Punkt %1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>%1 = %2 (%3 V)</source>
        <translation>%1 = %2 (%3 V)</translation>
    </message>
    <message>
        <source>%1 = %2 V</source>
        <translation>%1 = %2 V</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>Ganze Achsen</source>
        <translation>Whole axes</translation>
    </message>
    <message>
        <source>Beide Achsen wieder wie anfangs</source>
        <translation>Both axes as at first again</translation>
    </message>
</context>
</TS>
