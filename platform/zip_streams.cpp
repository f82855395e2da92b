// Raw deflate streams through zlib, for the zip container of compressed
// MusicXML: both platforms use the one library.
#include <zlib.h>

#include <algorithm>

#include "platform/platform.h"

namespace platform {

namespace {
constexpr int RAW_WINDOW_BITS = -15;  // no zlib header: a zip entry's form
constexpr size_t CHUNK = 64 * 1024;
}  // namespace

bool deflateRaw(const std::string& data, std::string& packed) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, RAW_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  packed.assign(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = uInt(packed.size());
  const int result = deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END;
}

bool inflateRaw(const std::string& packed, size_t limit, std::string& data) {
  z_stream z{};
  if (inflateInit2(&z, RAW_WINDOW_BITS) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = uInt(packed.size());
  data.clear();
  int result = Z_OK;
  char buffer[CHUNK];
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = uInt(sizeof buffer);
    result = inflate(&z, Z_NO_FLUSH);
    const size_t made = sizeof buffer - z.avail_out;
    if (data.size() + made > limit) {
      result = Z_DATA_ERROR;
      break;
    }
    data.append(buffer, made);
    // Input used up without the stream's end: the data is cut short.
    if (result == Z_OK && z.avail_in == 0 && made == 0) result = Z_DATA_ERROR;
    if (result == Z_BUF_ERROR) result = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

uint32_t crc32(const std::string& data) {
  // In pieces that fit zlib's length type, whatever the data's size.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  for (size_t at = 0; at < data.size(); at += CHUNK) {
    const size_t length = std::min(CHUNK, data.size() - at);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), uInt(length));
  }
  return uint32_t(crc);
}

}  // namespace platform
