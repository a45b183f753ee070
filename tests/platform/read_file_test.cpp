/*
 * Checks ReadFileCapped against real files in a fresh folder under /tmp, and Printable on strings
 * of awkward bytes. A read reports through its result, the text, a ReadFailure and a message, and
 * the tests hold these to each other. The folder is made before each test and removed with all it
 * holds after it.
 */
#include "platform/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printable.h"

namespace gf {
namespace {

class ReadFileCappedTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gemfall-read-file-XXXXXX";
    // mkdtemp writes the name it picked over the X's, so tmpl has to be a writable array and is
    // copied to dir only afterwards.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller gets its path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir;
};

TEST_F(ReadFileCappedTest, ReadsAFileUpToTheCapAndRefusesOneByteMore) {
  const std::string path = Write("ten.txt", "0123456789");
  std::string text, why;
  // Starts as a failure, so that None below shows the call set it.
  ReadFailure failure = ReadFailure::Open;
  ASSERT_TRUE(ReadFileCapped(path, 10, &text, &why, &failure)) << why;
  EXPECT_EQ(text, "0123456789");
  EXPECT_EQ(failure, ReadFailure::None);
  EXPECT_FALSE(ReadFileCapped(path, 9, &text, &why, &failure));
  EXPECT_EQ(failure, ReadFailure::TooBig);
  EXPECT_EQ(why, path + " is larger than 9 bytes");
  // The text still held the ten bytes of the first read; a refusal has to empty it.
  EXPECT_EQ(text, "");
}

// None of these may be read, and none may keep the caller waiting: a FIFO
// without a writer blocks an ordinary open for ever, /dev/zero never ends.
TEST_F(ReadFileCappedTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    ReadFailure failure;
    const char* says;
  } cases[] = {
      {fifo, ReadFailure::NotRegular, "it is a FIFO, not a regular file"},
      {"/dev/zero", ReadFailure::NotRegular, "it is a character device, not a regular file"},
      {dir, ReadFailure::NotRegular, "it is a folder, not a regular file"},
      {dir + "/none", ReadFailure::Open, "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::string text = "left over", why;
    ReadFailure failure = ReadFailure::None;
    EXPECT_FALSE(ReadFileCapped(c.path, 1 << 20, &text, &why, &failure)) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(why.rfind("cannot read " + c.path + ": ", 0), 0u) << why;
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST_F(ReadFileCappedTest, ALargeFileIsRefusedByItsSizeBeforeAnyIsRead) {
  // Sparse: a terabyte on paper, nothing on the disk.
  const std::string path = dir + "/huge";
  { std::ofstream(path) << ""; }
  // truncate needs an existing file, hence the empty one above; it then stretches it to 2^40
  // bytes.
  ASSERT_EQ(truncate(path.c_str(), off_t{1} << 40), 0);
  std::string text, why;
  ReadFailure failure = ReadFailure::None;
  EXPECT_FALSE(ReadFileCapped(path, size_t{32} << 20, &text, &why, &failure));
  EXPECT_EQ(failure, ReadFailure::TooBig);
  EXPECT_EQ(why, path + " is larger than 32 MiB");
}

TEST(Printable, EscapesWhatATerminalWouldActOn) {
  // Control bytes come out as \x and two hex digits, a backslash is doubled so that it can't pass
  // for an escape, and well-formed UTF-8 stays as it is. A sequence cut short is escaped byte by
  // byte. The nul row gives its length, 8, as the string would otherwise end at the nul; "31m" is
  // a literal of its own because its digits would be read as part of the hex escape before it.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text, 1 2 3", "plain text, 1 2 3"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {"a\tb\rc\nd", "a\\x09b\\x0dc\\x0ad"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"gr\xc3\xbc\xc3\x9f dich, \xe2\x82\xac, \xf0\x9f\x92\x8e", "gr\xc3\xbc\xc3\x9f dich, \xe2\x82\xac, \xf0\x9f\x92\x8e"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},  // CSI as a C1 control, in UTF-8
      {"\x9b" "31m", "\\x9b31m"},           // and as a raw byte
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"\xc0\xaf overlong", "\\xc0\\xaf overlong"},
      {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate"},
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace gf
