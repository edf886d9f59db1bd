// Normalising the lines of a word list, the sorted list in one buffer, and its queries.
#include "words/word_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace words {

namespace {

constexpr std::size_t kLetters = 26;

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

// A word met while reading, before the sort: its first eight letters as one big-endian number,
// so that most comparisons are one integer comparison.
struct Pending {
  std::uint64_t head;
  std::uint32_t offset;  // in the text
  std::uint32_t length;
};

// Calls f with every line of text that may hold a word: its line end (LF, or CR LF) taken off,
// 2 to kMaxLineBytes bytes long. With cut, a last line without its LF is not whole.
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
    if (line.size() >= 2 && line.size() <= kMaxLineBytes) f(line);
  }
}

}  // namespace

std::optional<std::string> normal_word(std::string_view line) {
  line = without_cr(line);
  if (line.size() > kMaxLineBytes) return std::nullopt;
  std::string out(line.size(), '\0');
  const int n = normalise(line.data(), line.size(), out.data());
  if (n < 2) return std::nullopt;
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

  // The entries get room for every line of a word's length first, so that they are never
  // copied while they grow.
  std::size_t room = 0;
  for_each_line(std::string_view(text).substr(from), cut, [&](std::string_view) { ++room; });
  std::vector<Pending> pending;
  pending.reserve(room);
  // Each word is written over its own line, which is never shorter: the text is its own
  // staging buffer.
  for_each_line(std::string_view(text).substr(from), cut, [&](std::string_view line) {
    char* const out = text.data() + (line.data() - text.data());
    const int n = normalise(line.data(), line.size(), out);
    if (n < 2) return;
    std::uint64_t head = 0;
    for (int i = 0; i < 8; ++i) head = head << 8 | (i < n ? static_cast<unsigned char>(out[i]) : 0);
    pending.push_back(
        Pending{head, static_cast<std::uint32_t>(out - text.data()), static_cast<std::uint32_t>(n)});
  });
  const std::string_view source = text;

  // Past the head: the letters after the eighth (of two words of one length).
  auto rest = [&](const Pending& p) { return source.substr(p.offset + 8, p.length - 8); };
  std::sort(pending.begin(), pending.end(), [&](const Pending& a, const Pending& b) {
    if (a.length != b.length) return a.length > b.length;
    if (a.head != b.head) return a.head < b.head;
    return a.length > 8 && rest(a) < rest(b);
  });
  auto same = [&](const Pending& a, const Pending& b) {
    return a.length == b.length && a.head == b.head && (a.length <= 8 || rest(a) == rest(b));
  };
  pending.erase(std::unique(pending.begin(), pending.end(), same), pending.end());

  std::size_t total = 0;
  for (const Pending& p : pending) total += p.length;
  letters_.reserve(total);
  starts_.reserve(pending.size() + 1);
  masks_.reserve(pending.size());
  for (const Pending& p : pending) {
    const std::string_view w = source.substr(p.offset, p.length);
    starts_.push_back(static_cast<std::uint32_t>(letters_.size()));
    masks_.push_back(mask_of(w));
    letters_.append(w);
  }
  starts_.push_back(static_cast<std::uint32_t>(letters_.size()));

  // Lengths fall along the list: the first word no longer than L, for every L.
  WordIndex i = 0;
  for (std::size_t len = kMaxLineBytes + 1; len-- > 0;) {
    while (i < size() && starts_[i + 1] - starts_[i] > len) ++i;
    first_at_most_[len] = i;
  }
}

std::vector<WordIndex> WordList::fitting(std::string_view residue) const {
  const Residue r = count_residue(residue);
  const WordIndex first = first_at_most_[std::min(r.letters, kMaxLineBytes)];
  // Room for every word that may fit, so the answer is never copied while it grows; the pages
  // of the room left unused are never touched.
  std::vector<WordIndex> hits;
  hits.reserve(size() - first);
  const std::uint32_t outside = ~r.mask;
  for (WordIndex i = first; i < size(); ++i) {
    const std::uint32_t m = masks_[i];
    if (m & outside) continue;
    const std::uint32_t len = starts_[i + 1] - starts_[i];
    // A word of distinct letters fits on its mask alone.
    if (static_cast<std::uint32_t>(std::popcount(m)) == len || counts_fit(word(i), r)) hits.push_back(i);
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
