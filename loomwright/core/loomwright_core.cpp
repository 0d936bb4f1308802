#include "loomwright_core.h"
