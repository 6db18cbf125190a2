// Runs the built cassette-label-card on track sources: lists with their running times, and
// audio files with their cover, made here with Debian's encoders and taggers.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "card_tool.h"
#include "jpeg_fixture.h"

namespace cassette::card::testing {
namespace {

// A compilation as published: fourteen songs, their artists and running times.
struct Song {
  const char* artist;
  const char* title;
  const char* time;
};
const Song compilation[] = {
    {"Talking Heads", "Once in a Lifetime", "4:19"},
    {"Depeche Mode", "Enjoy the Silence", "4:13"},
    {"Simple Minds", "Don't You (Forget About Me)", "4:21"},
    {"Tears for Fears", "Everybody Wants to Rule the World", "4:11"},
    {"Eurythmics", "Sweet Dreams (Are Made of This)", "3:36"},
    {"The Smiths", "There Is a Light That Never Goes Out", "4:04"},
    {"New Order", "Blue Monday", "7:29"},
    {"The Cure", "Just Like Heaven", "3:32"},
    {"Duran Duran", "Hungry Like the Wolf", "3:41"},
    {"A-ha", "Take On Me", "3:48"},
    {"Echo & the Bunnymen", "The Killing Moon", "5:50"},
    {"Soft Cell", "Tainted Love", "2:43"},
    {"Joy Division", "Love Will Tear Us Apart", "3:25"},
    {"Pet Shop Boys", "West End Girls", "4:46"},
};

std::string without_blanks(std::string text) {
  std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
  return text;
}

int seconds_of(const std::string& time) {
  return std::stoi(time.substr(0, time.find(':'))) * 60 +
         std::stoi(time.substr(time.find(':') + 1));
}

std::string time_of(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

class CardSourcesTest : public CardToolTest {
 protected:
  void run(const std::string& command) {
    ASSERT_EQ(std::system(
                  ("cd '" + directory_.string() + "' && " + command + " >/dev/null 2>&1").c_str()),
              0)
        << command;
  }

  // The first songs as a text list, a running time before each title.
  void write_list(const std::string& name, std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
      list += std::string(compilation[i].time) + "\t" + compilation[i].artist + " - " +
              compilation[i].title + "\n";
    }
    write(name, list);
  }

  // A second of silence in the format of the name's extension, titled.
  void audio(const std::string& name, const std::string& title) {
    const std::string wav = name + ".wav";
    run("sox -q -n -r 8000 -c 1 -b 16 '" + wav + "' trim 0 1");
    if (name.ends_with(".flac")) {
      run("flac -s -f -o '" + name + "' '" + wav + "' && metaflac --set-tag='TITLE=" + title +
          "' '" + name + "'");
    } else {
      run("lame --silent --tt '" + title + "' '" + wav + "' '" + name + "'");
    }
    fs::remove(file(wav));
  }

  // The colour of the raster at a point in inches.
  static std::array<int, 3> colour_at(const fs::path& png, double x, double y, int dpi) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    const unsigned char* pixel =
        cairo_image_surface_get_data(surface) +
        static_cast<int>(y * dpi) * cairo_image_surface_get_stride(surface) +
        4 * static_cast<int>(x * dpi);
    const std::array<int, 3> colour{pixel[2], pixel[1], pixel[0]};
    cairo_surface_destroy(surface);
    return colour;
  }

  // Whether the front panel of the PNG shows the cover's four quarters, each up to the panel's
  // edges, and the spine beside it none of it.
  void expect_cover_on_front(const std::string& png) {
    const CardMarks marks = card_marks(Raster(file(png)), raster_dpi);
    ASSERT_EQ(marks.across.size(), 4u) << png;
    ASSERT_GE(marks.down.size(), 2u) << png;
    const double left = marks.across[2];
    const double right = marks.across[3];
    const double top = marks.down[0];
    // The square picture as high as the card, its sides cropped; the name's band is at the foot.
    const double lower = top + 3;
    const double edge = 0.03;
    const std::pair<double, double> points[] = {{left + edge, top + edge},
                                                {right - edge, top + edge},
                                                {left + edge, lower},
                                                {right - edge, lower}};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto colour = colour_at(file(png), points[i].first, points[i].second, raster_dpi);
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(colour[c], quarters[i][c], 12) << png << " quarter " << i;
      }
    }
    for (const double y : {top + edge, lower}) {
      EXPECT_EQ(colour_at(file(png), left - edge, y, raster_dpi),
                (std::array<int, 3>{255, 255, 255}))
          << png << ": the picture crosses the fold";
    }
  }
};

