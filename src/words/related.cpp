// The relatedness file read into each word's senses, and the words related to a question.
#include "words/related.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "words/list_lines.h"
#include "words/ranking.h"

namespace words {

// Works in three steps: the text is cut into words and their number strings, match_word_lines
// hands the list's words their strings, and the parsed numbers are laid end to end in ids_ with
// start_ marking each word's slice. The views point into text, which has to live only until the
// constructor returns, since ids_ holds plain numbers.
Senses::Senses(const WordList& list, std::string_view text) {
  if (!text.starts_with(kRelatedHeader)) return;
  std::vector<WordLine<std::string_view>> lines;  // each word and its senses' numbers
  for (std::size_t at = text.find('\n'); at != std::string_view::npos && at + 1 < text.size();) {
    const std::size_t from = at + 1;
    at = text.find('\n', from);
    const std::string_view line = text.substr(from, at == std::string_view::npos ? text.size() - from : at - from);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  std::vector<std::string_view> of(list.size());
  match_word_lines(list, lines, [&](WordIndex w, std::string_view ids) { of[w] = ids; });
  start_.reserve(list.size() + 1);
  for (WordIndex w = 0; w < list.size(); ++w) {
    start_.push_back(static_cast<std::uint32_t>(ids_.size()));
    const std::string_view ids = of[w];
    for (const char* p = ids.data(); p < ids.data() + ids.size();) {
      std::uint32_t id = 0;
      const auto [next, error] = std::from_chars(p, ids.data() + ids.size(), id);
      if (error != std::errc{}) break;
      ids_.push_back(id);
      // For "12,40" the first parse stops at the comma and p steps past it; after 40 nothing
      // follows, so p equals next and the loop ends. "12;40" keeps only 12.
      p = next + (next < ids.data() + ids.size() && *next == ',' ? 1 : 0);
      if (next == p) break;  // a byte that is neither a digit nor a comma
    }
    // Sorts this word's slice alone; related_words walks it in step with wanted and could miss a
    // shared sense if either were unsorted.
    std::sort(ids_.begin() + start_.back(), ids_.end());
  }
  start_.push_back(static_cast<std::uint32_t>(ids_.size()));
  // With no sense read the offsets go too, so of() takes its early return, as for a default
  // Senses.
  if (ids_.empty()) start_.clear();
}

std::vector<bool> related_words(const WordList& list, const Senses& senses, std::string_view question) {
  if (senses.empty()) return {};
  const std::vector<std::string> asked = question_words(question);
  std::vector<bool> own(list.size());
  std::vector<std::uint32_t> wanted;
  for (WordIndex w = 0; w < list.size(); ++w) {
    if (!std::binary_search(asked.begin(), asked.end(), list.word(w))) continue;
    own[w] = true;
    const auto ids = senses.of(w);
    wanted.insert(wanted.end(), ids.begin(), ids.end());
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (wanted.empty()) return {};
  std::vector<bool> related(list.size());
  bool any = false;
  for (WordIndex w = 0; w < list.size(); ++w) {
    if (own[w]) continue;
    const auto ids = senses.of(w);
    // Both sorted: one walk finds whether they meet.
    auto a = ids.begin();
    auto b = wanted.begin();
    // With ids 3, 9 and wanted 5, 9: 3 is passed, then 5, and the walk stops on 9 with neither
    // side at its end, which marks the word.
    while (a != ids.end() && b != wanted.end() && *a != *b) {
      if (*a < *b) {
        ++a;
      } else {
        ++b;
      }
    }
    if (a != ids.end() && b != wanted.end()) related[w] = any = true;
  }
  if (!any) return {};
  return related;
}

}  // namespace words
