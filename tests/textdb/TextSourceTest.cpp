// The source format and the compiler: what a translator may write, how each
// mistake is reported, and that a failed compile writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "UtilityLib/TextDatabaseFormat.h"
#include "support/TestEnvironment.h"
#include "textdb/TextDbCompiler.h"
#include "textdb/TextSource.h"

namespace {

using korrin_textdb::LanguageSource;
using korrin_textdb::ParseTextSource;

// The visible files of a directory (hidden temporary files left out).
std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const std::string& name : korrin_test::DirectoryEntries(dir)) {
    // The caller's expected list is in byte order, uppercase names first, so that order has to
    // come from DirectoryEntries.
    if (name[0] != '.') names.push_back(name);
  }
  return names;
}

TEST(TextSource, ReadsTextsWithTrimmingEscapesAndComments) {
  const std::string source =
      "\xEF\xBB\xBF# a comment\r\n"
      "\n"
      "   language   =   1512   \r\n"
      "  # an indented comment\n"
      "1=Korrin\n"
      "2 =  inner   blanks  stay \t\n"
      "3 = a = b # not a comment\n"
      "4 = \\sleading and trailing\\s\n"
      "5 = tab\\there\\nnew line \\\\ backslash\n"
      "6 = Lüftung \xE2\x82\xAC \xF0\x9F\x98\x80\n"
      "0007 = leading zeros\n"
      "2147483647 = largest number";  // no final newline
  LanguageSource parsed;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseTextSource("en.txt", source, &parsed, &errors))
      << ::testing::PrintToString(errors);
  EXPECT_EQ(parsed.language, 1512);
  EXPECT_EQ(parsed.languageLine, 3);
  // Trimming drops outer blanks and the tab but keeps inner runs; an escaped 's' is a blank that
  // survives trimming; all text after the first '=' is kept, including a second '=' and a '#';
  // 0007 becomes 7; 2147483647 is the largest number accepted.
  std::vector<std::pair<uint32_t, std::string>> expected = {
      {1, "Korrin"},
      {2, "inner   blanks  stay"},
      {3, "a = b # not a comment"},
      {4, " leading and trailing "},
      {5, "tab\there\nnew line \\ backslash"},
      {6, "Lüftung \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {7, "leading zeros"},
      {2147483647u, "largest number"},
  };
  // Texts keep source order, so entry i must match the i-th text line.
  ASSERT_EQ(parsed.texts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parsed.texts[i].number, expected[i].first);
    EXPECT_EQ(parsed.texts[i].text, expected[i].second);
  }
  EXPECT_EQ(parsed.texts[0].line, 5);
}

// One malformed source: a label for the trace, the file contents, and the text that the first
// error must begin with.
struct BadSource {
  const char* what;
  std::string contents;
  std::string expected;  // the whole report, "<file>:<line>: <problem>" start
};