// The titles as the list holds them, each whole with its time, and each side's total beside its
// heading: a C90 takes on side A the songs that fit in 45 minutes, the rest on side B.
TEST_F(CardSourcesTest, EveryTitleWholeWithItsTimeAndEachSidesTotal) {
  write_list("eighties.txt", 14);
  ASSERT_EQ(run_card("eighties.txt --tape C90 -o card.pdf"), 0) << errors();
  const std::string text =
      without_blanks(command_output("pdftotext -raw '" + file("card.pdf").string() + "' -"));
  std::array<int, 2> totals{};
  std::size_t side = 0;
  int number = 0;
  for (const Song& song : compilation) {
    if (side == 0 && totals[0] + seconds_of(song.time) > 45 * 60) {
      side = 1;
      number = 0;
    }
    totals[side] += seconds_of(song.time);
    const std::string title = std::to_string(++number) + ". " + song.artist + " - " + song.title;
    const std::size_t found = text.find(without_blanks(title));
    EXPECT_NE(found, std::string::npos) << title << " in " << text;
    EXPECT_EQ(text.find(song.time, found), found + without_blanks(title).size()) << title;
  }
  EXPECT_EQ(side, 1u);
  EXPECT_NE(text.find("SIDEA" + time_of(totals[0])), std::string::npos) << text;
  EXPECT_NE(text.find("SIDEB" + time_of(totals[1])), std::string::npos) << text;

  // The times stand in a column of their own at the panel's right, clear of every title's words.
  const CardMarks marks = pdf_marks("card.pdf");
  ASSERT_EQ(marks.across.size(), 4u);
  std::vector<Word> times;
  double title_right = 0;
  for (const Word& word : pdf_words(file("card.pdf"))) {
    const bool is_time = std::any_of(std::begin(compilation), std::end(compilation),
                                     [&](const Song& song) { return word.text == song.time; });
    if (is_time) {
      times.push_back(word);
    } else if (word.left > marks.across[2] * 72 && word.text != "SIDE" &&
               word.text.find(':') == std::string::npos) {
      title_right = std::max(title_right, word.right);
    }
  }
  ASSERT_EQ(times.size(), 14u);
  double times_left = times[0].left;
  for (const Word& time : times) {
    EXPECT_NEAR(time.right, times[0].right, 0.5) << time.text;
    EXPECT_LE(time.right, marks.across[3] * 72) << time.text;
    times_left = std::min(times_left, time.left);
  }
  EXPECT_LT(title_right, times_left);
}

// The height of the words of a title, in points.
double title_height(const std::vector<Word>& words, const std::string& text) {
  for (const Word& word : words) {
    if (word.text == text) {
      return word.bottom - word.top;
    }
  }
  ADD_FAILURE() << text;
  return 0;
}

TEST_F(CardSourcesTest, AShortListIsSetLargerThanALongOne) {
  write_list("short.txt", 3);
  write_list("long.txt", 14);
  ASSERT_EQ(run_card("short.txt -o short.pdf"), 0) << errors();
  ASSERT_EQ(run_card("long.txt long.txt --name Twice -o long.pdf"), 0) << errors();
  const double short_height = title_height(pdf_words(file("short.pdf")), "Lifetime");
  const double long_height = title_height(pdf_words(file("long.pdf")), "Lifetime");
  EXPECT_GT(short_height, long_height * 1.3) << short_height << " against " << long_height;
  // The short list at the largest size, 11 points by default, and larger when allowed.
  ASSERT_EQ(run_card("short.txt --max-size 16 -o larger.pdf"), 0) << errors();
  EXPECT_NEAR(title_height(pdf_words(file("larger.pdf")), "Lifetime") / short_height, 16.0 / 11,
              0.05);
}

