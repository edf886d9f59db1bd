// Words related in meaning: the senses of the thesaurus each word of a list is in, and the words
// that share one with a question's words.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "words/word_list.h"

namespace words {

// The first line of a relatedness file; its lines are "WORD<TAB>SENSE,SENSE,...", sense numbers
// in increasing order.
inline constexpr std::string_view kRelatedHeader = "# rotaletterino related 1";
inline constexpr std::string_view kRelatedFile = "vocabolario.attinenze";

// For every word of a list, the senses it is in (none for most).
class Senses {
 public:
  Senses() = default;
  // From the text of a relatedness file; empty when the text is not one.
  Senses(const WordList& list, std::string_view text);

  bool empty() const { return ids_.empty(); }
  std::span<const std::uint32_t> of(WordIndex w) const {
    if (start_.empty()) return {};
    return std::span<const std::uint32_t>(ids_).subspan(start_[w], start_[w + 1] - start_[w]);
  }

 private:
  std::vector<std::uint32_t> start_;  // by WordIndex, and one past the last: where its senses begin
  std::vector<std::uint32_t> ids_;
};

// The words of list that share a sense with a word of question (its words folded as the list's),
// the question's own words left out: they are worth less, not more. By WordIndex; empty when
// nothing is related.
std::vector<bool> related_words(const WordList& list, const Senses& senses, std::string_view question);

}  // namespace words
