// The search for the fewest bytes of a change: rows in order, each row's columns in order, every
// choice of the sequences at each cell weighed by its bytes.
#include "fewest_bytes.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace bench {

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kNever = std::numeric_limits<int>::max() / 4;

int next_tab(int col) { return std::min(kCols, ((col - 1) / 8 + 1) * 8 + 1); }

// HT from column from to column to: how many, or kNever where the stops miss it.
int tabs_between(int from, int to) {
  int n = 0;
  for (int c = from; c < to && c < kCols; ++n) {
    c = next_tab(c);
    if (c == to) return n + 1;
  }
  return kNever;
}

class Search {
 public:
  Search(const Snapshot& before, const Snapshot& after, SearchOptions options)
      : before_(before), after_(after), options_(options) {
    pens_.push_back(before.pen);
    for (const ShownCell& c : after.cells) {
      if (std::find(pens_.begin(), pens_.end(), c.attr) == pens_.end()) pens_.push_back(c.attr);
    }
    const int p = pen_count();
    sgr_.assign(static_cast<std::size_t>(p * p), 0);
    for (int a = 0; a < p; ++a) {
      for (int b = 0; b < p; ++b) sgr_[static_cast<std::size_t>(a * p + b)] = sgr_bytes(pens_[a], pens_[b]);
    }
  }

  int fewest() {
    int best = run(-1);  // no clear
    for (int q = 0; q < pen_count(); ++q) best = std::min(best, run(q));
    return best;
  }

 private:
  int pen_count() const { return static_cast<int>(pens_.size()); }
  int sgr(int from, int to) const { return sgr_[static_cast<std::size_t>(from * pen_count() + to)]; }
  int pen_of(const ShownCell& c) const {
    return static_cast<int>(std::find(pens_.begin(), pens_.end(), c.attr) - pens_.begin());
  }
  ShownCell blank(int pen) const { return ShownCell{' ', pens_[static_cast<std::size_t>(pen)]}; }

  // Across a row from column from to column to, over cells that need nothing.
  int skip_cost(int from, int to) const {
    int cost = std::min(csi_bytes(to - from), csi_bytes(to));
    if (options_.tabs) cost = std::min(cost, tabs_between(from, to));
    return cost;
  }

  // From one place to another with nothing written: for the cursor's last place.
  int move_cost(int row, int col, int to_row, int to_col) const {
    if (row == to_row && col == to_col) return 0;
    int best = cup_bytes(to_row, to_col);
    auto along = [&](int from_col) {  // on the right row, from a known column or unknown (0)
      int cost = 1 + (to_col == 1 ? 0 : csi_bytes(to_col - 1));  // CR, then forward
      cost = std::min(cost, csi_bytes(to_col));
      if (from_col == to_col) cost = 0;
      if (from_col > 0 && to_col > from_col) cost = std::min(cost, skip_cost(from_col, to_col));
      if (from_col > to_col) cost = std::min(cost, from_col - to_col);
      return cost;
    };
    if (row == to_row) best = std::min(best, along(col));
    if (row > 0 && to_row > row) best = std::min(best, (to_row - row) + along(col));
    return best;
  }

  // The whole change with the screen first cleared in pen clear (-1: not cleared).
  int run(int clear) {
    const int p = pen_count();
    std::vector<ShownCell> old(before_.cells.begin(), before_.cells.end());
    int start_cost = 0;
    int start_pen = 0;
    if (clear >= 0) {
      std::fill(old.begin(), old.end(), blank(clear));
      start_cost = sgr(0, clear) + 4;  // CSI 2 J
      start_pen = clear;
    }
    // Where each row ends: cost by (column the cursor stands on, 0 when unknown; pen).
    const int ends = (kCols + 1) * p;
    std::vector<int> end_cost(static_cast<std::size_t>(ends), kNever);
    int end_row = before_.row;
    end_cost[static_cast<std::size_t>(before_.col * p + start_pen)] = start_cost;

    for (int r = 1; r <= kRows; ++r) {
      const ShownCell* want = &after_.cells[static_cast<std::size_t>((r - 1) * kCols)];
      const ShownCell* had = &old[static_cast<std::size_t>((r - 1) * kCols)];
      if (std::equal(want, want + kCols, had)) continue;
      std::vector<int> next_end = row_costs(r, want, had, end_row, end_cost);
      end_cost.swap(next_end);
      end_row = r;
    }

    int best = kNever;
    const int toggle = after_.cursor_visible != before_.cursor_visible ? 6 : 0;  // CSI ? 25 h or l
    for (int x = 0; x <= kCols; ++x) {
      for (int q = 0; q < p; ++q) {
        const int c = end_cost[static_cast<std::size_t>(x * p + q)];
        if (c >= kNever) continue;
        const int place = after_.cursor_visible ? move_cost(end_row, x, after_.row, after_.col) : 0;
        best = std::min(best, c + place + toggle);
      }
    }
    return best;
  }

