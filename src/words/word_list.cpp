// Normalising the lines of a word list, the sorted list in one buffer, and its queries.
#include "words/word_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace words {

namespace {

constexpr std::size_t kLetters = 26;
constexpr std::uint32_t kLetterBits = (1u << kLetters) - 1;

// The plain capital for the second byte of a two-byte UTF-8 sequence that starts with 0xC3
// (U+00C0-U+00FF), or 0 when that character is not one of the accented vowels the list may hold.
constexpr std::array<char, 64> kAfterC3 = [] {
  std::array<char, 64> t{};
  const struct {
    unsigned char capital;  // the capital's second byte; the small letter's is 0x20 higher
    char plain;
  } vowels[] = {{0x80, 'A'}, {0x88, 'E'}, {0x89, 'E'}, {0x8C, 'I'}, {0x8D, 'I'},
                {0x92, 'O'}, {0x93, 'O'}, {0x99, 'U'}, {0x9A, 'U'}};
  for (const auto& v : vowels) {
    t[v.capital - 0x80] = v.plain;
    t[v.capital - 0x80 + 0x20] = v.plain;
  }
  return t;
}();

// The letters of one line (no line end) written to out, which has room for n bytes and may be
// the line's own first byte (a letter never takes less than a byte); their count, or -1 when the
// line is left out. Any byte outside the few forms a letter may take rejects the line, which
// rejects every invalid UTF-8 sequence too.
int normalise(const char* p, std::size_t n, char* out) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c >= 'A' && c <= 'Z') {
      out[k++] = static_cast<char>(c);
    } else if (c >= 'a' && c <= 'z') {
      out[k++] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < n) {
      const unsigned char next = static_cast<unsigned char>(p[++i]);
      if (next < 0x80 || next > 0xBF || kAfterC3[next - 0x80] == 0) return -1;
      out[k++] = kAfterC3[next - 0x80];
    } else {
      return -1;
    }
  }
  return static_cast<int>(k);
}

std::string_view without_cr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A residue's letters counted; a count stops at 255, far above any word's need.
struct Residue {
  std::array<std::uint8_t, kLetters> count{};
  std::uint32_t mask = 0;
  std::size_t letters = 0;
};

Residue count_residue(std::string_view residue) {
  Residue r;
  for (char ch : residue) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') continue;
    const std::size_t n = c - 'A';
    if (r.count[n] < 255) ++r.count[n];
    r.mask |= 1u << n;
    ++r.letters;
  }
  return r;
}

// The multiset test for a word of capitals that already passed the mask test.
bool counts_fit(std::string_view word, const Residue& r) {
  std::array<std::uint8_t, kLetters> left = r.count;
  for (char c : word) {
    std::uint8_t& n = left[static_cast<std::size_t>(c - 'A')];
    if (n == 0) return false;
    --n;
  }
  return true;
}

std::uint32_t mask_of(std::string_view word) {
  std::uint32_t m = 0;
  for (char c : word) m |= 1u << (c - 'A');
  return m;
}

// Whether a line (valid or not) begins with a capital letter: A-Z or a capital accented vowel.
bool begins_with_capital(std::string_view line) {
  const unsigned char c = static_cast<unsigned char>(line[0]);
  if (c >= 'A' && c <= 'Z') return true;
  return c == 0xC3 && line.size() > 1 && static_cast<unsigned char>(line[1]) >= 0x80 &&
         static_cast<unsigned char>(line[1]) <= 0x9F;
}

// The words met while reading, each kept once, in the order first met: their letters packed at
// the front of the text they were read from, and an open-addressed table of their places, so
// that a list of the same few words repeated costs no more than the words themselves.
class DistinctWords {
 public:
  explicit DistinctWords(const char* base) : base_(base) {}

