#include "engine/search_driver.h"
