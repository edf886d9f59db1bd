// The search thread: its sink fills batches, the queue between it and the screen holds a few.
#include "words/anagram_worker.h"

#include <chrono>
#include <utility>

namespace words {

namespace {

// Batches the queue holds apart; past them, a new batch joins the last one, so that the search
// never waits for the screen.
constexpr std::size_t kQueueLength = 4;
// A batch waits at most this long before it goes out, when timed.
constexpr auto kFlushAfter = std::chrono::milliseconds(30);

// A page in a browser has no threads unless built for them: there the search runs in place when
// it starts, stops once the kept completions reach their cap (a screen that cannot wait for a
// time takes no more), and past a budget of steps (a few seconds) ends as if it were over, so that
// the page is never held for long.
constexpr bool kInPlace = !kSearchThreads;
// How long a slice of a search in place runs before its pause: the page answers its keys and
// paints between two.
constexpr auto kSlice = std::chrono::milliseconds(30);
long in_place_questions = kInPlaceBudget;

}  // namespace

void set_in_place_budget(long questions) {
  in_place_questions = questions;
}

class AnagramWorker::Sink : public AnagramSink {
 public:
  Sink(AnagramWorker& worker, std::size_t max_kept, Flush flush, const Pause* pause = nullptr)
      : worker_(worker), max_kept_(max_kept), timed_(flush == Flush::Timed), pause_(pause) {}

  bool found(std::span<const WordIndex> words) override {
    if (kept_ < max_kept_) {
      batch_.words.insert(batch_.words.end(), words.begin(), words.end());
      batch_.ends.push_back(static_cast<std::uint32_t>(batch_.words.size()));
      ++kept_;
    }
    ++batch_.found;
    if (kInPlace && !pause_ && kept_ == max_kept_) {
      send();
      return false;
    }
    if (batch_.found >= kBatchSize) return send();
    return go_on();
  }

  bool go_on() override {
    if (worker_.stop_.load(std::memory_order_relaxed)) return false;
    if (kInPlace && pause_) {
      if (std::chrono::steady_clock::now() - slice_start_ < kSlice) return true;
      if (batch_.found != 0 && !send()) return false;
      const bool more = (*pause_)(worker_);
      slice_start_ = std::chrono::steady_clock::now();
      return more;
    }
    if (kInPlace && ++questions_ > in_place_questions) {
      batch_.cut = true;
      finish();
      return false;
    }
    if (timed_ && batch_.found != 0 && std::chrono::steady_clock::now() - since_ >= kFlushAfter)
      return send();
    return true;
  }

  // The last batch, which says the search is over; once.
  bool finished() const { return finished_; }
  void finish() {
    if (finished_) return;
    finished_ = true;
    batch_.last = true;
    send();
  }

 private:
  bool send() {
    AnagramBatch full;
    std::swap(full, batch_);
    since_ = std::chrono::steady_clock::now();
    return worker_.push(std::move(full));
  }

  AnagramWorker& worker_;
  std::size_t max_kept_;
  bool timed_;
  const Pause* pause_;
  std::size_t kept_ = 0;
  long questions_ = 0;
  bool finished_ = false;
  AnagramBatch batch_;
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point slice_start_ = std::chrono::steady_clock::now();
};

AnagramWorker::AnagramWorker(SearchJob job, std::size_t max_kept, Flush flush, Pause pause)
    : merge_(flush == Flush::Timed) {
  if constexpr (kInPlace) {
    Sink sink(*this, max_kept, flush, pause ? &pause : nullptr);
    // Stopped by its pause, the search is left: whoever stopped it drops this worker.
    if (pause) {
      if (job(sink)) sink.finish();
      return;
    }
    // Stopped at the cap, the search says nothing more: the page takes no batch past the cap.
    if (job(sink) || sink.finished()) sink.finish();
    return;
  }
  thread_ = std::thread([this, job = std::move(job), max_kept, flush] {
    Sink sink(*this, max_kept, flush);
    job(sink);
    sink.finish();
  });
}

AnagramWorker::~AnagramWorker() {
  cancel();
}

void AnagramWorker::cancel() {
  stop_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool AnagramWorker::push(AnagramBatch batch) {
  std::unique_lock lock(mutex_);
  // Untimed, the batches are the same run after run: the search waits for the screen instead.
  changed_.wait(lock, [&] { return kInPlace || merge_ || cancelled_ || queue_.size() < kQueueLength; });
  if (cancelled_) return false;
  if (!kInPlace && merge_ && queue_.size() >= kQueueLength) {
    // The screen is behind: what it has not taken grows instead, which the kept cap bounds.
    AnagramBatch& tail = queue_.back();
    const auto base = static_cast<std::uint32_t>(tail.words.size());
    tail.words.insert(tail.words.end(), batch.words.begin(), batch.words.end());
    for (std::uint32_t end : batch.ends) tail.ends.push_back(base + end);
    tail.found += batch.found;
    tail.last = batch.last;
    tail.cut = batch.cut;
  } else {
    queue_.push_back(std::move(batch));
  }
  lock.unlock();
  changed_.notify_all();
  return true;
}

std::optional<AnagramBatch> AnagramWorker::take() {
  std::unique_lock lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  AnagramBatch b = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  changed_.notify_all();
  return b;
}

AnagramBatch AnagramWorker::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queue_.empty(); });
  AnagramBatch b = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  changed_.notify_all();
  return b;
}

}  // namespace words
