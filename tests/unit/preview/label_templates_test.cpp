/*
 * Tests the reading of label template XML into a catalogue and the lookups made in it. Each test
 * has read_templates read one directory, either the installed libglabels database or a temporary
 * one that the fixture fills, and then asks for templates by name. A lookup gives a template or
 * throws a ToolError whose text says why, so the refusal tests search that text. Lengths are
 * compared in inches, whichever unit the XML uses.
 */
#include "sheets/label_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/tool_error.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;

// The tests that read this path need the libglabels templates installed: directory_iterator throws
// when the directory does not exist.
const fs::path installed = "/usr/share/libglabels-3.0/templates";

// The <Template> elements of the installed files, counted as text.
std::size_t templates_written() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(installed)) {
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // The space after the name keeps out longer element names, and closing tags don't match
    // because of their slash. This count owes nothing to the XML reader, so it can show up a
    // template that the reader drops silently.
    for (std::size_t at = text.find("<Template "); at != std::string::npos;
         at = text.find("<Template ", at + 1)) {
      ++count;
    }
  }
  return count;
}

TEST(LabelTemplates, EveryInstalledTemplateLoadsOrIsRefusedByName) {
  const sheets::TemplateCatalogue catalogue = sheets::read_templates({installed});
  // Each element written must end up either usable or refused, so the two lists together match the
  // text count.
  EXPECT_EQ(catalogue.templates.size() + catalogue.refused.size(), templates_written());
  EXPECT_GT(catalogue.templates.size(), 500u);
  EXPECT_EQ(catalogue.skipped, std::vector<std::string>{});  // the whole database is in bounds
  for (const sheets::LabelTemplate& sheet : catalogue.templates) {
    SCOPED_TRACE(sheet.name());
    EXPECT_FALSE(sheet.brand.empty());
    EXPECT_GT(sheet.page_width, 0);
    EXPECT_GT(sheet.page_height, 0);
    EXPECT_GT(sheet.label_width, 0);
    EXPECT_GT(sheet.label_height, 0);
    EXPECT_FALSE(sheet.labels.empty());
    // One letter too many must fail, so a lookup may not settle for a name that merely begins like
    // the one asked for.
    EXPECT_THROW(static_cast<void>(sheets::find_template(catalogue, sheet.name() + "x")),
                 output::ToolError);
  }
  for (const sheets::RefusedTemplate& refused : catalogue.refused) {
    SCOPED_TRACE(refused.name);
    EXPECT_FALSE(refused.reason.empty());
    try {
      static_cast<void>(sheets::find_template(catalogue, refused.name));
      // A name can be both: the same part under two descriptions, one of them usable.
    } catch (const output::ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(refused.name), std::string::npos);
    }
  }
}

// One expected position: a sheet's name, the index of a label on it counted from 0, and where that
// label starts on the page.
struct Placed {
  const char* sheet;
  std::size_t label;
  double x;  // inches
  double y;
};

