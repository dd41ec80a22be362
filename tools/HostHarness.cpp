#include "HostHarness.h"
