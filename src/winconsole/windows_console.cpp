// The Windows console: a screen buffer of the program's own at 80 by 25, written through the cell
// API, key events read, CTRL+BREAK and the window's closing, and everything put back at the end.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "console/kit/end_signals.h"
#include "console/console.h"
#include "winconsole/cell_console.h"

namespace winconsole {

static_assert(vk::kCancel == VK_CANCEL && vk::kBack == VK_BACK && vk::kTab == VK_TAB && vk::kReturn == VK_RETURN &&
              vk::kMenu == VK_MENU && vk::kEscape == VK_ESCAPE && vk::kPrior == VK_PRIOR && vk::kNext == VK_NEXT &&
              vk::kEnd == VK_END && vk::kHome == VK_HOME && vk::kLeft == VK_LEFT && vk::kUp == VK_UP &&
              vk::kRight == VK_RIGHT && vk::kDown == VK_DOWN && vk::kInsert == VK_INSERT &&
              vk::kDelete == VK_DELETE && vk::kNumpad0 == VK_NUMPAD0 && vk::kF1 == VK_F1 && vk::kF12 == VK_F12);
static_assert(control_key::kRightAlt == RIGHT_ALT_PRESSED && control_key::kLeftAlt == LEFT_ALT_PRESSED &&
              control_key::kRightCtrl == RIGHT_CTRL_PRESSED && control_key::kLeftCtrl == LEFT_CTRL_PRESSED &&
              control_key::kShift == SHIFT_PRESSED && control_key::kNumLock == NUMLOCK_ON &&
              control_key::kEnhanced == ENHANCED_KEY);
static_assert(FOREGROUND_BLUE == 1 && FOREGROUND_RED == 4 && FOREGROUND_INTENSITY == 8 && BACKGROUND_BLUE == 16,
              "the console's colours are the program's numbers");

namespace {

// Set by the console's control handler, which Windows runs on a thread of its own, and read by
// the key wait. They must be globals: the handler has no other way to reach the program.
std::atomic<int> g_end_event{-1};  // CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, ...; -1 for none
HANDLE g_wake = nullptr;           // wakes the key wait
HANDLE g_restored = nullptr;       // set once the console is put back

// A console window being closed (or the user logging off) ends the process when the handler
// returns: it waits, up to just under the five seconds Windows allows, for the console to be put
// back.
constexpr DWORD kCloseWait = 4500;

// The end of a console closed under the program, as a terminal hanging up ends it on Linux.
constexpr int kHangUpSignal = 1;

BOOL WINAPI on_control(DWORD event) {
  g_end_event.store(static_cast<int>(event));
  if (g_wake != nullptr) SetEvent(g_wake);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (g_restored != nullptr) WaitForSingleObject(g_restored, kCloseWait);
  }
  return TRUE;
}

HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                     nullptr);
}

