// The console listing of number suffixes.
#include "board/number_labels.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  ConsoleApplication1::Program::Main(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
