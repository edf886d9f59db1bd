// The name check.
#include "anafile/name_check.h"

#include "console/cp437.h"
#include "platform/folder.h"

namespace anafile {

using namespace console::literals;

// Checks a base name against rules in a fixed order and supplies the message for the rule that
// failed. Characters are compared as single code page 437 bytes, so the length limit counts bytes
// too.
std::string_view bad_name_chars() {
  static constexpr std::string_view chars = "\" .+*<>|?=\\/ç£,;:⌡"_cp;
  return chars;
}

// Only the first failing rule is reported: "AB.CDEFGH" has nine characters and gives TooLong,
// although its dot is forbidden as well.
NameProblem check_name(std::string_view name) {
  if (name.size() > 8) return NameProblem::TooLong;
  for (char c : name) {
    // The dot is in the set, so a name typed with its extension, such as "ROMA.ANA", is refused.
    if (bad_name_chars().find(c) != std::string_view::npos) return NameProblem::ForbiddenCharacter;
  }
  if (platform::is_reserved_name(name)) return NameProblem::Reserved;
  if (platform::is_kept_for_temporaries(name)) return NameProblem::Temporary;
  return NameProblem::None;
}

std::string_view name_problem_message(NameProblem problem) {
  switch (problem) {
    case NameProblem::TooLong: return "    Il nome è troppo lungo (> 8) !!    "_cp;
    case NameProblem::ForbiddenCharacter: return "     Il nome contiene caratteri non consentiti !     ";
    case NameProblem::Reserved: return "   Il nome è riservato a un dispositivo di Windows !   "_cp;
    case NameProblem::Temporary: return "  Il nome è riservato ai file temporanei del programma !  "_cp;
    case NameProblem::None: break;
  }
  return {};
}

}  // namespace anafile
