// Files the page puts into the folder (its Upload button), checked as a load and a save check them.
#include <string>

#include "anafile/ana_format.h"
#include "anafile/name_check.h"
#include "console/cp437.h"
#include "files/files.h"
#include "platform/errors.h"
#include "web/page.h"

namespace web {

namespace {

using namespace console::literals;

// A message of the program's (code page 437) without the key it asks for, which the page has not.
std::string page_text(std::string_view cp437) {
  std::string_view t = cp437;
  for (std::string_view tail : {std::string_view(" Premi un tasto"), std::string_view(". Premi un tasto")}) {
    if (t.ends_with(tail)) t.remove_suffix(tail.size());
  }
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return console::cp437_to_utf8(t);
}

}  // namespace

std::string upload(platform::Folder& folder, std::string_view utf8_name, std::string_view bytes) {
  // A name with a character code page 437 has no form for could never be typed at a prompt.
  const std::string name = console::utf8_to_cp437(utf8_name);
  if (console::cp437_to_utf8(name) != utf8_name)
    return page_text("Il nome contiene caratteri non consentiti !");
  if (name.size() < 4 || platform::fold_case(name.substr(name.size() - 4)) != ".ana") {
    return page_text("Solo files di anagrammi (*.ANA) !"_cp);
  }
  // The base name as the save prompt takes it: not empty (where the prompt gives up), no control
  // character (which no key types), and the name check's rules. A file put in under any other
  // name would be one the browser never lists, yet counted towards the folder's 90.
  const std::string_view base = std::string_view(name).substr(0, name.size() - 4);
  if (base.empty()) return page_text("Il nome del file è vuoto !!"_cp);
  for (char c : base) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) return page_text("Il nome contiene caratteri non consentiti !");
  }
  if (const anafile::NameProblem problem = anafile::check_name(base); problem != anafile::NameProblem::None) {
    return page_text(anafile::name_problem_message(problem));
  }
  const anafile::AnaContent content = anafile::parse_ana(bytes, bytes.size() > anafile::kAnaMaxBytes);
  if (content.problem != anafile::AnaProblem::None) return page_text(files::problem_message(content.problem));
  if (folder.count_anagram_files() >= 90) {
    return page_text("La cartella contiene già 90 files di anagrammi (massimo numero consentito) !!"_cp);
  }
  const platform::Status saved = folder.save_new(name, bytes);
  if (saved.number == platform::kFileAlreadyExists) return page_text("Questo file ESISTE GIA' !!");
  if (!saved.ok()) {
    return page_text("ERRORE n." + console::Screen::number_cells(saved.number) + " !! " +
                     std::string(platform::cause_text(saved.cause)));
  }
  return {};
}

}  // namespace web