  // Adds the word of n letters at offset (just after the last word kept, or the same word again).
  void add(std::uint32_t offset, std::uint32_t n, bool name) {
    // At most seven slots in ten taken: short probes, and a quarter less room than half.
    if ((starts_.size() + 1) * 10 > table_.size() * 7) grow();
    const std::string_view w(base_ + offset, n);
    for (std::size_t at = hash(w) & (table_.size() - 1);; at = (at + 1) & (table_.size() - 1)) {
      const std::uint32_t id = table_[at];
      if (id == 0) {
        table_[at] = static_cast<std::uint32_t>(starts_.size() + 1);
        starts_.push_back(offset);
        names_.push_back(name);
        end_ = offset + n;
        return;
      }
      if (word(id - 1) == w) {
        if (!name) names_[id - 1] = false;
        return;
      }
    }
  }
  // Where the next new word's letters go.
  std::uint32_t end() const { return end_; }
  std::size_t size() const { return starts_.size(); }
  // The words are packed one after the other in the order met: each ends where the next begins.
  std::string_view word(std::size_t id) const {
    const std::uint32_t end = id + 1 < starts_.size() ? starts_[id + 1] : end_;
    return std::string_view(base_ + starts_[id], end - starts_[id]);
  }
  bool name(std::size_t id) const { return names_[id]; }
  void drop_table() { std::vector<std::uint32_t>().swap(table_); }
  void drop_starts() { std::vector<std::uint32_t>().swap(starts_); }

 private:
  static std::size_t hash(std::string_view w) {
    std::uint64_t h = 0x9E3779B97F4A7C15u;
    for (char c : w) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  void grow() {
    std::vector<std::uint32_t> bigger(std::max<std::size_t>(1024, table_.size() * 2), 0);
    for (std::uint32_t id = 0; id < starts_.size(); ++id) {
      std::size_t at = hash(word(id)) & (bigger.size() - 1);
      while (bigger[at] != 0) at = (at + 1) & (bigger.size() - 1);
      bigger[at] = id + 1;
    }
    table_.swap(bigger);
  }

  const char* base_;
  std::uint32_t end_ = 0;
  std::vector<std::uint32_t> starts_;
  std::vector<bool> names_;
  std::vector<std::uint32_t> table_;  // a word's id plus one; 0 for a free slot
};

// Calls f with every line of text that may hold a word: its line end (LF, or CR LF) taken off,
// 1 to kMaxLineBytes bytes long. With cut, a last line without its LF is not whole.
template <class F>
void for_each_line(std::string_view text, bool cut, F f) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const void* nl = std::memchr(text.data() + pos, '\n', text.size() - pos);
    if (!nl && cut) return;
    const std::size_t end =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
    const std::string_view line = without_cr(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.size() <= kMaxLineBytes) f(line);
  }
}

}  // namespace

