/*
 * Compares the level table the game produces with one written out by hand, and checks the layout
 * of its printed form. Each written row is cut into twelve columns by Split and turned by Expected
 * into an object with the same field names as the JSON table, so the two can be compared field by
 * field. The rows are matched by position and not by number, which means that both tables must
 * list the levels in the same order. The print test reads single lines back and looks for a few
 * known entries.
 */
#include "levels/level_print.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gf {
namespace {

// The level table as designers write it: level | moves | goal | colours |
// essence chance | essence weights | pearl | hazard | shock | covers | smoke |
// pre-set, blank where the level keeps the default.
const char* const kExpectedRows = R"(
    1   | 13 | 10000    | 4 |    |          |    |           |    |          |     | SPLASH_SQR
    2   | 12 | 10000    | 4 |    |          |    |           |    |          |     | ONE_MORE
    3   | 13 | 12500    | 4 |    |          |    |           |    |          |     | ALL_SAME
    4   | 12 | 12500    | 4 |    |          |    |           |    |          |     |
    5   | 15 | 15000    | 4 |    |          |    |           |    |          |     |
    6   | 14 | 15000    | 5 |    |          |    |           |    |          |     |
    7   | 18 | 17500    | 5 |    |          |    |           |    |          |     |
    8   | 14 | 15000    | 5 |    |          |    |           |    |          |     |
    9   | 13 | 15000    | 5 |    |          |    |           |    |          |     |
    10  | 21 | 25000    | 5 |    |          |    |           |    |          |     |
    11  | 18 | 20000    | 5 | 27 | S1       |    |           |    |          |     |
    12  | 17 | 20000    | 5 | 27 | O1       |    |           |    |          |     |
    13  | 17 | 25000    | 5 | 20 | S1 O1    |    |           |    |          |     |
    14  | 18 | 25000    | 5 | 20 | A1       |    |           |    |          |     |
    15  | 22 | 30000    | 6 | 27 | S1       |    |           |    |          |     | SPLASH_SQR
    16  | 18 | 30000    | 5 | 27 | O1       |    |           |    |          |     |
    17  | 30 | 35000    | 5 | 27 | S1       |    |           |    |          |     |
    18  | 23 | 30000    | 5 | 30 | A1       |    |           |    |          |     |
    19  | 22 | 30000    | 5 | 30 | S4 O2    |    |           |    |          |     |
    20  | 30 | 50000    | 6 | 30 | S4 A1    |    |           |    |          |     | SPLASH_SQR
    21  | 20 | 4 bulbs  | 5 | 27 | A1       | 27 |           |    |          |     |
    22  | 30 | 6 bulbs  | 5 | 25 | S4 A1    | 27 |           |    |          |     |
    23  | 24 | 6 bulbs  | 5 | 25 | O1       | 24 |           |    |          |     |
    24  | 30 | 9 bulbs  | 5 | 27 | S4 A1    | 24 |           |    |          |     |
    25  | 32 | 55000    | 6 | 27 | O2 A1    |    |           |    |          |     | SPLASH_SQR
    26  | 35 | 45000    | 5 | 27 | S4 O1    |    |           |    |          |     |
    27  | 30 | 50000    | 5 | 30 | S4 O2 A1 |    |           |    |          |     |
    28  | 30 | 50000    | 5 | 30 | O1       |    |           |    |          |     |
    29  | 30 | 60000    | 5 | 30 | S4 A1    |    |           |    |          |     |
    30  | 40 | 100000   | 6 | 33 | S4 O1    |    |           |    |          |     | ONE_MORE
    31  | 20 | 20000    | 5 | 27 | S1       |    | 21 bound  |    |          |     |
    32  | 19 | 20000    | 5 | 27 | O1       |    | 20 bound  |    |          |     |
    33  | 22 | 6 bulbs  | 5 | 20 | S1 O1    | 24 | 19 bound  |    |          |     |
    34  | 20 | 25000    | 5 | 20 | A1       |    | 18 bound  |    |          |     |
    35  | 24 | 30000    | 6 | 27 | S1       |    | 17 bound  |    |          |     |
    36  | 20 | 6 bulbs  | 5 | 27 | O1       | 24 | 16 bound  |    |          |     |
    37  | 30 | 35000    | 5 | 27 | S1 O1    |    | 15 bound  |    |          |     |
    38  | 25 | 30000    | 5 | 30 | A1       |    | 14 bound  |    |          |     |
    39  | 24 | 30000    | 5 | 30 | S4 O2    |    | 13 bound  |    |          |     |
    40  | 30 | 50000    | 6 | 30 | S4 A1    |    | 12 bound  |    |          |     | ALL_SAME
    41  | 33 | 40000    | 5 | 25 | S4 O1    |    | 21 frozen |    |          |     |
    42  | 31 | 45000    | 5 | 27 | O2 A1    |    | 20 frozen |    |          |     |
    43  | 30 | 9 bulbs  | 5 | 25 | O1       | 24 | 19 frozen |    |          |     |
    44  | 30 | 40000    | 5 | 27 | A1       |    | 18 frozen |    |          |     |
    45  | 32 | 55000    | 6 | 27 | S1       |    | 17 frozen |    |          |     | ALL_SAME
    46  | 27 | 9 bulbs  | 5 | 27 | A1       | 24 | 16 frozen |    |          |     |
    47  | 30 | 50000    | 5 | 30 | S4 O1    |    | 15 frozen |    |          |     |
    48  | 30 | 50000    | 5 | 30 | O1 A1    |    | 14 frozen |    |          |     |
    49  | 30 | 60000    | 5 | 30 | S4 A1    |    | 13 frozen |    |          |     |
    50  | 40 | 85000    | 6 | 33 | S4 O1 A1 |    | 12 frozen |    |          |     | ALL_SAME
    51  | 20 | 20000    | 5 | 27 | S1       | 27 |           |    |          |     |
    52  | 19 | 20000    | 5 | 27 | O1       | 27 |           |    |          |     |
    53  | 28 | 10 bulbs | 5 | 25 | S1 O1    | 24 |           |    |          |     |
    54  | 20 | 25000    | 5 | 20 | A1       | 27 |           |    |          |     |
    55  | 24 | 30000    | 6 | 27 | S1       | 30 |           |    |          |     |
    56  | 25 | 10 bulbs | 5 | 27 | O1       | 24 |           |    |          |     |
    57  | 30 | 35000    | 5 | 27 | S1 O1    | 35 |           |    |          |     |
    58  | 25 | 30000    | 5 | 30 | A1       | 32 |           |    |          |     |
    59  | 24 | 30000    | 5 | 30 | S4 O1    | 31 |           |    |          |     |
    60  | 30 | 50000    | 6 | 30 | O1 A1    | 40 |           |    |          |     | ALL_SAME
    61  | 33 | 40000    | 5 | 25 | S4 A1    |    |           | 9  |          |     |
    62  | 31 | 45000    | 5 | 25 | S4 O1    |    |           | 9  |          |     |
    63  | 35 | 12 bulbs | 5 | 25 | O1 A1    | 24 |           | 9  |          |     |
    64  | 30 | 40000    | 5 | 27 | S1       |    |           | 9  |          |     |
    65  | 32 | 55000    | 5 | 27 | O1       |    |           | 9  |          |     |
    66  | 32 | 12 bulbs | 5 | 27 | A1       | 24 |           | 9  |          |     |
    67  | 30 | 50000    | 5 | 30 | O1       |    |           | 9  |          |     |
    68  | 30 | 50000    | 5 | 30 | A1       |    |           | 9  |          |     |
    69  | 30 | 60000    | 5 | 30 | S4 A1    |    |           | 9  |          |     |
    70  | 40 | 90000    | 6 | 33 | O1 A1    |    |           | 9  |          |     | ALL_SAME
    71  | 20 | 20000    | 5 | 27 | S1       | 27 | 21 bound  |    |          |     |
    72  | 19 | 20000    | 5 | 27 | O1       | 27 | 20 bound  |    |          |     |
    73  | 19 | 25000    | 5 | 20 | S1 O1    | 27 | 19 bound  |    |          |     |
    74  | 20 | 25000    | 6 | 20 | A1       | 27 | 18 bound  |    |          |     |
    75  | 24 | 30000    | 6 | 27 | S1       | 30 | 17 bound  |    |          |     |
    76  | 20 | 30000    | 5 | 27 | O1       | 27 | 16 bound  |    |          |     |
    77  | 30 | 35000    | 5 | 27 | S1 O1    | 35 | 15 bound  |    |          |     |
    78  | 25 | 30000    | 5 | 30 | A1       | 32 | 14 bound  |    |          |     |
    79  | 24 | 30000    | 6 | 30 | S4 O1    | 31 | 13 bound  |    |          |     |
    80  | 30 | 50000    | 6 | 30 | O1 A1    | 40 | 12 bound  |    |          |     | SPLASH_SQR
    81  | 33 | 40000    | 5 | 25 | S4 A1    | 27 |           |    |          |     |
    82  | 31 | 45000    | 5 | 25 | S4 O1    | 27 |           |    |          |     |
    83  | 42 | 15 bulbs | 5 | 25 | O1 A1    | 24 |           | 9  |          |     |
    84  | 30 | 40000    | 6 | 20 | A1       | 27 |           |    |          |     | ONE_MORE
    85  | 32 | 55000    | 6 | 27 | S1       | 30 |           |    |          |     | ONE_MORE
    86  | 38 | 15 bulbs | 5 | 27 | A1       | 24 |           | 9  |          |     |
    87  | 30 | 50000    | 5 | 27 | S1 O1    | 35 |           | 9  |          |     |
    88  | 30 | 50000    | 5 | 30 | A1       | 32 |           | 9  |          |     |
    89  | 30 | 60000    | 6 | 30 | S4 O1    | 31 |           | 9  |          |     | ALL_SAME
    90  | 45 | 80000    | 6 | 30 | O1 A1    | 40 |           | 9  |          |     | ONE_MORE
    91  | 20 | 4 bulbs  | 5 | 27 | A1       | 27 |           |    | 1        |     |
    92  | 30 | 6 bulbs  | 5 | 25 | S4 A1    | 27 |           |    | 1        |     |
    93  | 24 | 6 bulbs  | 5 | 25 | O1       | 24 |           |    | 2        |     |
    94  | 30 | 9 bulbs  | 5 | 27 | S4 A1    | 24 |           |    | 2        |     |
    95  | 32 | 55000    | 6 | 27 | O2 A1    |    |           |    | 2        |     | SPLASH_SQR
    96  | 35 | 45000    | 5 | 27 | S4 O1    |    |           |    | 1 moving |     |
    97  | 30 | 50000    | 5 | 30 | S4 O2 A1 |    |           |    | 1 moving |     |
    98  | 30 | 50000    | 5 | 30 | O1       |    |           |    | 2 moving |     |
    99  | 30 | 60000    | 5 | 30 | S4 A1    |    |           |    | 3        |     |
    100 | 40 | 100000   | 5 | 33 | S4 O1    |    |           |    | 4        |     | ONE_MORE
    101 | 20 | 20000    | 5 | 27 | S1       |    | 21 bound  |    | 1        |     |
    102 | 19 | 20000    | 5 | 27 | O1       |    | 20 bound  |    | 2        |     |
    103 | 22 | 6 bulbs  | 5 | 20 | S1 O1    | 24 | 19 bound  |    | 2        |     |
    104 | 20 | 25000    | 5 | 20 | A1       |    | 18 bound  |    | 2        |     |
    105 | 24 | 30000    | 6 | 27 | S1       |    | 17 bound  |    | 3        |     |
    106 | 33 | 40000    | 5 | 25 | S4 O1    |    | 21 frozen |    | 1 moving |     |
    107 | 31 | 45000    | 5 | 27 | O2 A1    |    | 20 frozen |    | 2 moving |     |
    108 | 30 | 9 bulbs  | 5 | 25 | O1       | 24 | 19 frozen |    | 2 moving |     |
    109 | 30 | 40000    | 5 | 27 | A1       |    | 18 frozen |    | 3        |     |
    110 | 32 | 55000    | 5 | 27 | S1       |    | 17 frozen |    | 4        |     | ALL_SAME
    111 | 33 | 40000    | 5 | 25 | S4 A1    |    |           | 15 | 2        |     |
    112 | 31 | 45000    | 5 | 25 | S4 O1    |    |           | 15 | 2        |     |
    113 | 35 | 12 bulbs | 5 | 25 | O1 A1    | 24 |           | 15 | 2        |     |
    114 | 30 | 40000    | 5 | 27 | S1       |    |           | 15 | 2        |     |
    115 | 32 | 55000    | 5 | 27 | O1       |    |           | 15 | 3 moving |     |
    116 | 33 | 40000    | 5 | 25 | S4 A1    | 27 |           |    | 2 moving |     |
    117 | 31 | 45000    | 5 | 25 | S4 O1    | 27 |           |    | 2 moving |     |
    118 | 42 | 15 bulbs | 5 | 25 | O1 A1    | 24 |           | 12 | 4        |     |
    119 | 30 | 40000    | 6 | 20 | A1       | 27 |           |    | 5        |     | ONE_MORE
    120 | 45 | 90000    | 6 | 30 | O1 A1    | 40 |           | 12 | 4        |     | ONE_MORE
    121 | 20 | 4 bulbs  | 5 | 27 | A1       | 27 |           |    |          | yes |
    122 | 30 | 6 bulbs  | 5 | 25 | S4 A1    | 27 |           |    |          | yes |
    123 | 24 | 6 bulbs  | 5 | 25 | O1       | 24 |           |    |          | yes |
    124 | 30 | 9 bulbs  | 5 | 27 | S4 A1    | 24 |           |    |          | yes |
    125 | 32 | 55000    | 6 | 27 | O2 A1    |    |           |    |          | yes | SPLASH_SQR
    126 | 35 | 45000    | 5 | 27 | S4 O1    |    |           |    |          | yes |
    127 | 30 | 50000    | 5 | 30 | S4 O2 A1 |    |           |    |          | yes |
    128 | 30 | 50000    | 5 | 30 | O1       |    |           |    |          | yes |
    129 | 30 | 60000    | 5 | 30 | S4 A1    |    |           |    |          | yes |
    130 | 40 | 100000   | 5 | 33 | S4 O1    |    |           |    |          | yes | ONE_MORE
    131 | 20 | 20000    | 5 | 27 | S1       |    | 21 bound  |    | 1        | yes |
    132 | 19 | 20000    | 5 | 27 | O1       |    | 20 bound  |    | 1        | yes |
    133 | 22 | 6 bulbs  | 5 | 20 | S1 O1    | 24 | 19 bound  |    | 1 moving | yes |
    134 | 20 | 25000    | 5 | 20 | A1       |    | 18 bound  |    | 2        | yes |
    135 | 24 | 30000    | 6 | 27 | S1       |    | 17 bound  |    | 2        | yes |
    136 | 33 | 40000    | 5 | 25 | S4 O1    |    | 21 frozen |    | 2 moving | yes |
    137 | 31 | 45000    | 5 | 27 | O2 A1    |    | 20 frozen |    | 3        | yes |
    138 | 30 | 9 bulbs  | 5 | 25 | O1       | 24 | 19 frozen |    | 3        | yes |
    139 | 30 | 40000    | 5 | 27 | A1       |    | 18 frozen |    | 4        | yes |
    140 | 32 | 55000    | 5 | 27 | S1       |    | 17 frozen |    | 4        | yes | ALL_SAME
    141 | 33 | 40000    | 5 | 25 | S4 A1    |    |           | 15 |          | yes |
    142 | 31 | 45000    | 5 | 25 | S4 O1    |    |           | 15 |          | yes |
    143 | 35 | 12 bulbs | 5 | 25 | O1 A1    | 24 |           | 15 |          | yes |
    144 | 30 | 40000    | 5 | 27 | S1       |    |           | 15 |          | yes |
    145 | 32 | 55000    | 5 | 27 | O1       |    |           | 15 |          | yes |
    146 | 33 | 40000    | 5 | 25 | S4 A1    | 27 |           |    | 2 moving | yes |
    147 | 31 | 45000    | 5 | 25 | S4 O1    | 27 |           |    | 3        | yes |
    148 | 42 | 15 bulbs | 5 | 25 | O1 A1    | 24 |           | 12 | 3        | yes |
    149 | 30 | 40000    | 6 | 20 | A1       | 27 |           |    | 4        | yes | ONE_MORE
    150 | 45 | 90000    | 6 | 30 | O1 A1    | 40 |           | 12 | 4        | yes | ONE_MORE
)";