TEST(TextSource, ReportsEachMistakeWithFileAndLine) {
  const std::string lang = "language = 1512\n";
  const std::vector<BadSource> cases = {
      {"no '='", lang + "1 = ok\nhello\n", "bad.txt:3: not a comment"},
      {"letters as number", lang + "x1 = text\n", "bad.txt:2: bad text number 'x1'"},
      {"negative number", lang + "-5 = text\n", "bad.txt:2: bad text number '-5'"},
      {"number zero", lang + "0 = text\n", "bad.txt:2: bad text number '0'"},
      {"number too large", lang + "2147483648 = text\n", "bad.txt:2: bad text number"},
      {"blank inside number", lang + "1 2 = text\n", "bad.txt:2: bad text number '1 2'"},
      {"missing number", lang + "= text\n", "bad.txt:2: missing text number"},
      {"empty text", lang + "7 =   \n", "bad.txt:2: empty text for number 7"},
      {"duplicate number", lang + "7 = a\n\n7 = b\n",
       "bad.txt:4: duplicate text number 7 (first at line 2)"},
      {"missing language", "# only a comment\n", "bad.txt:1: missing language line"},
      {"text before language", "1 = early\nlanguage = 1512\n",
       "bad.txt:1: text before the language line"},
      {"second language", lang + "1 = a\nlanguage = 1503\n",
       "bad.txt:3: second language line (the first is line 1)"},
      {"language too low", "language = 1499\n", "bad.txt:1: language 1499 outside 1500..1599"},
      {"language too high", "language = 1600\n", "bad.txt:1: language 1600 outside 1500..1599"},
      {"language not a number", "language = en\n", "bad.txt:1: bad language number 'en'"},
      {"unknown escape", lang + "1 = a\\qb\n", "bad.txt:2: bad escape '\\q'"},
      {"backslash at end", lang + "1 = ab\\\n", "bad.txt:2: bad escape: '\\' at the end"},
      {"invalid UTF-8 byte", lang + "1 = caf\xE9\n", "bad.txt:2: invalid UTF-8 at byte 8"},
      {"overlong UTF-8", lang + "1 = \xC0\xAF\n", "bad.txt:2: invalid UTF-8"},
      {"UTF-8 surrogate", lang + "1 = \xED\xA0\x80\n", "bad.txt:2: invalid UTF-8"},
      {"cut UTF-8 sequence", lang + "1 = \xE2\x82\n", "bad.txt:2: invalid UTF-8"},
      {"invalid UTF-8 in comment", lang + "# \xFF\n", "bad.txt:2: invalid UTF-8"},
      {"NUL byte", lang + std::string("1 = a\0b\n", 8), "bad.txt:2: NUL byte"},
  };
  for (const BadSource& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageSource parsed;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseTextSource("bad.txt", c.contents, &parsed, &errors));
    // ASSERT leaves the whole test, so a case that yields no report also ends the remaining cases.
    ASSERT_FALSE(errors.empty());
    // Only the first error is checked, and only as a prefix, so a message may carry more detail
    // after it.
    EXPECT_EQ(errors[0].compare(0, c.expected.size(), c.expected), 0) << errors[0];
  }
}

TEST(TextSource, ReportsEveryProblemOfAFileInOneRun) {
  LanguageSource parsed;
  std::vector<std::string> errors;
  EXPECT_FALSE(
      ParseTextSource("de.txt", "language = 1503\nx = 1\n2 = ok\n3 = \\z\n", &parsed, &errors));
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  // rfind starting at position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(errors[0].rfind("de.txt:2: ", 0), 0u);
  EXPECT_EQ(errors[1].rfind("de.txt:4: ", 0), 0u);
}

