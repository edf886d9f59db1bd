// Several programs writing in one folder, their steps interleaved through the folder's test hook:
// the lock between check and publish keeps every program's word true and no work lost unsaid.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/folder.h"
#include "support/folder_support.h"
#include "support/harness.h"

using namespace testing_support::folder_names;

namespace {

using Operation = std::function<Status(Folder&)>;

// One program: a Folder of its own on the shared folder and a thread running its write. Held,
// it stops at Moment::Checked (under the lock, everything checked, nothing published) until let go.
class Program {
 public:
  enum class State { Idle, Running, Waiting, Held, Done };

  explicit Program(const std::string& dir) : folder_(dir) {
    // Long enough never to give up while a test holds another program.
    folder_.set_lock_wait(std::chrono::seconds(60), std::chrono::seconds(60));
    folder_.set_test_hook([this](Moment m) {
      std::unique_lock lock(mutex_);
      if (m == Moment::LockBusy) {
        state_ = State::Waiting;
        changed_.notify_all();
        return;
      }
      if (!hold_ || m != Moment::Checked) return;
      state_ = State::Held;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !hold_; });
      state_ = State::Running;
    });
  }
  ~Program() {
    if (thread_.joinable()) thread_.join();
  }

  // Starts the write; returns once it is done, held at its check, or waiting for the lock.
  void start(Operation op, bool hold) {
    {
      std::lock_guard lock(mutex_);
      hold_ = hold;
      state_ = State::Running;
    }
    thread_ = std::thread([this, op = std::move(op)] {
      const Status s = op(folder_);
      std::lock_guard lock(mutex_);
      result_ = s;
      state_ = State::Done;
      changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::Running; });
  }
  // Lets a held program go on and waits for it to finish.
  Status finish() {
    {
      std::lock_guard lock(mutex_);
      hold_ = false;
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    return result_;
  }
  State state() {
    std::lock_guard lock(mutex_);
    return state_;
  }

 private:
  Folder folder_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_ = false;
  State state_ = State::Idle;
  Status result_;
  std::thread thread_;
};

// The steps of an interleaving: start a program to its end (Run), or until its check (Hold), or
// let a held one go (Let). A program started while another holds the lock waits for it.
enum class Do { Run, Hold, Let };
struct Step {
  Do what;
  int program;
};

// An order of the programs' steps, and which program passes its check first.
struct Order {
  const char* what;
  std::vector<Step> steps;
  int first;
};

// Five orders of two programs: one after the other either way, one held between its check and
// its publishing while the other comes (and waits), either way, and both held in turn.
const std::vector<Order> kTwoOrders = {
    {"A then B", {{Do::Run, 0}, {Do::Run, 1}}, 0},
    {"B then A", {{Do::Run, 1}, {Do::Run, 0}}, 1},
    {"A held at its check while B comes", {{Do::Hold, 0}, {Do::Run, 1}, {Do::Let, 0}}, 0},
    {"B held at its check while A comes", {{Do::Hold, 1}, {Do::Run, 0}, {Do::Let, 1}}, 1},
    {"both held in turn", {{Do::Hold, 0}, {Do::Hold, 1}, {Do::Let, 0}, {Do::Let, 1}}, 0},
};

// Five orders of three programs.
const std::vector<Order> kThreeOrders = {
    {"A, B, C", {{Do::Run, 0}, {Do::Run, 1}, {Do::Run, 2}}, 0},
    {"C, B, A", {{Do::Run, 2}, {Do::Run, 1}, {Do::Run, 0}}, 2},
    {"A held while B and C come", {{Do::Hold, 0}, {Do::Run, 1}, {Do::Run, 2}, {Do::Let, 0}}, 0},
    {"B held while C and A come", {{Do::Hold, 1}, {Do::Run, 2}, {Do::Run, 0}, {Do::Let, 1}}, 1},
    {"C held while A comes, then B", {{Do::Hold, 2}, {Do::Run, 0}, {Do::Let, 2}, {Do::Run, 1}}, 2},
};