// Cuts a line at the separator and strips the spaces around each part. It serves two purposes:
// with a bar it splits a table row into columns, and with a space it splits the weight column into
// single weights. In both cases the result has at least twelve entries, which suits the first use
// and has to be allowed for in the second.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(line);
  // getline yields no last part when the line ends with the separator. The row of level 4 ends
  // with a bar, so it gives eleven parts; the padding below adds the twelfth, and the pre-set
  // column can be read as blank without going past the end.
  while (std::getline(in, cur, sep)) {
    const auto b = cur.find_first_not_of(' ');
    const auto e = cur.find_last_not_of(' ');
    // Where a part holds nothing but spaces, both searches return npos and there is no text to cut
    // out, so it becomes an empty string. Otherwise the length counts both ends: in " 13 " the
    // text runs from 1 to 2, which makes 2 - 1 + 1 = 2 characters.
    out.push_back(b == std::string::npos ? "" : cur.substr(b, e - b + 1));
  }
  while (out.size() < 12) out.push_back("");
  return out;
}

// Blank columns stand for the default 0. For the rest stoi reads the leading digits and ignores
// what follows, so "6 bulbs" gives 6, "19 bound" gives 19 and "2 moving" gives 2. Text that
// doesn't begin with a number makes stoi throw, which fails the test.
int Num(const std::string& s) {
  return s.empty() ? 0 : std::stoi(s);
}

