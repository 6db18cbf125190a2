// The panels' lines and the layouts' file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/title_lines.h"
#include "card/content/card_content.h"
#include "card/drawing/card_layouts.h"
#include "output/tool_error.h"

namespace cassette::card {
namespace {

// The label lines as the reader gives them back: without their outer blanks.
LabelRecord label_of(const std::vector<Text>& titles) {
  std::vector<Text> numbered;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // Titles count from 1 while the index counts from 0, so the first gets " 1. " in front and a
    // blank behind.
    numbered.push_back(number_title(Number::exact(static_cast<double>(i + 1)), titles[i]));
  }
  LabelRecord label;
  const LabelLines lines = pack_titles(numbered);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Text& line = lines[i];
    // A packed line that holds titles starts and ends with one blank, so cutting one character at
    // each end turns " 1. Alpha  2. Beta " into "1. Alpha  2. Beta". An empty line must be passed
    // over: substr(1) on it would throw.
    label.lines[i] = line.empty() ? line : line.substr(1, line.size() - 2);
  }
  return label;
}

TEST(CardContent, PanelsTakeTheNameTitlesAndBottomLinesOfBothSides) {
  LabelRecord a = label_of({"Alpha", "Beta"});
  a.name = "MIXTAPE";
  a.bottom_lines = {"LIVE", ""};
  a.side = "A";
  LabelRecord b = label_of({"Gamma"});
  b.name = "OTHER";
  b.bottom_lines = {"LIVE", "1987"};
  b.side = "A";  // the same text twice is still two sides

  const CardContent front = card_content(a, &b, {});
  const std::vector<std::pair<Role, Text>> expected_front = {
      {Role::name, "MIXTAPE"},  {Role::heading, "SIDE A"}, {Role::title, "1. Alpha"},
      {Role::title, "2. Beta"}, {Role::heading, "SIDE B"}, {Role::title, "1. Gamma"}};
  // The sizes must agree before the loop indexes both lists, so a mismatch ends the test here.
  ASSERT_EQ(front.front.size(), expected_front.size());
  for (std::size_t i = 0; i < expected_front.size(); ++i) {
    EXPECT_EQ(front.front[i].role, expected_front[i].first);
    EXPECT_EQ(front.front[i].text, expected_front[i].second);
  }
  // Both sides have LIVE, which shows once; the empty line of side A gives no entry, and 1987
  // comes from side B alone.
  ASSERT_EQ(front.back.size(), 2u);
  EXPECT_EQ(front.back[0].text, "LIVE");
  EXPECT_EQ(front.back[1].text, "1987");
  ASSERT_EQ(front.spine.size(), 2u);
  EXPECT_EQ(front.spine[1].text, "LIVE");
  EXPECT_EQ(front.spine_needed, 1u);

  ContentChoices inside;
  inside.titles_inside = true;
  inside.spine_bottom_line = false;
  // Without a second side, the name stays alone on the front, and the heading with the two titles
  // makes the three lines inside. The spine loses its bottom line and keeps one.
  const CardContent four = card_content(a, nullptr, inside);
  EXPECT_EQ(four.front.size(), 1u);
  EXPECT_EQ(four.inside.size(), 3u);
  EXPECT_EQ(four.spine.size(), 1u);
}

TEST(CardContent, SideTextsBecomeHeadings) {
  const std::pair<Text, Text> cases[] = {
      {"A", "SIDE A"}, {"", "SIDE A"}, {"side one", "side one"}, {"1", "SIDE 1"}};
  for (const auto& [side, heading] : cases) {
    LabelRecord label;
    label.side = side;
    // The label has no name, so the heading is the first line of the front.
    EXPECT_EQ(card_content(label, nullptr, {}).front.at(0).text, heading) << side;
  }
}

TEST(CardLayouts, LinesBecomeLayouts) {
  // The comment and the blank line give no layout. Text after "--" becomes the description, while
  // "# no back" is no panel.
  const auto layouts = parse_layouts(
      "# comment\n\nwide 4.5 back=1 spine=0.75 front=3 -- a wide one\n"
      "plain 4 spine=0.5 front=2.5  # no back\n",
      "test");
  ASSERT_EQ(layouts.size(), 2u);
  EXPECT_EQ(layouts[0].name, "wide");
  EXPECT_EQ(layouts[0].description, "a wide one");
  EXPECT_DOUBLE_EQ(layouts[0].height, 4.5);
  // The width is the sum of the panels: 1 + 0.75 + 3.
  EXPECT_DOUBLE_EQ(layouts[0].width(), 4.75);
  EXPECT_FALSE(layouts[1].has(PanelKind::back));
}

TEST(CardLayouts, AFaultyLineIsNamedWithItsPlace) {
  // The panels of the "wider" case add up to 0.5 + 9 + 9 = 18.5 inches.
  const std::pair<const char*, const char*> cases[] = {
      {"x four back=1 spine=0.5 front=2", "'four' is not a height"},
      {"x 4 back=1 spine=0.5 front=-2", "'front=-2' is not a panel"},
      {"x 4 lid=1 spine=0.5 front=2", "'lid=1' is not a panel"},
      {"x 4 back=1 front=2", "needs a front and a spine"},
      {"x 4 spine=0.5 front=2 front=2", "two front panels"},
      {"x 4 spine=0.5 front=9 inside=9", "wider than 12 inches"},
      {"x 13 spine=0.5 front=2", "'13' is not a height"},
  };
  for (const auto& [line, message] : cases) {
    try {
      // The newline in front makes the faulty line the second, hence "layouts:2: " below.
      parse_layouts(std::string("\n") + line, "layouts");
      // Reached only when the line was accepted without an exception.
      ADD_FAILURE() << line;
    } catch (const output::ToolError& error) {
      EXPECT_NE(std::string(error.what()).find("layouts:2: "), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace cassette::card
