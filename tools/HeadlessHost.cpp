#include "HostHarness.h"
int main() { return 0; }