// What one written row means in loader terms.
nlohmann::json Expected(const std::vector<std::string>& c) {
  // As an example, the row of level 33 gives maxMove 22, clearType 1, vitalPoint 6, colours 5,
  // chanceEsnc 20, chanceSplash 1, chanceOneMore 1, chanceAllSame 0, chancePearl 24, chanceHazard
  // 19 and hazardType 2, with no shock, no covers, no smoke and a null preset. A field added to
  // the table needs an entry here as well, since the test also compares the number of fields.
  nlohmann::json j;
  j["number"] = Num(c[0]);
  j["maxMove"] = Num(c[1]);
  // The goal column carries two fields: the word after the number selects the clear type, and the
  // number is the amount to reach in either case. "10000" becomes type 0 with 10000, and "4 bulbs"
  // becomes type 1 with 4.
  const bool bulbs = c[2].find("bulbs") != std::string::npos;
  j["clearType"] = bulbs ? 1 : 0;
  j["vitalPoint"] = Num(c[2]);
  j["colours"] = Num(c[3]);
  j["chanceEsnc"] = Num(c[4]);
  // All three weights start at 0 so that their keys exist even where the row names none of them.
  // Otherwise the object would have fewer fields than the table's.
  j["chanceSplash"] = j["chanceOneMore"] = j["chanceAllSame"] = 0;
  // The column "S4 O2 A1" sets the three weights to 4, 2 and 1, and "O1" alone leaves the other
  // two at 0. The order of the entries doesn't matter, because the letter picks the field.
  for (const std::string& w : Split(c[5], ' ')) {
    // Split pads its result to twelve parts, so most of the entries here are empty: "S4 O1" comes
    // back as two weights and ten blanks. They must be skipped, because substr(1) on an empty
    // string throws.
    if (w.empty()) continue;
    // Only S and O are tested for; any other letter falls through to chanceAllSame. A new kind of
    // weight would need a branch of its own, or it would overwrite that field.
    const char* key = w[0] == 'S'   ? "chanceSplash"
                      : w[0] == 'O' ? "chanceOneMore"
                                    : "chanceAllSame";
    j[key] = std::stoi(w.substr(1));
  }
  j["chancePearl"] = Num(c[6]);
  j["chanceHazard"] = Num(c[7]);
  // The hazard column holds the chance and the type together: "21 bound" is chance 21 of type 2,
  // "21 frozen" is chance 21 of type 1, and a blank column is chance 0 of type 0.
  j["hazardType"] = c[7].find("bound") != std::string::npos    ? 2
                    : c[7].find("frozen") != std::string::npos ? 1
                                                               : 0;
  j["chanceShock"] = Num(c[8]);
  j["countBlind"] = Num(c[9]);
  // This has to be a real boolean, as does smokeArea below, because a JSON true doesn't equal a
  // JSON 1. "2 moving" gives countBlind 2 with true, a plain "2" the same count with false.
  j["moveBlind"] = c[9].find("moving") != std::string::npos;
  j["smokeArea"] = c[10] == "yes";
  // A level without a pre-set has the key with a null value, not a missing key. An empty string
  // would not do either, as it compares unequal to null.
  j["preset"] = c[11].empty() ? nlohmann::json(nullptr) : nlohmann::json(c[11]);
  return j;
}

