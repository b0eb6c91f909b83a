// Builds the icon file from its text pictures.
//
//   make_icons SOURCE_DIR OUTPUT_FILE
//
// Each picture is SOURCE_DIR/NN-name.txt, NN being the 1-based record index: 32
// lines of 32 characters, one per pixel, "." for the light grey button face (7) and
// a hexadecimal digit for any palette colour; lines starting with "#" are comments.
// Every record is the graphics device's image of a 32 x 32 area, drawn on the
// in-memory screen and taken with GetImage. Records without a picture are blank
// light grey images; the file holds at least 64 records.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "text_picture.h"

namespace {

constexpr int kSide = kPictureSide;
constexpr unsigned kRecordSize = 518;
constexpr int kMinimumRecords = 64;
constexpr uint8_t kFace = 7;

using Picture = std::vector<uint8_t>;  // row after row

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_icons: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_icons SOURCE_DIR OUTPUT_FILE");
  std::map<int, Picture> pictures;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".txt") continue;
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits == 0 || digits > 4) return Fail(name + ": the name must start with the record index");
    const int index = std::stoi(name.substr(0, digits));
    if (index < 1) return Fail(name + ": record indices start at 1");
    if (pictures.count(index) != 0) return Fail(name + ": a second picture for record " + std::to_string(index));
    std::string error;
    if (!ReadTextPicture(entry.path().string(), kFace, pictures[index], error)) return Fail(error);
  }
  if (ec) return Fail(std::string("cannot list ") + argv[1] + ": " + ec.message());

  int driver = InstallUserDriver("HEADLESS", nullptr);
  int mode = VGAHi;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) return Fail("cannot open the in-memory screen");
  const unsigned size = ImageSize(0, 0, kSide - 1, kSide - 1);
  if (size != kRecordSize)
    return Fail("a 32 x 32 image takes " + std::to_string(size) + " bytes, not 518");

  int count = kMinimumRecords;
  if (!pictures.empty()) count = std::max(count, pictures.rbegin()->first);
  std::vector<uint8_t> file;
  std::vector<uint8_t> record(kRecordSize);
  for (int index = 1; index <= count; ++index) {
    const auto found = pictures.find(index);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        PutPixel(x, y, found == pictures.end() ? kFace : found->second[size_t(y) * kSide + size_t(x)]);
    GetImage(0, 0, kSide - 1, kSide - 1, record.data());
    file.insert(file.end(), record.begin(), record.end());
  }
  CloseGraph();

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
