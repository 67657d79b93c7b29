// Converts a LaTeX file in ISO 8859-1 to plain running text with the morvane
// library and writes the text, in ISO 8859-1, on standard output.
// Usage: latin1_to_prose FILE
#include <fstream>
#include <iostream>
#include <iterator>
#include <morvane/morvane.hpp>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: latin1_to_prose FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "latin1_to_prose: " << argv[1] << ": cannot be opened\n";
    return 1;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Each byte of ISO 8859-1 is the character of the same code.
  std::u32string document;
  for (const unsigned char byte : bytes) document.push_back(byte);

  std::u32string text;
  try {
    const std::string path = argv[1];
    text = morvane::morvane(std::u32string(path.begin(), path.end()), document);
  } catch (const morvane::Fatal& fatal) {
    std::cerr << "latin1_to_prose: " << fatal.what() << '\n';
    return 1;
  }
  // Back to ISO 8859-1; a character beyond it is written as '?'.
  std::string out;
  for (const char32_t c : text) out.push_back(c < 256 ? static_cast<char>(c) : '?');
  out.push_back('\n');
  std::cout << out;
  return std::cout.flush() ? 0 : 1;
}