// The cover as each kind of source holds it: a FLAC file's PICTURE block, an MP3 file's ID3
// APIC frame, and a cover.jpg beside files without one.
TEST_F(CardSourcesTest, TheCoverFromTheTracksFillsTheFrontPanel) {
  write("art.jpg", quarters_jpeg(400, 400));
  fs::create_directories(file("flac"));
  fs::create_directories(file("mp3"));
  fs::create_directories(file("beside"));
  audio("flac/1.flac", "First");
  audio("flac/2.flac", "Second");
  run("metaflac --import-picture-from='3||||art.jpg' flac/2.flac");
  audio("mp3/1.mp3", "First");
  run("eyeD3 --quiet --add-image art.jpg:FRONT_COVER mp3/1.mp3");
  audio("beside/1.flac", "First");
  fs::copy_file(file("art.jpg"), file("beside/Cover.jpg"));
  for (const std::string source : {"flac", "mp3", "beside"}) {
    ASSERT_EQ(run_card(source + " -r 200 -o " + source + ".png"), 0) << source << errors();
    expect_cover_on_front(source + ".png");
  }
  // With a bleed the picture runs past the cuts of the card's edges, and still not past a fold.
  ASSERT_EQ(run_card("flac --bleed '#ffffff' -r 200 -o bleed.png"), 0) << errors();
  const CardMarks marks = card_marks(Raster(file("bleed.png")), raster_dpi);
  ASSERT_EQ(marks.across.size(), 4u);
  const auto beyond_top =
      colour_at(file("bleed.png"), marks.across[3] - 0.05, marks.down[0] - 1.0 / 16, raster_dpi);
  EXPECT_NEAR(beyond_top[2], quarters[1][2], 12);
  const auto beyond_right =
      colour_at(file("bleed.png"), marks.across[3] + 1.0 / 16, marks.down[0] + 0.2, raster_dpi);
  EXPECT_NEAR(beyond_right[2], quarters[1][2], 12);
  EXPECT_EQ(colour_at(file("bleed.png"), marks.across[2] - 0.03, marks.down[0] + 0.2, raster_dpi),
            (std::array<int, 3>{255, 255, 255}));
}

// However many cards, the PDF holds the JPEG once, as it is, and every title as text.
TEST_F(CardSourcesTest, ThePdfHoldsTheCoverOnce) {
  write("art.jpg", quarters_jpeg(300, 300));
  write_list("eighties.txt", 14);
  ASSERT_EQ(run_card("eighties.txt --tape C90 --cover art.jpg --copies 1000 -o card.pdf"), 0)
      << errors();
  const std::string list = command_output("pdfimages -list '" + file("card.pdf").string() + "'");
  std::map<std::string, int> objects;
  const std::regex image(R"(\n +[0-9]+ +[0-9]+ +image +300 +300 +rgb +3 +8 +jpeg +\S+ +([0-9]+) )");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), image);
       it != std::sregex_iterator(); ++it) {
    ++objects[(*it)[1]];
  }
  ASSERT_EQ(objects.size(), 1u) << list;
  EXPECT_EQ(objects.begin()->second, 1000);
  const std::string info = command_output("pdfinfo '" + file("card.pdf").string() + "'");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1000\n"))) << info;
  EXPECT_LT(fs::file_size(file("card.pdf")), 4u << 20);
}

// Printed on both sides and flipped on the long edge, the second page's titles stand behind the
// front panel of the first, moved by the offset given.
TEST_F(CardSourcesTest, TheTitlesPageLandsBehindTheFront) {
  write("art.jpg", quarters_jpeg(300, 300));
  write_list("eighties.txt", 14);
  for (const double offset : {0.0, 0.1}) {
    const std::string shift = std::to_string(offset) + ",0";
    ASSERT_EQ(run_card("eighties.txt --tape C90 --cover art.jpg --duplex-offset " + shift +
                       " -o card.pdf"),
              0)
        << errors();
    const CardMarks marks = pdf_marks("card.pdf");
    ASSERT_EQ(marks.across.size(), 4u);
    const std::string page =
        command_output("pdftotext -bbox -f 2 -l 2 '" + file("card.pdf").string() + "' -");
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)")re");
    double left = 1e9;
    double right = 0;
    int count = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), word);
         it != std::sregex_iterator(); ++it, ++count) {
      // Mirrored on the long edge of a Letter page.
      left = std::min(left, 612 - std::stod((*it)[3]));
      right = std::max(right, 612 - std::stod((*it)[1]));
    }
    EXPECT_GT(count, 50) << page;
    EXPECT_GE(left, (marks.across[2] - offset) * 72) << offset;
    EXPECT_LE(right, (marks.across[3] - offset) * 72) << offset;
    EXPECT_LT(left, (marks.across[2] - offset) * 72 + 9) << offset;
  }
}