std::optional<std::string> normal_word(std::string_view line) {
  line = without_cr(line);
  if (line.size() > kMaxLineBytes) return std::nullopt;
  std::string out(line.size(), '\0');
  const int n = normalise(line.data(), line.size(), out.data());
  if (n < 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool fits(std::string_view word, std::string_view residue) {
  const Residue r = count_residue(residue);
  for (char c : word) {
    if (c < 'A' || c > 'Z') return false;
  }
  return counts_fit(word, r);
}

WordList::WordList(std::string text, bool cut) {
  // Places in the list are 32-bit; a text that long is far past any read cap.
  if (text.size() > UINT32_MAX) {
    text.resize(UINT32_MAX);
    cut = true;
  }
  const std::size_t from = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;

  // Each new word is written right after the last one kept, never past its own line: the text
  // is its own staging buffer, and a word met again takes no room at all.
  DistinctWords distinct(text.data());
  for_each_line(std::string_view(text).substr(from), cut, [&](std::string_view line) {
    const std::uint32_t at = distinct.end();
    const bool name = begins_with_capital(line);  // before the word is written over the line
    const int n = normalise(line.data(), line.size(), text.data() + at);
    if (n >= 1) distinct.add(at, static_cast<std::uint32_t>(n), name);
  });
  distinct.drop_table();

  // Sorted on one integer per word, most comparisons being one: its length (longest first),
  // its first five letters, then its place among the distinct words; the words that share the
  // first two are put in order by all their letters after.
  std::vector<std::uint64_t> keys(distinct.size());
  for (std::uint32_t id = 0; id < keys.size(); ++id) {
    const std::string_view w = distinct.word(id);
    std::uint64_t head = kMaxLineBytes - w.size();
    for (std::size_t i = 0; i < 5; ++i) head = head << 5 | (i < w.size() ? static_cast<std::uint64_t>(w[i] - 'A') : 0);
    keys[id] = head << 32 | id;
  }
  std::sort(keys.begin(), keys.end());
  const auto id_of = [](std::uint64_t key) { return static_cast<std::uint32_t>(key); };
  for (std::size_t from = 0; from < keys.size();) {
    std::size_t to = from + 1;
    while (to < keys.size() && keys[to] >> 32 == keys[from] >> 32) ++to;
    if (to - from > 1 && distinct.word(id_of(keys[from])).size() > 5) {
      std::sort(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.begin() + static_cast<std::ptrdiff_t>(to),
                [&](std::uint64_t a, std::uint64_t b) { return distinct.word(id_of(a)) < distinct.word(id_of(b)); });
    }
    from = to;
  }

  // Each key becomes where its word is in the text, its length and whether it is a name, so
  // that the places of the distinct words can go before the list is built; and the text goes as
  // soon as the words are copied out of it in list order, before their masks are made.
  for (std::uint64_t& key : keys) {
    const std::uint32_t id = id_of(key);
    const std::string_view w = distinct.word(id);
    key = static_cast<std::uint64_t>(w.data() - text.data()) << 8 | w.size() << 1 | (distinct.name(id) ? 1 : 0);
  }
  distinct.drop_starts();
  letters_.reserve(distinct.end());
  starts_.reserve(keys.size() + 1);
  for (std::uint64_t key : keys) {
    starts_.push_back(static_cast<std::uint32_t>(letters_.size()));
    letters_.append(text, static_cast<std::size_t>(key >> 8), static_cast<std::size_t>(key >> 1 & 0x7F));
  }
  starts_.push_back(static_cast<std::uint32_t>(letters_.size()));
  std::vector<bool> names(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) names[i] = (keys[i] & 1) != 0;
  std::string().swap(text);
  std::vector<std::uint64_t>().swap(keys);
  masks_.reserve(names.size());
  for (WordIndex i = 0; i < names.size(); ++i) masks_.push_back(mask_of(word(i)) | (names[i] ? kNameBit : 0));

  // Lengths fall along the list: the first word no longer than L, for every L.
  WordIndex i = 0;
  for (std::size_t len = kMaxLineBytes + 1; len-- > 0;) {
    while (i < size() && starts_[i + 1] - starts_[i] > len) ++i;
    first_at_most_[len] = i;
  }
}

std::vector<WordIndex> WordList::fitting(std::string_view residue, Names names) const {
  const Residue r = count_residue(residue);
  const WordIndex first = first_at_most_[std::min(r.letters, kMaxLineBytes)];
  // Room for every word that may fit, so the answer is never copied while it grows; the pages
  // of the room left unused are never touched.
  std::vector<WordIndex> hits;
  hits.reserve(size() - first);
  const std::uint32_t outside = (~r.mask & kLetterBits) | (names == Names::LeftOut ? kNameBit : 0);
  for (WordIndex i = first; i < size(); ++i) {
    const std::uint32_t m = masks_[i];
    if (m & outside) continue;
    const std::uint32_t len = starts_[i + 1] - starts_[i];
    // A word of distinct letters fits on its mask alone.
    if (static_cast<std::uint32_t>(std::popcount(m & kLetterBits)) == len || counts_fit(word(i), r)) hits.push_back(i);
  }
  return hits;
}

std::vector<WordIndex> WordList::with_prefix(std::span<const WordIndex> hits, std::string_view prefix) const {
  std::string p(prefix);
  for (char& c : p) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return {};
  }
  std::vector<WordIndex> out;
  for (WordIndex h : hits) {
    if (word(h).starts_with(p)) out.push_back(h);
  }
  return out;
}

}  // namespace words