// Walks through the written rows and takes the table entry at the same position for each. The
// fatal checks guard the indexing, while the field checks are not fatal, so one run reports every
// field that differs, along with its level.
TEST(LevelTableJson, AgreesWithTheWrittenTableInEveryCell) {
  const nlohmann::json all = LevelTableJson();
  ASSERT_TRUE(all.is_array());
  std::istringstream in(kExpectedRows);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) {
    // The raw string begins with a line break, so the first line read is empty. Lines without a
    // bar are passed over and don't advance n.
    if (line.find('|') == std::string::npos) continue;
    // Ends the test before the lookup below could go past the end, in case the produced table is
    // shorter than the written one.
    ASSERT_LT(n, all.size());
    const nlohmann::json want = Expected(Split(line, '|'));
    const nlohmann::json& got = all[n];
    // The loop below looks only for the wanted keys, so a surplus field would slip through it.
    // Equal sizes together with every wanted key rule that out. This check also catches a missing
    // preset key on a level that expects null, which the loop can't tell from a null value.
    EXPECT_EQ(got.size(), want.size()) << "level " << n + 1;
    // value() falls back to null when the key is absent, so a missing field shows up as an
    // ordinary mismatch with its name and level.
    for (auto it = want.begin(); it != want.end(); ++it)
      EXPECT_EQ(got.value(it.key(), nlohmann::json()), it.value())
          << "level " << n + 1 << " field " << it.key();
    ++n;
  }
  // Both counts are needed: the first shows that no written row was lost on the way, the second
  // that the produced table has no further rows after the last one compared.
  EXPECT_EQ(n, 150u);
  EXPECT_EQ(all.size(), 150u);
}

