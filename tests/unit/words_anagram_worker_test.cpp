// The search thread: batches in order through its queue, the cap on completions kept, and a
// cancel that stops a search at once and ends its thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <thread>
#include <vector>

#include "words/anagram_worker.h"

using words::AnagramBatch;
using words::AnagramSink;
using words::AnagramWorker;
using words::WordIndex;

namespace {

// A search that finds completions {i, i + 1} for i = 0 to count - 1.
words::SearchJob counting(std::size_t count) {
  return [count](AnagramSink& sink) {
    for (std::size_t i = 0; i < count; ++i) {
      const WordIndex pair[] = {static_cast<WordIndex>(i), static_cast<WordIndex>(i + 1)};
      if (!sink.found(pair)) return false;
    }
    return true;
  };
}

// Every batch to the last, waiting for each.
std::vector<AnagramBatch> all_batches(AnagramWorker& w) {
  std::vector<AnagramBatch> out;
  do out.push_back(w.wait());
  while (!out.back().last);
  return out;
}

}  // namespace

TEST(AnagramWorker, HandsEveryCompletionOverInOrderThenSaysItIsOver) {
  AnagramWorker w(counting(1234), 5000, AnagramWorker::Flush::WhenFull);
  const std::vector<AnagramBatch> batches = all_batches(w);
  // Untimed, the batches are cut only when full: the same every run.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].found, AnagramWorker::kBatchSize);
  EXPECT_EQ(batches[2].found, 1234 - 2 * AnagramWorker::kBatchSize);
  std::size_t next = 0;
  for (const AnagramBatch& b : batches) {
    EXPECT_EQ(b.ends.size(), b.found);
    std::uint32_t from = 0;
    for (std::uint32_t end : b.ends) {
      ASSERT_EQ(end - from, 2u);
      EXPECT_EQ(b.words[from], next);
      EXPECT_EQ(b.words[from + 1], next + 1);
      ++next;
      from = end;
    }
  }
  EXPECT_EQ(next, 1234u);
  EXPECT_FALSE(w.take());  // nothing after the last
}

TEST(AnagramWorker, PastTheCapOnlyTheCountGoesOn) {
  if (!words::kSearchThreads) GTEST_SKIP() << "run in place, the search stops at the cap";
  AnagramWorker w(counting(1700), 600, AnagramWorker::Flush::WhenFull);
  std::size_t found = 0, kept = 0;
  for (const AnagramBatch& b : all_batches(w)) {
    found += b.found;
    kept += b.ends.size();
    EXPECT_EQ(b.words.size(), 2 * b.ends.size());
  }
  EXPECT_EQ(found, 1700u);
  EXPECT_EQ(kept, 600u);
}

TEST(AnagramWorker, CancelStopsASearchMidWayAndEndsItsThread) {
  // A slow search: one completion, then nothing but steps until it is told to stop.
  std::atomic<bool> ended = false;
  auto slow = [&](AnagramSink& sink) {
    const WordIndex one[] = {7};
    sink.found(one);
    while (sink.go_on()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ended = true;
    return false;
  };
  AnagramWorker w(slow, 100, AnagramWorker::Flush::Timed);
  // Timed, the first completion comes out without waiting for a full batch.
  const AnagramBatch first = w.wait();
  EXPECT_EQ(first.found, 1u);
  EXPECT_FALSE(first.last);
  w.cancel();
  // Its thread is over: the program spends nothing on it after.
  EXPECT_TRUE(ended) << "cancel came back before the search ended";
  EXPECT_FALSE(w.take());
}

TEST(AnagramWorker, ASearchBlockedOnAFullQueueIsCancelledToo) {
  // Nobody takes the batches: the search waits for room, and going away must not wait for it.
  std::atomic<bool> ended = false;
  {
    AnagramWorker w(
        [&](AnagramSink& sink) {
          const bool done = counting(1000000)(sink);
          ended = true;
          return done;
        },
        10, AnagramWorker::Flush::WhenFull);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ended);
}

TEST(AnagramWorker, InPlaceASearchPastItsBudgetEndsSayingItWasCut) {
  if (words::kSearchThreads) GTEST_SKIP() << "a search on a thread of its own has no budget";
  const auto asking = [](long questions) -> words::SearchJob {
    return [questions](AnagramSink& sink) {
      for (long i = 0; i < questions; ++i) {
        if (!sink.go_on()) return false;
      }
      return true;
    };
  };
  words::set_in_place_budget(100);
  AnagramWorker within(asking(100), 10, AnagramWorker::Flush::WhenFull);
  AnagramWorker past(asking(101), 10, AnagramWorker::Flush::WhenFull);
  words::set_in_place_budget(words::kInPlaceBudget);
  const std::vector<AnagramBatch> ended = all_batches(within);
  EXPECT_FALSE(ended.back().cut);
  const std::vector<AnagramBatch> cut = all_batches(past);
  EXPECT_TRUE(cut.back().cut);
}

TEST(AnagramWorker, TimedASlowScreenDoesNotHoldTheSearchBack) {
  if (!words::kSearchThreads) GTEST_SKIP() << "run in place, there is no screen to wait for";
  // The screen takes nothing until the search is over: the search must end all the same, its
  // batches waiting for the screen grown rather than the search waiting.
  std::mutex m;
  std::condition_variable cv;
  bool over = false;
  AnagramWorker w(
      [&](AnagramSink& sink) {
        const bool done = counting(300000)(sink);
        std::lock_guard lock(m);
        over = true;
        cv.notify_all();
        return done;
      },
      1000, AnagramWorker::Flush::Timed);
  {
    std::unique_lock lock(m);
    // A guard against hanging, not a timing: the search ends long before.
    cv.wait_for(lock, std::chrono::seconds(60), [&] { return over; });
  }
  ASSERT_TRUE(over) << "the search waited for the screen";
  std::size_t found = 0, kept = 0;
  std::uint32_t next = 0;
  for (const AnagramBatch& b : all_batches(w)) {
    found += b.found;
    kept += b.ends.size();
    std::uint32_t from = 0;
    for (std::uint32_t end : b.ends) {
      EXPECT_EQ(b.words[from], next++);
      from = end;
    }
  }
  EXPECT_EQ(found, 300000u);
  EXPECT_EQ(kept, 1000u);
}
