// The page takes no snapshots into files (the desktop's libpng writer is not
// built here); its screenshot key hands the browser a PNG made in memory, with
// a small deflate of its own: fixed Huffman codes and repeats of the pixel
// before or the pixel above, which is what a 16-colour screen is mostly made of.
#include "platform/graphics/png_writer.h"

#include <unistd.h>

#include <cstddef>
#include <string>

#include "platform/displays/web/web_png.h"
#include "platform/graphics/screen.h"
#include "platform/pc/dos.h"

extern "C" {
// Hands size bytes at data to the browser as the download name (web_display.js).
void web_download(const char* name, const uint8_t* data, int size);
}

bool WritePng(const std::string&, const uint32_t*, int, int) { return false; }
bool WritePngTo(int fd, const uint32_t*, int, int) {
  if (fd >= 0) close(fd);
  return false;
}
bool WritePngWithAlpha(const std::string&, const uint32_t*, int, int) { return false; }

namespace {

// Bits in deflate's order: values from the lowest bit, Huffman codes from the
// highest. Writes into room made beforehand.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  // Ends the last byte; returns the end of what was written.
  uint8_t* Flush() {
    if (used_ > 0) *out_++ = byte_;
    byte_ = 0;
    used_ = 0;
    return out_;
  }

 private:
  void Bit(uint32_t bit) {
    byte_ = static_cast<uint8_t>(byte_ | (bit << used_));
    if (++used_ == 8) Flush();
  }
  uint8_t* out_;
  uint8_t byte_ = 0;
  int used_ = 0;
};

// The fixed literal/length code of a symbol 0..287.
void Symbol(BitWriter& bits, int symbol) {
  if (symbol < 144) bits.Code(0x30 + symbol, 8);
  else if (symbol < 256) bits.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) bits.Code(symbol - 256, 7);
  else bits.Code(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void Match(BitWriter& bits, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  Symbol(bits, 257 + l);
  bits.Bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  bits.Code(static_cast<uint32_t>(d), 5);
  bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// The most a zlib stream of n bytes takes here (every byte a 9-bit literal).
size_t DeflateBound(size_t n) { return 2 + (n * 9 + 3 + 7 + 7) / 8 + 4; }

// Writes a zlib stream of data[0, n) at out, whose repeats are looked for at
// the distances near and far; returns its end.
uint8_t* Deflate(const uint8_t* data, size_t n, size_t near, size_t far, uint8_t* out) {
  *out++ = 0x78;
  *out++ = 0x01;
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed codes
  for (size_t i = 0; i < n;) {
    size_t best = 0, at = 0;
    for (const size_t d : {near, far}) {
      if (d == 0 || d > 32768 || i < d) continue;
      size_t length = 0;
      while (length < 258 && i + length < n && data[i + length] == data[i + length - d]) ++length;
      if (length > best) {
        best = length;
        at = d;
      }
    }
    if (best >= 3) {
      Match(bits, static_cast<int>(best), static_cast<int>(at));
      i += best;
    } else {
      Symbol(bits, data[i]);
      ++i;
    }
  }
  Symbol(bits, 256);
  out = bits.Flush();
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < n; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  const uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<uint8_t>(adler >> shift);
  return out;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFu;
}

uint8_t* Put32(uint8_t* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<uint8_t>(value >> shift);
  return out;
}

// A chunk whose data was written at start + 8 up to end: its length, type and CRC.
uint8_t* Chunk(uint8_t* start, const char* type, uint8_t* end) {
  Put32(start, static_cast<uint32_t>(end - start - 8));
  for (int i = 0; i < 4; ++i) start[4 + i] = static_cast<uint8_t>(type[i]);
  return Put32(end, Crc(start + 4, static_cast<size_t>(end - start - 4)));
}

int shots = 0;  // screenshots offered in this visit

}  // namespace

std::vector<uint8_t> EncodePng(const uint32_t* rgb, int width, int height) {
  if (rgb == nullptr || width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 3 + 1;  // filter byte 0 (none), then R, G, B
  const size_t n = row * static_cast<size_t>(height);
  // The rows first, then the file after them.
  std::vector<uint8_t> bytes(n + 8 + 25 + 12 + DeflateBound(n) + 12);
  uint8_t* p = bytes.data();
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    if (i % static_cast<size_t>(width) == 0) *p++ = 0;
    *p++ = static_cast<uint8_t>(rgb[i] >> 16);
    *p++ = static_cast<uint8_t>(rgb[i] >> 8);
    *p++ = static_cast<uint8_t>(rgb[i]);
  }
  uint8_t* const file = p;
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const uint8_t b : kSignature) *p++ = b;
  uint8_t* chunk = p;
  p = Put32(Put32(chunk + 8, static_cast<uint32_t>(width)), static_cast<uint32_t>(height));
  for (const uint8_t b : {8, 2, 0, 0, 0}) *p++ = b;  // 8 bits, RGB, deflate, no filter choice, not interlaced
  chunk = p = Chunk(chunk, "IHDR", p);
  p = Chunk(chunk, "IDAT", Deflate(bytes.data(), n, 3, row, chunk + 8));
  p = Chunk(p, "IEND", p + 8);
  const size_t start = static_cast<size_t>(file - bytes.data()), size = static_cast<size_t>(p - file);
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(start + size), bytes.end());
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(start));
  return bytes;
}

bool OfferScreenshot() {
  const Screen& screen = TheScreen();
  if (screen.Width() <= 0 || screen.Height() <= 0) return false;
  std::vector<uint32_t> rgb(static_cast<size_t>(screen.Width()) * screen.Height());
  ScreenToRgb(screen, rgb.data());
  const std::vector<uint8_t> png = EncodePng(rgb.data(), screen.Width(), screen.Height());
  std::string name = ProgramPath();
  name = name.substr(name.rfind('/') + 1);
  if (name.empty()) name = "screen";
  const int number = shots++ % 1000;
  name += static_cast<char>('0' + number / 100);
  name += static_cast<char>('0' + number / 10 % 10);
  name += static_cast<char>('0' + number % 10);
  name += ".png";
  web_download(name.c_str(), png.data(), static_cast<int>(png.size()));
  return true;
}
