// Configure-time check of the installers' publisher key, with the program's own
// key reader: exits 0 when the program can use the key in the file, else prints
// why not and exits 1.
//   check-publisher-key <file holding the key text>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <variant>

#include "commands/update/signing_key.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cout << "usage: check-publisher-key <file>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto key = commands::read_signing_key(text);
  if (const auto* problem = std::get_if<commands::KeyProblem>(&key)) {
    std::cout << problem->why << "\n";
    return 1;
  }
  return 0;
}
