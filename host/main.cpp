#include "app_entry.h"

int main(int argc, char** argv) { return pos::appMain(argc, argv); }