// Runs the programs' operations in the order given; what each was told.
std::vector<Status> interleave(const std::string& dir, const std::vector<Operation>& ops, const Order& order) {
  std::vector<std::unique_ptr<Program>> programs;
  for (std::size_t i = 0; i < ops.size(); ++i) programs.push_back(std::make_unique<Program>(dir));
  std::vector<bool> started(ops.size(), false);
  for (const Step& s : order.steps) {
    Program& p = *programs[static_cast<std::size_t>(s.program)];
    if (s.what == Do::Let) {
      p.finish();
      continue;
    }
    p.start(ops[static_cast<std::size_t>(s.program)], s.what == Do::Hold);
    started[static_cast<std::size_t>(s.program)] = true;
    // Another program holding the lock makes this one wait: that is what the order means.
    if (s.what == Do::Run && p.state() != Program::State::Done) {
      EXPECT_EQ(p.state(), Program::State::Waiting);
    }
  }
  std::vector<Status> told;
  for (auto& p : programs) told.push_back(p->finish());
  return told;
}

// What a program knows of the file it tied its list to: exactly these bytes.
platform::StillOurs knows(std::string bytes) {
  return [bytes = std::move(bytes)](std::string_view now) { return now == bytes; };
}

const std::string kList = "\"CIAO MONDO\"\r\n\"DOMANI COO\"\r\n\"MODA + CINOO\"\r\n\"COO DOMANI\"\r\n";
const std::string kEntryB = "\"MONDO CIAO\"\r\n";
const std::string kRewrittenA = "\"CIAO MONDO\"\r\n\"MODA + CINOO\"\r\n\"COO DOMANI\"\r\n";

std::vector<std::string> without_temporaries(std::vector<std::string> names) {
  std::erase_if(names, [](const std::string& n) { return n.starts_with("~tmp-"); });
  return names;
}

}  // namespace

// A deletes an entry in its viewer (a rewrite) while B adds an anagram to the same file (an
// append): whoever checks second finds the file changed, writes nothing and is told so.
TEST(FolderLock, ARewriteAndAnAppendNeverLoseEachOthersWork) {
  for (const Order& order : kTwoOrders) {
    SCOPED_TRACE(order.what);
    TempFolder dir;
    dir.write("x.ana", kList);
    const std::vector<Operation> ops = {
        [](Folder& f) { return f.rewrite("x.ana", Match::AnyCase, kRewrittenA, knows(kList)); },
        [](Folder& f) { return f.append("x.ana", Match::AnyCase, kEntryB, knows(kList)); },
    };
    const std::vector<Status> told = interleave(dir.path(), ops, order);
    EXPECT_EQ(told[static_cast<std::size_t>(order.first)], kOk);
    EXPECT_EQ(told[static_cast<std::size_t>(1 - order.first)], failed(Cause::Changed));
    EXPECT_EQ(dir.read("x.ana"), order.first == 0 ? kRewrittenA : kList + kEntryB);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"x.ana"});
  }
}

// B deletes X and saves a list of another phrase as X while A appends to the X it loaded: A's
// anagram never lands in B's file.
TEST(FolderLock, AnAppendNeverLandsInAnotherProgramsNewFile) {
  const std::string roma = "\"ROMA\"\r\n\"AMOR\"\r\n";
  for (const Order& order : kTwoOrders) {
    SCOPED_TRACE(order.what);
    TempFolder dir;
    dir.write("x.ana", kList);
    const std::vector<Operation> ops = {
        [](Folder& f) { return f.append("x.ana", Match::Exact, kEntryB, knows(kList)); },
        [&roma](Folder& f) {
          if (Status s = f.erase("x.ana", Match::Exact); !s.ok()) return s;
          return f.save_new("x.ana", roma);
        },
    };
    const std::vector<Status> told = interleave(dir.path(), ops, order);
    EXPECT_EQ(told[1], kOk);
    // First, A's anagram went into its own file, which B then deleted; second, A was told.
    EXPECT_EQ(told[0], order.first == 0 ? kOk : failed(Cause::Changed));
    EXPECT_EQ(dir.read("x.ana"), roma);
  }
}

