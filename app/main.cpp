#include <iostream>

#include "app/app.h"
#include "app/cli.h"

int main(int argc, char** argv) {
  gf::AppOptions options;
  if (auto status = gf::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *status;
  return gf::RunApp(options, std::cout, std::cerr);
}
