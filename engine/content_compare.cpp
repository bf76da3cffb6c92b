#include "engine/content_compare.h"
