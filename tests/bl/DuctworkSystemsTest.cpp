// The ductwork system file: the XML layer it is read with, the reader's
// treatment of imperfect files, and the air handling unit's system and duct
// lists built from the entries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/XmlDocument.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/Strings.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace {

using korrin_test::ReportCapture;

// A ductwork system as the tests compare them.
struct System {
  // Plain values rather than the library's fixed fields, so gtest can compare whole lists and
  // print them.
  int id;
  std::string name;
  int type;
  // All three members have to match; EXPECT_EQ on vectors of System depends on this.
  bool operator==(const System& other) const {
    return id == other.id && name == other.name && type == other.type;
  }
};

// Lets gtest print a failing System as {id, "name", type} instead of raw bytes.
void PrintTo(const System& s, std::ostream* out) {
  *out << "{" << s.id << ", \"" << s.name << "\", " << s.type << "}";
}

// Copies each entry by value through at(). The name is read with the field's full size, so a name
// that fills the field with no terminator still comes back complete.
std::vector<System> Entries(const DuctworkSystemList& systems) {
  std::vector<System> entries;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const DuctworkSystem entry = systems.at(i);
    entries.push_back({entry.ID, FixedFieldText(entry.Name, sizeof(entry.Name)), entry.TypeID});
  }
  return entries;
}

// Items of a list as systems: value and text; the type is not part of an
// item and is left 0.
std::vector<System> Items(ComboListData* list) {
  // The list ends at the first item whose value is NULLFLOAT. A null list gives an empty vector.
  std::vector<System> items;
  for (ComboListData* item = list; item != nullptr && item->Value != NULLFLOAT; ++item) {
    const float value = item->Value;
    items.push_back({static_cast<int>(value), FixedFieldText(item->Text, sizeof(item->Text)), 0});
  }
  return items;
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
  // The file goes in a temporary directory made with the prefix "ductwork"; the caller gets the
  // full path.
  const std::string path = korrin_test::MakeTempDir("ductwork") + "/" + name;
  korrin_test::WriteFile(path, text);
  return path;
}

std::string SampleProjectFile() {
  // The checked-in sample project under the source tree; two tests expect its eleven systems.
  return std::string(KORRIN_SOURCE_DIR) + "/data/ductwork/sample-project.xml";
}

std::string Repeat(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Elements nested depth levels deep.
std::string Nested(std::size_t depth, const std::string& inner = "") {
  // Nested(2, "x") gives "<a><a>x</a></a>": depth opening tags, then inner, then the same number
  // of closing tags.
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += "<a>";
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// --- The XML layer ---

TEST(XmlDocumentTest, ReadsElementsAttributesAndTextInDocumentOrder) {
  // ChildElements("FileUpdate") returns only the elements with that name, in document order, and
  // skips <Other/>. Attributes keep their written order, zeta before alpha. FirstChildElement()
  // with no name takes the first child of any name, and an empty element's text is "".
  xml::Document document;
  document.Parse(
      "<?xml version=\"1.0\"?><answer><products><FileUpdate><Name>Korrin_20a.qpd</Name>"
      "</FileUpdate><Other/><FileUpdate zeta=\"1\" alpha=\"2\"><Name/></FileUpdate></products>"
      "</answer>");
  const xml::Element root = document.FirstChildElement();
  EXPECT_EQ(root.Name(), "answer");
  const std::vector<xml::Element> updates =
      root.FirstChildElement("products").ChildElements("FileUpdate");
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].FirstChildElement("Name").Text(), "Korrin_20a.qpd");
  EXPECT_EQ(updates[1].FirstChildElement().Text(), "");

  const std::vector<xml::Attribute> attributes = updates[1].Attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].name, "zeta");
  EXPECT_EQ(attributes[1].name, "alpha");
  EXPECT_EQ(updates[1].GetAttribute("alpha"), "2");
  EXPECT_TRUE(updates[1].HasAttribute("zeta"));
  EXPECT_FALSE(updates[0].HasAttribute("zeta"));
  EXPECT_TRUE(root.ChildElements("Missing").empty());
}

