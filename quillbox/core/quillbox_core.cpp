#include "quillbox_core.h"
