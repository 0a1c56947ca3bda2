#include "executive/FEMAIN.h"

int main(int argc, char** argv) { return zek::FEMAIN(argc, argv); }
