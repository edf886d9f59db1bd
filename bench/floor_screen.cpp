// The floor: the least a program can do to show a start screen like ours on a raw terminal, and to answer a key.
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

constexpr const char* kEntry1 = "   Nuova frase da anagrammare       ";
constexpr const char* kEntry2 = "   Carica un file (*.ANA) dal disco ";

// One row: position, colours, text, then blanks in the row's background up to column 80.
void row(std::string& out, int r, const char* sgr, const std::string& text, const char* rest_sgr = "\x1b[0;97;40m") {
  out += "\x1b[" + std::to_string(r) + "H";
  out += sgr;
  out += text;
  out += rest_sgr;
  std::size_t shown = 0;
  for (char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8: one per character
  out += std::string(80 - shown, ' ');
}

}  // namespace

int main() {
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);

  std::string out = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;97;40m";
  for (int r = 1; r <= 25; ++r) {
    switch (r) {
      case 1: row(out, r, "\x1b[5;97;44m", "        R O T A L E T T E R I N O  V 1.4          "); break;
      case 5: row(out, r, "\x1b[93m", "Sposta con i cursori \xe2\x86\x93 \xe2\x86\x91 e scegli con INVIO"); break;
      case 7: row(out, r, "\x1b[31;107m", kEntry1); break;
      case 8: row(out, r, "\x1b[97;40m", kEntry2); break;
      case 9: row(out, r, "\x1b[97;40m", "   Fine programma !!                "); break;
      case 15: row(out, r, "\x1b[5;92;41m", "          ATTENZIONE !!          "); break;
      case 17: row(out, r, "\x1b[93;40m", "La cartella NON contiene alcun file di anagrammi (*.ANA) !"); break;
      case 25:
        out += "\x1b[25H" + std::string(42, ' ') + "\x1b[5;34;107m(F1=HELP)\x1b[0;97;40m" + std::string(29, ' ');
        break;
      default: row(out, r, "", ""); break;
    }
  }
  (void)!write(STDOUT_FILENO, out.data(), out.size());

  // Every key but q and CTRL+C moves the highlight between the first two entries, in one write:
  // the least answer a menu move needs (two positions, two colour changes, the two entries).
  bool second = false;
  char keys[64];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
    if (n <= 0 || keys[0] == 'q' || keys[0] == '\x03') break;
    second = !second;
    std::string answer = "\x1b[7H";
    answer += second ? "\x1b[97;40m" : "\x1b[31;107m";
    answer += kEntry1;
    answer += "\x1b[8H";
    answer += second ? "\x1b[31;107m" : "\x1b[97;40m";
    answer += kEntry2;
    (void)!write(STDOUT_FILENO, answer.data(), answer.size());
  }

  const std::string back = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
  (void)!write(STDOUT_FILENO, back.data(), back.size());
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return 0;
}
