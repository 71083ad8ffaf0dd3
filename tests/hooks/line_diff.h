// A line diff of two texts, the way version control shows a change to a file.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tailwick::testing {

inline std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

struct LineDiff {
  std::vector<std::string> removed;
  std::vector<std::vector<std::string>> addedRuns;  // consecutive added lines
};

// A longest-common-subsequence line diff, as version control shows it.
inline LineDiff diffLines(const std::vector<std::string>& before,
                          const std::vector<std::string>& after) {
  const std::size_t n = before.size();
  const std::size_t m = after.size();
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1
                                           : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  LineDiff diff;
  std::vector<std::string> run;
  const auto endRun = [&] {
    if (!run.empty()) diff.addedRuns.push_back(std::move(run));
    run.clear();
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && before[i] == after[j]) {
      endRun();
      ++i;
      ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      run.push_back(after[j++]);
    } else {
      diff.removed.push_back(before[i++]);
    }
  }
  endRun();
  return diff;
}

}  // namespace tailwick::testing
