#include "common/airport_header.h"