// A device, a pipe without a writer and a file beyond the size limit are
// refused with the reason before anything is read: reading /dev/zero or
// waiting for the pipe's writer would never end.
TEST(XmlDocumentTest, LoadFileRefusesWhatIsNotARegularFileOfTheSizeLimit) {
  // The document "<DuctworkSystems/>" is 18 bytes, so a limit of 17 refuses it and the last load,
  // with a limit of 18, accepts it.
  const std::string dir = korrin_test::MakeTempDir("xml");
  const std::string pipe = dir + "/pipe.xml";
  // A pipe with no writer, created here so the refusal can be checked without blocking.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string large = dir + "/large.xml";
  korrin_test::WriteFile(large, "<DuctworkSystems/>");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/zero", "is not a regular file but a character device"},
      {pipe, "is not a regular file but a named pipe"},
      {dir, "is not a regular file but a directory"},
      {large, "is too large (18 bytes; at most 17)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    xml::Document document;
    try {
      document.LoadFile(c.path, 17);
      // Reached only if LoadFile did not throw.
      ADD_FAILURE() << "loaded";
    } catch (const xml::Exception& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot load XML file '" + c.path + "': " + c.reason);
    }
  }
  xml::Document document;
  EXPECT_NO_THROW(document.LoadFile(large, 18));
}