// The console of the process: its input, the screen buffer it showed, and a buffer of the
// program's own, which is shown while the program runs, as a terminal's alternate screen.
class Win32Console : public CellDevice {
 public:
  Win32Console() {
    input_ = open_console(L"CONIN$");
    original_ = open_console(L"CONOUT$");
    if (input_ == INVALID_HANDLE_VALUE || original_ == INVALID_HANDLE_VALUE) return;
    if (!GetConsoleMode(input_, &saved_input_mode_) || !GetConsoleScreenBufferInfo(original_, &saved_info_)) return;
    GetConsoleCursorInfo(original_, &saved_cursor_);
    saved_title_.resize(1024);
    saved_title_.resize(GetConsoleTitleW(saved_title_.data(), static_cast<DWORD>(saved_title_.size())));
    buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) return;
    g_end_event.store(-1);
    g_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    g_restored = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_control, TRUE);
    // Keys as key events: CTRL+C among them (no processed input), no line editing, no echo, no
    // mouse selection that would hold the program's output; size changes reported.
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    fit(buffer_);
    SetConsoleActiveScreenBuffer(buffer_);
    ok_ = true;
  }

  ~Win32Console() override { restore(); }

  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  bool ok() const { return ok_; }

  // The user's screen buffer back as it was, with its size, window, cursor and title; the input
  // mode back; keys not yet read dropped, so that none reaches the shell.
  void restore() {
    if (restored_) return;
    restored_ = true;
    if (ok_) {
      SetConsoleActiveScreenBuffer(original_);
      // Buffer and window in the order that keeps the window inside the buffer at every step.
      const COORD size = saved_info_.dwSize;
      const SMALL_RECT window = saved_info_.srWindow;
      if (!SetConsoleScreenBufferSize(original_, size)) {
        SetConsoleWindowInfo(original_, TRUE, &window);
        SetConsoleScreenBufferSize(original_, size);
      }
      SetConsoleWindowInfo(original_, TRUE, &window);
      SetConsoleCursorInfo(original_, &saved_cursor_);
      SetConsoleTitleW(saved_title_.c_str());
      FlushConsoleInputBuffer(input_);
      SetConsoleMode(input_, saved_input_mode_);
      SetConsoleCtrlHandler(on_control, FALSE);
    }
    if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
    if (original_ != INVALID_HANDLE_VALUE) CloseHandle(original_);
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
    if (g_restored != nullptr) SetEvent(g_restored);
  }

  Size size() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer_, &info)) return {};
    // The frame is drawn from the buffer's top left corner: the window is brought back there.
    if (info.srWindow.Left != 0 || info.srWindow.Top != 0) {
      const SMALL_RECT home{0, 0, static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left),
                            static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top)};
      SetConsoleWindowInfo(buffer_, TRUE, &home);
    }
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  void ask_size() override { fit(buffer_); }

  void write(int row, int col, int width, int height, const DeviceCell* cells) override {
    if (width <= 0 || height <= 0) return;
    cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      cells_[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].ch);
      cells_[i].Attributes = cells[i].attributes;
    }
    SMALL_RECT area{static_cast<SHORT>(col), static_cast<SHORT>(row), static_cast<SHORT>(col + width - 1),
                    static_cast<SHORT>(row + height - 1)};
    WriteConsoleOutputW(buffer_, cells_.data(), COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                        COORD{0, 0}, &area);
  }

  void set_cursor(int row, int col, bool visible, int size) override {
    SetConsoleCursorPosition(buffer_, COORD{static_cast<SHORT>(col), static_cast<SHORT>(row)});
    const CONSOLE_CURSOR_INFO info{static_cast<DWORD>(size), visible ? TRUE : FALSE};
    SetConsoleCursorInfo(buffer_, &info);
  }

  void set_title(std::u16string_view title) override {
    SetConsoleTitleW(std::wstring(title.begin(), title.end()).c_str());
  }

  // BEL through the console: it sounds the beep the user chose for it.
  void beep() override {
    DWORD written = 0;
    WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
  }

  Millis now() override { return Millis{static_cast<long long>(GetTickCount64())}; }

  void wait(std::optional<Millis> until) override {
    DWORD timeout = INFINITE;
    if (until) timeout = static_cast<DWORD>(std::max<long long>(0, (*until - now()).count()));
    const HANDLE handles[] = {input_, g_wake};
    WaitForMultipleObjects(2, handles, FALSE, timeout);
  }

  std::vector<DeviceInput> read() override {
    std::vector<DeviceInput> out;
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return out;
    records_.resize(std::min<DWORD>(waiting, 512));
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, records_.data(), static_cast<DWORD>(records_.size()), &got)) return out;
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& r = records_[i];
      if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        out.push_back({DeviceInput::Kind::Resized, {}, 1});
      } else if (r.EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
        out.push_back({DeviceInput::Kind::Key,
                       WindowsKeyEvent{k.bKeyDown != FALSE, k.wVirtualKeyCode, static_cast<char16_t>(k.uChar.UnicodeChar),
                                       k.dwControlKeyState},
                       std::max<int>(1, k.wRepeatCount)});
      }
    }
    return out;
  }

  void flush_input() override { FlushConsoleInputBuffer(input_); }

  std::optional<console::ProgramEnded> end_asked() override {
    const int event = g_end_event.exchange(-1);
    switch (event) {
      case -1: return std::nullopt;
      case CTRL_C_EVENT:
      case CTRL_BREAK_EVENT:
        return console::ended_by_signal(SIGINT);
      default:
        return console::ended_by_signal(kHangUpSignal);
    }
  }

 private:
  // The buffer at 80 by 25 and its window the same, as far as the screen allows: the window is
  // made to fit the new buffer first, then grown to it.
  static void fit(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(buffer, &info)) return;
    const SMALL_RECT inside{
        0, 0, static_cast<SHORT>(std::min<int>(info.srWindow.Right - info.srWindow.Left, console::kCols - 1)),
        static_cast<SHORT>(std::min<int>(info.srWindow.Bottom - info.srWindow.Top, console::kRows - 1))};
    SetConsoleWindowInfo(buffer, TRUE, &inside);
    SetConsoleScreenBufferSize(buffer, COORD{console::kCols, console::kRows});
    const SMALL_RECT whole{0, 0, console::kCols - 1, console::kRows - 1};
    SetConsoleWindowInfo(buffer, TRUE, &whole);
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE original_ = INVALID_HANDLE_VALUE;
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  DWORD saved_input_mode_ = 0;
  CONSOLE_SCREEN_BUFFER_INFO saved_info_{};
  CONSOLE_CURSOR_INFO saved_cursor_{25, TRUE};
  std::wstring saved_title_;
  bool ok_ = false;
  bool restored_ = false;
  std::vector<CHAR_INFO> cells_;
  std::vector<INPUT_RECORD> records_;
};


}  // namespace

}  // namespace winconsole

// A screen buffer of the program's own at 80 by 25 in the console window, put back on every way
// out (CTRL+C and CTRL+BREAK end with 130, a closed window with 129); 1 with a message when the
// process has no console.
int console::run_on_console(const std::function<int(console::Console&)>& body) {
  using namespace winconsole;
  console::RunEnd end;
  {
    Win32Console device;
    if (!device.ok()) {
      device.restore();
      std::fputs("rotaletterino: needs a console window to run in\n", stderr);
      return 1;
    }
    CellConsole con(device);
    end = run_body(con, body);
    device.restore();  // before any message
  }
  return told(end);
}
