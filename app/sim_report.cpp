// What the balance simulator tells: the table per level, its outliers, JSON,
// CSV and the difficulty chart.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/sim_command.h"
#include "art/image.h"
#include "platform/bitmap_font.h"

namespace gf {
namespace {

// Takes its own copy because it sorts, so the caller's order is untouched. An even count gives the
// mean of the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. The cast comes
// before the addition, so two large scores cannot overflow an int.
double Median(std::vector<int> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (static_cast<double>(v[n / 2 - 1]) + v[n / 2]) / 2;
}

std::string Fixed(double v, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// Red goes in the lowest byte and alpha in the highest: Pack(20, 22, 40) is 0xFF281614. Each
// channel must lie in 0..255, or its upper bits run into the next one.
constexpr uint32_t Pack(int r, int g, int b, int a = 255) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

// Fills the half-open box from x0,y0 up to but not including x1,y1. It is clipped to the image
// first, so callers may pass boxes that hang over the edge; an empty or inverted box draws
// nothing, as for a bar with win rate 0.
void FillRect(art::Image& img, int x0, int y0, int x1, int y1, uint32_t c) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(img.width, x1);
  y1 = std::min(img.height, y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) img.pixels[static_cast<size_t>(y) * img.width + x] = c;
}

// A line `thick` pixels wide, stepped along its longer axis.
void Line(art::Image& img, float x0, float y0, float x1, float y1, uint32_t c, int thick = 3) {
  // The extra step keeps the divisor above zero when both ends coincide, and keeps the stamps less
  // than a pixel apart: 0,0 to 10,4 takes 11 steps, so no gaps show.
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
    const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
    FillRect(img, x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
  }
}

}  // namespace

// Groups the runs by level in an ordered map, so the result ascends by level whatever the order of
// the runs, and a level without runs has no entry. The map holds pointers into `runs`, which must
// stay unchanged meanwhile.
std::vector<SimLevel> Summarise(const std::vector<SimRun>& runs) {
  std::map<int, std::vector<const SimRun*>> byLevel;
  for (const SimRun& r : runs) byLevel[r.level].push_back(&r);
  std::vector<SimLevel> out;
  for (const auto& [level, rs] : byLevel) {
    SimLevel s;
    s.level = level;
    s.runs = static_cast<int>(rs.size());
    std::vector<int> scores;
    double score = 0, seconds = 0, movesLeft = 0, battery = 0;
    for (const SimRun* r : rs) {
      scores.push_back(r->score);
      score += r->score;
      seconds += r->seconds;
      // Counted before the losses are skipped, so an unfinished run shows up here and still weighs
      // in the means.
      if (r->ended != "over") ++s.unfinished;
      // From here on only wins count; a loss adds nothing to the moves left or the battery sum.
      if (!r->won) continue;
      ++s.wins;
      movesLeft += r->movesLeft;
      battery += r->battery;
      // The clamp keeps the index inside the six slots whatever rating a run carries, since runs
      // may also come from merged files.
      ++s.battery[static_cast<size_t>(std::clamp(r->battery, 0, 5))];
    }
    // A double, so that the divisions below keep their fractions: 3 wins in 4 runs give 0.75.
    const double n = std::max(1, s.runs);
    s.winRate = s.wins / n;
    s.meanScore = score / n;
    s.medianScore = Median(scores);
    // Divided by the wins, unlike the battery mean below, which divides by every run: two wins
    // rated 3 and 5 among four runs give a mean battery of 2.
    s.meanMovesLeft = s.wins ? movesLeft / s.wins : 0;
    s.meanBattery = battery / n;
    s.meanSeconds = seconds / n;
    out.push_back(s);
  }
  return out;
}

// Neighbours are taken by position in `levels`, not by level number, so the list should ascend.
// With win rates 0.8, 0.8, 0.3, 0.9, 0.8 the third faces a mean of 0.825 and is listed; the others
// stay within 0.35 of theirs.
std::vector<SimOutlier> Outliers(const std::vector<SimLevel>& levels, double by) {
  std::vector<SimOutlier> out;
  for (size_t i = 0; i < levels.size(); ++i) {
    double sum = 0;
    int n = 0;
    // The index is unsigned, so i - 3 would wrap round for the first three levels. The end is
    // exclusive: i = 1 in a long list looks at positions 0 to 4.
    for (size_t j = i >= 3 ? i - 3 : 0; j < std::min(levels.size(), i + 4); ++j)
      if (j != i) {
        sum += levels[j].winRate;
        ++n;
      }
    // A lone level has nothing to compare with; skipping it also avoids dividing by zero.
    if (n == 0) continue;
    const double around = sum / n;
    if (std::fabs(levels[i].winRate - around) >= by)
      out.push_back({levels[i].level, levels[i].winRate, around});
  }
  return out;
}

// Gives the statistics unrounded, unlike the CSV and the table, with win rates as fractions. The
// outliers are worked out here from `levels` with the default threshold, as in PrintSimTable.
nlohmann::json SimJson(const SimOptions& o, const std::vector<SimLevel>& levels) {
  nlohmann::json j;
  j["levels"] = {o.from, o.to};
  j["runs"] = o.runs;
  j["bot"] = o.bot == PlayOptions::Bot::First ? "first" : "greedy";
  j["seed"] = o.seed;
  nlohmann::json table = nlohmann::json::array();
  for (const SimLevel& s : levels)
    table.push_back({{"level", s.level},
                     {"runs", s.runs},
                     {"wins", s.wins},
                     {"winRate", s.winRate},
                     {"meanScore", s.meanScore},
                     {"medianScore", s.medianScore},
                     {"meanMovesLeft", s.meanMovesLeft},
                     {"battery", s.battery},
                     {"meanBattery", s.meanBattery},
                     {"meanSeconds", s.meanSeconds},
                     {"unfinished", s.unfinished}});
  j["table"] = std::move(table);
  nlohmann::json outliers = nlohmann::json::array();
  for (const SimOutlier& x : Outliers(levels))
    outliers.push_back({{"level", x.level}, {"winRate", x.winRate}, {"neighbours", x.neighbours}});
  j["outliers"] = std::move(outliers);
  return j;
}

void WriteSimCsv(const std::vector<SimLevel>& levels, std::ostream& out) {
  out << "level,runs,wins,win_rate,mean_score,median_score,mean_moves_left,battery0,battery1,"
         "battery2,battery3,battery4,battery5,mean_battery,mean_seconds,unfinished\n";
  // The fields must follow the order of the header above; the battery loop fills its six columns.
  // Win rates are fractions here (0.7500) where the table shows percent (75.0).
  for (const SimLevel& s : levels) {
    out << s.level << ',' << s.runs << ',' << s.wins << ',' << Fixed(s.winRate, 4) << ','
        << Fixed(s.meanScore, 1) << ',' << Fixed(s.medianScore, 1) << ','
        << Fixed(s.meanMovesLeft, 2);
    for (int b : s.battery) out << ',' << b;
    out << ',' << Fixed(s.meanBattery, 3) << ',' << Fixed(s.meanSeconds, 2) << ',' << s.unfinished
        << '\n';
  }
}

void PrintSimTable(const std::vector<SimLevel>& levels, std::ostream& out) {
  char line[200];
  std::snprintf(line, sizeof line, "%5s %5s %6s %11s %11s %6s %-17s %6s %7s\n", "level", "runs",
                "win%", "mean score", "median", "left", "battery 0-5", "btr", "seconds");
  out << line;
  for (const SimLevel& s : levels) {
    std::string batteries;
    for (size_t i = 0; i < s.battery.size(); ++i)
      batteries += (i ? "/" : "") + std::to_string(s.battery[i]);
    // The widths must match the heading's. They are minimums, so a long battery text pushes the
    // later columns along rather than being cut.
    std::snprintf(line, sizeof line, "%5d %5d %6.1f %11.0f %11.0f %6.2f %-17s %6.2f %7.1f%s\n",
                  s.level, s.runs, 100 * s.winRate, s.meanScore, s.medianScore, s.meanMovesLeft,
                  batteries.c_str(), s.meanBattery, s.meanSeconds,
                  s.unfinished ? "  (some runs did not finish)" : "");
    out << line;
  }
  const std::vector<SimOutlier> outliers = Outliers(levels);
  if (outliers.empty()) return;
  out << "\nfar from their neighbours (win rate against the mean of up to 3 on each side):\n";
  for (const SimOutlier& x : outliers) {
    std::snprintf(line, sizeof line, "  level %3d  %5.1f%%  against %5.1f%%  %s\n", x.level,
                  100 * x.winRate, 100 * x.neighbours,
                  x.winRate < x.neighbours ? "harder" : "easier");
    out << line;
  }
}

art::Image DrawSimChart(const SimOptions& o, const std::vector<SimLevel>& levels) {
  constexpr int kLeft = 70, kRight = 70, kTop = 50, kBottom = 50, kPlotH = 360;
  // At least one slot, so an empty list still gives a valid, bare chart and no division by zero
  // below.
  const int count = std::max<int>(1, static_cast<int>(levels.size()));
  // Bars share about 1100 pixels: 100 levels get 11 each. Beyond the limits the image's width
  // gives way instead, so 1000 levels take 3 pixels each and 10 levels take 40.
  const int barW = std::clamp(1100 / count, 3, 40);
  art::Image img;
  img.width = kLeft + kRight + barW * count;
  img.height = kTop + kPlotH + kBottom;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, Pack(20, 22, 40));
  const uint32_t grid = Pack(60, 64, 96), text = Pack(230, 230, 240);
  const uint32_t win = Pack(60, 120, 200), battery = Pack(250, 200, 40);
  const int plotR = kLeft + barW * count;
  // Rows count downwards, so fraction 0 is the bottom of the plot at y = 410 and 1 its top at y =
  // 50. Win rate and battery / 5 share this scale.
  auto yOf = [&](double fraction) {
    return kTop + kPlotH - static_cast<int>(std::lround(fraction * kPlotH));
  };

