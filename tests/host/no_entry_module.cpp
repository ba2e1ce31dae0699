// A library that loads but has no application entry.
extern "C" int vantrelSomethingElse() { return 0; }
