// The text output in the language the record names (--language 1503,
// German): the states of a selection, the room-side dialogs' labels and
// sentences. The JSON keeps its English keywords for scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ProgramFixture.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;
using OutputLanguageTest = ProgramFixture;

// Plain substring test, used so each failure prints the whole output.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(OutputLanguageTest, TheStatesOfAUnitSelectionAreSaidInTheChosenLanguage) {
  // The fresh settings hold no chosen unit, so the state is "no unit chosen".
  const ProcessResult none = Run({"ahu", "--language", "1503"});
  ASSERT_EQ(none.exitCode, 0) << none.errors;
  EXPECT_TRUE(Contains(none.output, "\nAuswahl:           kein Gerät gewählt: ")) << none.output;
  // The JSON state is the English keyword even after the German run.
  EXPECT_EQ(RunJson({"ahu"})["selection"]["state"], "no unit chosen");

  // No --language is added to this run, yet German text is expected.
  const ProcessResult complete = Run(kAhuSelection);
  ASSERT_EQ(complete.exitCode, 0) << complete.errors;
  EXPECT_TRUE(Contains(complete.output, "\nAuswahl:           vollständig\n")) << complete.output;
  EXPECT_EQ(RunJson({"ahu"})["selection"]["state"], "complete");

  // 1512 switches the text to English.
  const ProcessResult english = Run({"ahu", "--language", "1512"});
  EXPECT_TRUE(Contains(english.output, "\nSelection:         complete\n")) << english.output;

  // The reasons are sentences of the language too.
  const ProcessResult tooMuch = Run({"ahu", "--language", "1503", "--supply-flow", "270"});
  EXPECT_TRUE(Contains(tooMuch.output,
                       "\nAuswahl:           der Gerätetyp KORRIN 415 QV passt nicht mehr: der "
                       "Zuluftvolumenstrom 270.00 l/s liegt außerhalb seines Bereichs von "))
      << tooMuch.output;
  EXPECT_EQ(RunJson({"ahu"})["selection"]["state"], "family no longer fits");
}

TEST_F(OutputLanguageTest, RoomSideLabelsAndSentencesAreSaidInTheChosenLanguage) {
  const struct {
    Strings arguments;
    Strings german;   // parts of the German text output
    Strings english;  // the same parts in English
  } cases[] = {
      {{"cp", "--type", "RDA75101", "--collar-length", "10"},
       {"\nAnschlussstück\n", "\nStutzenlänge:      20 mm (10 mm eingegeben ist kürzer, als das "
                              "Modell erlaubt, 20 bis 250 mm: auf die kürzeste gesetzt)\n",
        "\nAnschlüsse:        P2 offen, P3 offen\n", "\nPlatzierung:       bereit\n"},
       {"\nConnection part\n", "held at the shortest)\n", "\nConnections:       P2 open, P3 open\n",
        "\nPlacement:         ready\n"}},
      {{"box", "--type", "RDK 16075/10", "--f", "on"},
       {"\nVerteilerkasten\n", "\nSchalter F:        ein\n", "\nHöhen (mm):        oben "},
       {"\nDistribution box\n", "\nF switch:          on\n", "\nHeights (mm):      top "}},
      {{"atd", "--type", "supply", "--supply-flow", "", "--user-code", ""},
       {"\nLuftdurchlass\n", "\nPlatzierung:       nicht möglich:\n",
        "- kein Benutzercode (--user-code)\n"},
       {"\nAir terminal device\n", "\nPlacement:         not possible:\n",
        "- no user code (--user-code)\n"}},
  };
  // Each case runs twice with the same arguments, in German (1503) and in English (1512), and
  // checks that the listed parts appear in the output.
  for (const auto& c : cases) {
    const ProcessResult german = Run(With(c.arguments, {"--language", "1503"}));
    ASSERT_EQ(german.exitCode, 0) << german.errors;
    for (const std::string& part : c.german) EXPECT_TRUE(Contains(german.output, part)) << part;
    const ProcessResult english = Run(With(c.arguments, {"--language", "1512"}));
    ASSERT_EQ(english.exitCode, 0) << english.errors;
    for (const std::string& part : c.english) EXPECT_TRUE(Contains(english.output, part)) << part;
  }
  // The JSON keeps its keywords; its sentences follow the language.
  const nlohmann::json json =
      RunJson({"cp", "--collar-length", "10", "--language", "1503"});
  EXPECT_EQ(json["state"], "complete");
  EXPECT_TRUE(Contains(json["collarLength"]["note"].get<std::string>(), "auf die kürzeste gesetzt"));
}

}  // namespace
}  // namespace korrin_test
