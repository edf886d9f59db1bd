// Printing whole anagrams: one piece of text per first word, searched by a few threads and
// written in order by the caller's.
#include "words/anagram_print.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "words/anagram_worker.h"

namespace words {

namespace {

// A piece of output is written once it holds this much.
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
// A first word's lines kept while the ones before it are not written yet: past this, the thread
// waits for its turn and then writes them itself, so that what is kept stays small whatever is
// printed.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
// How many first words the threads may run ahead of the one being written.
constexpr std::size_t kWindow = 64;

// Writes pieces, counting lines up to the cap.
class Output {
 public:
  Output(const TextWriter& write, std::size_t max_lines) : write_(write), max_lines_(max_lines) {}

  // Takes text of whole lines; false once the cap is reached or a write failed.
  bool take(std::string_view text) {
    if (done_) return false;
    if (max_lines_ != 0) {
      std::size_t cut = 0;
      while (cut < text.size() && lines_ < max_lines_) {
        cut = text.find('\n', cut) + 1;
        ++lines_;
      }
      if (lines_ >= max_lines_) {
        text = text.substr(0, cut);
        done_ = true;
      }
    }
    buffer_ += text;
    if (buffer_.size() >= kFlushBytes || done_) return flush() && !done_;
    return true;
  }
  bool flush() {
    if (!buffer_.empty() && !write_(buffer_)) {
      failed_ = true;
      done_ = true;
    }
    buffer_.clear();
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  const TextWriter& write_;
  std::size_t max_lines_;
  std::size_t lines_ = 0;
  std::string buffer_;
  bool done_ = false;
  bool failed_ = false;
};

// The lines of completions, gathered in text; with an output, handed to it whenever they have
// grown enough (one thread's work), else kept whole (one first word's, written in its turn).
class LineSink : public AnagramSink {
 public:
  // With full, called when the text has grown past kPieceBytes: it may write the text and empty
  // it; false stops the search.
  using Full = std::function<bool(std::string&)>;
  LineSink(const WordList& list, std::string& text, const std::atomic<bool>& stop, Output* out = nullptr,
           Full full = {})
      : list_(list), text_(text), stop_(stop), out_(out), full_(std::move(full)) {}
  bool found(std::span<const WordIndex> words) override {
    // The line's length first, then its bytes in place: one growth of the text a line.
    std::size_t length = words.size();
    for (WordIndex w : words) length += list_.length(w);
    const std::size_t at = text_.size();
    text_.resize(at + length);
    char* out = text_.data() + at;
    for (WordIndex w : words) {
      const std::string_view word = list_.word(w);
      out = std::copy(word.begin(), word.end(), out);
      *out++ = ' ';
    }
    out[-1] = '\n';
    if (out_ != nullptr && text_.size() >= kFlushBytes) {
      const bool more = out_->take(text_);
      text_.clear();
      return more;
    }
    if (full_ && text_.size() >= kPieceBytes && !full_(text_)) return false;
    return (++lines_ & 1023) != 0 || !stop_.load(std::memory_order_relaxed);
  }
  bool go_on() override { return !stop_.load(std::memory_order_relaxed); }

 private:
  const WordList& list_;
  std::string& text_;
  const std::atomic<bool>& stop_;
  Output* out_;
  Full full_;
  std::size_t lines_ = 0;
};

// Every first word of one number of words, shared among the threads; the caller's thread also
// writes the pieces in order.
class Round {
 public:
  Round(const AnagramSearch& search, const WordList& list, std::size_t k, Output& out,
        std::atomic<bool>& stop)
      : search_(search),
        list_(list),
        k_(k),
        out_(out),
        stop_(stop),
        pieces_(kWindow),
        done_(kWindow, false) {}

  void help() {
    AnagramScratch scratch;
    for (std::size_t f; (f = take()) != kNone;) work(f, scratch);
  }

