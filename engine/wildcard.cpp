#include "engine/wildcard.h"
