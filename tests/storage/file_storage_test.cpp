/*
 * Runs FileStorage on real files in the fixture's folder. PutFile prepares contents, the storage
 * works on them, and FileContent reads the result independently once Done has been called. Several
 * tests go on using a storage after a failure, since the error state decides what later calls
 * return and whether they touch the file.
 */
#include "storage/file_storage.h"

#include <fstream>

#include "storage_fixture.h"

namespace {

using FileStorageTest = StorageTest;

// The temporary stream closes at the end of the statement, so the content is complete before a
// storage opens the file. Binary mode keeps the bytes unchanged.
void PutFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// A file that cannot be opened gives an empty string.
std::string FileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FileStorageTest, CreatesWritesAndReadsBack) {
  const std::string path = PathOf("made.bin");
  auto* storage = new FileStorage(path, dosCreate, 0);
  ASSERT_EQ(storage->Status, errNone);
  storage->Write("hello, world", 12);
  EXPECT_EQ(storage->GetPos(), 12);
  storage->Seek(7);
  EXPECT_EQ(storage->GetSize(), 12);
  EXPECT_EQ(storage->GetPos(), 7);  // GetSize keeps the position
  char out[5] = {};
  storage->Read(out, 5);
  EXPECT_EQ(std::string(out, 5), "world");
  // Truncate cuts at the current position, so the seek decides that 5 bytes remain.
  storage->Seek(5);
  storage->Truncate();
  EXPECT_EQ(storage->GetSize(), 5);
  storage->Done(true);
  EXPECT_EQ(FileContent(path), "hello");
}

TEST_F(FileStorageTest, AMissingFileFailsCreation) {
  FileStorage storage(PathOf("absent.bin"), dosOpenRead, 0);
  EXPECT_EQ(storage.Status, errInit);
  EXPECT_EQ(storage.ErrorInfo, dosFileNotFound);
  EXPECT_EQ(storage.Handle, -1);
  EXPECT_EQ(storage.GetPos(), -1);
  EXPECT_EQ(storage.GetSize(), -1);
  char out[3] = {'x', 'y', 'z'};
  // Even without an open file, a read overwrites the caller's buffer with zeros.
  storage.Read(out, 3);
  EXPECT_EQ(std::string(out, 3), std::string(3, '\0'));
  storage.Done(false);
}

// The name is taken whole: never cut at 79 characters into another file's.
TEST_F(FileStorageTest, TheNameIsTakenWhole) {
  std::string name = PathOf("");
  // Pads to exactly 79 characters. The folder's path must not be longer than that, because the
  // unsigned subtraction would wrap round.
  name += std::string(79 - name.size(), 'n');
  ASSERT_EQ(name.size(), 79u);
  PutFile(name, "cut");
  // Only the 79-character file exists so far. An implementation that cut the name would open it
  // and succeed here.
  FileStorage beyond(name + "-and-more-beyond", dosOpenRead, 0);
  EXPECT_EQ(beyond.Status, errInit);
  EXPECT_EQ(beyond.ErrorInfo, dosFileNotFound);
  PutFile(name + "-and-more-beyond", "all");
  FileStorage storage(name + "-and-more-beyond", dosOpenRead, 0);
  ASSERT_EQ(storage.Status, errNone);
  char out[3];
  storage.Read(out, 3);
  EXPECT_EQ(std::string(out, 3), "all");
}

TEST_F(FileStorageTest, AShortReadFailsAndZeroesTheWholeBuffer) {
  PutFile(PathOf("short.bin"), "abcdef");
  FileStorage storage(PathOf("short.bin"), dosOpenRead, 0);
  storage.Seek(2);
  char out[8];
  // The marks show that the zeros come from the read. Only 4 bytes follow position 2, and even
  // those are not delivered.
  std::fill(std::begin(out), std::end(out), '?');
  storage.Read(out, 8);
  EXPECT_EQ(storage.Status, errRead);
  EXPECT_EQ(storage.ErrorInfo, 0);
  EXPECT_EQ(std::string(out, 8), std::string(8, '\0'));
  EXPECT_EQ(storage.GetPos(), -1);
  EXPECT_EQ(storage.GetSize(), -1);
}

TEST_F(FileStorageTest, WritingAFileOpenForReadingIsAnAccessError) {
  PutFile(PathOf("read-only.bin"), "abc");
  FileStorage storage(PathOf("read-only.bin"), dosOpenRead, 0);
  storage.Write("xyz", 3);
  EXPECT_EQ(storage.Status, errAccess);
  EXPECT_NE(storage.ErrorInfo, 0);
  storage.Done(false);
  // The refused write left the file as it was.
  EXPECT_EQ(FileContent(PathOf("read-only.bin")), "abc");
}

TEST_F(FileStorageTest, AnErrorStopsSeekAndTruncate) {
  FileStorage storage(PathOf("s.bin"), dosCreate, 0);
  storage.Write("abcdef", 6);
  storage.Seek(4);
  char out[4];
  storage.Read(out, 4);
  ASSERT_EQ(storage.Status, errRead);
  storage.Seek(0);
  storage.Truncate();
  storage.Done(false);
  // Had Seek and Truncate still worked after the failed read, the file would now be empty.
  EXPECT_EQ(FileContent(PathOf("s.bin")), "abcdef");
}

}  // namespace