  // The caller's part: writes each piece as soon as it and those before it are done, and
  // searches while the next one is not.
  void lead() {
    const std::size_t total = search_.first_words();
    AnagramScratch scratch;
    while (written_ < total) {
      {
        std::unique_lock lock(mutex_);
        if (done_[written_ % kWindow]) {
          std::string piece;
          piece.swap(pieces_[written_ % kWindow]);
          done_[written_ % kWindow] = false;
          lock.unlock();
          // Written before the turn passes on: the next first word's thread may write itself.
          if (!stop_.load() && !out_.take(piece)) stop_.store(true);
          lock.lock();
          ++written_;
          lock.unlock();
          room_.notify_all();
          ready_.notify_all();
          continue;
        }
      }
      // The caller searches only the first word whose turn it is, writing as it goes: waiting
      // for its own turn, it would wait for itself.
      const std::size_t f = take_turn();
      if (f != kNone) {
        work(f, scratch);
        continue;
      }
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return done_[written_ % kWindow]; });
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The next first word to search; waits for room in the window.
  std::size_t take() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (next_ >= search_.first_words()) return kNone;
      if (next_ < written_ + kWindow) return next_++;
      room_.wait(lock);
    }
  }
  // The next first word if it is the one to be written next.
  std::size_t take_turn() {
    std::lock_guard lock(mutex_);
    if (next_ >= search_.first_words() || next_ != written_) return kNone;
    return next_++;
  }

  void work(std::size_t f, AnagramScratch& scratch) {
    std::string text;
    if (!stop_.load()) {
      // Grown too big, the lines wait for their turn: the pieces before are all written then,
      // and the caller's thread is waiting for this one, so this thread writes.
      const auto write_own = [&](std::string& lines) {
        {
          std::unique_lock lock(mutex_);
          ready_.wait(lock, [&] { return written_ == f || stop_.load(); });
        }
        if (stop_.load()) return false;
        const bool more = out_.take(lines);
        lines.clear();
        if (!more) stop_.store(true);
        return more;
      };
      LineSink sink(list_, text, stop_, nullptr, write_own);
      search_.run(k_, f, sink, scratch);
    }
    {
      std::lock_guard lock(mutex_);
      pieces_[f % kWindow].swap(text);
      done_[f % kWindow] = true;
    }
    ready_.notify_all();
  }

  const AnagramSearch& search_;
  const WordList& list_;
  std::size_t k_;
  Output& out_;
  std::atomic<bool>& stop_;
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::vector<std::string> pieces_;
  std::vector<bool> done_;
  std::size_t next_ = 0, written_ = 0;
};

// The ranked search's completions as lines, handed to the output as they come.
class RankedLines : public AnagramSink {
 public:
  RankedLines(const WordList& list, Output& out) : list_(list), out_(out) {}
  bool found(std::span<const WordIndex> words) override {
    for (WordIndex w : words) {
      text_ += list_.word(w);
      text_ += ' ';
    }
    text_.back() = '\n';
    if (text_.size() < kFlushBytes) return true;
    return flush();
  }
  bool flush() {
    const bool more = out_.take(text_);
    text_.clear();
    return more;
  }

 private:
  const WordList& list_;
  Output& out_;
  std::string text_;
};

}  // namespace

bool print_anagrams(const WordList& list, std::string_view pool, const PrintOptions& options,
                    const TextWriter& write) {
  Output out(write, options.max_lines);
  if (options.order == Order::Best) {
    const WordScores none;
    const RankedSearch search(list, options.scores ? *options.scores : none, pool, options.limits, options.question,
                              {}, {}, options.related);
    RankedLines lines(list, out);
    if (search.run(lines, options.max_lines)) lines.flush();
    out.flush();
    return !out.failed();
  }
  const AnagramSearch search(list, pool, options.limits);
  std::atomic<bool> stop = false;
  const unsigned threads = kSearchThreads ? std::max(1u, options.threads) : 1u;
  for (std::size_t k = search.fewest_words(); k <= search.most_words() && !stop.load(); ++k) {
    if (threads == 1) {
      std::string text;
      LineSink sink(list, text, stop, &out);
      if (!search.run(k, sink) || !out.take(text)) stop.store(true);
      continue;
    }
    Round round(search, list, k, out, stop);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back([&] { round.help(); });
    round.lead();
    for (std::thread& t : helpers) t.join();
  }
  out.flush();
  return !out.failed();
}

}  // namespace words
