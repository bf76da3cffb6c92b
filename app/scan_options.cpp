#include "app/scan_options.h"