  for (int i = 0; i <= 4; ++i) {
    const int y = yOf(i / 4.0);
    FillRect(img, kLeft, y, plotR, y + 1, grid);
    bitmap_font::Draw(img, 8, y - 7, std::to_string(i * 25), win, 2);
    // The battery scale beside the same grid lines: 0.00, 1.25, 2.50, 3.75 and 5.00.
    const std::string b = Fixed(i * 5 / 4.0, 2);
    bitmap_font::Draw(img, plotR + 8, y - 7, b, battery, 2);
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    const int x = kLeft + static_cast<int>(i) * barW;
    const int top = yOf(levels[i].winRate);
    // Wider bars give up a pixel on each side as a gap; at 3 or 4 pixels that would eat most of
    // the bar, so those touch.
    FillRect(img, x + (barW > 4 ? 1 : 0), top, x + barW - (barW > 4 ? 1 : 0), yOf(0), win);
    const int tick = levels[i].level;
    // Up to 20 levels are all labelled; beyond that only the first and the multiples of ten, so
    // that labels do not run together.
    if (tick % 10 == 0 || levels.size() <= 20 || i == 0) {
      FillRect(img, x + barW / 2, yOf(0), x + barW / 2 + 1, yOf(0) + 6, text);
      const std::string label = std::to_string(tick);
      bitmap_font::Draw(img, x + barW / 2 - bitmap_font::Width(label, 2) / 2, yOf(0) + 10, label, text, 2);
    }
  }
  for (size_t i = 1; i < levels.size(); ++i) {
    // The middle of the previous level's bar: with 40-pixel bars the first segment runs from x =
    // 90 to 130.
    const float x0 = kLeft + (static_cast<float>(i) - 0.5f) * barW;
    const float x1 = x0 + barW;
    Line(img, x0, yOf(levels[i - 1].meanBattery / 5), x1, yOf(levels[i].meanBattery / 5), battery);
  }
  // One level makes no segment, so its battery is marked with a small square instead.
  if (levels.size() == 1) {
    const int x = kLeft + barW / 2, y = yOf(levels[0].meanBattery / 5);
    FillRect(img, x - 4, y - 4, x + 4, y + 4, battery);
  }
  const std::string title = "Levels " + std::to_string(o.from) + "-" + std::to_string(o.to) + "  " +
                            std::to_string(o.runs) + " runs each  " +
                            (o.bot == PlayOptions::Bot::First ? "first" : "greedy") + " bot";
  bitmap_font::Draw(img, kLeft, 14, title, text, 2);
  bitmap_font::Draw(img, 8, kTop + kPlotH + 30, "win rate (bars)", win, 2);
  const std::string right = "mean battery (line)";
  bitmap_font::Draw(img, img.width - 8 - bitmap_font::Width(right, 2), kTop + kPlotH + 30, right, battery,
                2);
  return img;
}

}  // namespace gf