TEST_F(CardSourcesTest, ABadPictureOrAMixOfInputsIsOneLineAndNoFile) {
  write("broken.png", "\x89PNG\r\n\x1a\nnot really");
  write("noise.jpg", "\xFF\xD8\xFF\xE0 and then nothing");
  write("text.jpg", "hello");
  write_list("eighties.txt", 3);
  const Refusal cases[] = {
      {"eighties.txt --cover broken.png -o card.pdf", 1, "cannot read the picture broken.png"},
      {"eighties.txt --cover noise.jpg -o card.pdf", 1, "cannot read the picture noise.jpg"},
      {"eighties.txt --cover text.jpg -o card.pdf", 1, "neither a PNG nor a JPEG picture"},
      {"eighties.txt --cover missing.jpg -o card.pdf", 1, "missing.jpg: No such file or directory"},
      {"eighties.txt --cover home -o card.pdf", 1, "home: it is not a regular file"},
      {"eighties.txt missing.txt -o card.pdf", 1, "missing.txt: no such file or directory"},
      {"mixtape.lbl eighties.txt -o card.pdf", 2,
       "'mixtape.lbl' is a label file and 'eighties.txt' a track"},
      {"mixtape.lbl --tape C90 -o card.pdf", 2, "--tape is for track sources"},
      {"eighties.txt --cover-fit stretch -o card.pdf", 2, "is not fill or fit"},
      {"eighties.txt --duplex-offset 3,0 -o card.pdf", 2, "is not X,Y in inches"},
      {"eighties.txt --tape C7000 -o card.pdf", 2, "is not a tape"},
      {"eighties.txt --title-format '{album}' -o card.pdf", 2, "the format may hold only"},
  };
  expect_refusals(cases);
}

// The sides of each split hold on the card the titles that the label maker's labels of the
// same sources hold: the tape filled, a number of tracks for side A, one record a side.
TEST_F(CardSourcesTest, TheSidesAreSplitAsTheLabelMakerSplitsThem) {
  const auto songs = [](int first, int last) {
    std::string list;
    for (int i = first; i <= last; ++i) {
      list += std::string(compilation[i - 1].time) + "\tSong" + (i < 10 ? "0" : "") +
              std::to_string(i) + "\n";
    }
    return list;
  };
  write("all.txt", songs(1, 14));
  write("first.txt", songs(1, 5));
  write("second.txt", songs(6, 14));
  // The headings and the titles of the front or the inside, side by side, without the times.
  const auto sides = [&](const std::string& pdf) {
    const CardMarks marks = pdf_marks(pdf);
    std::vector<std::string> lines;
    for (const std::string& line :
         panel_lines(pdf_words(file(pdf)), marks.across[2] * 72, marks.across[3] * 72)) {
      if (std::regex_match(line, std::regex("SIDE [AB].*|[0-9]+\\. Song[0-9]+"))) {
        lines.push_back(line.substr(0, line.starts_with("SIDE") ? 6 : std::string::npos));
      }
    }
    return lines;
  };
  const std::pair<const char*, const char*> splits[] = {
      {"all.txt", "--tape C90"},
      {"all.txt", "--split 6"},
      {"first.txt second.txt", "--split sources --tape C90"}};
  for (const auto& [sources, split] : splits) {
    const std::string options = std::string(sources) + " " + split + " --name Mix";
    ASSERT_EQ(std::system(("cd '" + directory_.string() + "' && '" MAKE_TOOL "' --force " +
                           options + " 2>make.txt")
                              .c_str()),
              0)
        << split << ": " << contents(file("make.txt"));
    ASSERT_EQ(run_card("MixA.lbl MixB.lbl -o labels.pdf"), 0) << errors();
    ASSERT_EQ(run_card(options + " -o sources.pdf"), 0) << errors();
    const std::vector<std::string> from_labels = sides("labels.pdf");
    EXPECT_GT(from_labels.size(), 10u) << split;
    EXPECT_EQ(sides("sources.pdf"), from_labels) << split;
  }
}

// A label file is told by what it holds, whatever its name.
TEST_F(CardSourcesTest, ALabelFileOfAnyNameIsALabel) {
  write("mixtape.txt", cassette::testing::golden_file("mixtape.lbl"));
  ASSERT_EQ(run_card("mixtape.txt -o card.pdf"), 0) << errors();
  const CardMarks marks = pdf_marks("card.pdf");
  ASSERT_EQ(marks.across.size(), 4u);
  EXPECT_EQ(panel_lines(pdf_words(file("card.pdf")), marks.across[2] * 72, marks.across[3] * 72),
            (std::vector<std::string>{"MIXTAPE", "SIDE A", "1. Alpha", "2. Beta"}));
}

}  // namespace
}  // namespace cassette::card::testing
