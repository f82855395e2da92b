// A file's whole bytes, set and read back, for the tests of the files the
// program keeps.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline void setFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