// Three programs add an anagram each to the file they all loaded: one lands, the two others
// are told the file changed and write nothing; never an entry lost while success is reported.
TEST(FolderLock, ConcurrentAppendsNeverLoseAnEntryUnsaid) {
  const std::vector<std::string> entries = {"\"A\"\r\n", "\"B\"\r\n", "\"C\"\r\n"};
  for (const Order& order : kThreeOrders) {
    SCOPED_TRACE(order.what);
    TempFolder dir;
    dir.write("x.ana", kList);
    std::vector<Operation> ops;
    for (const std::string& e : entries) {
      ops.push_back([e](Folder& f) { return f.append("x.ana", Match::AnyCase, e, knows(kList)); });
    }
    const std::vector<Status> told = interleave(dir.path(), ops, order);
    for (std::size_t i = 0; i < told.size(); ++i) {
      EXPECT_EQ(told[i], static_cast<int>(i) == order.first ? kOk : failed(Cause::Changed)) << "program " << i;
    }
    EXPECT_EQ(dir.read("x.ana"), kList + entries[static_cast<std::size_t>(order.first)]);
  }
  // Without the check (appends that add to whatever is there) every entry lands.
  TempFolder dir;
  dir.write("x.ana", kList);
  std::vector<Operation> ops;
  for (const std::string& e : entries) ops.push_back([e](Folder& f) { return f.append("x.ana", Match::AnyCase, e); });
  const std::vector<Status> told = interleave(dir.path(), ops, kThreeOrders[2]);
  EXPECT_EQ(told, std::vector<Status>(3, kOk));
  const std::string all = dir.read("x.ana");
  for (const std::string& e : entries) EXPECT_NE(all.find(e), std::string::npos) << e;
  EXPECT_EQ(all.size(), kList.size() + 3 * 5);
}

// Two saves under names that differ only in case: one is saved, the other gets 58, whatever
// the order, even when both were written before either was published.
TEST(FolderLock, SavesOfNamesDifferingOnlyInCaseNeverBothSucceed) {
  const std::vector<std::string> names = {"R1.ana", "r1.ana", "R1.ANA"};
  for (const auto* orders : {&kTwoOrders, &kThreeOrders}) {
    for (const Order& order : *orders) {
      SCOPED_TRACE(order.what);
      TempFolder dir;
      std::vector<Operation> ops;
      for (std::size_t i = 0; i < orders->front().steps.size(); ++i) {
        ops.push_back([name = names[i]](Folder& f) {
          platform::PendingFile pending = f.create_temp();
          pending.write("\"" + name + "\"\r\n");
          return f.publish_new(std::move(pending), name);
        });
      }
      const std::vector<Status> told = interleave(dir.path(), ops, order);
      for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i], static_cast<int>(i) == order.first ? kOk : failed(Cause::AlreadyExists)) << i;
      }
      const std::string& winner = names[static_cast<std::size_t>(order.first)];
      EXPECT_EQ(dir.names(), std::vector<std::string>{winner});
      EXPECT_EQ(dir.read(winner), "\"" + winner + "\"\r\n");
    }
  }
}

// Two programs at 89 files both save: the limit is checked under the lock, so one only is saved.
TEST(FolderLock, TwoSavesAtEightyNineNeverMakeNinetyOne) {
  for (const Order& order : kTwoOrders) {
    SCOPED_TRACE(order.what);
    TempFolder dir;
    for (int i = 0; i < 89; ++i) dir.write("f" + std::to_string(i) + ".ana", "\"X\"\r\n");
    std::vector<Operation> ops;
    for (const char* name : {"a.ana", "b.ana"}) {
      ops.push_back([name](Folder& f) {
        return f.save_new(name, "\"X\"\r\n", [&f] {
          return f.anagram_files().size() >= 90 ? platform::failure(Cause::FolderFull) : Status{};
        });
      });
    }
    const std::vector<Status> told = interleave(dir.path(), ops, order);
    EXPECT_EQ(told[static_cast<std::size_t>(order.first)], kOk);
    EXPECT_EQ(told[static_cast<std::size_t>(1 - order.first)], failed(Cause::FolderFull));
    EXPECT_EQ(without_temporaries(dir.names()).size(), 90u);
  }
}