  // One row: from the ends of the row before (row from_row) to this row's ends.
  std::vector<int> row_costs(int r, const ShownCell* want, const ShownCell* had, int from_row,
                             const std::vector<int>& from_end) const {
    const int p = pen_count();
    const int erased_states = p + 1;  // what an EL left: nothing (p), or blanks in a pen
    auto index = [&](int k, int pen, int erased) {
      return static_cast<std::size_t>((k * p + pen) * erased_states + erased);
    };
    std::vector<int> cost(static_cast<std::size_t>((kCols + 2) * p * erased_states), kNever);
    auto relax = [&](int k, int pen, int erased, int c) {
      int& slot = cost[index(k, pen, erased)];
      slot = std::min(slot, c);
    };
    auto correct = [&](int k, int erased) {
      const ShownCell& was = erased < p ? blank(erased) : had[k - 1];
      return was == want[k - 1];
    };

    // Onto the row at column c, every cell before it already right.
    int first_wrong = 1;
    while (first_wrong <= kCols && had[first_wrong - 1] == want[first_wrong - 1]) ++first_wrong;
    for (int x = 0; x <= kCols; ++x) {
      for (int q = 0; q < p; ++q) {
        const int base = from_end[static_cast<std::size_t>(x * p + q)];
        if (base >= kNever) continue;
        for (int c = 1; c <= first_wrong; ++c) {
          int way = cup_bytes(r, c);
          if (from_row >= 1 && r > from_row) {
            const int feeds = r - from_row;
            way = std::min(way, feeds + 1 + (c == 1 ? 0 : std::min(csi_bytes(c - 1), options_.tabs ? tabs_between(1, c) : kNever)));
            way = std::min(way, feeds + csi_bytes(c));
            if (x > 0) {
              if (c == x) way = std::min(way, feeds);
              if (c > x) way = std::min(way, feeds + skip_cost(x, c));
              if (c < x) way = std::min(way, feeds + (x - c));
            }
          }
          if (from_row == r) {  // the first row worked on is the cursor's own
            if (x > 0 && c == x) way = 0;
            if (x > 0 && c > x) way = std::min(way, skip_cost(x, c));
            if (x > 0 && c < x) way = std::min(way, x - c);
            way = std::min(way, 1 + (c == 1 ? 0 : csi_bytes(c - 1)));
            way = std::min(way, csi_bytes(c));
          }
          relax(c, q, p, base + way);
        }
      }
    }

    std::vector<int> ends(static_cast<std::size_t>((kCols + 1) * p), kNever);
    auto end_here = [&](int x, int pen, int c) {
      int& slot = ends[static_cast<std::size_t>(x * p + pen)];
      slot = std::min(slot, c);
    };
    for (int k = 1; k <= kCols + 1; ++k) {
      // EL here, in any pen: every cell from k on a blank of it.
      if (k <= kCols) {
        for (int q = 0; q < p; ++q) {
          for (int e = 0; e <= p; ++e) {
            const int c = cost[index(k, q, e)];
            if (c >= kNever) continue;
            for (int to = 0; to < p; ++to) {
              if (to != e) relax(k, to, to, c + sgr(q, to) + 3);
            }
          }
        }
      }
      for (int q = 0; q < p; ++q) {
        for (int e = 0; e <= p; ++e) {
          const int c = cost[index(k, q, e)];
          if (c >= kNever) continue;
          int right_to = k;  // the cells from k that need nothing
          while (right_to <= kCols && correct(right_to, e)) ++right_to;
          if (right_to > kCols) end_here(k > kCols ? 0 : k, q, c);
          if (k > kCols) continue;
          // Over cells that need nothing.
          for (int j = k + 1; j <= right_to && j <= kCols; ++j) relax(j, q, e, c + skip_cost(k, j));
          // The cell written, and with REP the like cells after it.
          const ShownCell& w = want[k - 1];
          const int wp = pen_of(w);
          const int written = c + sgr(q, wp) + utf8_bytes(w.ch);
          relax(k + 1, wp, e, written);
          int like = 1;
          while (k + like <= kCols && want[k - 1 + like] == w) ++like;
          if (options_.repeat) {
            for (int m = 2; m <= like; ++m) relax(k + m, wp, e, written + csi_bytes(m - 1));
          }
          // ECH over blanks of one pen, the cursor staying; then onward over what needs nothing.
          if (w.ch == ' ') {
            for (int m = 1; m <= like; ++m) {
              const int erased = c + sgr(q, wp) + csi_bytes(m);
              int j = k + m;
              while (j <= kCols && correct(j, e)) ++j;
              if (j > kCols) end_here(k, wp, erased);
              for (int to = k + m; to <= j && to <= kCols; ++to) relax(to, wp, e, erased + skip_cost(k, to));
            }
          }
        }
      }
    }
    return ends;
  }

  const Snapshot& before_;
  const Snapshot& after_;
  SearchOptions options_;
  std::vector<Attr> pens_;  // the pen before, then every attribute of the screen after
  std::vector<int> sgr_;    // bytes from pen to pen
};

}  // namespace

int fewest_bytes(const Snapshot& before, const Snapshot& after, SearchOptions options) {
  return Search(before, after, options).fewest();
}

}  // namespace bench
