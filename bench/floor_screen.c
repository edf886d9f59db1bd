/* The floor: the least a program can do to show a start screen like ours on a raw terminal, and to
   answer a key. Plain C on the C library alone, so that it pays for no language runtime. */
#include <string.h>
#include <termios.h>
#include <unistd.h>

static const char kEntry1[] = "   Nuova frase da anagrammare       ";
static const char kEntry2[] = "   Carica un file (*.ANA) dal disco ";

/* The whole start screen is built here, then written at once. */
static char screen[8192];
static size_t used;

static void put(const char *s) {
  const size_t n = strlen(s);
  memcpy(screen + used, s, n);
  used += n;
}

static void put_blanks(size_t n) {
  memset(screen + used, ' ', n);
  used += n;
}

static void put_number(int n) {
  if (n >= 10) screen[used++] = (char)('0' + n / 10);
  screen[used++] = (char)('0' + n % 10);
}

/* One row: position, colours, text, then blanks in the row's background up to column 80. */
static void row(int r, const char *sgr, const char *text) {
  size_t shown = 0;
  const char *c;
  put("\x1b[");
  put_number(r);
  put("H");
  put(sgr);
  put(text);
  put("\x1b[0;97;40m");
  for (c = text; *c != '\0'; ++c) shown += ((unsigned char)*c & 0xC0) != 0x80; /* UTF-8: one per character */
  put_blanks(80 - shown);
}

int main(void) {
  struct termios saved, raw;
  int r;
  int second = 0;
  char keys[64];
  static const char kBack[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

  tcgetattr(STDIN_FILENO, &saved);
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  put("\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;40m");
  for (r = 1; r <= 25; ++r) {
    switch (r) {
      case 1: row(r, "\x1b[5;97;44m", "        R O T A L E T T E R I N O  V 1.4          "); break;
      case 5: row(r, "\x1b[93m", "Sposta con i cursori \xe2\x86\x93 \xe2\x86\x91 e scegli con INVIO"); break;
      case 7: row(r, "\x1b[31;107m", kEntry1); break;
      case 8: row(r, "\x1b[97;40m", kEntry2); break;
      case 9: row(r, "\x1b[97;40m", "   Fine programma !!                "); break;
      case 15: row(r, "\x1b[5;92;41m", "          ATTENZIONE !!          "); break;
      case 17: row(r, "\x1b[93;40m", "La cartella NON contiene alcun file di anagrammi (*.ANA) !"); break;
      case 25:
        put("\x1b[25H");
        put_blanks(42);
        put("\x1b[5;34;107m(F1=HELP)\x1b[0;97;40m");
        put_blanks(29);
        break;
      default: row(r, "", ""); break;
    }
  }
  if (write(STDOUT_FILENO, screen, used) < 0) return 1;

  /* Every key but q and CTRL+C moves the highlight between the first two entries, in one write:
     the least answer a menu move needs (two positions, two colour changes, the two entries). */
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
    if (n <= 0 || keys[0] == 'q' || keys[0] == '\x03') break;
    second = !second;
    used = 0;
    put("\x1b[7H");
    put(second ? "\x1b[97;40m" : "\x1b[31;107m");
    put(kEntry1);
    put("\x1b[8H");
    put(second ? "\x1b[31;107m" : "\x1b[97;40m");
    put(kEntry2);
    if (write(STDOUT_FILENO, screen, used) < 0) break;
  }

  if (write(STDOUT_FILENO, kBack, sizeof kBack - 1) < 0) return 1;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return 0;
}