TEST(LevelTablePrint, OneAlignedLinePerLevel) {
  std::ostringstream out;
  PrintLevelTable(out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Fatal, because the checks below use fixed indexes up to 150.
  ASSERT_EQ(lines.size(), 151u);
  // rfind with position 0 can match only at the very start, so this asks whether the header begins
  // with these words.
  EXPECT_EQ(lines[0].rfind("Level  Moves", 0), 0u) << lines[0];
  // Columns start at the same place on every line: the goal column of a
  // bulb level lines up with the header's.
  const size_t goalAt = lines[0].find("Goal");
  // Level 33 asks for 6 bulbs. Cutting seven characters, the length of that text, at the header's
  // column position shows that the entry begins exactly there; a search of the whole line would
  // accept it anywhere. If the header had no "Goal", substr would throw and the test would fail.
  EXPECT_EQ(lines[33].substr(goalAt, 7), "6 bulbs");
  EXPECT_NE(lines[33].find("19 bound"), std::string::npos);
  EXPECT_NE(lines[150].find("ONE_MORE"), std::string::npos);
  // The remaining entries are only searched for, not tied to a column: the hazard of level 33, the
  // pre-set of level 150 and the moving cover of level 96.
  EXPECT_NE(lines[96].find("1 moving"), std::string::npos);
}

}  // namespace
}  // namespace gf
