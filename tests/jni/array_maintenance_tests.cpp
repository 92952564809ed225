#include "array_test.h"