TEST(LabelTemplates, TheCassetteSheetsPlaceTheirLabelsAsTheirXmlSays) {
  const sheets::TemplateCatalogue catalogue = sheets::read_templates({installed});
  const sheets::LabelTemplate& begalabel = sheets::find_template(catalogue, "Begalabel M-1000");
  EXPECT_DOUBLE_EQ(begalabel.label_width, 3.5);
  // The decimal as written, not 5/3: EXPECT_DOUBLE_EQ would tell the two apart.
  EXPECT_DOUBLE_EQ(begalabel.label_height, 1.66667);
  EXPECT_DOUBLE_EQ(begalabel.page_width, 8.5);
  EXPECT_DOUBLE_EQ(begalabel.page_height, 11);
  // Asked for in lower case on purpose, as lookup ignores case; the cases below use "Kingdom L".
  const sheets::LabelTemplate& kingdom = sheets::find_template(catalogue, "kingdom l");
  EXPECT_DOUBLE_EQ(kingdom.label_width, 252.0 / 72);
  EXPECT_DOUBLE_EQ(kingdom.label_height, 117.0 / 72);
  EXPECT_DOUBLE_EQ(kingdom.markup_margin, 9.0 / 72);
  EXPECT_DOUBLE_EQ(kingdom.corner_radius, 9.0 / 72);
  // Labels are numbered across a row before going down. With two columns, label 11 is in column 1
  // of row 5, so its y is the first row's plus five steps. On Kingdom L the step down is 126.144
  // points, more than the label's height of 117, so the rows have gaps between them.
  const Placed cases[] = {
      {"Begalabel M-1000", 0, 0.5, 0.5},
      {"Begalabel M-1000", 1, 4.5, 0.5},
      {"Begalabel M-1000", 2, 0.5, 0.5 + 1.66667},
      {"Begalabel M-1000", 11, 4.5, 0.5 + 5 * 1.66667},
      {"Kingdom L", 0, 33.12 / 72, 27.0 / 72},
      {"Kingdom L", 1, (33.12 + 261) / 72, 27.0 / 72},
      {"Kingdom L", 4, 33.12 / 72, (27 + 2 * 126.144) / 72},
      {"Kingdom L", 11, (33.12 + 261) / 72, (27 + 5 * 126.144) / 72},
  };
  for (const Placed& entry : cases) {
    SCOPED_TRACE(std::string(entry.sheet) + " " + std::to_string(entry.label));
    const sheets::LabelTemplate& sheet = sheets::find_template(catalogue, entry.sheet);
    // This has to be an ASSERT, because the lines below index the labels and would read past the
    // end of a shorter list.
    ASSERT_EQ(sheet.labels.size(), 12u);
    EXPECT_NEAR(sheet.labels[entry.label].x, entry.x, 1e-9);
    EXPECT_NEAR(sheet.labels[entry.label].y, entry.y, 1e-9);
  }
}

TEST(LabelTemplates, WordsFindTemplates) {
  const sheets::TemplateCatalogue catalogue = sheets::read_templates({installed});
  // Neither name expected below contains this word, so the search must look at more than the name,
  // and it must ignore case.
  const auto cassettes = sheets::matching_templates(catalogue, "CASSETTE");
  const auto named = [&](const char* name) {
    return std::any_of(cassettes.begin(), cassettes.end(),
                       [&](const sheets::LabelTemplate* sheet) { return sheet->name() == name; });
  };
  EXPECT_TRUE(named("Begalabel M-1000"));
  EXPECT_TRUE(named("Kingdom L"));
  // An empty search leaves nothing out.
  EXPECT_EQ(sheets::matching_templates(catalogue, "").size(), catalogue.templates.size());
}

// Gives each test a directory of its own making, removed with its contents afterwards, so that the
// templates of one test are not read by the next.
class UserTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        fs::temp_directory_path() /
        ("preview-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }
  void write(const char* name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before read_templates looks for it.
    std::ofstream(directory_ / name) << text;
  }
  fs::path directory_;
};

TEST_F(UserTemplates, AUserTemplateTwinsAndRefusals) {
  write("mine.template", R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Home" part="T1" size="Other" width="100mm" height="50mm" description="Tape">
    <Label-rectangle id="0" width="40mm" height="20mm" round="1mm">
      <Markup-margin size="2mm"/>
      <Layout nx="2" ny="1" x0="5mm" y0="5mm" dx="50mm" dy="0"/>
      <Layout nx="1" ny="1" x0="5mm" y0="26mm" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Home" part="T2" equiv="T1"/>
  <Template brand="Home" part="Disc" size="Other" width="5in" height="5in">
    <Label-cd id="0" radius="2in" hole="0.5in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-cd>
  </Template>
  <Template brand="Home" part="Odd" size="Tabloid-ish">
    <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle>
  </Template>
</Glabels-templates>
)");
  // XML that breaks off in the middle of a tag. The lookups below still have to work, so one
  // unreadable file must not stop the others from being read.
  write("broken.xml", "<Glabels-templates><Template");
  const sheets::TemplateCatalogue catalogue = sheets::read_templates({directory_});
  // T2 has no size or labels of its own, only equiv="T1", so all the values checked here come from
  // T1. The lookup name is the brand, a space and the part.
  const sheets::LabelTemplate& twin = sheets::find_template(catalogue, "Home T2");
  EXPECT_NEAR(twin.page_width, 100 / 25.4, 1e-12);
  // Two labels from the first Layout and one from the second, in the order written. Label 1 is one
  // step along, at 5 + 50 = 55 mm, and label 2 is the second Layout's, at y = 26 mm.
  ASSERT_EQ(twin.labels.size(), 3u);
  EXPECT_NEAR(twin.labels[1].x, 55 / 25.4, 1e-12);
  EXPECT_NEAR(twin.labels[2].y, 26 / 25.4, 1e-12);
  EXPECT_NEAR(twin.markup_margin, 2 / 25.4, 1e-12);
  // The first two are refused for what their XML holds, a CD label and an unknown page size. The
  // third is in no file, so its message is the one for an unknown name.
  const struct {
    const char* name;
    const char* message;
  } refusals[] = {{"Home Disc", "CD"}, {"Home Odd", "Tabloid-ish"}, {"Home T3", "nearest"}};
  for (const auto& refusal : refusals) {
    try {
      static_cast<void>(sheets::find_template(catalogue, refusal.name));
      ADD_FAILURE() << refusal.name;
    } catch (const output::ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(refusal.message), std::string::npos) << error.what();
    }
  }
}

