// A whole-anagram search on a thread of its own, its completions handed over in batches through
// one small synchronised queue, and stopped at once when cancelled.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "words/anagram_search.h"

namespace words {

// Whether a search can have a thread of its own: everywhere but in a page built without threads
// (emscripten's default), where the worker runs it in place as it starts.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kSearchThreads = false;
#else
inline constexpr bool kSearchThreads = true;
#endif

// Where a search runs in place, the most questions it asks before it ends as if it were over,
// so that the page is never held for long; a tool that must see every search to its end (the
// behaviour trace, which a page's build must pass as the program's does) lifts it.
inline constexpr long kInPlaceBudget = 3000;
void set_in_place_budget(long questions);

// A search to run: hands its completions to the sink, true when it ran to its end.
using SearchJob = std::function<bool(AnagramSink&)>;

// Completions handed over together.
struct AnagramBatch {
  std::vector<WordIndex> words;     // the kept completions' words, one after the other
  std::vector<std::uint32_t> ends;  // where each kept completion ends in words
  std::size_t found = 0;            // completions found, kept or not
  bool last = false;                // the search is over: nothing comes after this one
  bool cut = false;                 // with last: ended by its budget in place, not at its end
};

class AnagramWorker {
 public:
  // How the batches are cut. Timed, a batch goes out also when it has waited a while, so that
  // a screen shows what is found as it is found; untimed, only when full or at the end, so that
  // the batches are the same run after run.
  enum class Flush { Timed, WhenFull };

  // Where the search runs in place, called between two slices of it with the worker, whose
  // batches so far can then be taken: the screen shows them and answers its keys meanwhile.
  // False stops the search there.
  using Pause = std::function<bool(AnagramWorker&)>;

  // Starts the job on a thread of its own. Only the first max_kept completions are handed over
  // whole; after them only their number. In place, with a pause the search runs to its end in
  // slices (its count going on past max_kept); without one, it stops at max_kept or its budget.
  AnagramWorker(SearchJob job, std::size_t max_kept, Flush flush, Pause pause = {});
  // Cancels the search and waits for its thread to end.
  ~AnagramWorker();
  AnagramWorker(const AnagramWorker&) = delete;
  AnagramWorker& operator=(const AnagramWorker&) = delete;

  // The next batch if one is waiting; never waits.
  std::optional<AnagramBatch> take();
  // The next batch, waiting for it.
  AnagramBatch wait();
  // Asks the search to stop and waits for its thread to end; the batches not taken are dropped.
  void cancel();

  static constexpr std::size_t kBatchSize = 500;

 private:
  class Sink;
  // Hands a batch over, waiting while the queue is full; false once cancelled.
  bool push(AnagramBatch batch);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<AnagramBatch> queue_;
  bool cancelled_ = false;
  std::atomic<bool> stop_ = false;  // read by the search between two steps, without the lock
  bool merge_ = false;              // timed: a batch the screen is slow to take grows instead
  std::thread thread_;
};

}  // namespace words
