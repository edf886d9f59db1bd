// The phrase editor's key table, apart from drawing so that it can be checked key by key.
#include "text/edit_line.h"

#include <optional>

#include "console/keys.h"
#include "text/text.h"

namespace text {

using namespace console;

EditOutcome edit_key(EditLine& line, Key key) {
  if (key == KeyName::Enter) return EditOutcome::Confirm;
  if (key == KeyName::Escape) return EditOutcome::Cancel;
  if (key == KeyName::Left) {
    if (line.pos > 1) --line.pos;
    return EditOutcome::Changed;
  }
  if (key == KeyName::Right) {
    if (line.pos < line.last_pos()) ++line.pos;
    return EditOutcome::Changed;
  }
  if (key == KeyName::Home) {
    line.pos = 1;
    return EditOutcome::Changed;
  }
  if (key == KeyName::End) {
    // On the last character itself, not after it; an empty text keeps the cursor at 1.
    line.pos = line.length() > 0 ? line.length() : 1;
    return EditOutcome::Changed;
  }
  if (key == KeyName::Backspace) {
    if (line.pos <= 1) return EditOutcome::Ignored;
    line.text.erase(static_cast<std::size_t>(line.pos - 2), 1);
    --line.pos;
    return EditOutcome::Changed;
  }
  if (key == KeyName::Delete) {
    // Not on the first character: the help page says it does not work at the start of the line.
    if (line.pos <= 1 || line.pos > line.length()) return EditOutcome::Ignored;
    const bool was_last = line.pos == line.length();
    line.text.erase(static_cast<std::size_t>(line.pos - 1), 1);
    if (was_last) --line.pos;
    return EditOutcome::Changed;
  }
  if (!key.is_character()) return EditOutcome::Ignored;
  // An accented letter goes in as its plain capital, as it would at the entry prompt.
  const std::optional<char> letter = key.ch == ' ' ? std::optional<char>(' ') : phrase_letter(key.ch);
  if (!letter) return EditOutcome::Ignored;
  const char c = *letter;
  // A full pair of rows takes no more: the cursor would have nowhere to go.
  if (line.length() >= kEditCells) return EditOutcome::Ignored;
  line.text.insert(static_cast<std::size_t>(line.pos - 1), 1, c);
  // The cursor stays on the same character, except after the last cell, where it stays put.
  if (line.pos < kEditCells) ++line.pos;
  return EditOutcome::Changed;
}

}  // namespace text