// A program that holds the lock too long: the other waits a bounded time, tells the user while
// it waits, then gives up with its cause and writes nothing.
TEST(FolderLock, AWaitTooLongIsToldAndGivesUp) {
  TempFolder dir;
  dir.write("x.ana", kList);
  Program holder(dir.path());
  holder.start([](Folder& f) { return f.append("x.ana", Match::AnyCase, kEntryB); }, true);
  ASSERT_EQ(holder.state(), Program::State::Held);
  Folder other(dir.path());
  int notices = 0;
  other.set_lock_wait(std::chrono::milliseconds(300), std::chrono::milliseconds(50));
  int overs = 0;
  other.set_lock_waiter({[&notices] { ++notices; }, {}, [&overs] { ++overs; }});
  EXPECT_EQ(other.append("x.ana", Match::AnyCase, "\"B\"\r\n"), failed(Cause::FolderBusy));
  EXPECT_EQ(other.save_new("y.ana", "\"Y\"\r\n"), failed(Cause::FolderBusy));
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(overs, 2);
  EXPECT_EQ(holder.finish(), kOk);
  EXPECT_EQ(dir.read("x.ana"), kList + kEntryB);
  EXPECT_FALSE(dir.exists("y.ana"));
}

// The user gives the wait up (ESC): the write fails as a wait too long, nothing is written, and
// the notice is taken away; while the wait goes on the user is answered at every pause.
TEST(FolderLock, AWaitTheUserGivesUpWritesNothing) {
  TempFolder dir;
  dir.write("x.ana", kList);
  Program holder(dir.path());
  holder.start([](Folder& f) { return f.append("x.ana", Match::AnyCase, kEntryB); }, true);
  ASSERT_EQ(holder.state(), Program::State::Held);
  Folder other(dir.path());
  other.set_lock_wait(std::chrono::seconds(60), std::chrono::milliseconds(0));
  std::vector<std::string> seen;
  bool shown = false;
  other.set_lock_waiter({[&] {
                           shown = true;
                           seen.push_back("notice");
                         },
                         [&](std::chrono::milliseconds) {
                           seen.push_back("pause");
                           return !shown;  // ESC as soon as the notice is seen
                         },
                         [&] { seen.push_back("over"); }});
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "save" : "append");
    seen.clear();
    shown = false;
    const Status s = save ? other.save_new("y.ana", "\"Y\"\r\n") : other.append("x.ana", Match::AnyCase, "\"B\"\r\n");
    EXPECT_EQ(s, failed(Cause::FolderBusy));
    EXPECT_EQ(seen, (std::vector<std::string>{"notice", "pause", "over"}));
  }
  EXPECT_EQ(holder.finish(), kOk);
  EXPECT_EQ(dir.read("x.ana"), kList + kEntryB);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"x.ana"});
}

// The clean-up at start never waits for another program's lock, so that the start screen comes
// up at once; it is done at the next look at the folder once the lock is free.
TEST(FolderLock, TheCleanUpAtStartNeverWaitsForTheLock) {
  TempFolder dir;
  dir.write("x.ana", kList);
  Program holder(dir.path());
  holder.start([](Folder& f) { return f.append("x.ana", Match::AnyCase, kEntryB); }, true);
  ASSERT_EQ(holder.state(), Program::State::Held);
  dir.write("~tmp-0123456789abcdef", "left by a killed program");
  Folder starting(dir.path());
  // Were it to wait, it would give up soon, and say so here.
  starting.set_lock_wait(std::chrono::milliseconds(100), std::chrono::milliseconds(100));
  bool waited = false;
  starting.set_test_hook([&waited](Moment m) { waited = waited || m == Moment::LockBusy; });
  starting.clean_up();
  EXPECT_FALSE(waited);
  EXPECT_EQ(starting.anagram_files().size(), 1u);
  EXPECT_TRUE(dir.exists("~tmp-0123456789abcdef"));
  EXPECT_EQ(holder.finish(), kOk);
  EXPECT_EQ(starting.anagram_files().size(), 1u);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"x.ana"});
  EXPECT_FALSE(waited);
}