// A length that is not a number, or a size of 0 or less, anywhere in a template refuses it,
// naming the value.
TEST_F(UserTemplates, EveryLengthIsANumberAndEverySizeAbove0) {
  const struct {
    const char* part;
    const char* page;    // the Template's size attributes
    const char* label;   // the Label-rectangle's
    const char* inside;  // its elements
    // Looked for together with its quote marks, so that '0' is not satisfied by a message about
    // '0in'. A NaN needs a check of its own, since it compares false with 0 either way, and
    // '1e300in' is a finite number above 0 that must be refused for its size.
    const char* value;   // named in the refusal
  } cases[] = {
      {"PageNan", R"(width="nan" height="nan")", R"(width="1in" height="1in")", "", "'nan'"},
      {"PageNegative", R"(width="-612" height="-792")", R"(width="1in" height="1in")", "",
       "'-612'"},
      {"PageZero", R"(width="0in" height="11in")", R"(width="1in" height="1in")", "", "'0in'"},
      {"LabelInfinite", R"(width="8in" height="11in")", R"(width="inf" height="1in")", "", "'inf'"},
      {"LabelZero", R"(width="8in" height="11in")", R"(width="1in" height="0")", "", "'0'"},
      {"LabelHuge", R"(width="8in" height="11in")", R"(width="1e300in" height="1in")", "",
       "'1e300in'"},
      {"RoundNegative", R"(width="8in" height="11in")", R"(width="1in" height="1in" round="-1")",
       "", "'-1'"},
      {"MarginNan", R"(width="8in" height="11in")", R"(width="1in" height="1in")",
       R"(<Markup-margin size="NaN"/>)", "'NaN'"},
      {"OffsetNan", R"(width="8in" height="11in")", R"(width="1in" height="1in")",
       R"(<Layout nx="1" ny="1" x0="nan" y0="0"/>)", "'nan'"},
      {"StepNegative", R"(width="8in" height="11in")", R"(width="1in" height="1in")",
       R"(<Layout nx="2" ny="1" x0="0" y0="0" dx="-1in"/>)", "'-1in'"},
  };
  std::string templates = "<Glabels-templates>";
  for (const auto& entry : cases) {
    // A good Layout follows whatever the case puts inside, so no case can be refused merely for
    // having no labels. It also means that one bad Layout refuses the template even when a good
    // one comes after it.
    templates += std::string("<Template brand=\"Bad\" part=\"") + entry.part +
                 "\" size=\"Other\" " + entry.page + "><Label-rectangle id=\"0\" " + entry.label +
                 ">" + entry.inside + R"(<Layout nx="1" ny="1" x0="0" y0="0"/>)" +
                 "</Label-rectangle></Template>";
  }
  write("bad.xml", templates + "</Glabels-templates>");
  const sheets::TemplateCatalogue catalogue = sheets::read_templates({directory_});
  // All the cases share one file, so a refusal must not end the reading before the later ones have
  // been recorded.
  EXPECT_TRUE(catalogue.templates.empty());
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.part);
    try {
      static_cast<void>(sheets::find_template(catalogue, std::string("Bad ") + entry.part));
      ADD_FAILURE() << "not refused";
    } catch (const output::ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(entry.value), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace cassette::preview::testing