// Each file is valid alone; the second use of number 1 only shows when BuildTextDatabase merges
// the files of one language, and the message names both files and lines.
TEST(TextDbCompiler, ReportsADuplicateAcrossFilesOfOneLanguage) {
  std::vector<LanguageSource> sources(2);
  std::vector<std::string> errors;
  ASSERT_TRUE(ParseTextSource("a.txt", "language = 1512\n1 = one\n", &sources[0], &errors));
  ASSERT_TRUE(
      ParseTextSource("b.txt", "language = 1512\n2 = two\n1 = again\n", &sources[1], &errors));
  korrin_textdb::TextDatabaseImage image;
  EXPECT_FALSE(korrin_textdb::BuildTextDatabase(sources, &image, &errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "b.txt:3: duplicate text number 1 in language 1512 (first at a.txt:2)");
}

TEST(TextDbCompiler, StoresEqualTextsOnce) {
  std::vector<LanguageSource> sources(2);
  std::vector<std::string> errors;
  ASSERT_TRUE(
      ParseTextSource("en.txt", "language = 1512\n1 = Korrin\n2 = mm\n", &sources[0], &errors));
  ASSERT_TRUE(
      ParseTextSource("de.txt", "language = 1503\n1 = Korrin\n2 = mm\n", &sources[1], &errors));
  korrin_textdb::TextDatabaseImage image;
  ASSERT_TRUE(korrin_textdb::BuildTextDatabase(sources, &image, &errors));
  // Both languages hold the same two strings, so the data part stores each once with its NUL: 7 +
  // 3 = 10 bytes after the header.
  EXPECT_EQ(image.data.size(),
            korrin_textdb::kDataHeaderSize + std::string("Korrin\0mm\0", 10).size());
  // The index still has one entry per language and number: 2 languages times 2 numbers gives 4.
  EXPECT_EQ(image.index.size(),
            korrin_textdb::kIndexHeaderSize + 4 * korrin_textdb::kIndexEntrySize);
}

TEST(TextDbCompiler, Crc32MatchesTheCommonCheckValue) {
  // The second call passes the CRC of "1234" as the starting value, so continuing over "56789"
  // must equal one call over all nine digits.
  EXPECT_EQ(korrin_textdb::Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(korrin_textdb::Crc32("56789", 5, korrin_textdb::Crc32("1234", 4)), 0xCBF43926u);
}

// A failed compile must leave the previous pair exactly as it was and no
// temporary file behind.
TEST(TextDbCompiler, FailedCompileKeepsPreviousOutputs) {
  std::string dir = korrin_test::MakeTempDir("textdb-keep");
  std::string good = dir + "/good.txt", bad = dir + "/bad.txt";
  korrin_test::WriteFile(good, "language = 1512\n1 = old\n");
  korrin_test::WriteFile(bad, "language = 1503\n1 = neu\n1 = doppelt\n");
  std::string data = dir + "/T.db", index = dir + "/T.ddq";
  std::vector<std::string> errors;
  ASSERT_TRUE(korrin_textdb::CompileTextDatabase({good}, data, index, &errors));
  std::string oldData = korrin_test::ReadFile(data), oldIndex = korrin_test::ReadFile(index);

  // The bad file repeats number 1 within its own file, so this compile fails while parsing.
  EXPECT_FALSE(korrin_textdb::CompileTextDatabase({good, bad}, data, index, &errors));
  EXPECT_EQ(korrin_test::ReadFile(data), oldData);
  EXPECT_EQ(korrin_test::ReadFile(index), oldIndex);
  // Exactly the outputs and sources remain; a failed compile leaves no other visible file.
  EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"T.db", "T.ddq", "bad.txt", "good.txt"}));

  errors.clear();
  EXPECT_FALSE(
      korrin_textdb::CompileTextDatabase({good, dir + "/missing.txt"}, data, index, &errors));
  ASSERT_EQ(errors.size(), 1u);
  // A missing source gives exactly one error, and it begins with that file's path.
  EXPECT_EQ(errors[0].rfind(dir + "/missing.txt: cannot be opened", 0), 0u) << errors[0];

  errors.clear();
  EXPECT_FALSE(
      korrin_textdb::CompileTextDatabase({good}, dir + "/no-such-dir/T.db", index, &errors));
  EXPECT_EQ(korrin_test::ReadFile(index), oldIndex);
}

// The command-line tool: exit status and the report on stderr.
TEST(TextDbCompilerTool, ExitsNonZeroWithFileLineReportsAndWritesNothing) {
  std::string tool = std::string(KORRIN_TOOLS_DIR) + "/korrin-textdbc";
  // Skipped rather than failed when the tool binary is absent from the build.
  if (!korrin_test::PathExists(tool)) GTEST_SKIP() << "korrin-textdbc not built";
  std::string dir = korrin_test::MakeTempDir("textdb-tool");
  korrin_test::WriteFile(dir + "/en.txt", "language = 1512\n1 = Korrin\n2 = a\\x\n");
  // Each path is single-quoted for the shell, and stderr goes to a file in the temporary directory
  // so the report can be searched afterwards.
  std::string command = "'" + tool + "' --data '" + dir + "/T.db' --index '" + dir + "/T.ddq' '" +
                        dir + "/en.txt' 2>'" + dir + "/stderr'";
  int status = std::system(command.c_str());
  // std::system returns a wait status, so the exit code is only read after checking that the tool
  // exited normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(korrin_test::ReadFile(dir + "/stderr").find(dir + "/en.txt:3: bad escape '\\x'"),
            std::string::npos);
  EXPECT_FALSE(korrin_test::PathExists(dir + "/T.db"));
  EXPECT_FALSE(korrin_test::PathExists(dir + "/T.ddq"));

  // A command with --data but no --index and no source must end with status 2, apart from the 1
  // given for faulty sources.
  status = std::system(("'" + tool + "' --data '" + dir + "/T.db' 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
