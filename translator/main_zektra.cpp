#include "translator/TRMAIN.h"

int main() { return zek::TRMAIN(); }