// Every failure, including a lookup of a missing child or attribute, throws xml::Exception instead
// of returning an empty result.
TEST(XmlDocumentTest, EveryFailureThrowsOurException) {
  const struct {
    const char* what;
    void (*action)();
  } cases[] = {
      {"unclosed element", [] { xml::Document().Parse("<a><b></a>"); }},
      {"empty text", [] { xml::Document().Parse(""); }},
      {"no root", [] { xml::Document().FirstChildElement(); }},
      {"missing child",
       [] {
         xml::Document d;
         d.Parse("<a><b/></a>");
         d.FirstChildElement().FirstChildElement("c");
       }},
      {"no child at all",
       [] {
         xml::Document d;
         d.Parse("<a>text</a>");
         d.FirstChildElement().FirstChildElement();
       }},
      {"missing attribute",
       [] {
         xml::Document d;
         d.Parse("<a x=\"1\"/>");
         d.FirstChildElement().GetAttribute("y");
       }},
      {"missing file",
       [] { xml::Document().LoadFile(korrin_test::MakeTempDir("xml") + "/none.xml"); }},
      {"directory as file", [] { xml::Document().LoadFile(korrin_test::MakeTempDir("xml")); }},
      {"save into a missing directory",
       [] { xml::Document().SaveFile(korrin_test::MakeTempDir("xml") + "/no/such.xml"); }},
      {"save without a name", [] { xml::Document().SaveFile(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.action(), xml::Exception);
  }
}

// A text that ends inside a multi-byte UTF-8 sequence: the parser must stop
// at the text's end. The string's storage beyond its end holds markup that
// would close the element, so reading past the end would be seen as a
// document that parses.
TEST(XmlDocumentTest, TextCutInsideAUtf8SequenceEndsAtItsEnd) {
  // Each lead is one byte or more short of a full sequence: a two-byte sequence without its tail,
  // a three-byte one missing its last byte, and a four-byte one cut after one and after three
  // bytes.
  for (const char* lead : {"\xC3", "\xE2\x82", "\xF4", "\xF4\x8F\xBF"}) {
    SCOPED_TRACE(lead);
    std::string text = std::string("<?xml version=\"1.0\"?><a>") + lead;
    // The length at which the text is cut back, so the closing markup appended next is not part of
    // the string.
    const std::size_t end = text.size();
    text += std::string("\0", 1) + "</a></a></a></a>";
    text.resize(end);  // the bytes behind the terminator stay in the storage
    EXPECT_THROW(xml::Document().Parse(text), xml::Exception);
  }
}

// The element <b> is never closed. The message has to give the path and a line, and the failed
// load must leave no root behind.
TEST(XmlDocumentTest, AParseFailureNamesTheFileAndPlace) {
  const std::string path = WriteTempFile("broken.xml", "<a>\n  <b x=\"1\">\n</a>\n");
  xml::Document document;
  try {
    document.LoadFile(path);
    FAIL() << "no exception";
  } catch (const xml::Exception& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line"), std::string::npos) << e.what();
  }
  // A failed load leaves nothing behind.
  EXPECT_THROW(document.FirstChildElement(), xml::Exception);
}

// The parser descends once per level; a text nested too deeply is refused
// before it is parsed. Comments, CDATA and quoted values cannot hide levels.
TEST(XmlDocumentTest, NestingBeyondTheLimitIsRefusedNotParsed) {
  // Each refused case opens limit + 1 real levels and puts its look-alike closings where they do
  // not count: in comments, attribute values, a declaration or CDATA. A depth check that counted
  // those as closings would let the text through. Every case runs through both Parse and LoadFile.
  const std::size_t limit = xml::kMaxNestingDepth;
  const struct {
    const char* what;
    std::string text;
    bool accepted;
  } cases[] = {
      {"at the limit", Nested(limit), true},
      {"one beyond", Nested(limit + 1), false},
      {"far beyond", Nested(200000), false},
      {"many self-closing siblings", "<r>" + Repeat("<b x=\"/\"/>", 5000) + "</r>", true},
      {"end tags hidden in comments",
       "<r>" + Repeat("<a><!-- > </a> -->", limit + 1) + Repeat("</a>", limit + 1) + "</r>", false},
      {"end tags hidden in values", Repeat("<a v=\"</a>\">", limit + 1) + Repeat("</a>", limit + 1),
       false},
      {"self-closing marks hidden in values",
       Repeat("<a v=\"/>\">", limit + 1) + Repeat("</a>", limit + 1), false},
      {"end tags hidden in declaration values",
       Repeat("<a><?xml version=\"> </a>\"?>", limit + 1) + Repeat("</a>", limit + 1), false},
      {"end tags hidden in CDATA",
       Repeat("<a><![CDATA[ > </a> ]]>", limit + 1) + Repeat("</a>", limit + 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xml::Document parsed;
    if (c.accepted) {
      EXPECT_NO_THROW(parsed.Parse(c.text));
    } else {
      EXPECT_THROW(parsed.Parse(c.text), xml::Exception);
    }
    xml::Document loaded;
    const std::string path = WriteTempFile("nested.xml", c.text);
    if (c.accepted) {
      EXPECT_NO_THROW(loaded.LoadFile(path));
    } else {
      EXPECT_THROW(loaded.LoadFile(path), xml::Exception);
    }
  }
}

// Print indents by four spaces. A childless element without text is written as " />", but one
// whose text was set to "" gets an explicit closing tag. The integer 7 is written as "7", and
// markup characters in the name are escaped.
TEST(XmlDocumentTest, BuiltDocumentIsSavedAsTinyXmlPrintsIt) {
  xml::Document document;
  xml::Element root = document.CreateElement("Korrin");
  xml::Element system = document.CreateElement("DuctworkSystem");
  system.SetAttribute("ID", 7);
  system.SetAttribute("Name", "Supply <A> & \"B\"");
  system.SetAttribute("TypeID", "3");
  root.LinkEndChild(system);
  xml::Element block = document.CreateElement("Block");
  xml::Element prop = document.CreateElement("prop");
  prop.SetAttribute("id", "Name");
  prop.SetText("KORRIN 420 QV R");
  block.LinkEndChild(prop);
  xml::Element empty = document.CreateElement("prop");
  empty.SetText("");
  block.LinkEndChild(empty);
  root.LinkEndChild(block);
  document.LinkEndChild(root);

  const std::string expected =
      "<Korrin>\n"
      // TinyXML quotes a value holding '"' with apostrophes.
      "    <DuctworkSystem ID=\"7\" Name='Supply &lt;A&gt; &amp; &quot;B&quot;' TypeID=\"3\" />\n"
      "    <Block>\n"
      "        <prop id=\"Name\">KORRIN 420 QV R</prop>\n"
      "        <prop></prop>\n"
      "    </Block>\n"
      "</Korrin>\n";
  EXPECT_EQ(document.Print(), expected);

  // The saved file holds exactly the printed text, and loading it undoes the escaping.
  const std::string path = korrin_test::MakeTempDir("xml") + "/export.xml";
  document.SaveFile(path);
  EXPECT_EQ(korrin_test::ReadFile(path), expected);

  // What was saved reads back the same.
  xml::Document reloaded;
  reloaded.LoadFile(path);
  const xml::Element again = reloaded.FirstChildElement().FirstChildElement("DuctworkSystem");
  EXPECT_EQ(again.GetAttribute("Name"), "Supply <A> & \"B\"");
  EXPECT_EQ(reloaded.FirstChildElement().FirstChildElement("Block").FirstChildElement().Text(),
            "KORRIN 420 QV R");
}

// SetText replaces existing text and also adds text to an element that had none; in both cases the
// child <b> stays.
TEST(XmlDocumentTest, SetTextReplacesTheTextAndKeepsChildElements) {
  xml::Document document;
  document.Parse("<a>old<b/></a>");
  xml::Element a = document.FirstChildElement();
  a.SetText("new");
  EXPECT_EQ(a.Text(), "new");
  EXPECT_EQ(a.ChildElements("b").size(), 1u);

  document.Parse("<a><b/></a>");
  xml::Element first = document.FirstChildElement();
  first.SetText("before");
  EXPECT_EQ(first.Text(), "before");
  EXPECT_EQ(first.ChildElements("b").size(), 1u);
}

// LinkEndChild throws for an element already linked, for a loop (an ancestor or the element
// itself), and for an element of another document.
TEST(XmlDocumentTest, AnElementIsLinkedOnceIntoItsOwnDocument) {
  xml::Document document;
  xml::Document other;
  xml::Element parent = document.CreateElement("parent");
  xml::Element child = document.CreateElement("child");
  xml::Element grandchild = document.CreateElement("grandchild");
  parent.LinkEndChild(child);
  EXPECT_THROW(parent.LinkEndChild(child), xml::Exception);          // linked already
  EXPECT_THROW(child.LinkEndChild(parent), xml::Exception);          // its own descendant
  EXPECT_THROW(parent.LinkEndChild(parent), xml::Exception);         // itself
  EXPECT_THROW(other.LinkEndChild(grandchild), xml::Exception);      // another document
  child.LinkEndChild(grandchild);
  document.LinkEndChild(parent);
  EXPECT_THROW(document.LinkEndChild(parent), xml::Exception);
  EXPECT_EQ(document.Print(),
            "<parent>\n    <child>\n        <grandchild />\n    </child>\n</parent>\n");
  // Elements never linked go with their document.
  document.CreateElement("unused");
}

// The old 10000-byte content is gone entirely, and the mode set before the save (0640) is still
// there afterwards.
TEST(XmlDocumentTest, SaveReplacesAFileWholeAndKeepsItsPermissions) {
  const std::string directory = korrin_test::MakeTempDir("xml");
  const std::string path = directory + "/export.xml";
  korrin_test::WriteFile(path, std::string(10000, 'x'));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  xml::Document document;
  document.LinkEndChild(document.CreateElement("Korrin"));
  document.SaveFile(path);
  EXPECT_EQ(korrin_test::ReadFile(path), "<Korrin />\n");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A target that cannot be replaced (a directory) fails without leaving
  // the new file behind.
  const std::string blocked = directory + "/blocked";
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
  EXPECT_THROW(document.SaveFile(blocked), xml::Exception);
  EXPECT_TRUE(korrin_test::PathExists(blocked));
  // Only the file and the directory remain.
  EXPECT_EQ(korrin_test::DirectoryEntries(directory).size(), 2u);
}

// --- Reading the file ---

class DuctworkSystemsTest : public korrin_test::LibraryTest {
 protected:
  // The reader reports success even for damaged text, so only the list it returns shows what was
  // read.
  std::vector<System> Read(const std::string& xmlText) {
    DuctworkSystemList systems;
    const std::string path = WriteTempFile("systems.xml", xmlText);
    EXPECT_TRUE(library_->ReadDuctworkSystems(&systems, path.c_str()));
    return Entries(systems);
  }
};

// Only DuctworkSystem children of the root count; the one nested inside another is skipped. An
// entry is taken only if its attributes are exactly ID, Name and TypeID, in that order. A wrong
// order or case skips the entry, and two attributes end the reading there. Numbers read as atoi
// would, clamped: " 12abc" gives 12, "x" gives 0, overflow gives INT_MAX or INT_MIN. Text that is
// not well-formed, or nested too deeply, yields an empty list even when a complete entry comes
// first.
TEST_F(DuctworkSystemsTest, ReadsTheSystemsAndEndsQuietlyAtDamage) {
  const struct {
    const char* what;
    std::string text;
    std::vector<System> expected;
  } cases[] = {
      {"one system", "<S><DuctworkSystem ID=\"7\" Name=\"Outdoor\" TypeID=\"3\"/></S>",
       {{7, "Outdoor", 3}}},
      {"root name free, further attributes and other elements ignored",
       "<Project v=\"2\"><Layer/><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\" Color=\"3\"/>"
       "<Note>x</Note><DuctworkSystem ID=\"2\" Name=\"B\" TypeID=\"1\">"
       "<DuctworkSystem ID=\"99\" Name=\"nested\" TypeID=\"0\"/></DuctworkSystem></Project>",
       {{1, "A", 0}, {2, "B", 1}}},
      {"attributes in another order are skipped",
       "<S><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\"/>"
       "<DuctworkSystem Name=\"B\" ID=\"2\" TypeID=\"0\"/>"
       "<DuctworkSystem ID=\"3\" Name=\"C\" TypeID=\"2\"/></S>",
       {{1, "A", 0}, {3, "C", 2}}},
      {"names are compared exactly",
       "<S><DuctworkSystem id=\"1\" Name=\"A\" TypeID=\"0\"/>"
       "<DuctworkSystem ID=\"2\" Name=\"B\" TypeID=\"1\"/></S>",
       {{2, "B", 1}}},
      {"an element with two attributes ends the reading",
       "<S><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\"/>"
       "<DuctworkSystem ID=\"2\" Name=\"B\" TypeID=\"1\"/>"
       "<DuctworkSystem ID=\"3\" Name=\"C\"/>"
       "<DuctworkSystem ID=\"4\" Name=\"D\" TypeID=\"2\"/></S>",
       {{1, "A", 0}, {2, "B", 1}}},
      {"numbers read as atoi does, held to the int range",
       "<S><DuctworkSystem ID=\" 12abc\" Name=\"\" TypeID=\"x\"/>"
       "<DuctworkSystem ID=\"-3\" Name=\"n\" TypeID=\"99999999999\"/>"
       "<DuctworkSystem ID=\"-99999999999\" Name=\"m\" TypeID=\"+2\"/></S>",
       {{12, "", 0}, {-3, "n", INT_MAX}, {INT_MIN, "m", 2}}},
      {"entities and UTF-8 names",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><S>"
       "<DuctworkSystem ID=\"5\" Name=\"Zuluft B\xC3\xBCro &amp; Flur\" TypeID=\"0\"/></S>",
       {{5, "Zuluft B\xC3\xBCro & Flur", 0}}},
      {"not well-formed", "<S><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\"/>", {}},
      {"no root element", "<?xml version=\"1.0\"?><!-- nothing -->", {}},
      {"empty file", "", {}},
      {"nested too deeply",
       "<S><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\"/>" + Nested(100000) + "</S>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(c.text), c.expected);
  }
}

// Files that end inside a UTF-8 sequence read as damaged, and the reader
// never looks beyond their end (the memory check runs this test under
// valgrind, which sees any read past the loaded text).
TEST_F(DuctworkSystemsTest, FileCutInsideAUtf8SequenceReadsNothing) {
  // Cut texts with a byte-order mark, with a complete entry first, and with a CRLF before the cut
  // lead byte; none yields any entry.
  const std::string cut[] = {
      std::string("\xEF\xBB\xBF<a>\xF4"),
      std::string("<?xml version=\"1.0\"?><DuctworkSystems>\xF4"),
      std::string("<?xml version=\"1.0\"?><S><DuctworkSystem ID=\"1\" Name=\"A\" TypeID=\"0\"/>\xE2\x82"),
      std::string("<S>\r\n\xC3"),
  };
  for (const std::string& text : cut) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Read(text), std::vector<System>{});
  }
}

// A missing file, an empty path and a null path each clear the entry that was already in the list,
// return true and report nothing. A null list is accepted as well.
TEST_F(DuctworkSystemsTest, AnUnreadablePathLeavesTheListEmpty) {
  DuctworkSystemList systems;
  const DuctworkSystem old = {1, "old", 0};
  const std::string missing = korrin_test::MakeTempDir("ductwork") + "/missing.xml";
  for (const char* path : {missing.c_str(), "", static_cast<const char*>(nullptr)}) {
    ASSERT_TRUE(systems.push_back(old));
    ReportCapture capture;
    EXPECT_TRUE(library_->ReadDuctworkSystems(&systems, path));
    EXPECT_TRUE(systems.empty());
    EXPECT_TRUE(capture.Reports().empty());
  }
  EXPECT_TRUE(library_->ReadDuctworkSystems(nullptr, missing.c_str()));
}

TEST_F(DuctworkSystemsTest, LongNamesAreCutBeforeACharacterThatDoesNotFit) {
  const std::string fits(128, 'a');
  // The field holds 128 bytes: 128 ASCII letters fill it exactly. 127 letters plus the two-byte é
  // would need 129, so the name ends before é instead of splitting it, and the trailing x is
  // dropped with it.
  const std::string cut = std::string(127, 'b') + "\xC3\xA9";  // 129 bytes, last character 2
  const std::vector<System> entries =
      Read("<?xml version=\"1.0\" encoding=\"UTF-8\"?><S>"
           "<DuctworkSystem ID=\"1\" Name=\"" + fits + "\" TypeID=\"0\"/>"
           "<DuctworkSystem ID=\"2\" Name=\"" + cut + "x\" TypeID=\"0\"/></S>");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, fits);  // the whole field, no terminator
  EXPECT_EQ(entries[1].name, std::string(127, 'b'));
}

TEST_F(DuctworkSystemsTest, TheSampleProjectFileReadsCompletely) {
  DuctworkSystemList systems;
  // Eleven systems across types 0, 1, 2, 3 and 5, including a decoded "&" and a UTF-8 ç.
  ASSERT_TRUE(library_->ReadDuctworkSystems(&systems, SampleProjectFile().c_str()));
  const std::vector<System> expected = {
      {1, "SUP-01 Supply air office wing north", 0},
      {2, "SUP-02 Supply air office wing south", 0},
      {3, "SUP-03 Supply air canteen", 0},
      {11, "ETA-01 Extract air office wing north", 1},
      {12, "ETA-02 Extract air office wing south", 1},
      {13, "ETA-03 Extract air kitchen & WC", 1},
      {21, "EHA-01 Exhaust air roof north", 2},
      {22, "EHA-02 Exhaust air roof south", 2},
      {31, "ODA-01 Outdoor air fa\xC3\xA7" "ade east", 3},
      {32, "ODA-02 Outdoor air fa\xC3\xA7" "ade west", 3},
      {40, "SEA-01 Smoke extraction stairwell", 5},
  };
  EXPECT_EQ(Entries(systems), expected);
}

// ID 4 appears twice, and its first entry's type, 2, is returned. An unknown ID or an empty list
// gives -1.
TEST_F(DuctworkSystemsTest, FindSystemTypeGivesTheFirstEntryWithTheId) {
  DuctworkSystemList systems;
  EXPECT_EQ(C_BLDll2::FindSystemType(systems, 0), -1);
  for (const DuctworkSystem& s : {DuctworkSystem{4, "a", 2}, DuctworkSystem{9, "b", 3},
                                  DuctworkSystem{4, "c", 1}}) {
    ASSERT_TRUE(systems.push_back(s));
  }
  EXPECT_EQ(C_BLDll2::FindSystemType(systems, 4), 2);
  EXPECT_EQ(C_BLDll2::FindSystemType(systems, 9), 3);
  EXPECT_EQ(C_BLDll2::FindSystemType(systems, 5), -1);
}

// --- The system and duct lists ---

class SystemListsTest : public korrin_test::LibraryRecordTest {
 protected:
  // Reads the file into both lists of the record, as the update does.
  void ReadIntoRecord(const std::string& path) {
    // Both lists are filled from the same file, so the system list and the duct lists start from
    // the same entries.
    library_->ReadDuctworkSystems(&record_->SystemsForAHU, path.c_str());
    library_->ReadDuctworkSystems(&record_->DuctworkSystems, path.c_str());
  }

  // The list the operation builds from a working copy of a list pointer of
  // the record, to be written back by name.
  ComboListData* Rebuilt(korrin_test::ListOperation operation, ComboListData* list) {
    // Passes the record's current list pointer to the operation; the caller assigns the result
    // back to the same member.
    return korrin_test::Rebuilt(*library_, record_.get(), operation, list);
  }
  void BuildLists() {
    record_->SystemForAHUList =
        Rebuilt(&C_BLDll2::GetComboSystemForAHU, record_->SystemForAHUList);
    record_->SupplyDuctList = Rebuilt(&C_BLDll2::GetComboSupplyDuct, record_->SupplyDuctList);
    record_->OutdoorDuctList = Rebuilt(&C_BLDll2::GetComboOutdoorDuct, record_->OutdoorDuctList);
    record_->ExtractDuctList = Rebuilt(&C_BLDll2::GetComboExtractDuct, record_->ExtractDuctList);
    record_->ExhaustDuctList = Rebuilt(&C_BLDll2::GetComboExhaustDuct, record_->ExhaustDuctList);
  }
};

// The system list takes every type, while type 3 goes only to the outdoor duct list.
TEST_F(SystemListsTest, AnOutdoorSystemAppearsInTheSystemListAndTheOutdoorDuctListOnly) {
  ReadIntoRecord(WriteTempFile("one.xml",
                               "<S><DuctworkSystem ID=\"7\" Name=\"ODA\" TypeID=\"3\"/></S>"));
  BuildLists();
  EXPECT_EQ(Items(record_->SystemForAHUList), (std::vector<System>{{7, "ODA", 0}}));
  EXPECT_EQ(Items(record_->OutdoorDuctList), (std::vector<System>{{7, "ODA", 0}}));
  EXPECT_TRUE(Items(record_->SupplyDuctList).empty());
  EXPECT_TRUE(Items(record_->ExtractDuctList).empty());
  EXPECT_TRUE(Items(record_->ExhaustDuctList).empty());
}

// Type 0 fills the supply list, 1 the extract list, 2 the exhaust list and 3 the outdoor list. ID
// 40, of type 5, is in none of them and appears only in the system list.
TEST_F(SystemListsTest, EachDuctListOffersItsTypeInFileOrder) {
  ReadIntoRecord(SampleProjectFile());
  BuildLists();
  auto ids = [](ComboListData* list) {
    std::vector<int> values;
    for (const System& item : Items(list)) values.push_back(item.id);
    return values;
  };
  EXPECT_EQ(ids(record_->SystemForAHUList),
            (std::vector<int>{1, 2, 3, 11, 12, 13, 21, 22, 31, 32, 40}));
  EXPECT_EQ(ids(record_->SupplyDuctList), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ids(record_->ExtractDuctList), (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(ids(record_->ExhaustDuctList), (std::vector<int>{21, 22}));
  EXPECT_EQ(ids(record_->OutdoorDuctList), (std::vector<int>{31, 32}));
  EXPECT_EQ(Items(record_->ExtractDuctList)[2].name, "ETA-03 Extract air kitchen & WC");
}

// Equal live bytes after a second build mean the old lists were freed. With DuctworkSystems
// cleared, a duct list becomes null rather than empty, while the system list keeps its 11 entries
// from SystemsForAHU.
TEST_F(SystemListsTest, RebuildingReplacesTheOldListWithoutLeaking) {
  ReadIntoRecord(SampleProjectFile());
  BuildLists();
  const std::size_t bytes = MT_LiveBytes();
  BuildLists();
  EXPECT_EQ(MT_LiveBytes(), bytes);
  EXPECT_EQ(Items(record_->SupplyDuctList).size(), 3u);

  // The system list follows SystemsForAHU, the duct lists DuctworkSystems.
  record_->DuctworkSystems.clear();
  BuildLists();
  EXPECT_EQ(Items(record_->SystemForAHUList).size(), 11u);
  EXPECT_EQ(record_->SupplyDuctList, nullptr);
}

// Each of the five operations must report missing arguments under its own function name.
TEST_F(SystemListsTest, MissingArgumentsAreReported) {
  const struct {
    korrin_test::ListOperation operation;
    const char* function;
  } operations[] = {
      {&C_BLDll2::GetComboSystemForAHU, "C_BLDll2::GetComboSystemForAHU"},
      {&C_BLDll2::GetComboSupplyDuct, "C_BLDll2::GetComboSupplyDuct"},
      {&C_BLDll2::GetComboOutdoorDuct, "C_BLDll2::GetComboOutdoorDuct"},
      {&C_BLDll2::GetComboExtractDuct, "C_BLDll2::GetComboExtractDuct"},
      {&C_BLDll2::GetComboExhaustDuct, "C_BLDll2::GetComboExhaustDuct"},
  };
  for (const auto& o : operations) {
    korrin_test::ExpectMissingArgumentsReported(*library_, record_.get(), o.operation,
                                                o.function);
  }
}

}  // namespace
