#pragma once
#include <string>

// Why a file cannot be imported, and the line of the file where the fault is (1 is the first).
struct ImportError {
  int line;
  std::string message;
};
