// The text of the help pages, row by row, as they appear on screen.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "console/cp437.h"
#include "help/help.h"

namespace help {

namespace {

// A piece of text in its ink, written in UTF-8 and held in code page 437:
// "..."_t title, "..."_b body, "..."_h highlight.
template <console::Cp437Literal L>
consteval Piece operator""_t() {
  // The string is a template argument, and such an object has static storage duration, so the view
  // into it stays good for the whole run; the constexpr rows below could not hold a pointer to
  // anything shorter-lived. As the operator is consteval, no conversion is left for run time.
  // Title ink is not tied to row 1: the rows shared by pages 8 and 9 use it for INSERT/CANC in
  // running text, and page 8 finishes its title row in highlight, so the colour follows the piece
  // and not its place.
  return {Ink::Title, L.view()};
}
// A row holds at most kMaxPieces of these literals, whatever their inks. Row 3 of kWorkbenchKeys
// fills all five slots: body, title, body, highlight, body. A sixth would be one initialiser too
// many for the array and would not compile. When fewer are given, the remaining slots get Piece's
// defaults, body ink with empty text, and placed_rows cuts the row at the first empty text. An
// empty literal between two others would therefore hide all that follows it on that row.
template <console::Cp437Literal L>
consteval Piece operator""_b() {
  // Nothing is put between pieces when show_help prints them, so each space has to be written
  // inside a literal. Row 24 of page 1 shows it: " [CTRL]", " e " and "[PAUSA]" come out as "
  // [CTRL] e [PAUSA]". The leading space of a row is text too, and leaves column 1 blank.
  // show_help counts rows by the line ends it sends and not by width, so a row has to fit the
  // screen's columns: text that ran over onto the next row would put that count out and shift what
  // comes after.
  return {Ink::Body, L.view()};
}
// One character ends up as one byte: è takes two bytes in UTF-8 and one in code page 437, so once
// converted the size of the text is also its width in columns. Some Italian letters have no place
// in that code page: capital È and Ù are missing, and the rows write E' and MENU' instead. The
// arrows in the key names, such as ↑ ↓ ◄ ►, do have one, though among the codes below 32 that
// otherwise serve as control characters.
template <console::Cp437Literal L>
consteval Piece operator""_h() {
  // show_help sets the colour anew before each piece, through colors_of, so highlight ends with
  // its own piece and the next row needs nothing to undo it. Thus in row 16 of page 7 the word
  // "rosso" alone is highlighted, and the closing bracket after it is back in body ink. The ink is
  // a name and not a colour pair, so a change of palette is made in console::colors or colors_of,
  // and no row has to be touched.
  return {Ink::Highlight, L.view()};
}

// Each row: its number on screen, then its pieces left to right.
// clang-format off

// Page 1: the start menu.
constexpr Row kPage1[] = {
    { 1, {"1                              MENU' INIZIALE"_t}},
    { 3, {"   Si inizia il programma scegliendo la frase da anagrammare. Questa può"_b}},
    { 4, {" essere inserita da tastiera, o caricata da un file in cui è stata salvata"_b}},
    { 5, {" in precedenza. Le opzioni del menù sono:"_b}},
    { 7, {"   Nuova frase da anagrammare "_h, "- Richiede l'inserimento di una frase da"_b}},
    { 8, {" tastiera. Si consiglia di usare solo LETTERE e SPAZI, perché la frase"_b}},
    { 9, {" inserita verrà comunque formattata come segue:"_b}},
    {10, {"  1) NON INSERITE vocali accentate, ma CONVERTITELE nelle corrispondenti"_b}},
    {11, {"     vocali NON accentate!"_b}},
    {12, {"  2) Tutti i caratteri NON alfabetici (salvo gli spazi) verranno eliminati."_b}},
    {13, {"  3) Le lettere verranno convertite in caratteri MAIUSCOLI."_b}},
    {14, {"  4) Gli spazi di separazione, se in eccesso, verranno ridotti ad uno solo."_b}},
    {15, {"   La frase così formattata sarà accettata solo se non supera i 120 caratteri"_b}},
    {16, {" (spazi compresi)."_b}},
    {18, {"   Carica un file (*.ANA) dal disco "_h, "- La frase verrà caricata da un file"_b}},
    {19, {" già registrato sul disco (con estensione .ANA), assieme all'eventuale lista"_b}},
    {20, {" di anagrammi già trovati, compresi quelli parziali (da completare)."_b}},
    {22, {"   Fine programma !! "_h, "- Punto obbligato di uscita dal programma. E' comunque"_b}},
    {23, {" possibile interrompere il programma in qualunque punto, premendo i tasti"_b}},
    {24, {" [CTRL]"_h, " e "_b, "[PAUSA]"_h, " (o BREAK) contemporaneamente."_b}},
};

// Page 2: the phrase menu, no file tied to the phrase.
constexpr Row kPage2[] = {
    { 1, {"2                           FRASE DA ANAGRAMMARE"_t}},
    { 3, {"   Se la frase è stata appena introdotta da tastiera (ma non ancora salvata"_b}},
    { 4, {" in un file), oppure ottenuta modificando una frase precedente, le opzioni"_b}},
    { 5, {" del menù sono le seguenti:"_b}},
    { 7, {"  1) Anagramma la frase "_h, "- Passa direttamente alla routine «Anagramma»"_b}},
    { 8, {" della frase iniziale, formattata come mostrato a schermo."_b}},
    {10, {"  2) Riparti dall'inizio "_h, "- La frase appena introdotta viene trascurata, e il"_b}},
    {11, {" programma riparte dall'inizio."_b}},
    {13, {"  3) Modifica la frase iniziale "_h, "- Passa alla routine «Modifica», che permette"_b}},
    {14, {" di apportare modifiche alla frase iniziale, e poi tornare a questa schermata."_b}},
    {16, {"  4) Salva la frase in un file "_h, "- Passa alla routine di salvataggio, che"_b}},
    {17, {" consente di salvare la frase in un file con estensione .ANA, e poi tornare"_b}},
    {18, {" a questa schermata."_b, " ATTENZIONE"_h, ": il salvataggio sarà possibile solo se la"_b}},
    {19, {" cartella contiene non più di 90 files *.ANA. Raggiunto questo valore, il"_b}},
    {20, {" salvataggio di files verrà disattivato, come segnalato da un apposito"_b}},
    {21, {" messaggio: per riattivarlo, si dovranno cancellare uno o più files, o"_b}},
    {22, {" trasferirli in un'altra cartella."_b}},
};

// Page 3: the phrase menu, the phrase tied to a file.
constexpr Row kPage3[] = {
    { 1, {"3                           FRASE DA ANAGRAMMARE"_t}},
    { 3, {"   Se la frase introdotta da tastiera è già stata salvata in un file,"_b}},
    { 4, {" le opzioni del menù sono le seguenti:"_b}},
    { 6, {"  1) Anagramma la frase "_h, "- Passa direttamente alla routine «Anagramma»"_b}},
    { 7, {" della frase iniziale, formattata come mostrato a schermo."_b}},
    { 9, {"  2) Riparti dall'inizio "_h, "- La frase appena introdotta viene trascurata, e il"_b}},
    {10, {" programma riparte dall'inizio."_b}},
    {12, {"  3) Modifica la frase iniziale "_h, "- Passa alla routine «Modifica», che permette"_b}},
    {13, {" di apportare modifiche alla frase iniziale, e poi tornare a questa schermata."_b}},
    {15, {" ATTENZIONE !  "_h, " Se DOPO il salvataggio della frase è comparso un messaggio"_b}},
    {16, {" che indica il raggiungimento del massimo numero di files consentito (90),"_b}},
    {17, {" il salvataggio di ulteriori files è disattivato. Per riattivarlo, si"_b}},
    {18, {" dovranno cancellare uno o più files, o trasferirli in un'altra cartella."_b}},
};

// Page 4: the loaded-file menu, a file without anagrams (row 2 stays empty).
constexpr Row kPage4[] = {
    { 1, {"4                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO"_t}},
    { 3, {"   Il file di anagrammi (*.ANA) è stato appena caricato dal disco, ma contiene"_b}},
    { 4, {" SOLO la frase iniziale da anagrammare, non accompagnata da una lista di"_b}},
    { 5, {" anagrammi già trovati. Le opzioni del menù in questo caso sono le seguenti:"_b}},
    { 7, {"  1) Anagramma la frase "_h, "- Passa direttamente alla routine «Anagramma»"_b}},
    { 8, {" della frase iniziale, formattata come mostrato a schermo."_b}},
    {10, {"  2) Riparti dall'inizio "_h, "- La frase appena introdotta viene trascurata, e il"_b}},
    {11, {" programma riparte dall'inizio."_b}},
    {13, {"  3) Modifica la frase iniziale "_h, "- Passa alla routine «Modifica», che permette"_b}},
    {14, {" di apportare modifiche alla frase iniziale, e poi tornare a questa schermata."_b}},
};

// Page 5: the loaded-file menu, a file with anagrams (the text starts on row 2).
constexpr Row kPage5[] = {
    { 1, {"5                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO"_t}},
    { 2, {"   Il file di anagrammi (*.ANA) è stato appena caricato dal disco, e contiene"_b}},
    { 3, {" la frase iniziale da anagrammare, accompagnata da una lista di anagrammi"_b}},
    { 4, {" già trovati (completi o parziali). Le opzioni del menù in questo caso sono:"_b}},
    { 6, {"  1) Anagramma la frase "_h, "- Passa direttamente alla routine «Anagramma»"_b}},
    { 7, {" della frase iniziale, formattata come indicato a schermo."_b}},
    { 9, {"  2) Riparti dall'inizio "_h, "- La frase appena introdotta viene trascurata, e il"_b}},
    {10, {" programma riparte dall'inizio."_b}},
    {12, {"  3) Modifica la frase iniziale "_h, "- Passa alla routine «Modifica», che permette"_b}},
    {13, {" di apportare modifiche alla frase iniziale, e poi tornare a questa schermata."_b}},
    {15, {"  4) Visualizza la lista "_h, "- Passa alla routine di visualizzazione della"_b}},
    {16, {" lista di anagrammi sullo schermo."_b}},
    {18, {"  5) Esporta la lista in un file di testo "_h, " - Esporta la lista in un file"_b}},
    {19, {" con estensione .txt e nome formato dall'ora di stampa (HHMMSS.txt)"_b}},
    {21, {"       ATTENZIONE ! "_h, " Se il file appena caricato contiene "_b, "100 "_h, "anagrammi"_b}},
    {22, {" (numero massimo), come segnalato da un messaggio, la relativa frase potrà"_b}},
    {23, {" essere ancora anagrammata, ma dovrà essere salvata in un NUOVO file assieme"_b}},
    {24, {" alla eventuale NUOVA lista di anagrammi."_b}},
};

// Page 6: the completion menus.
constexpr Row kPage6[] = {
    { 1, {"6                    ANAGRAMMA COMPLETATO, O PARZIALE"_t}},
    { 3, {"   Dopo che un anagramma della frase scelta è stato completato, oppure l'ope-"_b}},
    { 4, {" razione è stata interrotta lasciando un residuo da anagrammare (anagramma"_b}},
    { 5, {" PARZIALE) sono disponibili numerose opzioni. Le voci del menù variano"_b}},
    { 6, {" a seconda che sia stata creata o meno una lista degli anagrammi in memoria,"_b}},
    { 7, {" ed un file contenente la frase iniziale (e la lista degli anagrammi)."_b}},
    { 9, {"  1) Riparti dall'inizio "_h, "- L'anagramma non viene registrato, e il programma"_b}},
    {10, {" riparte dall'inizio con la scelta di una nuova frase."_b}},
    {11, {"  2) Riparti con la stessa frase "_h, "- L'anagramma appena ottenuto viene scartato,"_b}},
    {12, {" e si riparte anagrammando la stessa frase."_b}},
    {13, {"  3) Modifica la frase iniziale "_h, "- Passa alla routine «Modifica», che permette"_b}},
    {14, {" di apportare modifiche alla frase iniziale, e ripartire."_b}},
    {15, {"  4) Crea lista anagrammi - Aggiungi alla lista "_h, "-  Viene creata una lista di"_b}},
    {16, {" anagrammi in memoria, aggiungendovi quello appena ottenuto. La lista ha un"_b}},
    {17, {" limite di 100 anagrammi, raggiunto il quale si dovrà salvarla in un file"_b}},
    {18, {" e ripartire con una lista nuova."_b}},
    {19, {"  5) Visualizza la lista - Esporta la lista in un file di testo"_h}},
    {20, {" Passa, rispettivamente, alle routine di visualizzazione della lista a schermo"_b}},
    {21, {" e di esportazione della lista in un file di testo."_b}},
    {22, {"  6) Salva la lista in un file - Aggiungi alla lista e al file "_h, "- Consente"_b}},
    {23, {" di salvare la lista in un nuovo file, oppure di aggiornare sia la lista"_b}},
    {24, {" in memoria che il file (se questo è già stato creato)."_b}},
};

// Page 7: the list viewer.
constexpr Row kPage7[] = {
    { 1, {"7                     VISUALIZZA LA LISTA SULLO SCHERMO"_t}},
    { 3, {"    La lista degli anagrammi attualmente residente in memoria viene mostrata"_b}},
    { 4, {" sullo schermo, a gruppi di 8 anagrammi per volta. Si può scorrere la lista"_b}},
    { 5, {" in avanti o all'indietro, premendo i tasti "_b, "[PAGE DOWN]"_h, " e "_b, "[PAGE UP]"_h}},
    { 6, {" rispettivamente."_b}},
    { 7, {"   Sono inoltre disponibili le seguenti opzioni:"_b}},
    { 9, {"  [CURSOR ↑↓]"_h, " - Fa scorrere in alto o in basso la selezione di un anagramma"_b}},
    {10, {" (evidenziata sullo schermo in «reverse»)."_b}},
    {12, {"  [CANC]"_h, " - Elimina dalla lista l'anagramma selezionato. Se la lista era stata"_b}},
    {13, {" salvata in un file, viene aggiornato anche quest'ultimo."_b}},
    {15, {"  [INVIO]"_h, " - Se è stato selezionato un anagramma PARZIALE (con il residuo"_b}},
    {16, {" mostrato in "_b, "rosso"_h, ") questo viene riportato nella routine «Anagramma»,"_b}},
    {17, {" permettendo di riprendere l'operazione dal punto in cui era stata interrotta."_b}},
    {19, {"  [ESC]"_h, " - Esce dalla visualizzazione, e torna alla routine precedente."_b}},
    {21, {"    La pressione di altri tasti verrà ignorata."_b}},
};

// Page 8: the workbench in swap/move mode.
constexpr Row kPage8Title[] = {
    { 1, {"8                ANAGRAMMA LA FRASE ! (Modalità "_t, "SCAMBIA/SPOSTA)"_h}},
};

// Pages 8 and 9, rows 2-19: the keys of both modes.
constexpr Row kWorkbenchKeys[] = {
    { 2, {"    Questa routine costituisce il «cuore» dell'intero programma."_b}},
    { 3, {" Si passa dalla modalità "_b, "INSERT/CANC"_t, " a quella "_b, "SCAMBIA/SPOSTA"_h, " e viceversa,"_b}},
    { 4, {" premendo il tasto"_b, " [INS]."_h}},
    { 5, {" Tasti di comando a comune:"_b, " [PAGE ↑] "_h, "Mostra / Nasconde la frase di partenza."_b}},
    { 6, {"  [PAGE ↓]"_h, "  Il residuo viene suddiviso in vocali + consonanti, su righe"_b}},
    { 7, {" sovrapposte. Premendo di nuovo, si torna alla visualizzazione normale."_b}},
    { 8, {"  [CURSOR ◄ ►]  "_h, "Sposta il cursore verso sinistra o verso destra."_b}},
    { 9, {"  [HOME]  "_h, "Sposta il cursore all'INIZIO dell'anagramma."_b}},
    {10, {"  [END]  "_h, "Sposta il cursore alla FINE dell'anagramma."_b}},
    {11, {"  [INVIO]  "_h, "Cancella l'anagramma parziale, e riparte con la STESSA frase."_b}},
    {12, {"  [CTRL+INVIO]  "_h, "Consente la modifica della frase iniziale, e riparte"_b}},
    {13, {" con l'anagramma della frase modificata."_b}},
    {14, {"  [ESC]  "_h, "Interrompe l'operazione, ripartendo dall'inizio o permettendo di"_b}},
    {15, {" salvare nella lista e in un file l'eventuale anagramma PARZIALE."_b}},
    {16, {" Se la frase non è stata salvata in un file, ne viene data ora la possibilità."_b}},
    {17, {"  [CURSOR ↓]  "_h, "Rimescola a caso il residuo: può «suggerire» delle parole !"_b}},
    {18, {"  [CURSOR ↑]  "_h, "Ridispone in ordine alfabetico il residuo da anagrammare."_b}},
    {19, {"  [F2]  "_h, "Parole suggerite dal residuo."_b, "   [F3]  "_h, "Anagrammi di tutto il residuo."_b}},
};

// Page 8, rows 20-24: the keys of swap/move mode.
constexpr Row kPage8ModeKeys[] = {
    {20, {"      Nella modalità "_b, "SCAMBIA/SPOSTA "_h, "sono attivi i seguenti tasti:"_b}},
    {21, {"   TASTI ALFABETICI  "_h, "Se la lettera premuta si trova fra quelle da anagrammare,"_b}},
    {22, {" viene SCAMBIATA con quella SOTTO il cursore."_b}},
    {23, {"   [CTRL+ CURSOR ◄ ►]  "_h, "La lettera sotto il cursore viene «trascinata» verso"_b}},
    {24, {" sinistra o verso destra, scorrendo all'interno dell'anagramma."_b}},
};

// Page 9: the workbench in insert/delete mode; rows 2-19 are kWorkbenchKeys.
constexpr Row kPage9Title[] = {
    { 1, {"9                 ANAGRAMMA LA FRASE ! (Modalità INSERT/CANC)"_t}},
};

// Page 9, rows 20-24: the keys of insert/delete mode.
constexpr Row kPage9ModeKeys[] = {
    {20, {"      Nella modalità "_b, "INSERT/CANC "_t, "sono attivi i seguenti tasti:"_b}},
    {21, {"   TASTI ALFABETICI  "_h, "Se la lettera premuta si trova fra quelle da anagrammare,"_b}},
    {22, {" viene TRASFERITA nell'anagramma, nella posizione del cursore."_b}},
    {23, {"   [SPACE BAR]  "_h, "Inserisce uno SPAZIO (simbolo: «_») nella posizione del cursore"_b}},
    {24, {"   [BACKSPACE]/[CANC]  "_h, "Cancellano il carattere che PRECEDE / SEGUE il cursore."_b}},
};

// Page 10: the file browser opened to load.
constexpr Row kPage10Title[] = {
    { 1, {"10             GESTIONE DELLA CARTELLA DEI FILES- CARICAMENTO"_t}},
};

// Pages 10 and 11, rows 3-5.
constexpr Row kBrowserIntro[] = {
    { 3, {"   Tutti i files di anagrammi (*.ANA) presenti nella cartella vengono"_b}},
    { 4, {" mostrati a schermo, in ordine alfabetico o cronologico. Uno di questi viene"_b}},
    { 5, {" evidenziato in «reverse», e l'evidenziazione si può spostare usando i"_b}},
};

// Page 10, row 6.
constexpr Row kPage10Mode[] = {
    { 6, {" quattro tasti del cursore. Nella modalità CARICAMENTO sono disponibili"_b}},
};

// Pages 10 and 11, row 7.
constexpr Row kBrowserKeysHeading[] = {
    { 7, {" i seguenti tasti di comando:"_b}},
};

// Page 10, rows 9-12: loading.
constexpr Row kBrowserLoadKey[] = {
    { 9, {"  [INVIO]  "_h, "Il file che è evidenziato in quel momento viene caricato in"_b}},
    {10, {" memoria. La relativa frase può essere anagrammata, e si può anche"_b}},
    {11, {" visualizzare o stampare l'intera lista degli anagrammi già registrati,"_b}},
    {12, {" o recuperare un anagramma parziale."_b}},
};

// Page 10, rows 14-23; on page 11 five rows higher, rows 9-18.
constexpr Row kBrowserKeys[] = {
    {14, {"  [CANC]  "_h, "Consente di CANCELLARE dal disco il file evidenziato, previa"_b}},
    {15, {" conferma."_b}},
    {17, {"  [HOME]  "_h, "Consente di RINOMINARE il file evidenziato. Il nome dovrà essere"_b}},
    {18, {" dato senza l'estensione .ANA, e verrà rifiutato se fosse già presente"_b}},
    {19, {" un file con lo stesso nome."_b}},
    {21, {"  [ESC]  "_h, "Annulla la routine, e torna a quella precedente."_b}},
    {23, {"  Questa routine è DISABILITATA se nella cartella NON vi sono files *.ANA !"_h}},
};

// Page 11: the file browser opened to save; rows 3-5 are kBrowserIntro.
constexpr Row kPage11Title[] = {
    { 1, {"11             GESTIONE DELLA CARTELLA DEI FILES- SALVATAGGIO"_t}},
};

// Page 11, row 6; row 7 is kBrowserKeysHeading, rows 9-18 kBrowserKeys.
constexpr Row kPage11Mode[] = {
    { 6, {" quattro tasti del cursore. Nella modalità SALVATAGGIO sono disponibili"_b}},
};

// Page 12: the unsaved-work warning.
constexpr Row kPage12[] = {
    { 1, {"12                 VUOI SALVARE LA FRASE (O LA LISTA) ??"_t}},
    { 3, {"   Questo messaggio di avviso viene inviato dopo una richiesta di interrompere"_b}},
    { 4, {" l'anagramma della frase scelta, o di modificare la medesima, SENZA che la"_b}},
    { 5, {" frase o la lista siano stati preventivamente salvati in un file. Se non si"_b}},
    { 6, {" effettua il salvataggio, la frase viene definitivamente persa, assieme alla"_b}},
    { 7, {" lista degli anagrammi fin qui eventualmente ottenuti."_b}},
    { 9, {"    Se lo si ritiene opportuno, si preme "_b, "[INVIO] "_h, "per effettuare ORA il"_b}},
    {10, {" salvataggio, altrimenti si preme "_b, "[ESC] "_h, "per ignorare l'avviso e proseguire"_b}},
    {11, {" con la scelta precedente (ritorno all'inizio del programma, salvataggio"_b}},
    {12, {" dell'anagramma parziale, o modifica della frase)."_b}},
};

// Page 13: the phrase editor.
constexpr Row kPage13[] = {
    { 1, {"13                     MODIFICA DELLA FRASE INIZIALE"_t}},
    { 3, {"   Questa routine permette di ripartire con l'anagramma di una frase NON"_b}},
    { 4, {" completamente nuova, ma ottenuta modificando una frase scelta in precedenza"_b}},
    { 5, {" (o caricata da un file)."_b}},
    { 6, {"   La frase da modificare viene riportata sullo schermo, con un cursore"_b}},
    { 7, {" lampeggiante. Quest'ultimo si può spostare con i tasti:"_b}},
    { 9, {"  [CURSOR ◄ ►]  "_h, "Verso sinistra o verso destra."_b}},
    {10, {"  [HOME]  "_h, "All'INIZIO della frase."_b}},
    {11, {"  [END] "_h, " Alla FINE della frase."_b}},
    {13, {"   Per cancellare lettere e spazi, si usano:"_b}},
    {15, {"   [BACKSPACE]  "_h, "Cancella il carattere che PRECEDE il cursore."_b}},
    {16, {"   [CANC]  "_h, "Cancella il carattere SOTTO il cursore (non funziona ad inizio riga)"_b}},
    {18, {"   Infine, si usano i tasti ALFABETICI e lo SPAZIO per inserire lettere e"_b}},
    {19, {" spazi di separazione. La pressione di altri tasti verrà ignorata."_b}},
    {21, {"   Quando si ritiene di aver completato la modifica, si preme "_b, "[INVIO]"_h, " per"_b}},
    {22, {" confermarla e ripartire con l'anagramma. Se invece si rinuncia a modificare"_b}},
    {23, {" la frase, si preme "_b, "[ESC]"_h, " per annullare la routine e tornare a quella"_b}},
    {24, {" precedente, senza alcuna modifica."_b}},
};

// Page 14: the word hints, opened with F2 on the workbench.
constexpr Row kPage14[] = {
    { 1, {"14                          PAROLE SUGGERITE"_t}},
    { 3, {"   Premendo "_b, "[F2]"_h, " mentre si compone l'anagramma, si apre l'elenco delle parole"_b}},
    { 4, {" del dizionario che si possono formare con le lettere del residuo (ognuna"_b}},
    { 5, {" contata quante volte vi compare): prima le più lunghe, poi in ordine"_b}},
    { 6, {" alfabetico. In cima si leggono quante sono e quante lettere restano."_b}},
    { 8, {"  [CURSORI]  "_h, "Spostano la selezione da una parola all'altra."_b}},
    { 9, {"  [HOME]/[END]  "_h, "Vanno alla prima e all'ultima parola."_b}},
    {10, {"  [PAGE ↑/↓]  "_h, "Mostrano la pagina precedente o la seguente."_b}},
    {11, {"  LETTERE  "_h, "Cercano le parole che cominciano con le lettere scritte"_b}},
    {12, {"             (le vocali accentate valgono come quelle senza accento)."_b}},
    {13, {"  [BACKSPACE]  "_h, "Toglie l'ultima lettera cercata."_b}},
    {14, {"  [INS]/[CANC]  "_h, "Mostrano le parole di una sola lunghezza: via via più corte"_b}},
    {15, {"             ([INS]) o più lunghe ([CANC]), e infine di nuovo tutte."_b}},
    {16, {"  [F4]  "_h, "Mostra o nasconde i nomi propri e le sigle (PALERMO, IVA)."_b}},
    {17, {"  [INVIO]  "_h, "Inserisce la parola scelta nell'anagramma, al cursore, come se"_b}},
    {18, {"             le sue lettere fossero state scritte una dopo l'altra."_b}},
    {19, {"  [ESC]  "_h, "Torna all'anagramma senza cambiare nulla."_b}},
    {20, {"   Nel modo SCAMBIA/SPOSTA la parola viene inserita DOPO la lettera puntata,"_b}},
    {21, {" e il programma passa al modo INSERT/CANC, come dopo il tasto "_b, "[INS]"_h, "."_b}},
    {22, {"   Il dizionario è il file indicato dalla variabile "_b, "ROTALETTERINO_WORDS"_h, ", o"_b}},
    {23, {" l'elenco italiano del sistema ("_b, "/usr/share/dict/italian"_h, ", pacchetto witalian)."_b}},
    {24, {" Viene letto la prima volta che si preme "_b, "[F2]"_h, " o "_b, "[F3]"_h, ", e poi conservato."_b}},
};

// Page 15: the whole anagrams of the residue, opened with F3 on the workbench.
constexpr Row kPage15[] = {
    { 1, {"15                    ANAGRAMMI DI TUTTO IL RESIDUO"_t}},
    { 3, {"   Premendo "_b, "[F3]"_h, " mentre si compone l'anagramma, si apre l'elenco dei modi in"_b}},
    { 4, {" cui TUTTE le lettere del residuo formano parole del dizionario (una parola"_b}},
    { 5, {" può anche ripetersi). Prima gli anagrammi di meno parole; a parità di"_b}},
    { 6, {" parole, in ordine di prima parola (la più lunga, poi in ordine alfabetico),"_b}},
    { 7, {" poi di seconda, e così via. La ricerca prosegue mentre si consulta l'elenco."_b}},
    { 9, {"  [CURSORI] [PAGE ↑/↓] [HOME]/[END]  "_h, "Scelgono l'anagramma."_b}},
    {10, {"  LETTERE  "_h, "Mostrano solo gli anagrammi con una parola che comincia con le"_b}},
    {11, {"             lettere scritte;  "_b, "[BACKSPACE]"_h, "  toglie l'ultima."_b}},
    {12, {"  [+]/[-]  "_h, "Aumentano o riducono il numero massimo di parole (da 1 a 12)"_b}},
    {13, {"             e ripetono la ricerca."_b}},
    {14, {"  [F4]  "_h, "Mostra o nasconde i nomi propri e le sigle (PALERMO, IVA)."_b}},
    {15, {"  [INVIO]  "_h, "Inserisce le parole dell'anagramma scelto al cursore, come se"_b}},
    {16, {"             fossero state scritte separate da spazi: l'anagramma è completo."_b}},
    {17, {"  [ESC]  "_h, "Ferma la ricerca e torna all'anagramma senza cambiare nulla."_b}},
    {19, {"   Nel modo SCAMBIA/SPOSTA le parole vengono inserite DOPO la lettera puntata,"_b}},
    {20, {" e il programma passa al modo INSERT/CANC, come dopo il tasto "_b, "[INS]"_h, "."_b}},
    {22, {"   Con un residuo lungo gli anagrammi possono essere moltissimi: ne restano in"_b}},
    {23, {" memoria i primi 50000, ma il conteggio prosegue. Il dizionario è lo stesso"_b}},
    {24, {" delle parole suggerite ("_b, "[F2]"_h, ")."_b}},
};
// clang-format on

// A page from its blocks, top to bottom.
constexpr Page page(std::initializer_list<Block> blocks, bool ends_without_line_end) {
  // The empty braces value-initialise all kMaxBlocks slots, giving each an empty row span and
  // shift 0. That matters because placed_rows walks the whole array and has no count of the blocks
  // in use: an empty span simply adds no rows. Page 1 fills one slot and leaves five like this,
  // page 11 fills five and leaves one, and page 10 uses all six.
  Page p{{}, ends_without_line_end};
  // The slots take the blocks in the order given, and that order must run down the screen:
  // show_help moves between rows by line ends only, so a row numbered above the current position
  // would be printed wherever the cursor stands. The list must hold at most kMaxBlocks entries. As
  // page() is called here only to build the constexpr kPages, the copy runs in a constant
  // expression, where a write past the end of the array is not allowed, and a seventh block stops
  // the build.
  std::copy(blocks.begin(), blocks.end(), p.blocks.begin());
  // A Page is cheap to return by value, being a few spans and shifts; the rows stay in the
  // constexpr arrays above, which is how one kWorkbenchKeys serves both page 8 and page 9. Shifts
  // are stored here and not applied: placed_rows adds them later. On page 11 kBrowserKeys carries
  // -5, so its rows 14, 15, 17, 18, 19, 21 and 23 land on 9, 10, 12, 13, 14, 16 and 18. The gaps
  // between them survive, and row 9 follows the heading on row 7 with one empty row between.
  return p;
}

// A line end after row 24 would scroll the title off the page, so the pages that reach it stop
// short of one; the file browser pages stop short as well.
constexpr bool kLineEnd = false;
// The flag touches the last row alone; show_help ends each row before it with a newline. It is
// given by hand and not worked out from the rows, so it must be looked at again whenever a page's
// last row moves. Page 2 ends on row 22 and can take a line end, which leaves the cursor on row
// 23; page 1 ends on row 24, and its cursor must stay there. The footer does not depend on the
// choice, as show_help places it with locate.
constexpr bool kNoLineEnd = true;

// clang-format off
constexpr std::array<Page, 15> kPages = {
    page({{kPage1}}, kNoLineEnd),
    page({{kPage2}}, kLineEnd),
    page({{kPage3}}, kLineEnd),
    page({{kPage4}}, kLineEnd),
    page({{kPage5}}, kNoLineEnd),
    page({{kPage6}}, kNoLineEnd),
    page({{kPage7}}, kLineEnd),
    page({{kPage8Title}, {kWorkbenchKeys}, {kPage8ModeKeys}}, kNoLineEnd),
    page({{kPage9Title}, {kWorkbenchKeys}, {kPage9ModeKeys}}, kNoLineEnd),
    page({{kPage10Title}, {kBrowserIntro}, {kPage10Mode}, {kBrowserKeysHeading}, {kBrowserLoadKey}, {kBrowserKeys}},
         kNoLineEnd),
    page({{kPage11Title}, {kBrowserIntro}, {kPage11Mode}, {kBrowserKeysHeading}, {kBrowserKeys, -5}}, kNoLineEnd),
    page({{kPage12}}, kLineEnd),
    page({{kPage13}}, kNoLineEnd),
    page({{kPage14}}, kNoLineEnd),
    page({{kPage15}}, kNoLineEnd),
};
// clang-format on

}  // namespace

// The page returned is an element of a constexpr table, so the reference, and the spans reached
// through it, hold for the whole run. placed_rows relies on this: its entries point straight into
// the Row arrays and copy no text. A page is found by position alone, with no number stored in it,
// so the entries of kPages must stand in the order of the HelpPage values; swapping two of them
// would still compile and show the wrong text. A new page needs an enumerator, an entry at the
// matching place, a larger array size and a line in kAllHelpPages.
const Page& help_page(HelpPage page) {
  // Page numbers start at 1 and array indices at 0, hence the subtraction: StartMenu is 1 and
  // gives index 0, SwapMove is 8 and gives 7, WholeAnagrams is 15 and gives 14, the last. The cast
  // is needed because a scoped enum does not convert to an integer by itself. The argument must be
  // one of the named HelpPage values, since operator[] is not required to check its index. The
  // array size is a fixed 15: a sixteenth initialiser would not compile, while with fewer than 15
  // the missing entries would be empty pages.
  return kPages[static_cast<std::size_t>(page) - 1];
}

}  // namespace help
