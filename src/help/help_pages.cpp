// The text of the thirteen help pages, row by row, as they appear on screen.
#include <array>

#include "console/cp437.h"
#include "help/help.h"

namespace help {

using namespace console::literals;

namespace {

// Title rows only, until the page texts are written out.
constexpr Piece p1_title[] = {{Ink::T, "1                              MENU' INIZIALE"_cp}};
constexpr Piece p2_title[] = {{Ink::T, "2                           FRASE DA ANAGRAMMARE"_cp}};
constexpr Piece p3_title[] = {{Ink::T, "3                           FRASE DA ANAGRAMMARE"_cp}};
constexpr Piece p4_title[] = {{Ink::T, "4                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO"_cp}};
constexpr Piece p5_title[] = {{Ink::T, "5                  CARICAMENTO DI UN FILE (*.ANA) DA DISCO"_cp}};
constexpr Piece p6_title[] = {{Ink::T, "6                    ANAGRAMMA COMPLETATO, O PARZIALE"_cp}};
constexpr Piece p7_title[] = {{Ink::T, "7                     VISUALIZZA LA LISTA SULLO SCHERMO"_cp}};
constexpr Piece p8_title[] = {{Ink::T, "8                ANAGRAMMA LA FRASE ! (Modalità "_cp}, {Ink::H, "SCAMBIA/SPOSTA)"_cp}};
constexpr Piece p9_title[] = {{Ink::T, "9                 ANAGRAMMA LA FRASE ! (Modalità INSERT/CANC)"_cp}};
constexpr Piece p10_title[] = {{Ink::T, "10             GESTIONE DELLA CARTELLA DEI FILES- CARICAMENTO"_cp}};
constexpr Piece p11_title[] = {{Ink::T, "11             GESTIONE DELLA CARTELLA DEI FILES- SALVATAGGIO"_cp}};
constexpr Piece p12_title[] = {{Ink::T, "12                 VUOI SALVARE LA FRASE (O LA LISTA) ??"_cp}};
constexpr Piece p13_title[] = {{Ink::T, "13                     MODIFICA DELLA FRASE INIZIALE"_cp}};

constexpr Row r1[] = {{1, p1_title}};
constexpr Row r2[] = {{1, p2_title}};
constexpr Row r3[] = {{1, p3_title}};
constexpr Row r4[] = {{1, p4_title}};
constexpr Row r5[] = {{1, p5_title}};
constexpr Row r6[] = {{1, p6_title}};
constexpr Row r7[] = {{1, p7_title}};
constexpr Row r8[] = {{1, p8_title}};
constexpr Row r9[] = {{1, p9_title}};
constexpr Row r10[] = {{1, p10_title}};
constexpr Row r11[] = {{1, p11_title}};
constexpr Row r12[] = {{1, p12_title}};
constexpr Row r13[] = {{1, p13_title}};

constexpr std::array<Page, 13> kPages = {{
    {r1, false}, {r2, false}, {r3, false}, {r4, false}, {r5, false}, {r6, false}, {r7, false},
    {r8, false}, {r9, false}, {r10, false}, {r11, false}, {r12, false}, {r13, false},
}};

}  // namespace

const Page* help_page(int number) {
  if (number < 1 || number > 13) return nullptr;
  return &kPages[static_cast<std::size_t>(number - 1)];
}

}  // namespace help
