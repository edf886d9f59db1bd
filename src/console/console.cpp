// Line input and the end of the program, common to every console.
#include "console/console.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/keys.h"

namespace console {

int exit_code_of(const ProgramEnded& e) {
  switch (e.why) {
    case ProgramEnded::Why::Interrupted: return 130;
    case ProgramEnded::Why::Signalled: return 128 + e.signal;
    default: return e.exit_code;
  }
}

RunEnd run_body(Console& con, const std::function<int(Console&)>& body) {
  RunEnd end;
  try {
    end.code = body(con);
  } catch (const ProgramEnded& e) {
    end.code = exit_code_of(e);
  } catch (const std::exception& e) {
    end.failure = e.what();
  } catch (...) {
    end.failure = "unexpected failure";
  }
  return end;
}

int told(const RunEnd& end) {
  if (end.failure.empty()) return end.code;
  std::fprintf(stderr, "rotaletterino: %s\n", end.failure.c_str());
  return 1;
}

std::string Console::line_input(std::size_t max_length) {
  std::string reply;
  // Where each typed character was echoed, so BACKSPACE can blank it even across a wrap.
  std::vector<std::pair<int, int>> at;
  // The echo never runs past row 24, so a long reply cannot scroll the screen away.
  const Cursor start = screen().cursor();
  if (start.row <= kTextRows) {
    const int room = (kTextRows - start.row) * kCols + (kCols - start.col + 1);
    if (room >= 0 && static_cast<std::size_t>(room) < max_length) max_length = static_cast<std::size_t>(room);
  }
  for (;;) {
    const Key key = wait_key();
    if (key == KeyName::Enter) {
      screen().newline();
      return reply;
    }
    if (key == KeyName::Backspace) {
      if (reply.empty()) continue;
      reply.pop_back();
      auto [row, col] = at.back();
      at.pop_back();
      screen().locate(row, col);
      screen().print(" ");
      screen().locate(row, col);
      continue;
    }
    if (!key.is_printable()) continue;  // extended keys and control characters are never echoed
    if (reply.size() >= max_length) {
      beep();
      continue;
    }
    Cursor c = screen().cursor();
    if (c.col > kCols) {
      screen().newline();
      c = screen().cursor();
    }
    at.emplace_back(c.row, c.col);
    screen().print(std::string_view(&key.ch, 1));
    reply += key.ch;
  }
}

void Console::end_program(int exit_code) {
  // The closing line takes the whole last row, in the console's plain colours.
  Screen& s = screen();
  s.color(console::colors::kPlain);
  s.locate(kRows, 1);
  s.print(std::string(kCols, ' '));
  s.locate(kRows, 1);
  s.print("Press any key to continue");
  s.show_cursor(false);
  wait_key();
  throw ProgramEnded{ProgramEnded::Why::Ended, exit_code};
}

}  // namespace console
