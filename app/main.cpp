#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      std::printf("velkor %s\n", VELKOR_VERSION);
      return 0;
    }
  }
  std::printf("velkor: the game runtime is being assembled\n");
  return 0;
}
